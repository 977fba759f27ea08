import type { CustomPattern } from "../bridge";
import { Disclosure } from "../Disclosure";
import { patternTooltip } from "./builder";

interface PatternListProps {
  patterns: CustomPattern[];
  /** The id of the pattern being edited, shown in blue. */
  editingId: string | null;
  onEdit(entry: CustomPattern): void;
  onDelete(entry: CustomPattern): void;
}

/** "My Patterns": the stored list with edit and delete. */
export function PatternList({ patterns, editingId, onEdit, onDelete }: PatternListProps) {
  return (
    <Disclosure title={patterns.length > 0 ? `My Patterns (${patterns.length})` : "My Patterns"} class="regex-box">
      {patterns.length === 0 ? (
        <p>Nothing saved yet — build one above and it'll show up here.</p>
      ) : (
        <ul class="regex-saved">
          {patterns.map((entry) => (
            <li key={entry.id}>
              <span
                class={entry.id === editingId ? "regex-saved-label is-editing" : "regex-saved-label"}
                title={patternTooltip(entry)}
              >
                {entry.label}
              </span>
              <button type="button" class="text-button" onClick={() => onEdit(entry)}>
                edit
              </button>
              <button type="button" class="text-button regex-delete" onClick={() => onDelete(entry)}>
                delete
              </button>
            </li>
          ))}
        </ul>
      )}
    </Disclosure>
  );
}

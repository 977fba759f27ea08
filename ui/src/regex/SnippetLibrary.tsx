import { Disclosure } from "../Disclosure";
import { SNIPPETS, type Snippet } from "./builder";

interface SnippetLibraryProps {
  onChoose(snippet: Snippet): void;
}

export function SnippetLibrary({ onChoose }: SnippetLibraryProps) {
  return (
    <Disclosure title="Snippet Library" open={false} class="regex-box">
      <div class="regex-snippets">
        {SNIPPETS.map((snippet) => (
          <button type="button" key={snippet.id} class="regex-snippet" onClick={() => onChoose(snippet)}>
            <span class="tone-blue">{snippet.label}</span>
            <span class="dim">{snippet.description}</span>
          </button>
        ))}
      </div>
    </Disclosure>
  );
}

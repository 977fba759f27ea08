import { useMemo } from "preact/hooks";
import { Disclosure } from "../Disclosure";
import { explainPattern } from "./explain";

/** The pattern cut into tokens, each beside what it means. */
export function Explanation({ pattern }: { pattern: string }) {
  const tokens = useMemo(() => explainPattern(pattern), [pattern]);
  return (
    <Disclosure title="Explanation" class="regex-box">
      {tokens.length === 0 ? (
        <p>Empty pattern.</p>
      ) : (
        <ul class="regex-tokens">
          {tokens.map((token, at) => (
            <li key={at}>
              <code class="regex-token">{token.token}</code>
              <span>{token.description}</span>
            </li>
          ))}
        </ul>
      )}
    </Disclosure>
  );
}

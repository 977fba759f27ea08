import { render } from "preact";
import { App } from "./App";
import { windowChannel } from "./channel";
// One style sheet in the bundle; the order matters where rules of equal weight meet.
import "./styles/base.css";
import "./styles/frame.css";
import "./styles/disclosure.css";
import "./styles/sanitize.css";
import "./styles/strips.css";
import "./styles/help.css";
import "./styles/restore.css";
import "./styles/regex.css";

window.quilletBridge = windowChannel(window as unknown as Parameters<typeof windowChannel>[0]);

const root = document.getElementById("root");
if (root) render(<App />, root);

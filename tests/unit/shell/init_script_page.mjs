// A fake top window that runs the shell's init script from its source file, with node's WHATWG
// URL standing in for the page's.
import { readFileSync } from "node:fs";
import vm from "node:vm";

export const TEST_DOMAIN = "orvik.ir";

const scriptPath = new URL("../../../src/main/init-script.js", import.meta.url);
const scriptText = readFileSync(scriptPath, "utf8").replace(
  '"@ORVIK_DOMAIN@"',
  JSON.stringify(TEST_DOMAIN)
);

export function memoryStorage() {
  const items = new Map();
  return {
    items,
    getItem: (key) => (items.has(key) ? items.get(key) : null),
    setItem: (key, value) => items.set(key, String(value)),
  };
}

export function throwingStorage() {
  const fail = () => {
    throw new Error("SecurityError");
  };
  return { getItem: fail, setItem: fail };
}

// A page API whose tts_available answers `available` (a value, or a promise of one) and that
// records every call.
export function recordingApi(available) {
  const calls = [];
  return {
    calls,
    core: {
      invoke(cmd, args) {
        calls.push({ cmd, args });
        if (cmd === "tts_available") return Promise.resolve(available);
        return Promise.resolve(null);
      },
    },
  };
}

export function makePage({
  href = "https://app.test/app/lumeno?standalone=1&sv=1.0.0.3",
  origin,
  panelUrl = "https://app.test/app/lumeno?standalone=1&sv=1.0.0.3",
  referrer = "",
  isTop = true,
  storage = memoryStorage(),
  now = () => 1_000_000,
  api,
  preset = {},
  failNavigation = false,
} = {}) {
  const listeners = [];
  const replaced = [];
  const posted = [];
  const page = {
    location: {
      href,
      origin: origin ?? new URL(href).origin,
      replace: (address) => {
        if (failNavigation) throw new Error("navigation refused");
        replaced.push(address);
      },
    },
    document: { referrer },
    sessionStorage: storage,
    addEventListener: (type, listener) => {
      if (type === "message") listeners.push(listener);
    },
    postMessage: (message, targetOrigin) => posted.push({ message, targetOrigin }),
    URL,
    JSON,
    Promise,
    Date: { now },
    ...preset,
  };
  page.window = page;
  page.top = isTop ? page : {};
  if (panelUrl !== null) page.__OV_PANEL_URL = panelUrl;
  if (api !== undefined) page.__NATIVE__ = api;
  const context = vm.createContext(page);
  const run = () => vm.runInContext(scriptText, context);
  run();
  return {
    page,
    replaced,
    posted,
    listeners,
    runAgain: run,
    // Delivers a message event to the page's listeners, as the browser would.
    async send(data, { origin: from = page.location.origin, source } = {}) {
      for (const listener of listeners) listener({ data, origin: from, source });
      await settle();
    },
  };
}

export async function settle() {
  for (let i = 0; i < 5; i++) await new Promise((resolve) => setImmediate(resolve));
}

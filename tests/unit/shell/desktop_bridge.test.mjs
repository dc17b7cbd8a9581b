// The desktop bridge of the init script: which messages it answers, and what it asks the shell.
import { test } from "node:test";
import assert from "node:assert/strict";

import { makePage, recordingApi, settle } from "./init_script_page.mjs";

const PAGE = "https://app.test/app/lumeno?standalone=1&sv=1.0.0.3";

// Objects made inside the page have the page's prototypes; compare them as plain data.
const plain = (value) => JSON.parse(JSON.stringify(value));

function pongs(posted) {
  return plain(posted.filter((p) => p.message && p.message.type === "orvik.tts.pong"));
}

test("only trusted origins are answered", async () => {
  const cases = [
    // [sender origin, answered]
    ["https://app.test", true], // the page's own origin
    ["https://orvik.ir", true],
    ["https://games.orvik.ir", true],
    ["http://a.b.orvik.ir:8080", true],
    ["wss://orvik.ir", true],
    ["http://localhost:3000", true],
    ["http://127.0.0.1", true],
    ["https://xorvik.ir", false],
    ["https://orvik.ir.evil.test", false],
    ["https://orvik.irx", false],
    ["https://evil.test", false],
    ["https://app.test:8443", false],
    ["null", false],
    ["", false],
  ];
  for (const [origin, answered] of cases) {
    const { posted, send } = makePage({ href: PAGE, api: recordingApi(true) });
    await send({ type: "orvik.tts.ping" }, { origin });
    assert.equal(pongs(posted).length, answered ? 1 : 0, origin);
  }
});

test("a sandboxed sender is answered with target * only when the page is opaque too", async () => {
  const { posted, send } = makePage({ href: PAGE, origin: "null", api: recordingApi(true) });
  await send({ type: "orvik.tts.ping" }, { origin: "null" });
  assert.deepEqual(pongs(posted), [{ message: { type: "orvik.tts.pong" }, targetOrigin: "*" }]);
});

test("a pong goes to the asking frame with its origin as the target", async () => {
  const frame = { got: [], postMessage(message, target) { this.got.push({ message, target }); } };
  const { posted, send } = makePage({ href: PAGE, api: recordingApi(true) });
  await send({ type: "orvik.tts.ping" }, { origin: "https://games.orvik.ir", source: frame });
  assert.deepEqual(plain(frame.got), [{ message: { type: "orvik.tts.pong" }, target: "https://games.orvik.ir" }]);
  assert.deepEqual(pongs(posted), []);
});

test("without native speech a ping is never answered, also later on the same page", async () => {
  for (const api of [recordingApi(false), recordingApi(0), undefined, { core: {} }, { core: { invoke: 5 } }]) {
    const { posted, send } = makePage({ href: PAGE, api });
    await send({ type: "orvik.tts.ping" });
    await send({ type: "orvik.tts.ping" });
    assert.deepEqual(pongs(posted), []);
  }
});

test("a failing or refused probe counts as no native speech", async () => {
  const throwing = { core: { invoke() { throw new Error("gone"); } } };
  const refusing = { core: { invoke: () => Promise.reject("Command tts_available not allowed by ACL") } };
  const notPromise = { core: { invoke: () => true } };
  for (const api of [throwing, refusing, notPromise]) {
    const { posted, send } = makePage({ href: PAGE, api });
    await send({ type: "orvik.tts.ping" });
    assert.deepEqual(pongs(posted), []);
  }
});

test("the probe runs once; messages while it is pending are dropped", async () => {
  let answer;
  const calls = [];
  const api = {
    core: {
      invoke(cmd, args) {
        calls.push({ cmd, args });
        if (cmd === "tts_available") return new Promise((resolve) => (answer = resolve));
        return Promise.resolve(null);
      },
    },
  };
  const { posted, send } = makePage({ href: PAGE, api });
  await send({ type: "orvik.tts.ping" });
  await send({ type: "orvik.tts.speak", text: "early" });
  await send({ type: "orvik.tts.ping" });
  answer(true);
  await settle();
  assert.equal(pongs(posted).length, 1, "only the ping that started the probe is answered");
  await send({ type: "orvik.tts.speak", text: "later" });
  await send({ type: "orvik.tts.ping" });
  assert.deepEqual(
    calls.map((c) => c.cmd),
    ["tts_available", "tts_speak"]
  );
  assert.equal(calls[1].args.text, "later");
  assert.equal(pongs(posted).length, 2);
});

test("speak passes the cut, trimmed text, the language and a rate within (0, 2]", async () => {
  const long = "x".repeat(450);
  const cases = [
    // [message fields, expected tts_speak args]
    [{ text: "  salam  " }, { text: "salam", lang: "fa-IR", rate: 1 }],
    [{ text: "hi", lang: "en-US", rate: 0.05 }, { text: "hi", lang: "en-US", rate: 0.05 }],
    [{ text: "hi", lang: "", rate: 2 }, { text: "hi", lang: "", rate: 2 }],
    [{ text: "hi", lang: 7, rate: 2.5 }, { text: "hi", lang: "fa-IR", rate: 1 }],
    [{ text: "hi", rate: 0 }, { text: "hi", lang: "fa-IR", rate: 1 }],
    [{ text: "hi", rate: "1.5" }, { text: "hi", lang: "fa-IR", rate: 1 }],
    [{ text: "hi", rate: NaN }, { text: "hi", lang: "fa-IR", rate: 1 }],
    [{ text: long }, { text: "x".repeat(400), lang: "fa-IR", rate: 1 }],
    // The cut counts UTF-16 code units before the trim.
    [{ text: " ".repeat(399) + "ab" }, { text: "a", lang: "fa-IR", rate: 1 }],
  ];
  for (const [fields, expected] of cases) {
    const api = recordingApi(true);
    const { send } = makePage({ href: PAGE, api });
    await send({ type: "orvik.tts.speak", ...fields });
    const speaks = api.calls.filter((c) => c.cmd === "tts_speak");
    assert.deepEqual(speaks.map((c) => ({ ...c.args })), [expected], JSON.stringify(fields));
  }
});

test("speak without a usable text asks nothing", async () => {
  for (const fields of [{}, { text: "" }, { text: " \n\t " }, { text: 12 }]) {
    const api = recordingApi(true);
    const { send } = makePage({ href: PAGE, api });
    await send({ type: "orvik.tts.speak", ...fields });
    assert.deepEqual(api.calls, [], JSON.stringify(fields));
  }
});

test("stop is sent only after a probe found native speech", async () => {
  const api = recordingApi(true);
  const { send } = makePage({ href: PAGE, api });
  await send({ type: "orvik.tts.stop" });
  assert.deepEqual(api.calls, [], "a stop starts no probe");
  await send({ type: "orvik.tts.ping" });
  await send({ type: "orvik.tts.stop" });
  assert.deepEqual(
    api.calls.map((c) => c.cmd),
    ["tts_available", "tts_stop"]
  );
});

test("the page API is looked up afresh at every call", async () => {
  const first = recordingApi(true);
  const second = recordingApi(true);
  const { page, send } = makePage({ href: PAGE, api: first });
  await send({ type: "orvik.tts.ping" });
  page.__NATIVE__ = second;
  await send({ type: "orvik.tts.speak", text: "hi" });
  assert.deepEqual(second.calls.map((c) => c.cmd), ["tts_speak"]);
});

test("messages that are not speech messages are ignored", async () => {
  const cases = [null, "orvik.tts.ping", 5, { type: 5 }, { type: "tts.ping" }, { type: "orvik.tts.pong" },
    { type: "orvik.tts.unknown" }, { type: "ORVIK.TTS.PING" }];
  for (const data of cases) {
    const api = recordingApi(true);
    const { posted, send } = makePage({ href: PAGE, api });
    await send(data);
    assert.deepEqual(api.calls, [], JSON.stringify(data));
    assert.deepEqual(posted, []);
  }
});

test("the bridge installs once and marks the page", async () => {
  const api = recordingApi(true);
  const page = makePage({ href: PAGE, api });
  assert.equal(page.page.__ORVIK_DESKTOP__, true);
  assert.equal(page.page.__ORVIK_DESKTOP_BRIDGE_INSTALLED__, true);
  page.runAgain();
  assert.equal(page.listeners.length, 1);
  const preset = makePage({ href: PAGE, api, preset: { __ORVIK_DESKTOP_BRIDGE_INSTALLED__: 1 } });
  assert.equal(preset.listeners.length, 0);
});

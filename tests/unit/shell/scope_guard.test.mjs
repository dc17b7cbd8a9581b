// The scope guard of the init script: where a window is sent back to, and how often.
import { test } from "node:test";
import assert from "node:assert/strict";

import { makePage, memoryStorage, throwingStorage } from "./init_script_page.mjs";

const START = "https://app.test/app/lumeno?standalone=1&sv=1.0.0.3";
const scopeTarget = makePage().page.__ovScopeTarget;

test("scopeTarget decides which pages go back to the start address", () => {
  const cases = [
    // [here, referrer, expected]
    ["https://app.test/", "", START],
    ["https://app.test", "", START],
    ["https://app.test/index.html", "", START],
    ["https://app.test/index.htm", "", START],
    ["https://app.test/home", "", START],
    ["https://app.test/home/", "", ""],
    ["https://app.test/app/lumeno", "", ""],
    ["https://app.test/app/lumeno/x", "", ""],
    ["https://app.test/app/lumenox", "", ""],
    ["https://app.test/app/lumenox", "https://app.test/", START],
    ["https://app.test/app/other", "https://app.test/", START],
    ["https://app.test/app/other", "https://app.test/home", START],
    ["https://app.test/app/other", "https://other.test/", ""],
    ["https://app.test/app/other", "https://app.test/app/x", ""],
    ["https://app.test/app/other", "not a url", ""],
    ["https://app.test/api/x", "", ""],
    ["https://app.test/auth", "", ""],
    ["https://app.test/?auth=1", "", ""],
    ["https://app.test/?next=", "", ""],
    ["https://app.test/?a=1&ticket", "", ""],
    ["https://app.test/?orvik_sso=x", "https://app.test/", ""],
    ["https://app.test/?other=1", "", START],
    ["https://other.test/", "", ""],
    ["http://app.test/", "", ""],
    ["https://app.test:8443/", "", ""],
    ["not a url", "", ""],
  ];
  for (const [here, referrer, expected] of cases) {
    assert.equal(scopeTarget(START, here, referrer), expected, `${here} from ${referrer}`);
  }
});

test("scopeTarget needs a start address under /app/ that is not the browser panel", () => {
  const cases = [
    ["https://app.test/home", "https://app.test/", ""],
    ["https://app.test/app/", "https://app.test/", ""],
    ["https://app.test/app//x", "https://app.test/", ""],
    ["https://app.test/app/browser", "https://app.test/", ""],
    ["https://app.test/app/browser/tab", "https://app.test/", ""],
    ["not a url", "https://app.test/", ""],
    ["foo:/app/x", "foo:/", ""],
    // The parsed, serialized start address is what the window returns to.
    ["https://APP.test/app/lumeno/", "https://app.test/", "https://app.test/app/lumeno/"],
    ["https://app.test:8443/app/x", "https://app.test:8443/home", "https://app.test:8443/app/x"],
  ];
  for (const [start, here, expected] of cases) {
    assert.equal(scopeTarget(start, here, ""), expected, `${start} at ${here}`);
  }
});

test("landing on the launcher returns the window with a replacement and counts it", () => {
  const storage = memoryStorage();
  const { replaced } = makePage({ href: "https://app.test/", storage, now: () => 5000 });
  assert.deepEqual(replaced, [START]);
  assert.deepEqual(JSON.parse(storage.items.get("orvik.scope.bounce")), { n: 1, t: 5000 });
});

test("the guard stops after three returns within 15 s and counts again afterwards", () => {
  const storage = memoryStorage();
  let clock = 100_000;
  const land = () => makePage({ href: "https://app.test/", storage, now: () => clock }).replaced;
  assert.deepEqual(land(), [START]);
  clock += 14_000;
  assert.deepEqual(land(), [START]);
  clock += 14_000;
  assert.deepEqual(land(), [START]);
  const lastReturn = clock;
  clock = lastReturn + 14_999;
  assert.deepEqual(land(), [], "the fourth landing stays");
  assert.equal(JSON.parse(storage.items.get("orvik.scope.bounce")).n, 3);
  clock = lastReturn + 15_000;
  assert.deepEqual(land(), [START], "15 s after the last return the count starts again");
  assert.equal(JSON.parse(storage.items.get("orvik.scope.bounce")).n, 1);
});

test("a stored counter that is not usable counts as zero", () => {
  for (const stored of ['{"n":"3","t":1000000}', '{"n":3}', "[3]", "null", '{"n":3,"t":"x"}']) {
    const storage = memoryStorage();
    storage.items.set("orvik.scope.bounce", stored);
    const { replaced } = makePage({ href: "https://app.test/", storage });
    assert.deepEqual(replaced, [START], stored);
  }
});

test("without sessionStorage the ovb parameter carries the count", () => {
  const cases = [
    ["https://app.test/", `${START}&ovb=1`],
    ["https://app.test/?ovb=1", `${START}&ovb=2`],
    ["https://app.test/?x=1&ovb=1#f", `${START}&ovb=2`],
    ["https://app.test/?ovb=2", null],
    ["https://app.test/?ovb=7", null],
    // Only the first ovb= after "?" or "&" counts, and without digits it reads 0.
    ["https://app.test/?ovb=&ovb=5", `${START}&ovb=1`],
    ["https://app.test/?ovb=x&ovb=2", `${START}&ovb=1`],
    ["https://app.test/?ovb=1&ovb=2", `${START}&ovb=2`],
    ["https://app.test/?xovb=2&ovb=1", `${START}&ovb=2`],
    ["https://app.test/#&ovb=2", null],
  ];
  for (const [href, expected] of cases) {
    const { replaced } = makePage({ href, storage: throwingStorage() });
    assert.deepEqual(replaced, expected === null ? [] : [expected], href);
  }
});

test("a stored counter that is not JSON falls back to the address", () => {
  const storage = memoryStorage();
  storage.items.set("orvik.scope.bounce", "{not json");
  const { replaced } = makePage({ href: "https://app.test/?ovb=1", storage });
  assert.deepEqual(replaced, [`${START}&ovb=2`]);
});

test("the guard does nothing in a frame, without a start address, or a second time", () => {
  assert.deepEqual(makePage({ href: "https://app.test/", isTop: false }).replaced, []);
  assert.deepEqual(makePage({ href: "https://app.test/", panelUrl: "" }).replaced, []);
  assert.deepEqual(makePage({ href: "https://app.test/", panelUrl: null }).replaced, []);
  assert.deepEqual(makePage({ href: "https://app.test/", panelUrl: 42 }).replaced, []);
  const page = makePage({ href: "https://app.test/" });
  page.runAgain();
  assert.deepEqual(page.replaced, [START], "installed once per document");
});

test("a navigation that fails ends the guard quietly", () => {
  for (const storage of [memoryStorage(), throwingStorage()]) {
    const { page, replaced } = makePage({ href: "https://app.test/", storage, failNavigation: true });
    assert.deepEqual(replaced, []);
    assert.equal(page.__OV_SCOPE_GUARD__, true);
  }
});

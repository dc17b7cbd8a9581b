"""The window commands in real windows: the gate and ready checks, orvik_window_ctl and
orvik_open_window with what a secondary window gets."""

import json
import time

import pytest

from harness import alt_origin, calls, eventually, find_binary, shell_path, url
from commands_page import (NOT_ALLOWED, PANEL_PATH, SHELL_ENV, error, outcomes, page, plan_page,
                           value)

PANEL_START = url("/app/lumeno?standalone=1&sv=1.0.0.3")
DEFAULT_TITLE = "\u0627\u0631\u0648\u06cc\u06a9"

# Reports the page's inner size once it equals the wanted one (or after five seconds).
SIZE_SCRIPT = """
window.sleep = function (ms) { return new Promise(function (done) { setTimeout(done, ms); }); };
window.ctlAndSize = async function (name, args, want) {
  await invokeAndReport('ctl:' + name, 'orvik_window_ctl', args);
  const deadline = Date.now() + 5000;
  while (Date.now() < deadline && !(innerWidth === want[0] && innerHeight === want[1])) await sleep(50);
  await report({kind: 'size', name: name, width: innerWidth, height: innerHeight});
};
"""


def start_shell(programs):
    return programs.start([shell_path()], env=SHELL_ENV)


def sizes(server):
    return {r["name"]: [r["width"], r["height"]] for r in server.reports()
            if isinstance(r, dict) and r.get("kind") == "size"}


def test_gate_and_ready_answer_only_the_own_main_page(server, programs):
    server.set_page("/commands/other-window", plan_page("other", [
        ("gate-open", "orvik_gate_open"), ("gate-show", "orvik_gate_show"), ("ready", "orvik_app_ready")]))
    server.set_page(PANEL_PATH, plan_page("main", [
        ("gate-open", "orvik_gate_open"), ("gate-show", "orvik_gate_show"), ("ready", "orvik_app_ready"),
        ("visible", "plugin:window|is_visible"),
        ("open", "orvik_open_window", {"url": url("/commands/other-window"), "label": "private-gate"}),
    ]))
    start_shell(programs)
    own = outcomes(server, "main")
    for name in ("gate-open", "gate-show", "ready", "open"):
        assert value(own[name]) is None, name
    assert value(own["visible"]) is True
    # The same host and page, but a window that is not the main one.
    other = outcomes(server, "other")
    assert error(other["gate-open"]) == "gate: not the application's own page"
    assert error(other["gate-show"]) == "gate: not the application's own page"
    assert error(other["ready"]) == "ready: not the application's own page"


def test_gate_show_shows_a_hidden_main_window(server, programs):
    server.set_page(PANEL_PATH, plan_page("hidden", [("ready", "orvik_app_ready")],
                                          reload_when="/commands/go"))
    window = programs.start([find_binary("commands-hidden-main"), PANEL_START], env=SHELL_ENV)
    window.wait_for_line("^hidden$", stream="stdout")
    # Ready only answers: the window stays hidden.
    assert value(outcomes(server, "hidden")["ready"]) is None
    time.sleep(0.5)
    assert "shown" not in window.lines("stdout")

    server.set_page(PANEL_PATH, plan_page("gate", [("gate-show", "orvik_gate_show")]))
    server.set_page("/commands/go", "go")
    assert value(outcomes(server, "gate")["gate-show"]) is None
    window.wait_for_line("^shown$", stream="stdout")


def test_window_ctl_sizes_are_clamped(server, programs):
    # A secondary window: unlike the main one it has no minimum size of its own.
    server.set_page(PANEL_PATH, plan_page("main", [
        ("open", "orvik_open_window", {"url": url("/commands/ctl"), "label": "private-ctl"})]))
    server.set_page("/commands/ctl", page(script=SIZE_SCRIPT + """
    (async function () {
      await ctlAndSize('small', {op: 'size', width: 100, height: 100}, [320, 240]);
      await ctlAndSize('default', {op: 'size', width: null}, [1280, 800]);
      await ctlAndSize('exact', {op: 'size', width: 640.0, height: 480}, [640, 480]);
      await invokeAndReport('ctl:fullscreen', 'orvik_window_ctl', {op: 'fullscreen'});
      await ctlAndSize('after-fullscreen', {op: 'size', width: 700, height: 500}, [700, 500]);
      await ctlAndSize('huge', {op: 'size', width: 10000, height: 9000}, [7680, 4320]);
      await report({kind: 'calls-done', where: 'ctl'});
    })();
    """))
    start_shell(programs)
    seen = outcomes(server, "ctl")
    got = sizes(server)
    assert got["small"] == [320, 240]
    assert got["default"] == [1280, 800]
    assert got["exact"] == [640, 480]
    assert value(seen["fullscreen"]) is None
    # Without a window manager (as under this Xvfb) full screen changes nothing that a page
    # could see; what matters here is that the next size still applies.
    assert got["after-fullscreen"] == [700, 500]
    assert got["huge"] == [7680, 4320]


# After each size, reads the window's outer place until it is the centre of the work area for
# its outer size (or five seconds pass), and reports what it read.
CENTRE_SCRIPT = SIZE_SCRIPT + """
window.windowValue = function (cmd) { return window.__NATIVE__.core.invoke('plugin:window|' + cmd, {}); };
window.sizeAndPlace = async function (name, asked, want) {
  await ctlAndSize(name, {op: 'size', width: asked[0], height: asked[1]}, want);
  const deadline = Date.now() + 5000;
  for (;;) {
    const [place, outer, monitor] = await Promise.all(
      [windowValue('outer_position'), windowValue('outer_size'), windowValue('current_monitor')]);
    const area = monitor.workArea;
    const centred = place.x === area.position.x + Math.trunc((area.size.width - outer.width) / 2) &&
                    place.y === area.position.y + Math.trunc((area.size.height - outer.height) / 2);
    if (centred || Date.now() > deadline) return report({kind: 'place', name, place, outer, area});
    await sleep(50);
  }
};
"""


def test_window_ctl_size_centres_the_window_for_the_size_just_set(server, programs):
    # The main window: the last size asked for is below its minimum, which it gets instead.
    wanted = {"large": [1280, 800], "middle": [1000, 700], "small": [640, 480], "below-minimum": [480, 360]}
    server.set_page(PANEL_PATH, page(script=CENTRE_SCRIPT + """
    (async function () {
      await sizeAndPlace('large', [1280, 800], [1280, 800]);
      await sizeAndPlace('middle', [1000, 700], [1000, 700]);
      await sizeAndPlace('small', [640, 480], [640, 480]);
      await sizeAndPlace('below-minimum', [320, 240], [480, 360]);
      await report({kind: 'calls-done', where: 'centre'});
    })();
    """))
    start_shell(programs)
    outcomes(server, "centre")
    places = {r["name"]: r for r in server.reports() if isinstance(r, dict) and r.get("kind") == "place"}
    for name, (width, height) in wanted.items():
        seen = places[name]
        area = seen["area"]
        assert seen["outer"] == {"width": width, "height": height}, name
        assert seen["place"] == {
            "x": area["position"]["x"] + (area["size"]["width"] - width) // 2,
            "y": area["position"]["y"] + (area["size"]["height"] - height) // 2,
        }, name


def test_window_ctl_ops_and_refusals(server, programs):
    server.set_page(PANEL_PATH, plan_page("ops", [
        ("frameless", "orvik_window_ctl", {"op": "frameless"}),
        ("decorated-off", "plugin:window|is_decorated"),
        ("framed", "orvik_window_ctl", {"op": "framed"}),
        ("decorated-on", "plugin:window|is_decorated"),
        ("maximize", "orvik_window_ctl", {"op": "maximize"}),
        ("front", "orvik_window_ctl", {"op": "front"}),
        ("capital", "orvik_window_ctl", {"op": "Size"}),
        ("leading-space", "orvik_window_ctl", {"op": " size"}),
        ("no-op", "orvik_window_ctl", {}),
        # Read before the op is looked at: nothing closes.
        ("width-text", "orvik_window_ctl", {"op": "close", "width": "wide"}),
        ("still-here", "plugin:window|is_visible"),
    ]))
    start_shell(programs)
    seen = outcomes(server, "ops")
    for name in ("frameless", "framed", "maximize", "front"):
        assert value(seen[name]) is None, name
    assert value(seen["decorated-off"]) is False
    assert value(seen["decorated-on"]) is True
    assert error(seen["capital"]) == "orvik_window_ctl: unknown op"
    assert error(seen["leading-space"]) == "orvik_window_ctl: unknown op"
    assert "missing required key" in error(seen["no-op"])
    assert "invalid args" in error(seen["width-text"]) and "width" in error(seen["width-text"])
    assert value(seen["still-here"]) is True


def test_window_ctl_close_closes_the_calling_window(server, programs):
    server.set_page(PANEL_PATH, plan_page("close", [("close", "orvik_window_ctl", {"op": "close"})]))
    shell = start_shell(programs)
    server.wait_requests(PANEL_PATH)
    # Its only window closed (the page goes with it, so no answer is seen), the shell ends.
    assert shell.wait(timeout=15) == 0


def test_open_window_refuses_other_sites(server, programs):
    server.set_page(PANEL_PATH, plan_page("open", [
        ("http", "orvik_open_window", {"url": "http://127.0.0.1/commands/x"}),
        ("other-host", "orvik_open_window", {"url": "https://localhost/commands/x"}),
        ("bad", "orvik_open_window", {"url": "https://[::1"}),
        ("relative", "orvik_open_window", {"url": "/commands/x"}),
        ("no-url", "orvik_open_window", {"label": "private-x"}),
        ("width-text", "orvik_open_window", {"url": url("/commands/x"), "width": "wide"}),
        ("windows", "plugin:window|get_all_windows"),
    ]))
    start_shell(programs)
    seen = outcomes(server, "open")
    assert error(seen["http"]) == "orvik_open_window: foreign host refused"
    assert error(seen["other-host"]) == "orvik_open_window: foreign host refused"
    assert error(seen["bad"]) == "orvik_open_window: bad address"
    assert error(seen["relative"]) == "orvik_open_window: bad address"
    assert "missing required key" in error(seen["no-url"])
    assert "invalid args" in error(seen["width-text"])
    assert value(seen["windows"]) == ["main"]
    assert server.requests("/commands/x") == []


def test_default_window_is_the_game_window_whose_pages_may_call_nothing(server, programs):
    game_script = """
    report({kind: 'game-globals', panel_url: window.__OV_PANEL_URL === undefined ? null : window.__OV_PANEL_URL,
            boot_lang: window.__OV_BOOT_LANG === undefined ? null : window.__OV_BOOT_LANG,
            size: [innerWidth, innerHeight]});
    """
    server.set_page("/commands/game", plan_page("game", [
        ("available", "tts_available"), ("speak", "tts_speak", {"text": "hi"}),
        ("ready", "orvik_app_ready"), ("ctl", "orvik_window_ctl", {"op": "close"}),
        ("title", "plugin:window|title"),
    ], script=game_script))
    server.set_page(PANEL_PATH, plan_page("main", [
        ("open", "orvik_open_window", {"url": url("/commands/game")}),
        ("windows", "plugin:window|get_all_windows"),
    ]))
    start_shell(programs)
    main = outcomes(server, "main")
    assert value(main["open"]) is None
    assert sorted(value(main["windows"])) == ["main", "orvik-game"]
    game = outcomes(server, "game")
    for name, command in (("available", "tts_available"), ("speak", "tts_speak"),
                          ("ready", "orvik_app_ready"), ("ctl", "orvik_window_ctl"),
                          ("title", "plugin:window|title")):
        assert error(game[name]) == NOT_ALLOWED.format(command)
    globals_ = server.wait_report(lambda r: r["kind"] == "game-globals")
    assert globals_["panel_url"] == PANEL_START
    assert globals_["boot_lang"] is None
    assert globals_["size"] == [1280, 800]
    assert [c for c in calls() if c["prog"] in ("which", "spd-say")] == []


def test_open_window_sizes_titles_and_labels(server, programs):
    report_script = "report({kind: 'opened', label: LABEL, size: [innerWidth, innerHeight]});"
    for label in ("private-small", "private-untitled", "orvik-battle-7"):
        server.set_page(f"/commands/{label}", plan_page(label, [("title", "plugin:window|title")],
                                                         script=report_script.replace("LABEL", json.dumps(label))))
    server.set_page(PANEL_PATH, plan_page("main", [
        ("small", "orvik_open_window", {"url": url("/commands/private-small"), "label": "private-small",
                                        "width": 100, "height": 100}),
        ("untitled", "orvik_open_window", {"url": url("/commands/private-untitled"),
                                           "label": "private-untitled!", "title": "", "width": None}),
        ("battle", "orvik_open_window", {"url": url("/commands/orvik-battle-7"),
                                         "label": "orvik battle-7", "title": "Battle"}),
    ]))
    start_shell(programs)
    assert all(value(o) is None for o in outcomes(server, "main").values())
    opened = eventually(lambda: (lambda found: found if len(found) >= 3 else None)(
        {r["label"]: r["size"] for r in server.reports() if isinstance(r, dict) and r.get("kind") == "opened"}),
        what="three opened windows")
    assert opened == {"private-small": [480, 360], "private-untitled": [1280, 800],
                      "orvik-battle-7": [1280, 800]}
    assert value(outcomes(server, "private-small")["title"]) == DEFAULT_TITLE
    assert value(outcomes(server, "private-untitled")["title"]) == ""
    # "orvik battle-7" cleaned to "orvikbattle-7" would not match orvik-battle-*: it was
    # opened under a label the capability does not know.
    assert error(outcomes(server, "orvik-battle-7")["title"]) == NOT_ALLOWED.format("plugin:window|title")


def test_open_window_with_a_known_label_shows_the_first_window(server, programs):
    server.set_page("/commands/first", plan_page("first", []))
    server.set_page(PANEL_PATH, plan_page("main", [
        ("first", "orvik_open_window", {"url": url("/commands/first"), "label": "private-same"}),
        ("second", "orvik_open_window", {"url": url("/commands/second"), "label": "private-same"}),
        ("main", "orvik_open_window", {"url": url("/commands/third"), "label": "main"}),
        ("other-port", "orvik_open_window", {"url": alt_origin() + "/commands/first", "label": "private-port"}),
        ("windows", "plugin:window|get_all_windows"),
    ]))
    start_shell(programs)
    seen = outcomes(server, "main")
    for name in ("first", "second", "main", "other-port"):
        assert value(seen[name]) is None, name
    assert sorted(value(seen["windows"])) == ["main", "private-port", "private-same"]
    eventually(lambda: len(server.requests("/commands/first")) >= 2, what="both pages of /commands/first")
    assert server.requests("/commands/second") == []
    assert server.requests("/commands/third") == []


# Waits until the window is the shell's only one, reports {kind: 'alone'}, then runs PLAN.
ALONE_SCRIPT = """
(async function () {
  for (;;) {
    const all = await window.__NATIVE__.core.invoke('plugin:window|get_all_windows', {});
    if (all.length === 1) break;
    await new Promise(function (done) { setTimeout(done, 50); });
  }
  await report({kind: 'alone'});
  for (const [name, cmd, args] of PLAN.calls) await invokeAndReport(PLAN.where + ':' + name, cmd, args);
  await report({kind: 'calls-done', where: PLAN.where});
})();
"""

OWN_PAGE_CALLS = [
    ("gate-open", "orvik_gate_open", {}), ("gate-show", "orvik_gate_show", {}),
    ("ready", "orvik_app_ready", {}), ("state", "orvik_signin_state", {}),
    ("mint", "orvik_signin_mint", {"access": "access-token"}),
]


def assert_not_the_own_page(seen):
    assert error(seen["gate-open"]) == "gate: not the application's own page"
    assert error(seen["gate-show"]) == "gate: not the application's own page"
    assert error(seen["ready"]) == "ready: not the application's own page"
    assert error(seen["state"]) == "no"
    assert error(seen["mint"]) == "no"


@pytest.mark.parametrize("label", ["orvik-battle-left", "private-left"])
def test_a_secondary_window_cannot_make_a_new_main_once_the_main_window_is_gone(server, programs,
                                                                               label):
    plan = {"where": "left", "calls": [
        ["windows", "plugin:window|get_all_windows", {}],
        ["open-main", "orvik_open_window", {"url": PANEL_START, "label": "main"}],
        ["open-main-elsewhere", "orvik_open_window", {"url": url("/commands/new-main"), "label": "main"}],
        ["windows-after", "plugin:window|get_all_windows", {}],
        *[list(call) for call in OWN_PAGE_CALLS]]}
    server.set_page("/commands/left", page(script=ALONE_SCRIPT.replace("PLAN", json.dumps(plan))))
    server.set_page(PANEL_PATH, plan_page("main", [
        ("open", "orvik_open_window", {"url": url("/commands/left"), "label": label}),
        ("close", "orvik_window_ctl", {"op": "close"})]))
    shell = start_shell(programs)
    server.wait_report(lambda r: r["kind"] == "alone")
    seen = outcomes(server, "left")
    assert value(seen["windows"]) == [label]
    assert error(seen["open-main"]) == "orvik_open_window: main window is gone"
    assert error(seen["open-main-elsewhere"]) == "orvik_open_window: main window is gone"
    assert value(seen["windows-after"]) == [label]
    assert len(server.requests(PANEL_PATH)) == 1
    assert server.requests("/commands/new-main") == []
    assert_not_the_own_page(seen)
    assert shell.running()


def test_a_window_labelled_main_that_the_shell_did_not_build_at_start_is_not_the_own_page(
        server, programs):
    server.set_page(PANEL_PATH, plan_page("other-main", OWN_PAGE_CALLS))
    programs.start([find_binary("commands-other-main"), PANEL_START], env=SHELL_ENV)
    assert_not_the_own_page(outcomes(server, "other-main"))

"""The framework in a real WebKit window: the page channel, access check, routing, events,
window operations from worker threads, task commands and the asset scheme, through the test
application (tests/tools/testapp)."""

import json

import pytest

from harness import alt_origin, find_binary, url


def app_binary():
    return find_binary("testapp")


def start(programs, *args):
    app = programs.start([app_binary(), *args])
    app.wait_for_line(r"^testapp: ready$", stream="stdout")
    return app


def run_suite(server, programs, suite, *args, label="main", query=""):
    page = url(f"/framework/page.html?suite={suite}{query}")
    app = start(programs, "--window", label, page, *args)
    server.wait_report(lambda r: r["kind"] == "done" and r["suite"] == suite, timeout=30)
    return app, {r["name"]: r for r in server.reports() if "name" in r}


def envelope(result):
    """A raw channel answer: the page received the framework's reply text."""
    assert result["ok"], result
    return json.loads(result["value"])


def test_commands_are_answered_and_routed(server, programs):
    _, seen = run_suite(server, programs, "calls")
    assert seen["echo"] == {"name": "echo", "ok": True,
                            "value": {"text": "hé ✓", "n": 1.5, "list": [1, None, {"deep": True}]}}
    assert seen["echo-no-args"]["value"] == {}
    cases = {
        "unknown": "Command test_unknown not found",
        "not-allowed": "Command test_not_in_table not allowed by ACL",
        "no-set": "plugin nosuch not found",
        "set-lacks": "Command nosuch not found",
        "missing-state": "command `test_missing_state`: state `slot` is not managed",
        "throws": "command failed: deliberate failure",
        "dropped": "the command ended without an answer",
    }
    for name, error in cases.items():
        assert seen[name] == {"name": name, "ok": False, "error": error}
    assert seen["twice"]["value"] == "first"
    assert seen["url"]["value"] == url("/framework/page.html?suite=calls")


def test_forged_and_malformed_requests_are_refused(server, programs):
    app, seen = run_suite(server, programs, "calls")
    no_key = {"err": "invalid request: missing or malformed `key`"}
    assert envelope(seen["forged-key"]) == {"err": "invalid invoke key"}
    # Without the key in front, nothing of the text is looked at: not even a key inside it.
    for name in ("no-key", "key-in-body", "not-json", "not-object", "huge-no-key"):
        assert envelope(seen[name]) == no_key, name
    assert envelope(seen["huge-wrong-key"]) == {"err": "invalid invoke key"}
    assert seen["args-not-object"]["error"] == "invalid request: `args` must be an object"
    assert envelope(seen["not-string"]) == {"err": "invalid request: expected a string"}
    assert envelope(seen["huge"]) == {"err": "invalid request: too large"}
    assert seen["big-keyed"]["value"] == {"same": True, "small": True, "order": ["big", "small"]}
    assert seen["big-too-large"]["error"] == "invalid request: too large"
    assert seen["too-deep"] == {"name": "too-deep", "ok": False, "error": "invalid request: nested too deeply"}
    # The shell goes on answering, the key cannot be read, the global cannot be replaced.
    assert seen["echo-after"]["value"] == {"still": "alive"}
    assert seen["key-hidden"]["value"] is True
    assert seen["echo-hooked"]["value"] == {"hooked": True}
    assert seen["key-not-serialised"]["value"] is True
    assert seen["global-fixed"]["value"] is True
    assert app.running()


@pytest.mark.parametrize("label,page_origin", [("other", url("")), ("main", alt_origin())])
def test_access_check_refuses_other_labels_and_origins(server, programs, label, page_origin):
    page = page_origin + "/framework/page.html?suite=calls"
    start(programs, "--window", label, page)
    server.wait_report(lambda r: r["kind"] == "done", timeout=30)
    seen = {r["name"]: r for r in server.reports() if "name" in r}
    assert seen["echo"] == {"name": "echo", "ok": False, "error": "Command test_echo not allowed by ACL"}
    # Refused before routing: even a name nobody answers is refused, not "not found".
    assert seen["unknown"]["error"] == "Command test_unknown not allowed by ACL"


def test_cross_origin_frame_gets_no_api_and_cannot_call(server, programs):
    frame = alt_origin() + "/framework/frame.html"
    run_suite(server, programs, "frame", "--init-script", "window.__TEST_INIT__ = true;",
              query="&frame=" + frame)
    seen = {r["name"]: r for r in server.reports(lambda r: r.get("name") == "frame-call") if "name" in r}
    assert seen["init-top"]["value"] is True
    assert seen["frame-api"]["value"] == "undefined"
    assert seen["frame-init"]["value"] is False
    assert seen["frame-parent-api"]["value"] == "blocked"
    assert envelope(seen["frame-call"]) == {"err": "invalid invoke key"}


def test_init_scripts_run_before_the_page_on_every_navigation(server, programs):
    server.set_page("/framework/first.html",
                    "<script>report({page: 'first', early: window.__EARLY__ === true})"
                    ".then(() => { location.href = '/framework/second.html'; });</script>")
    server.set_page("/framework/second.html", "<script>report({page: 'second', early: window.__EARLY__ === true})</script>")
    script = ("window.__EARLY__ = !document.documentElement || !document.body;"
              "window.report = (d) => fetch('/__control/report', {method: 'POST', body: JSON.stringify(d)});")
    start(programs, "--init-script", script, "--window", "main", url("/framework/first.html"))
    server.wait_report(lambda r: r["page"] == "second")
    assert [r for r in server.reports() if "page" in r] == [{"page": "first", "early": True},
                                                          {"page": "second", "early": True}]


def test_events_reach_page_and_native_listeners(server, programs):
    app, seen = run_suite(server, programs, "events")
    assert seen["native-event"]["value"]["payload"] == {"n": 7}
    assert seen["native-event"]["value"]["event"] == "test-native"
    assert seen["targeted-event"]["value"]["payload"] == "to main"
    assert seen["counted"]["value"] == 1
    assert seen["page-emit"]["value"]["payload"] == {"from": "page"}
    app.wait_for_line(r'^testapp: heard test-ping \{"from":"page"\}$', stream="stdout")
    assert seen["bad-event-name"]["ok"] is False
    assert "invalid args for key `event`" in seen["bad-event-name"]["error"]


def test_task_commands_run_at_once_and_window_operations_work_from_workers(server, programs):
    _, seen = run_suite(server, programs, "tasks")
    first, second = seen["two-sleeps"]["value"]
    # Both slept 600 ms; side by side, each started before the other ended.
    assert first["start"] < second["end"] and second["start"] < first["end"]
    worker = seen["worker-window"]["value"]
    assert worker["title"] == "set from a worker"
    assert worker["on_main_thread"] is False
    assert worker["width"] > 0
    assert worker["url"].startswith(url("/framework/page.html"))
    assert worker["icon"] == {"width": 2, "height": 2}


def test_window_operations_fail_clearly_once_the_window_is_gone(server, programs):
    page = url("/framework/page.html?suite=close&other=second")
    app = start(programs, "--window", "second", url("/framework/blank.html"), "--window", "main", page)
    result = server.wait_report(lambda r: r.get("name") == "window-gone", timeout=30)
    assert result["value"] == {"alive": False, "error": "window `second` is closed"}
    # The worker's handle was the last one: the window's WebKit objects still go on the GTK thread.
    app.wait_for_line(r"^testapp: content manager of second released on the GTK thread$", stream="stdout")
    assert app.running()


def test_clearing_browsing_data_removes_cookies_and_storage(server, programs):
    server.set_page("/framework/data.html", """<script>
      const step = new URLSearchParams(location.search).get('step');
      const seen = {step, cookie: document.cookie, stored: localStorage.getItem('mark')};
      fetch('/__control/report', {method: 'POST', body: JSON.stringify(seen)}).then(async () => {
        if (step !== '1') {
          // Clearing runs on its own, not awaited: look again until it has happened.
          if (seen.cookie !== '' || seen.stored !== null) setTimeout(() => location.reload(), 200);
          return;
        }
        document.cookie = 'mark=1; Secure; Max-Age=3600';
        localStorage.setItem('mark', 'kept');
        await window.__NATIVE__.core.invoke('test_clear_data', {});
        location.href = '/framework/data.html?step=2';
      });
    </script>""")
    start(programs, "--window", "main", url("/framework/data.html?step=1"))
    cleared = {"step": "2", "cookie": "", "stored": None}
    try:
        server.wait_report(lambda r: r == cleared, timeout=60)
    except TimeoutError:
        looks = [r for r in server.reports() if r.get("step") == "2"]
        assert looks[-1:] == [cleared], "the data was never cleared"


def test_duplicate_labels_are_refused(programs):
    app = programs.start([app_binary(), "--window", "main", url("/framework/blank.html"),
                          "--window", "main", url("/framework/blank.html")])
    # A failing setup hook is fatal: its message, then an abort.
    assert app.wait() == -6
    assert "Failed to setup app: a window with the label `main` already exists" in app.output("stderr")


def test_drag_and_drop_handling_is_switchable(server, programs):
    counts = {}
    for switch in ((), ("--no-drag-drop",)):
        app, seen = run_suite(server, programs, "drag", *switch)
        counts[switch] = seen["drag-state"]["value"]
        app.stop()
        server.reset()
    # The framework's own handling is one more handler on the web view's drops.
    assert counts[()] == counts[("--no-drag-drop",)] + 1


def test_exit_code_comes_from_the_app(server, programs):
    app = programs.start([app_binary(), "--window", "main", url("/framework/page.html?suite=exit&code=7")])
    assert app.wait(timeout=30) == 7


def test_closing_the_last_window_ends_the_process(server, programs):
    server.set_page("/framework/close.html",
                    "<script>window.__NATIVE__.core.invoke('test_close', {})</script>")
    app = programs.start([app_binary(), "--window", "main", url("/framework/close.html")])
    assert app.wait(timeout=30) == 0


@pytest.mark.parametrize("path", ["index.html", "", "nosuch/page"])
def test_asset_scheme_serves_the_embedded_page(server, programs, path):
    start(programs, "--window", "main", "app:" + path)
    page = server.wait_report(lambda r: r.get("kind") == "embedded", timeout=30)
    assert page["href"] == "app://localhost/" + path
    assert page["marker"] == "embedded page of the test application"
    # The app's own pages are a local origin of the access check.
    assert page["api"] == "object"
    assert page["echo"] == {"ok": True, "value": {"from": "embedded"}}


@pytest.mark.parametrize("address", ["app://other/", "app://LOCALHOST/a",
                                     "app://localhost/index.html%00.txt", "app://localhost/a%2F..%2F"])
def test_every_address_of_the_asset_scheme_gets_the_embedded_page(server, programs, address):
    start(programs, "--window", "main", address)
    page = server.wait_report(lambda r: r.get("kind") == "embedded", timeout=30)
    assert page["marker"] == "embedded page of the test application"

"""The core command sets, called through the page modules of the real shell's main window."""

import subprocess
import time

import pytest

import harness
from harness import shell_path, url


@pytest.fixture(scope="module")
def outcomes(server_client, tmp_path_factory):
    """One shell run serves every test here: the page reports all its calls at once."""
    server_client.reset()
    root = tmp_path_factory.mktemp("coresets")
    home = root / "home"
    home.mkdir()
    programs = harness.Programs()
    try:
        programs.start(
            [shell_path(), url("/coresets/modules.html")],
            env={"ORVIK_SHARED_SIGNIN": "0", "LANG": "C", "LC_ALL": None, "LC_MESSAGES": None,
                 "LANGUAGE": None, "HOME": str(home), "XDG_CONFIG_HOME": str(root / "conf")})
        done = server_client.wait_report(
            lambda r: isinstance(r, dict) and r.get("kind") == "done", timeout=30)
        output = programs.started[0].output()
    finally:
        programs.stop_all()
        server_client.reset()
    return {"home": str(home), "conf": str(root / "conf"), "output": output,
            **{o["name"]: o for o in done["outcomes"]}}


def value(outcomes, name):
    outcome = outcomes[name]
    assert outcome["ok"], f"{name} failed: {outcome.get('error')}"
    return outcome["value"]


def error(outcomes, name):
    outcome = outcomes[name]
    assert not outcome["ok"], f"{name} answered {outcome.get('value')!r}"
    return outcome["error"]


def test_app_reports_the_context(outcomes):
    assert value(outcomes, "app.name") == "Orvik-lumeno"
    assert value(outcomes, "app.version") == "1.0.0"
    assert value(outcomes, "app.identifier") == "io.orvik.desktop.lumeno"
    assert value(outcomes, "app.framework_version") == "0.1.0"
    assert value(outcomes, "app.supports_multiple_windows") is True


def test_app_listeners_are_removed_once(outcomes):
    assert "no listener" in value(outcomes, "app.listener")
    assert "invalid args for key `event`" in error(outcomes, "app.listener.bad_event")


def test_window_getters_read_the_calling_or_named_window(outcomes):
    # The window's title is the shell's, not the page's <title>.
    assert value(outcomes, "window.title") == "Lumeno"
    assert value(outcomes, "window.title.by_label") == "Lumeno"
    assert "nope" in error(outcomes, "window.title.unknown_label")
    maximized = value(outcomes, "window.is_maximized")
    assert isinstance(maximized, bool)
    assert value(outcomes, "window.is_maximized.raw") == maximized
    assert value(outcomes, "window.all") == ["main"]
    size = value(outcomes, "window.inner_size")
    assert size["width"] > 0 and size["height"] > 0
    assert value(outcomes, "window.scale_factor") == 1
    monitors = value(outcomes, "window.monitors")
    assert [m["size"] for m in monitors] == [{"type": "Physical", "width": 1920, "height": 1080}]



def test_window_flags_and_desktop_state(outcomes):
    flags = value(outcomes, "window.flags")
    assert {k: flags[k] for k in ("closable", "enabled", "minimizable", "maximizable", "resizable",
                                  "visible", "fullscreen", "minimized", "alwaysOnTop")} == {
        "closable": True, "enabled": True, "minimizable": True, "maximizable": True,
        "resizable": True, "visible": True, "fullscreen": False, "minimized": False,
        "alwaysOnTop": False}
    assert isinstance(flags["focused"], bool)
    assert value(outcomes, "window.theme") in ("light", "dark")
    cursor = value(outcomes, "window.cursor")
    assert isinstance(cursor["x"], int) and isinstance(cursor["y"], int)
    assert value(outcomes, "window.desktop_absent") == [None, None]
    monitor = value(outcomes, "window.monitors")[0]["name"]
    assert value(outcomes, "window.monitor_from_point") == [monitor, None]


def test_toggle_maximize_targets_an_existing_window(outcomes):
    assert value(outcomes, "window.toggle_maximize") is None
    assert error(outcomes, "window.toggle_maximize.unknown_label") == "window not found: nope"


def test_path_helpers(outcomes):
    assert value(outcomes, "path.join") == "/a/c/d/"
    assert value(outcomes, "path.join.raw") == "y"
    assert "invalid args for key `paths`" in error(outcomes, "path.join.bad_args")
    assert value(outcomes, "path.basename") == "report.tar"
    assert value(outcomes, "path.extname") == ".gz"
    assert value(outcomes, "path.dirname") == "/x"
    assert value(outcomes, "path.is_absolute") is False
    assert value(outcomes, "path.home") == outcomes["home"]
    assert value(outcomes, "path.app_config") == outcomes["conf"] + "/io.orvik.desktop.lumeno/settings.json"
    assert "unknown directory `nowhere`" in error(outcomes, "path.unknown_directory")


def test_webview_and_image_sets(outcomes):
    assert value(outcomes, "webview.all") == [["main", "main"]]
    assert value(outcomes, "webview.position") == {"type": "Physical", "x": 0, "y": 0}
    size = value(outcomes, "webview.size")
    assert size["width"] > 0 and size["height"] > 0
    seen = value(outcomes, "image.roundtrip")
    assert seen["size"] == {"width": 2, "height": 1}
    assert seen["rgba"] == [1, 2, 3, 4, 5, 6, 7, 8]
    assert "is not an image" in seen["after_close"]
    assert "2 x 1 pixels" in error(outcomes, "image.bad_size")
    assert value(outcomes, "image.from_bytes") == {"size": {"width": 3, "height": 2},
                                                   "first": [0, 0, 255, 255]}
    assert error(outcomes, "image.from_bytes.garbage")
    assert error(outcomes, "image.from_bytes.empty") == "the image data is empty"
    assert error(outcomes, "image.from_bytes.huge") == \
        "the image is 6000 x 6000 pixels, more than the 32000000 allowed"
    # Empty bytes never reach the loader, which would complain on standard error.
    assert "CRITICAL" not in outcomes["output"]
    assert "/nonexistent/icon.png" in error(outcomes, "image.from_path.missing")
    assert error(outcomes, "resources.close.unknown") == "resource id 999 is invalid"


def test_page_events_reach_the_page_listeners_until_they_stop(outcomes):
    assert value(outcomes, "event.roundtrip") == {"first": [1, 2], "later": [3]}
    assert "invalid args for key `event`" in error(outcomes, "event.bad_name")


def test_the_tray_set_is_not_registered(outcomes):
    # The shell registers no tray set at all.
    assert error(outcomes, "tray.new") == "plugin tray not found"


def test_mocks_stand_in_for_the_native_side_until_cleared(outcomes):
    assert value(outcomes, "mocks") == {"mocked": {"cmd": "plugin:app|name", "args": {}},
                                        "after": "Orvik-lumeno"}


SHELL_ENV = {"ORVIK_SHARED_SIGNIN": "0", "LANG": "C", "LC_ALL": None, "LC_MESSAGES": None,
             "LANGUAGE": None}


def resource_phases(server, programs):
    programs.start([shell_path(), url("/coresets/resources.html?phase=main")], env=SHELL_ENV)
    server.wait_report(lambda r: r["kind"] == "resources" and r["phase"] == "reload", timeout=60)
    return {r["phase"]: r["seen"] for r in server.reports() if r.get("kind") == "resources"}


def test_resources_belong_to_the_web_view_that_made_them(server, programs):
    phases = resource_phases(server, programs)
    rid = phases["main"]["rid"]
    assert phases["main"]["own"] == {"ok": True, "value": {"width": 1, "height": 1}}
    # Another window's page neither reads nor closes the image: to it the id is unknown.
    other = phases["other"]
    assert other["size"] == {"ok": False, "error": f"resource id {rid} is not an image"}
    assert other["close"] == {"ok": False, "error": f"resource id {rid} is invalid"}
    assert phases["main"]["after_other"]["ok"] is True
    # A new document of the web view that made it finds it released.
    reload = phases["reload"]
    assert reload["size"] == {"ok": False, "error": f"resource id {rid} is not an image"}
    assert reload["close"] == {"ok": False, "error": f"resource id {rid} is invalid"}


def test_requests_of_a_document_that_is_gone_make_nothing_for_the_next(server, programs):
    # A large request is still being read when its page replaces itself; neither it nor the
    # small one queued behind it may make an image that the new document then holds.
    programs.start([shell_path(), url("/coresets/stale-requests.html?phase=old")], env=SHELL_ENV)
    seen = server.wait_report(lambda r: r["kind"] == "stale" and r["phase"] == "new", timeout=60)["seen"]
    assert seen["found"] == []
    assert seen["own"] == {"ok": True, "value": {"width": 1024, "height": 1024}}


def xdotool(*args):
    subprocess.run(["xdotool", *args], check=True, timeout=10)


def visible_windows():
    found = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", ""], capture_output=True,
                           text=True, timeout=10)
    return len(found.stdout.split())


def wait_menu_shown(before):
    """Keys go to an open menu only once it is on screen (it holds the keyboard from then on)."""
    harness.eventually(lambda: visible_windows() > before, what="a menu on screen")


def menu_report(server, step):
    found = server.wait_report(lambda r: r["kind"] == "menus" and r["step"] in (step, "failed"),
                               timeout=60)
    assert found["step"] == step, found["seen"]
    return found["seen"]


def menu_events(server, count):
    """The page's first COUNT (or more) menu events, once it has reported them."""
    def heard():
        events = [r for r in server.reports() if r.get("kind") == "menu-event"]
        return events if len(events) >= count else None
    return harness.eventually(heard, what=f"{count} menu events")


def test_menus_are_native_and_tell_the_page_their_activation(server, programs):
    shell = programs.start([shell_path(), url("/coresets/menus.html")], env=SHELL_ENV)
    seen = menu_report(server, "ready")
    assert seen["replaced"] is None
    assert seen["bar"] > 0  # the web view sits below the menu bar now
    assert seen["items"] == [["open", "MenuItem"], ["wrap", "CheckMenuItem"],
                             ["picture", "IconMenuItem"], ["5", "PredefinedMenuItem"],
                             ["spare", "MenuItem"]]
    assert seen["get"] == ["picture", True] and seen["get_missing"] is None
    assert seen["removed"] == "spare" and seen["remove_beyond"] is None
    assert seen["after_remove"] == ["open", "wrap", "picture", "5"]
    assert seen["text"] == "&Image" and seen["file_text"] == "&File" and seen["enabled"] is True
    assert seen["checked"] is True and seen["disabled"] is False
    assert seen["icon_set"] == [{"ok": True, "value": None}] * 2
    assert seen["accelerator_set"] == {"ok": True, "value": None}
    assert seen["prepended"] == ["extra", "open", "wrap", "picture", "5"]
    assert seen["inserted"] == ["extra", "open", "extra", "wrap", "picture", "5"]
    assert seen["removed_twice"] == ["open", "wrap", "picture", "5"]
    assert seen["remove_missing"]["error"].endswith("is not an item of menu 7")
    assert seen["beyond"]["error"] == "position 9 is beyond the 4 items of menu 7"
    assert seen["wrong_kind"]["ok"] is False
    assert seen["wrong_kind"]["error"].endswith("is an icon item, not a check item")
    assert seen["wrong_container"]["error"].endswith("is an icon item, not a menu or submenu")
    assert seen["unknown"] == {"ok": False, "error": "resource id 4242 is not a menu or menu item"}
    assert "cannot be its item" in seen["self"]["error"]
    assert seen["bad_accelerator"]["error"] == (
        "command `plugin:menu|set_accelerator`: invalid args for key `accelerator`: "
        "invalid accelerator `Ctrl+Nope`: unknown key `Nope`")
    assert seen["elsewhere"]["error"].endswith(
        "the predefined item `Services` is not available on this platform")
    assert seen["platform_only"] == [{"ok": True, "value": None}] * 2

    # No window manager: the window sits at the origin of the screen, the pointer over it keeps
    # the keyboard focus there.
    xdotool("mousemove", "300", "300")
    xdotool("key", "ctrl+shift+k")  # the accelerator
    assert [e["id"] for e in menu_events(server, 1)] == ["open"]
    # The menu bar's mnemonic, then the item's, once the menu is open and holds the keyboard.
    before = visible_windows()
    xdotool("key", "alt+f")
    wait_menu_shown(before)
    xdotool("key", "w")
    events = menu_events(server, 2)
    assert events[-1] == {"kind": "menu-event", "id": "wrap", "checked": True}, events
    harness.eventually(lambda: visible_windows() == before, what="the menu gone")
    xdotool("mousemove", "15", str(seen["bar"] // 2), "click", "1")  # opens File
    wait_menu_shown(before)
    xdotool("key", "Down", "Return")
    assert [e["id"] for e in menu_events(server, 3)] == ["open", "wrap", "open"]
    harness.eventually(lambda: visible_windows() == before, what="the menu gone")
    server.set_page("/coresets/menu-step/popup", "go")
    assert menu_report(server, "popup") == {"ok": True, "value": None}
    wait_menu_shown(before)
    xdotool("key", "Down", "Down", "Return")
    events = menu_events(server, 4)
    assert events[-1]["id"] == "pop-two", events

    server.set_page("/coresets/menu-step/close", "go")
    closed = menu_report(server, "close")
    assert closed["closed"] == {"ok": True, "value": None}
    assert closed["bar"] == 0
    assert closed["items"]["error"] == f"resource id {seen['menu']['rid']} is not a menu or menu item"
    assert closed["file_still"] == ["open", "wrap", "picture", "5"]
    assert shell.running()
    assert "WARNING" not in shell.output() and "CRITICAL" not in shell.output(), shell.output()


def test_menus_outlive_a_window_that_closes_and_close_while_shown(server, programs):
    shell = programs.start([shell_path(), url("/coresets/menu-windows.html")], env=SHELL_ENV)
    found = server.wait_report(lambda r: r["kind"] == "menu-windows" and r["phase"] in ("main", "failed"),
                               timeout=60)
    assert found["phase"] == "main", found["seen"]
    seen = found["seen"]
    other = server.wait_report(lambda r: r["kind"] == "menu-windows" and r["phase"] == "other")["seen"]
    # The app's menu is on the main window and on the window opened after it.
    assert seen["app_replaced"] is None and seen["app_bar"] > 0
    assert seen["app_items"] == ["Submenu", "Submenu", "Submenu"]
    assert other["app_bar"] > 0 and other["replaced"] == "Menu" and other["bar"] > 0
    # The other window's own menu bar was the one replaced; its menus went with it.
    assert seen["replaced"] == "Menu"
    assert seen["popup_there"] == {"ok": True, "value": None}
    assert seen["windows"] == ["main"]
    assert seen["items_after"] == ["x"]
    # Its bar went with that window; here it replaces the app's menu.
    assert seen["replaced_here"] == ["Menu", True] and seen["bar"] > 0
    assert seen["popup_here"] == {"ok": True, "value": None}
    assert seen["popup_closed"] == {"ok": True, "value": None}
    assert seen["item_closed"] == {"ok": True, "value": None}
    assert seen["items_left"] == [] and seen["still"] == {"ok": True, "value": "&Sub"}
    time.sleep(0.5)
    assert shell.running()
    assert "WARNING" not in shell.output() and "CRITICAL" not in shell.output(), shell.output()


def page_step(server, kind, step, timeout=60):
    """What the page saw at STEP of its reports of KIND, once it has got there."""
    found = server.wait_report(lambda r: r["kind"] == kind and r["step"] in (step, "failed"), timeout=timeout)
    assert found["step"] == step, found["seen"]
    return found["seen"]


def test_menus_nest_only_as_deep_as_gtk_can_build_and_tear_down(server, programs):
    shell = programs.start([shell_path(), url("/coresets/menu-depth.html")], env=SHELL_ENV)
    built = page_step(server, "menu-depth", "built", timeout=120)
    # Each submenu is one level; the menu bar's own is the first.
    assert built["levels"] == 64
    assert built["refused"].endswith("would nest menus more than 64 levels deep"), built
    assert page_step(server, "menu-depth", "closed") == {
        "shown": {"ok": True, "value": None}, "found": {"ok": True, "value": None},
        "closed": {"ok": True, "value": None}, "deepest_text": {"ok": True, "value": "L63"}}
    assert shell.running()


def test_a_menu_shows_a_bounded_number_of_items_however_its_submenus_are_shared(server, programs):
    shell = programs.start([shell_path(), url("/coresets/menu-places.html")], env=SHELL_ENV)
    built = page_step(server, "menu-places", "built")
    # Layer n holds 3 * 2^n - 2 places: 6142 at the twelfth, 12286 at the thirteenth.
    assert built["layers"] == 12
    assert built["refused"].endswith("would hold more than 10000 items"), built
    assert page_step(server, "menu-places", "done") == {
        "found": {"ok": True, "value": None}, "shown": {"ok": True, "value": None},
        "closed": {"ok": True, "value": None}}
    assert shell.running()

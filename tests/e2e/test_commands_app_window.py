"""orvik_open_app_window: a second shell process on another page of the panel's host."""

from harness import eventually, shell_path
from commands_page import PANEL_PATH, SHELL_ENV, error, outcomes, page, plan_page, value

SECOND_PAGE = page(script="report({kind: 'second', href: location.href, panel_url: window.__OV_PANEL_URL});")


def second_reports(server):
    return [r for r in server.reports() if isinstance(r, dict) and r.get("kind") == "second"]


def test_starts_a_second_shell_on_the_normalized_address(server, programs):
    server.set_page("/app/second", SECOND_PAGE)
    server.set_page(PANEL_PATH, plan_page("main", [
        ("first", "orvik_open_app_window", {"url": "https://0x7F.0.0.1/app/./x/../second?n=1#top"}),
        ("again", "orvik_open_app_window", {"url": "https://127.0.0.1:443/app/second?n=2"}),
    ]))
    shell = programs.start([shell_path()], env=SHELL_ENV)
    seen = outcomes(server, "main")
    assert value(seen["first"]) is None
    assert value(seen["again"]) is None
    # Each call is a process of its own, whose main window opens the address it was given.
    found = eventually(lambda: (lambda r: r if len(r) >= 2 else None)(second_reports(server)),
                       timeout=30, what="two second shells")
    assert sorted(r["href"] for r in found) == ["https://127.0.0.1/app/second?n=1#top",
                                                "https://127.0.0.1/app/second?n=2"]
    # A second shell is a full one: its boot global is its own start address.
    assert all(r["panel_url"] == r["href"] for r in found)
    assert shell.running()


def test_refuses_what_is_not_the_panels_host(server, programs):
    server.set_page(PANEL_PATH, plan_page("main", [
        ("not-an-address", "orvik_open_app_window", {"url": "not an address"}),
        ("empty", "orvik_open_app_window", {"url": ""}),
        ("http", "orvik_open_app_window", {"url": "http://127.0.0.1/app/second"}),
        ("other-host", "orvik_open_app_window", {"url": "https://localhost/app/second"}),
        ("no-url", "orvik_open_app_window", {}),
        ("url-number", "orvik_open_app_window", {"url": 7}),
    ]))
    programs.start([shell_path()], env=SHELL_ENV)
    seen = outcomes(server, "main")
    assert error(seen["not-an-address"]) == "bad address"
    assert error(seen["empty"]) == "bad address"
    assert error(seen["http"]) == "foreign host refused"
    assert error(seen["other-host"]) == "foreign host refused"
    assert "missing required key" in error(seen["no-url"])
    assert "invalid args" in error(seen["url-number"])
    assert server.requests("/app/second") == []

"""A shell started with a shared record hands the session to the page: the window opens the
sign-in server's hand-off address, and the page comes back signed in."""

import urllib.parse

import pytest

import harness
from shell_e2e import signin_dir
from signin_e2e import (RUN_START, TICKET, calls_page, clear_record, results, signin_lines, start,
                        store_record, stored_record, ticket_reply)

ROTATED = "rotated-refresh-token-0123456789"
NEXT = "/app/lumeno?standalone=1&sv=1.0.0.3&run=1"


@pytest.fixture(autouse=True)
def no_shared_record():
    clear_record()
    yield
    clear_record()


def test_a_shell_started_with_a_shared_record_opens_the_page_signed_in(server, programs, tmp_path):
    folder = signin_dir(tmp_path)
    store_record()
    server.set_api("/api/auth/refresh", json={"token": "access-after-refresh", "refreshToken": ROTATED})
    server.set_api("/api/sso/ticket", ticket_reply())
    # The sign-in server's hand-off: the session cookie for the site, then back to `next`.
    server.set_api("/api/sso/session", status=302,
                   headers={"Location": NEXT, "Set-Cookie": "session=handed-over; Path=/; Secure"})
    server.set_page("/app/lumeno", calls_page("main", [("state", "orvik_signin_state")], set_cookie=False))
    shell = start(programs, tmp_path, folder)

    assert results(server, "main")["state"] == {"ok": True, "value": {"signed_in": True}}
    assert signin_lines(shell)[0] == "start: shared session \u2192 ticket hand-off"
    (handoff,) = server.requests("/api/sso/session")
    assert urllib.parse.parse_qs(handoff["query"]) == {"ticket": [TICKET], "next": [NEXT]}
    (load,) = [r for r in server.reports() if r.get("kind") == "load"]
    assert load["href"] == RUN_START
    assert load["cookie"] == "session=handed-over"
    (minted,) = server.requests("/api/sso/ticket")
    assert minted["headers"]["authorization"] == "Bearer access-after-refresh"
    assert stored_record()["refresh_token"] == ROTATED

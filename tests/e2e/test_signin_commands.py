"""The page's sign-in commands in the real shell: who may call them, what they answer with the
shared sign-in off, and the mint and share jobs against the fake sign-in server, the real
Secret Service and the device lock."""

import contextlib
import json
import os
import threading
import time
from pathlib import Path

import pytest

import harness
from shell_e2e import START, page, signin_dir
from signin_e2e import (REFRESH_TOKEN, TICKET, calls_page, clear_record, loads, marker, results,
                        secret_service_stopped, session_reply, signin_lines, start, store_record,
                        stored_record, threads_named, ticket_reply, wait_loads)

SIGNIN_CALLS = ("/api/sso/ticket", "/api/sso/client-session", "/api/auth/refresh", "/api/auth/logout")


@pytest.fixture(autouse=True)
def no_shared_record():
    clear_record()
    yield
    clear_record()


def ok(value):
    return {"ok": True, "value": value}


def failed(error):
    return {"ok": False, "error": error}


def signin_requests(server):
    return [r for path in SIGNIN_CALLS for r in server.requests(path)]


@contextlib.contextmanager
def lock_held_elsewhere(folder: str):
    """device.lock as a live process keeps it: present and fresh, until the block ends."""
    lock = Path(folder) / "device.lock"
    lock.write_text(f"{os.getpid()}\n")
    done = threading.Event()

    def keep_fresh():
        while not done.wait(1.0):
            os.utime(lock)

    keeper = threading.Thread(target=keep_fresh, daemon=True)
    keeper.start()
    try:
        yield lock
    finally:
        done.set()
        keeper.join()
        lock.unlink(missing_ok=True)


def test_only_the_own_main_page_may_use_the_page_bound_commands(server, programs, tmp_path):
    folder = signin_dir(tmp_path)
    other = harness.url("/signin/other?run=1")
    server.set_page("/app/lumeno", calls_page("main", [
        ("mint-without-access", "orvik_signin_mint", {}),
        ("open", "orvik_open_window", {"url": other, "label": "private-signin"}),
    ]))
    server.set_page("/signin/other", calls_page("private", [
        ("state", "orvik_signin_state"),
        ("mint", "orvik_signin_mint", {"access": "access-token"}),
        ("share", "orvik_signin_share", {"ticket": TICKET}),
        ("forget-here", "orvik_signin_forget_here"),
        # The argument is read before the page test: the reader's error, not "no".
        ("mint-without-access", "orvik_signin_mint", {}),
        ("share-without-ticket", "orvik_signin_share", {}),
        ("forget", "orvik_signin_forget"),
    ]))
    start(programs, tmp_path, folder)
    main = results(server, "main")
    assert main["mint-without-access"] == failed("command `orvik_signin_mint`: missing required key `access`")
    private = results(server, "private")
    assert {name: private[name] for name in ("state", "mint", "share", "forget-here")} == {
        "state": failed("no"), "mint": failed("no"), "share": failed("no"), "forget-here": failed("no")}
    assert private["mint-without-access"] == failed(
        "command `orvik_signin_mint`: missing required key `access`")
    assert private["share-without-ticket"] == failed(
        "command `orvik_signin_share`: missing required key `ticket`")
    # The plain forget has no page test: it signs out everywhere (here without a record).
    assert private["forget"] == ok(False)
    assert marker(folder) is not None
    assert server.requests("/api/sso/ticket") == [] and server.requests("/api/sso/client-session") == []


def test_with_the_shared_signin_off_nothing_is_touched_but_forget_here_still_clears(server, programs,
                                                                                     tmp_path):
    folder = signin_dir(tmp_path)
    secret = store_record()
    server.set_page("/app/lumeno", calls_page("main", [
        ("state", "orvik_signin_state"),
        ("mint", "orvik_signin_mint", {"access": "access-token"}),
        ("share", "orvik_signin_share", {"ticket": TICKET}),
        ("forget", "orvik_signin_forget"),
        ("forget-here", "orvik_signin_forget_here"),
    ]))
    server.set_api("/api/sso/ticket", ticket_reply())
    server.set_api("/api/sso/client-session", session_reply(user_id="someone-else"))
    shell = start(programs, tmp_path, folder, signin=False)
    assert results(server, "main") == {"state": ok({"signed_in": False}), "mint": ok(False),
                                       "share": ok(False), "forget": ok(False),
                                       "forget-here": ok(False)}
    first, back = wait_loads(server, "main", 2)
    assert first["href"] == START + "&run=1"
    # Back on the built-in address, with the cookie of the first load gone.
    assert back["href"] == START
    assert back["cookie"] == ""
    assert harness.secret_lookup(service="ir.orvik.desktop.signin", account="shared") == secret
    assert signin_requests(server) == []
    assert not (Path(folder) / "signed-out-at").exists() and not (Path(folder) / "device.lock").exists()
    assert signin_lines(shell) == ["start: off", "forget: this app clears its cookies now"]
    assert threads_named(shell.pid, "orvik-signout") == []


def test_mint_stores_the_session_of_a_ticket_minted_with_the_access_token(server, programs, tmp_path):
    folder = signin_dir(tmp_path)
    server.set_api("/api/sso/ticket", ticket_reply())
    server.set_api("/api/sso/client-session", session_reply())
    server.set_page("/app/lumeno", calls_page("main", [
        ("state-before", "orvik_signin_state"),
        # A leading blank is part of the token: it is sent as given.
        ("mint", "orvik_signin_mint", {"access": " access-token"}),
        ("state-after", "orvik_signin_state"),
    ]))
    shell = start(programs, tmp_path, folder)
    outcome = results(server, "main")
    assert outcome == {"state-before": ok({"signed_in": False}), "mint": ok(True),
                       "state-after": ok({"signed_in": True})}

    secret = harness.secret_lookup(service="ir.orvik.desktop.signin", account="shared")
    assert secret.startswith('{"v":1,"user_id":"user-1","refresh_token":"' + REFRESH_TOKEN + '","updated_at":')
    assert abs(json.loads(secret)["updated_at"] - time.time() * 1000) < 120_000

    (minted,) = server.requests("/api/sso/ticket")
    assert minted["headers"]["authorization"] == "Bearer  access-token"
    assert minted["json"] == {"panel": "tiro-desktop"}
    (exchanged,) = server.requests("/api/sso/client-session")
    assert exchanged["json"] == {"ticket": TICKET}
    assert "authorization" not in exchanged["headers"]
    assert signin_lines(shell)[1:] == ["mint: shared record written"]
    assert not (Path(folder) / "device.lock").exists()

    state = programs.run([harness.shell_path(), "--orvik-signin-state"],
                         env={"ORVIK_SIGNIN_DIR": folder})
    assert state.lines("stdout") == ["shared sign-in: signed in"]


def test_mint_answers_each_failure_with_its_word_and_stores_nothing(server, programs, tmp_path):
    folder = signin_dir(tmp_path)
    # Each call takes the next programmed reply; the last one stays for the calls after it.
    server.set_api("/api/sso/ticket",
                   harness.reply(status=401), harness.reply(status=403), harness.reply(status=500),
                   harness.reply(body="not json"), harness.reply(close=True),
                   harness.reply(json={"ticket": "short"}), ticket_reply())
    server.set_api("/api/sso/client-session",
                   harness.reply(json={"user": {"id": "user-1"}, "token": "t"}),
                   session_reply(user_id="not a valid id"),
                   session_reply(refresh_token="too-short"),
                   harness.reply(status=401), harness.reply(status=502))
    cases = [
        ("blank", {"access": " \t\n"}, "bad-token"),
        ("ticket-401", {"access": "a"}, "refused"),
        ("ticket-403", {"access": "a"}, "refused"),
        ("ticket-500", {"access": "a"}, "unavailable"),
        ("ticket-not-json", {"access": "a"}, "bad-reply"),
        ("ticket-connection-dropped", {"access": "a"}, "unavailable"),
        ("ticket-too-short", {"access": "a"}, "bad-reply"),
        ("session-without-refresh-token", {"access": "a"}, "bad-reply"),
        ("session-bad-user-id", {"access": "a"}, "no-vault"),
        ("session-bad-refresh-token", {"access": "a"}, "no-vault"),
        ("session-401", {"access": "a"}, "refused"),
        ("session-502", {"access": "a"}, "unavailable"),
    ]
    server.set_page("/app/lumeno", calls_page("main", [(name, "orvik_signin_mint", args)
                                                       for name, args, _ in cases]))
    shell = start(programs, tmp_path, folder)
    outcome = results(server, "main", timeout=60)
    assert outcome == {name: failed(word) for name, _, word in cases}
    assert stored_record() is None
    assert signin_lines(shell)[1:] == [f"mint: {word}" for _, _, word in cases]
    # The blank token never reached the server.
    assert len(server.requests("/api/sso/ticket")) == len(cases) - 1
    assert not (Path(folder) / "device.lock").exists()


def test_share_adopts_a_ticket_as_given_and_answers_each_failure(server, programs, tmp_path):
    folder = signin_dir(tmp_path)
    server.set_api("/api/sso/client-session",
                   harness.reply(status=403), harness.reply(status=500), harness.reply(body="{"),
                   session_reply(refresh_token="bad token with spaces"), session_reply(user_id="user-7"))
    cases = [
        ("blank", {"ticket": "\u3000 "}, failed("bad-ticket")),
        ("refused", {"ticket": TICKET}, failed("refused")),
        ("unavailable", {"ticket": TICKET}, failed("unavailable")),
        ("bad-reply", {"ticket": TICKET}, failed("bad-reply")),
        ("bad-token", {"ticket": TICKET}, failed("no-vault")),
        ("adopted", {"ticket": " " + TICKET}, ok(True)),
    ]
    server.set_page("/app/lumeno", calls_page("main", [(name, "orvik_signin_share", args)
                                                       for name, args, _ in cases]))
    shell = start(programs, tmp_path, folder)
    assert results(server, "main", timeout=60) == {name: answer for name, _, answer in cases}
    assert stored_record()["user_id"] == "user-7"
    exchanges = server.requests("/api/sso/client-session")
    assert [r["json"] for r in exchanges] == [{"ticket": TICKET}] * 4 + [{"ticket": " " + TICKET}]
    assert server.requests("/api/sso/ticket") == []
    assert signin_lines(shell)[1:] == ["adopt: bad-ticket", "adopt: refused", "adopt: unavailable",
                                       "adopt: bad-reply", "adopt: no-vault",
                                       "adopt: shared record written"]


def test_a_lock_held_elsewhere_makes_every_job_busy_but_a_blank_token_fails_first(server, programs,
                                                                                 tmp_path):
    folder = signin_dir(tmp_path)
    secret = store_record()
    server.set_api("/api/sso/ticket", ticket_reply())
    server.set_api("/api/sso/client-session", session_reply(user_id="someone-else"))
    server.set_page("/app/lumeno", calls_page("main", [
        ("mint", "orvik_signin_mint", {"access": "access-token"}),
        ("share", "orvik_signin_share", {"ticket": TICKET}),
        ("forget", "orvik_signin_forget"),
        ("forget-here", "orvik_signin_forget_here"),
        ("blank", "orvik_signin_mint", {"access": "  "}),
    ], parallel=True))
    with lock_held_elsewhere(folder):
        shell = start(programs, tmp_path, folder)
        outcome = results(server, "main", timeout=60)
        assert outcome == {"mint": failed("busy"), "share": failed("busy"), "forget": failed("busy"),
                           "forget-here": failed("busy"), "blank": failed("bad-token")}
        lines = signin_lines(shell)
        assert lines[0] == "start: own sign-in (busy)"
        # The blank token is refused before any wait for the lock, so its line comes first.
        assert lines[1] == "mint: bad-token"
        assert sorted(lines[2:]) == ["adopt: busy", "forget: busy", "forget: busy", "mint: busy"]
        time.sleep(2)
    # A failed forget-here leaves the window where it was.
    assert len(loads(server, "main")) == 1
    assert "forget: this app clears its cookies now" not in signin_lines(shell)
    assert harness.secret_lookup(service="ir.orvik.desktop.signin", account="shared") == secret
    assert signin_requests(server) == []
    assert marker(folder) is None


def test_a_secret_store_that_cannot_be_reached_answers_no_vault(server, programs, tmp_path):
    folder = signin_dir(tmp_path)
    server.set_api("/api/sso/ticket", ticket_reply())
    server.set_api("/api/sso/client-session", session_reply())
    server.set_page("/app/lumeno", calls_page("main", [
        ("state", "orvik_signin_state"),
        ("mint", "orvik_signin_mint", {"access": "access-token"}),
        ("share", "orvik_signin_share", {"ticket": TICKET}),
        ("forget", "orvik_signin_forget"),
        ("forget-here", "orvik_signin_forget_here"),
    ]))
    no_bus = {"DBUS_SESSION_BUS_ADDRESS": "unix:path=" + str(tmp_path / "no-bus"), "NO_AT_BRIDGE": "1"}
    shell = start(programs, tmp_path, folder, env=no_bus)
    assert results(server, "main") == {"state": ok({"signed_in": False}), "mint": failed("no-vault"),
                                       "share": failed("no-vault"), "forget": failed("no-vault"),
                                       "forget-here": failed("no-vault")}
    assert signin_lines(shell)[1:] == ["mint: no-vault", "adopt: no-vault", "forget: no-vault",
                                       "forget: no-vault"]
    # A sign-out that could not read the record sends nothing and stamps nothing; forget-here
    # leaves its window where it was.
    assert server.requests("/api/auth/logout") == []
    assert marker(folder) is None and not (Path(folder) / "device.lock").exists()
    time.sleep(2)
    assert len(loads(server, "main")) == 1


# What a page sees of a state command while the Secret Service takes calls but answers none:
# the command waits for the store's time limit off the GTK thread, so a command answered on
# that thread meanwhile comes back at once.
SILENT_STORE_PAGE = page("""
  await report({kind: 'load', who: 'main', href: location.href});
  if (!new URLSearchParams(location.search).has('run')) return;
  while (!(await fetch('/signin/go', {method: 'POST'}).then(r => r.json())))
    await new Promise(r => setTimeout(r, 100));
  const invoke = (cmd) => window.__NATIVE__.core.invoke(cmd, {});
  const began = performance.now();
  const state = invoke('orvik_signin_state').then(
      value => ({ok: true, value, ms: performance.now() - began}),
      e => ({ok: false, error: String(e), ms: performance.now() - began}));
  await new Promise(r => setTimeout(r, 500));
  const asked = performance.now();
  const title = await invoke('plugin:window|title');
  const title_ms = performance.now() - asked;
  report({kind: 'silent-store', title, title_ms, state: await state});
""")


def test_the_state_command_waits_for_a_silent_secret_service_without_holding_the_window(server, programs,
                                                                                        tmp_path):
    folder = signin_dir(tmp_path)
    store_record()
    server.set_api("/signin/go", harness.reply(json=False))
    server.set_page("/app/lumeno", SILENT_STORE_PAGE)
    start(programs, tmp_path, folder)
    wait_loads(server, "main", 1)
    with secret_service_stopped():
        server.set_api("/signin/go", harness.reply(json=True))
        seen = server.wait_report(lambda r: r.get("kind") == "silent-store", timeout=60)
    assert seen["title"] == "Lumeno"
    # Holding the GTK thread for the read would keep this answer until the store gave up.
    assert seen["title_ms"] < 2000
    state = seen["state"]
    # A store that does not answer reads as signed out, within its 5 s limit.
    assert (state["ok"], state.get("value")) == (True, {"signed_in": False})
    assert state["ms"] < 8000


def test_a_silent_secret_service_ends_both_command_line_modes_long_before_the_lock_goes_stale(programs,
                                                                                             tmp_path):
    folder = signin_dir(tmp_path)
    secret = store_record()
    mode_env = {"ORVIK_SIGNIN_DIR": folder}
    with secret_service_stopped():
        began = time.monotonic()
        signout = programs.run([harness.shell_path(), "--orvik-signout"], env=mode_env, timeout=60)
        signout_took = time.monotonic() - began
        began = time.monotonic()
        state = programs.run([harness.shell_path(), "--orvik-signin-state"], env=mode_env, timeout=60)
        state_took = time.monotonic() - began
    assert (signout.process.returncode, signout.lines("stdout"), signout.lines("stderr")) == (
        2, [], ["shared sign-in: sign-out failed (no-vault)"])
    # The device lock goes stale at 20 s: a holder must be gone well before a rival may take it.
    assert signout_took < 8
    assert not (Path(folder) / "device.lock").exists() and marker(folder) is None
    assert (state.process.returncode, state.lines("stdout")) == (0, ["shared sign-in: signed out"])
    assert state_took < 8
    assert harness.secret_lookup(service="ir.orvik.desktop.signin", account="shared") == secret

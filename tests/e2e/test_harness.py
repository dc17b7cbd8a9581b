"""The end-to-end environment itself: trust, the server, the Secret Service, the display, the
stand-ins, the program helpers, and that a run leaves nothing behind."""

import hashlib
import urllib.parse
import os
import signal
import socket
import struct
import subprocess
import time
from pathlib import Path

import pytest

import harness
from harness import reply

SCRIPTS = Path(__file__).resolve().parents[2] / "scripts"
FIXTURES = Path(__file__).resolve().parent / "fixtures"


def curl(*args, env=None, timeout=20):
    """curl's exit code, body and HTTP status for one request."""
    done = subprocess.run(["curl", "-sS", "-o", "-", "-w", "\n%{http_code}", *args],
                          capture_output=True, env=env, timeout=timeout)
    body, _, status = done.stdout.decode("utf-8", errors="replace").rpartition("\n")
    return done.returncode, body, status


def pid_alive(pid):
    """True while PID runs (a zombie waiting to be reaped counts as gone)."""
    try:
        stat = Path(f"/proc/{pid}/stat").read_text()
    except (FileNotFoundError, ProcessLookupError):
        return False
    return stat.rpartition(")")[2].split()[0] != "Z"


def pids_running(argv_piece):
    """Processes of this run (not zombies) whose command line contains ARGV_PIECE."""
    found = []
    for entry in Path("/proc").iterdir():
        if not entry.name.isdigit():
            continue
        try:
            command = (entry / "cmdline").read_bytes().replace(b"\0", b" ").decode(errors="replace")
        except OSError:
            continue
        if argv_piece in command and pid_alive(int(entry.name)):
            found.append(int(entry.name))
    return found


# --- trust ------------------------------------------------------------------------------------

def without(*names):
    env = dict(os.environ)
    for name in names:
        env.pop(name, None)
    return env


@pytest.mark.parametrize("address, env", [
    ("https://127.0.0.1/", None),
    # No SSL_CERT_FILE: only the bundle mounted over the system's own file can vouch.
    ("https://127.0.0.1/", without("SSL_CERT_FILE", "SSL_CERT_DIR")),
    ("https://127.0.0.1:8443/", without("SSL_CERT_FILE", "SSL_CERT_DIR")),
], ids=["ssl-cert-file", "system-bundle", "second-origin"])
def test_curl_trusts_the_server_through_the_bundle(server, address, env):
    code, body, status = curl(address, env=env)
    assert (code, status) == (0, "200")
    assert "root" in body


def test_openssl_verifies_the_server_certificate_for_the_address():
    done = subprocess.run(["openssl", "s_client", "-connect", "127.0.0.1:443", "-verify_return_error",
                           "-verify_ip", "127.0.0.1", "-CAfile", "/etc/ssl/certs/ca-certificates.crt"],
                          stdin=subprocess.DEVNULL, capture_output=True, timeout=20)
    assert done.returncode == 0, done.stderr.decode()
    assert b"Verify return code: 0 (ok)" in done.stdout


def test_verification_is_not_switched_off():
    # Against a bundle without the test CA the very same request must fail verification.
    some_root = sorted(Path("/usr/share/ca-certificates/mozilla").glob("*.crt"))[0]
    code, _, _ = curl("--cacert", str(some_root), "https://127.0.0.1/")
    assert code == 60


# --- fixture pages ----------------------------------------------------------------------------

@pytest.mark.parametrize("path, expected", [
    ("/", "<p>root</p>"),
    ("/harness/page", "harness page"),
    ("/harness/page.html", "harness page"),
    ("/harness", "harness folder index"),
    ("/harness/", "harness folder index"),
    ("/harness/page?x=1#f", "harness page"),
])
def test_pages_are_found_as_given_then_html_then_index(server, path, expected):
    code, body, status = curl(harness.url(path))
    assert (code, status) == (0, "200")
    assert expected in body


@pytest.mark.parametrize("path", ["/missing", "/../../etc/passwd", "/%2e%2e/%2e%2e/etc/passwd",
                                  "/harness/../../../etc/hostname"])
def test_nothing_outside_the_fixture_folder_is_served(server, path):
    code, body, status = curl("--path-as-is", harness.url(path))
    assert status == "404"
    assert "root:" not in body


def test_a_programmed_page_wins_over_the_file_until_reset(server):
    server.set_page("/harness/page", "<p>programmed</p>", headers={"X-Test": "1"})
    code, body, status = curl("-i", harness.url("/harness/page"))
    assert status == "200" and "<p>programmed</p>" in body and "X-Test: 1" in body
    server.reset()
    assert "harness page" in curl(harness.url("/harness/page"))[1]


def test_plain_http_serves_the_same_pages(server):
    code, body, status = curl(harness.http_origin() + "/harness/page")
    assert (code, status) == (0, "200") and "harness page" in body


# --- the fake sign-in API ---------------------------------------------------------------------

@pytest.mark.parametrize("path", ["/api/sso/ticket", "/api/sso/client-session", "/api/auth/refresh",
                                  "/api/auth/logout"])
def test_sign_in_calls_are_unavailable_until_programmed(server, path):
    assert curl("-X", "POST", "--data", "{}", harness.url(path))[2] == "503"


def test_a_programmed_reply_is_served_and_its_request_recorded(server):
    server.set_api("/api/sso/ticket", status=200, json={"ticket": "t" * 16})
    code, body, status = curl("-X", "POST", "-H", "Authorization: Bearer tok en",
                              "-H", "Content-Type: application/json", "-A", "OrvikDesktop-Signin/0.1.0",
                              "--data", '{"panel":"tiro-desktop"}', harness.url("/api/sso/ticket"))
    assert (code, status, body) == (0, "200", '{"ticket": "tttttttttttttttt"}')
    [request] = server.requests("/api/sso/ticket")
    assert request["method"] == "POST"
    assert request["headers"]["authorization"] == "Bearer tok en"
    assert request["headers"]["user-agent"] == "OrvikDesktop-Signin/0.1.0"
    assert request["body"] == '{"panel":"tiro-desktop"}'
    assert request["json"] == {"panel": "tiro-desktop"}


def test_replies_are_taken_in_order_and_the_last_one_stays(server):
    server.set_api("/api/auth/refresh", reply(500), reply(401), reply(200, json={"token": "a", "refreshToken": "b"}))
    statuses = [curl("-X", "POST", "--data", "{}", harness.url("/api/auth/refresh"))[2] for _ in range(4)]
    assert statuses == ["500", "401", "200", "200"]
    assert len(server.requests("/api/auth/refresh")) == 4


def test_a_raw_body_is_served_as_given(server):
    server.set_api("/api/sso/client-session", status=200, body="{not json", content_type="text/plain")
    code, body, status = curl("-i", "-X", "POST", harness.url("/api/sso/client-session"))
    assert status == "200" and body.endswith("{not json") and "Content-Type: text/plain" in body


def test_any_path_can_be_programmed(server):
    server.set_api("/api/other", status=418, json={"x": 1})
    assert curl(harness.url("/api/other?q=1"))[2] == "418"


@pytest.mark.parametrize("answer, curl_code, status", [
    # Held before any byte: a client with a shorter time-out gives up on the connection.
    (reply(200, json={}, delay=30), 28, "000"),
    (reply(200, json={}, silence=30), 28, "000"),
    # Headers and half the body, then nothing: the client's read of the body times out.
    (reply(200, json={"ticket": "t" * 40}, stall=30), 28, "200"),
    (reply(close=True), 52, "000"),
])
def test_slow_and_broken_replies(server, answer, curl_code, status):
    server.set_api("/api/sso/ticket", answer)
    code, _, got_status = curl("-X", "POST", "--max-time", "1", harness.url("/api/sso/ticket"))
    assert (code, got_status) == (curl_code, status)


def test_a_delay_ends_with_the_programmed_reply(server):
    server.set_api("/api/sso/ticket", reply(200, json={"ticket": "late"}, delay=0.3))
    code, body, status = curl("-X", "POST", harness.url("/api/sso/ticket"))
    assert (code, status, body) == (0, "200", '{"ticket": "late"}')


def test_reset_releases_a_held_reply(server):
    server.set_api("/api/sso/ticket", silence=60)
    client = subprocess.Popen(["curl", "-sS", "-X", "POST", harness.url("/api/sso/ticket")],
                              stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        server.wait_requests("/api/sso/ticket")
        server.reset()
        assert client.wait(timeout=10) == 52  # the server closed without replying
    finally:
        client.kill()
        client.wait()


@pytest.mark.parametrize("next_value, location", [
    ("/app/lumeno?standalone=1&sv=1.0.0.3", "/app/lumeno?standalone=1&sv=1.0.0.3"),
    ("https://elsewhere.example/x", "/"),
    ("//elsewhere.example/x", "/"),
])
def test_the_session_hand_off_redirects_to_next_and_records_the_ticket(server, next_value, location):
    target = harness.url("/api/sso/session?" + f"ticket=tk%2B1&next={urllib.parse.quote(next_value, safe='')}")
    done = subprocess.run(["curl", "-sS", "-o", "/dev/null", "-w", "%{http_code} %{redirect_url}", target],
                          capture_output=True, text=True, timeout=20)
    assert done.stdout == f"302 {harness.url(location)}"
    [request] = server.requests("/api/sso/session")
    assert urllib.parse.parse_qs(request["query"])["ticket"] == ["tk+1"]


def test_a_programmed_hand_off_replaces_the_redirect(server):
    server.set_api("/api/sso/session", status=500)
    assert curl(harness.url("/api/sso/session?ticket=a&next=%2F"))[2] == "500"


# --- reports ----------------------------------------------------------------------------------

def test_reports_from_both_origins_are_recorded_in_order(server):
    curl("--data", '{"kind": "first", "n": 1}', harness.url("/__control/report"))
    curl("--data", "plain words", harness.alt_origin() + "/__control/report")
    curl("--data", '{"kind": "last"}', harness.url("/__control/report"))
    assert server.reports() == [{"kind": "first", "n": 1}, "plain words", {"kind": "last"}]
    assert [entry["port"] for entry in server.report_entries()] == [443, 8443, 443]
    # A predicate that trips over a report of another shape just does not match it.
    assert server.wait_report(lambda r: r["kind"] == "last", timeout=2) == {"kind": "last"}
    log = Path(os.environ["ORVIK_E2E_REPORTS_LOG"]).read_text().splitlines()
    assert len(log) >= 3


def test_waiting_for_a_report_times_out_with_a_clear_error(server):
    with pytest.raises(TimeoutError, match="report"):
        server.wait_report(lambda r: r["kind"] == "never", timeout=0.3)


def test_requests_and_reports_are_empty_after_reset(server):
    curl(harness.url("/"))
    curl("--data", "{}", harness.url("/__control/report"))
    server.reset()
    assert server.requests() == [] and server.reports() == []


# --- Secret Service, display, network ---------------------------------------------------------

def test_the_secret_service_stores_and_finds_without_a_prompt():
    harness.secret_store("s3cret\nline two", service="e2e.harness", account="check")
    assert harness.secret_lookup(service="e2e.harness", account="check") == "s3cret\nline two"
    harness.secret_clear(service="e2e.harness", account="check")
    assert harness.secret_lookup(service="e2e.harness", account="check") is None


def x11_setup_status(socket_path):
    """The first byte of an X server's answer to a connection setup: 1 is success."""
    with socket.socket(socket.AF_UNIX, socket.SOCK_STREAM) as connection:
        connection.settimeout(10)
        connection.connect(socket_path)
        connection.sendall(struct.pack("<BxHHHHxx", ord("l"), 11, 0, 0, 0))
        head = connection.recv(8)
    return head[0], struct.unpack("<H", head[2:4])[0]


def test_the_display_answers_an_x11_connection():
    display = os.environ["DISPLAY"]
    assert display.startswith(":")
    status, major = x11_setup_status(f"/tmp/.X11-unix/X{display[1:].split('.')[0]}")
    assert (status, major) == (1, 11)


def test_the_run_cannot_reach_outside_the_machine():
    interfaces = [line.split(":")[0].strip() for line in Path("/proc/net/dev").read_text().splitlines()[2:]]
    assert interfaces == ["lo"]
    with pytest.raises(OSError):
        socket.create_connection(("192.0.2.1", 443), timeout=2).close()


# --- stand-ins --------------------------------------------------------------------------------

def test_spd_say_records_its_exact_arguments(programs):
    argv = ["-r", "-50", "-l", "", "--", "  -starts with a hyphen, ünïcode \"quoted\"\nnext line"]
    assert programs.run(["spd-say", *argv]).process.returncode == 0
    programs.run(["spd-say", "-C"])
    assert harness.speech_calls() == [argv, ["-C"]]


def test_which_finds_the_stand_in_and_other_programs(programs):
    probe = programs.run(["which", "spd-say"])
    assert probe.process.returncode == 0
    assert probe.lines("stdout")[0].endswith("/scripts/e2e/bin/spd-say")
    assert programs.run(["which", "sh"]).process.returncode == 0
    assert programs.run(["which", "no-such-program-here"]).process.returncode == 1
    assert [call["argv"] for call in harness.calls("which")] == [["spd-say"], ["sh"], ["no-such-program-here"]]


@pytest.mark.parametrize("switch", ["environment", "run-wide"])
def test_speech_can_be_made_absent(programs, switch):
    if switch == "run-wide":
        harness.set_speech_present(False)
    speech = switch != "environment"
    assert programs.run(["which", "spd-say"], speech=speech).process.returncode == 1
    assert programs.run(["spd-say", "hello"], speech=speech).process.returncode == 127
    assert harness.speech_calls() == []
    harness.set_speech_present(True)
    assert programs.run(["which", "spd-say"], speech=speech).process.returncode == (1 if not speech else 0)


# --- program helpers --------------------------------------------------------------------------

def test_wait_for_line_reads_either_stream(programs):
    program = programs.start(["sh", "-c", "echo out-line; echo '[orvik-signin] start: off' >&2; sleep 30"])
    assert program.wait_for_line(r"start: (\w+)", stream="stderr").group(1) == "off"
    assert program.wait_for_line("out-line", stream="stdout")
    with pytest.raises(TimeoutError, match="out-line"):
        program.wait_for_line("out-line", stream="stderr", timeout=0.3)


def test_wait_for_line_fails_at_once_when_the_program_has_ended(programs):
    program = programs.start(["sh", "-c", "echo bye; exit 4"])
    with pytest.raises(TimeoutError, match="exited with 4"):
        program.wait_for_line("never printed", timeout=30)


def test_environment_changes_reach_the_program(programs):
    program = programs.run(["sh", "-c", 'echo "${LANG-unset}|${ORVIK_E2E_ORIGIN-unset}|${HOME-unset}"'],
                           env={"LANG": "fa_IR.UTF-8", "HOME": None})
    assert program.lines("stdout") == ["fa_IR.UTF-8|https://127.0.0.1|unset"]


def test_stop_ends_a_stubborn_program_and_what_it_started(programs):
    program = programs.start(["sh", "-c", "trap '' TERM; sleep 3221 & echo child $!; while :; do sleep 1; done"])
    child = int(program.wait_for_line(r"child (\d+)").group(1))
    program.stop(grace=0.5)
    assert not program.running()
    harness.eventually(lambda: not pid_alive(child), timeout=5, what="the child to end")


# --- nothing left behind ----------------------------------------------------------------------

def run_inner(programs, script, *argv, env=None):
    return programs.start([str(SCRIPTS / script), *argv], env=env)


@pytest.mark.parametrize("exit_code", [0, 5])
def test_a_nested_run_returns_the_exit_code_and_leaves_nothing(programs, exit_code):
    bundle_before = hashlib.sha256(Path("/etc/ssl/certs/ca-certificates.crt").read_bytes()).hexdigest()
    run = run_inner(programs, "e2e-env.sh", "--fixtures", str(FIXTURES), "--", "sh", "-c",
                    f'echo "tmp=$ORVIK_E2E_TMP"; setsid sleep 3222 & exit {exit_code}')
    assert run.wait(timeout=30) == exit_code
    tmp = run.wait_for_line(r"tmp=(\S+)", stream="stdout").group(1)
    assert not Path(tmp).exists()
    assert pids_running("sleep 3222") == []
    # The inner run's test CA went into its own namespace only.
    assert hashlib.sha256(Path("/etc/ssl/certs/ca-certificates.crt").read_bytes()).hexdigest() == bundle_before


def test_a_stopped_run_stops_everything_it_started(programs):
    run = run_inner(programs, "e2e-env.sh", "--fixtures", str(FIXTURES), "--", "sh", "-c",
                    'echo "tmp=$ORVIK_E2E_TMP"; exec sleep 3223')
    tmp = run.wait_for_line(r"tmp=(\S+)", stream="stdout", timeout=30).group(1)
    harness.eventually(lambda: pids_running("sleep 3223"), timeout=10, what="the command to start")
    os.kill(run.pid, signal.SIGTERM)
    assert run.wait(timeout=15) == 143
    assert not Path(tmp).exists()
    assert pids_running("sleep 3223") == []
    assert pids_running(tmp) == []


@pytest.mark.parametrize("exit_code", [0, 7])
def test_with_secret_service_returns_the_exit_code_and_stops_the_keyring(programs, exit_code):
    keyrings_before = set(pids_running("gnome-keyring-daemon"))
    run = run_inner(programs, "with-secret-service.sh", "--", "sh", "-c",
                    'echo "tmp=$ORVIK_SECRETS_TMP"; printf v | secret-tool store --label=x k v'
                    f' && secret-tool lookup k v && exit {exit_code}')
    assert run.wait(timeout=30) == exit_code
    assert run.lines("stdout")[1] == "v"
    tmp = run.wait_for_line(r"tmp=(\S+)", stream="stdout").group(1)
    assert not Path(tmp).exists()
    assert set(pids_running("gnome-keyring-daemon")) == keyrings_before


def test_a_stopped_secret_service_run_leaves_nothing(programs):
    keyrings_before = set(pids_running("gnome-keyring-daemon"))
    run = run_inner(programs, "with-secret-service.sh", "--", "sh", "-c",
                    'echo "tmp=$ORVIK_SECRETS_TMP"; exec sleep 3224')
    tmp = run.wait_for_line(r"tmp=(\S+)", stream="stdout", timeout=30).group(1)
    os.kill(run.pid, signal.SIGTERM)
    assert run.wait(timeout=15) == 143
    assert not Path(tmp).exists()
    harness.eventually(lambda: not pids_running("sleep 3224"), timeout=5, what="the command to end")
    assert set(pids_running("gnome-keyring-daemon")) == keyrings_before


# --- a real web view --------------------------------------------------------------------------

def test_a_webkit_page_trusts_the_server_and_reports_back_from_both_origins(server, programs):
    page = programs.start([str(SCRIPTS / "e2e" / "open-page.py"), harness.url("/harness/framed")])
    page.wait_for_line(r"^committed https://127\.0\.0\.1/harness/framed$", stream="stdout", timeout=30)
    server.reports(wait_until=lambda r: r["href"] == harness.alt_origin() + "/harness/page", timeout=30)
    entries = [entry for entry in server.report_entries() if entry["data"].get("kind") == "harness-page"]
    assert [(entry["port"], entry["origin"]) for entry in entries] == [(8443, harness.alt_origin())]
    assert "tls-error" not in page.output("stdout")


def test_a_page_of_the_framework_test_app_calls_and_reports(server, programs):
    try:
        harness.find_binary("testapp")
    except FileNotFoundError:
        pytest.skip("the framework's test application is not built")
    app = programs.start_tool("testapp", "--window", "main", harness.url("/harness/app"))
    app.wait_for_line("testapp: ready", timeout=30)
    echo = server.wait_report(lambda r: r["name"] == "echo", timeout=30)
    assert echo == {"name": "echo", "ok": True, "value": {"word": "hi", "n": 2}}
    unknown = server.wait_report(lambda r: r["name"] == "unknown")
    assert unknown["ok"] is False
    assert "harness_no_such_command" in unknown["error"]

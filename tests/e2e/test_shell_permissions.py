"""The main web view's permission policy and media switches, in the real shell and, where the
shell never switches a thing on itself (mock capture devices) or a host must be chosen, in a bare
web view that carries the shell's own handler (tests/tools/shell-permission-view).

What this WebKit does here: a geolocation request reaches the handler and then fails for lack of
a location service, with error code 2 when it was allowed and 1 when it was denied."""

import json
import time
from pathlib import Path

import pytest

import harness
from shell_e2e import START, START_PATH, invoke_js, page, signin_dir, start_shell
from signin_e2e import clear_record, start as start_signin_shell

GEOLOCATION_JS = """
  const geolocation = await new Promise(resolve => {
    if (!navigator.geolocation) return resolve('absent');
    navigator.geolocation.getCurrentPosition(() => resolve('position'), e => resolve(e.code),
                                             {timeout: 10000});
  });
"""

USER_MEDIA_JS = """
  const media = !navigator.mediaDevices ? 'absent' :
    await navigator.mediaDevices.getUserMedia({video: true, audio: true})
      .then(stream => { stream.getTracks().forEach(t => t.stop()); return 'granted'; },
            e => e.name);
"""

ALLOWED, DENIED = 2, 1


def geolocation_page(kind):
    return page(GEOLOCATION_JS + f"report({{kind: '{kind}', geolocation, href: location.href}});")


@pytest.mark.parametrize("path_origin", [harness.origin(), harness.alt_origin(), harness.http_origin()],
                         ids=["start-origin", "other-port", "http"])
def test_main_window_grants_location_on_the_start_host_whatever_scheme_and_port(server, programs,
                                                                               path_origin):
    server.set_page("/shell/geo", geolocation_page("geo"))
    server.set_page(START_PATH, page(f"location.href = {path_origin!r} + '/shell/geo';"))
    start_shell(programs)
    seen = server.wait_report(lambda r: r["kind"] == "geo", timeout=30)
    assert seen["href"] == path_origin + "/shell/geo"
    assert seen["geolocation"] == ALLOWED


def test_a_foreign_page_asking_while_the_shell_loads_the_start_address_is_denied(server, programs,
                                                                                tmp_path):
    # The sign-out watch sends the window back to the start address; while that load waits for
    # its reply, the page of another host is still the document and asks for location.
    clear_record()
    folder = signin_dir(tmp_path)
    html = "text/html; charset=utf-8"
    server.set_page("/shell/foreign", page("""
      window.addEventListener('beforeunload', () => {
        navigator.geolocation.getCurrentPosition(
          () => report({kind: 'foreign-geo', geolocation: 'position', href: location.href}),
          e => report({kind: 'foreign-geo', geolocation: e.code, href: location.href}), {timeout: 10000});
      });
      report({kind: 'foreign-loaded', href: location.href});
    """))
    server.set_api(START_PATH,
                   harness.reply(body=page("location.href = 'https://localhost/shell/foreign';"),
                                 content_type=html),
                   harness.reply(body=geolocation_page("own-geo"), content_type=html, delay=8))
    start_signin_shell(programs, tmp_path, folder, start_address=START)
    assert server.wait_report(lambda r: r["kind"] == "foreign-loaded", timeout=30)["href"] == \
        "https://localhost/shell/foreign"
    (Path(folder) / "signed-out-at").write_text(f"{int(time.time() * 1000)}\n")
    foreign = server.wait_report(lambda r: r["kind"] == "foreign-geo", timeout=30)
    assert foreign["href"] == "https://localhost/shell/foreign"
    assert foreign["geolocation"] == DENIED
    # Once the start address is the document, the own host is granted as before.
    own = server.wait_report(lambda r: r["kind"] == "own-geo", timeout=30)
    assert own["href"] == START
    assert own["geolocation"] == ALLOWED


def test_main_window_denies_notifications_without_a_prompt(server, programs):
    # This WebKit answers a notification request by itself, before any handler hears of it; the
    # handler's own refusal of such kinds is tested in tests/unit/shell/webview_media_test.cpp.
    server.set_page(START_PATH, page(
        "report({kind: 'notification', answer: await Notification.requestPermission()});"))
    start_shell(programs)
    assert server.wait_report(lambda r: r["kind"] == "notification")["answer"] == "denied"


@pytest.mark.parametrize("start, handler", [
    (START, True),
    # The policy is connected only for an address that begins with http.
    ("HTTPS://127.0.0.1/app/lumeno", True),
    (" \thttps://127.0.0.1/app/lumeno", True),
], ids=["start-address", "capital-scheme", "leading-blanks"])
def test_setup_switches_media_on_and_connects_the_policy_for_the_main_window_only(programs, start,
                                                                                  handler):
    # RTCPeerConnection is absent from this WebKit build, so the settings are read directly.
    probe = programs.run([harness.find_binary("shell-setup-probe"), start],
                         env={"ORVIK_SHARED_SIGNIN": "0"}, timeout=30)
    assert probe.process.returncode == 0, probe.output()
    seen = json.loads(probe.lines("stdout")[-1])
    main_drag_drop = seen["main"].pop("drag_drop_handlers")
    assert seen["main"] == {"webrtc": True, "media_stream": True, "permission_handler": handler}
    assert seen["secondary"]["webrtc"] is False
    assert seen["secondary"]["permission_handler"] is False
    # The main web view goes without the framework's drag-and-drop handling; a secondary one has it.
    assert main_drag_drop + 1 == seen["secondary"]["drag_drop_handlers"]


def test_secondary_window_keeps_the_engines_permission_handling(server, programs):
    server.set_page("/app/game", geolocation_page("secondary-geo"))
    server.set_page(START_PATH, page(invoke_js('orvik_open_window', {'url': harness.url('/app/game')}) + ";"))
    start_shell(programs)
    assert server.wait_report(lambda r: r["kind"] == "secondary-geo", timeout=30)["geolocation"] == DENIED


def start_view(programs, address, host, mock_capture=True):
    argv = [harness.find_binary("shell-permission-view"), address, host]
    if mock_capture:
        argv.append("--mock-capture")
    return programs.start(argv)


@pytest.mark.parametrize("host, geolocation, media", [
    ("127.0.0.1", ALLOWED, "granted"),
    ("127.0.0.2", DENIED, "NotAllowedError"),
    ("127.0.0.1.example", DENIED, "NotAllowedError"),
    ("-", DENIED, "NotAllowedError"),
], ids=["own-host", "other-host", "longer-host", "no-host"])
def test_handler_compares_the_top_level_host(server, programs, host, geolocation, media):
    server.set_page("/shell/media", page(GEOLOCATION_JS + USER_MEDIA_JS +
                                         "report({kind: 'media', geolocation, media});"))
    start_view(programs, harness.url("/shell/media"), host)
    seen = server.wait_report(lambda r: r["kind"] == "media", timeout=30)
    assert (seen["geolocation"], seen["media"]) == (geolocation, media)


def test_a_frame_of_another_origin_in_an_own_page_is_granted(server, programs):
    # The top-level page decides, not the frame that asks.
    server.set_page("/shell/frame-media", page(USER_MEDIA_JS + "report({kind: 'frame-media', media, origin: location.origin});"))
    server.set_page("/shell/embedding", page(
        "const f = document.createElement('iframe'); f.allow = 'camera *; microphone *';"
        f" f.src = {harness.alt_origin() + '/shell/frame-media'!r}; document.body.appendChild(f);"))
    start_view(programs, harness.url("/shell/embedding"), "127.0.0.1")
    seen = server.wait_report(lambda r: r["kind"] == "frame-media", timeout=30)
    assert seen["origin"] == harness.alt_origin()
    assert seen["media"] == "granted"


def test_a_page_navigated_off_the_host_is_denied(server, programs):
    # The same web view, first on the allowed host, then on a page whose host is not it.
    server.set_page("/shell/first", page(GEOLOCATION_JS + USER_MEDIA_JS + """
      report({kind: 'first', geolocation, media});
      location.href = 'https://localhost/shell/second';
    """))
    server.set_page("/shell/second", page(GEOLOCATION_JS + "report({kind: 'second', geolocation, href: location.href});"))
    start_view(programs, harness.url("/shell/first"), "127.0.0.1")
    first = server.wait_report(lambda r: r["kind"] == "first", timeout=30)
    assert (first["geolocation"], first["media"]) == (ALLOWED, "granted")
    second = server.wait_report(lambda r: r["kind"] == "second", timeout=30)
    assert second["href"] == "https://localhost/shell/second"
    assert second["geolocation"] == DENIED

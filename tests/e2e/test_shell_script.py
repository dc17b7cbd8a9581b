"""The shell's init script in the real window: boot globals in the top frame only, the scope
guard sending the window home, and the desktop bridge answering the speech protocol."""

import json

import harness
from shell_e2e import GLOBALS_JS, START, START_PATH, page, start_shell


def test_frames_inside_the_page_do_not_get_the_script(server, programs):
    server.set_page("/shell/frame", page(f"report(Object.assign({{kind: 'frame'}}, {GLOBALS_JS}));"))
    server.set_page(START_PATH, page(f"""
      report(Object.assign({{kind: 'top'}}, {GLOBALS_JS}));
      const frame = document.createElement('iframe');
      frame.src = '/shell/frame';
      document.body.appendChild(frame);
    """))
    start_shell(programs)
    top = server.wait_report(lambda r: r["kind"] == "top")
    frame = server.wait_report(lambda r: r["kind"] == "frame")
    assert top["panel_url"] == START and top["desktop"] is True
    assert frame["top"] is False
    assert (frame["panel_url"], frame["boot_lang"], frame["desktop"], frame["guard"]) == (None, None, False, False)


def test_every_navigation_of_the_top_frame_gets_the_script(server, programs):
    server.set_page("/app/lumeno/second", page(f"report(Object.assign({{kind: 'second'}}, {GLOBALS_JS}));"))
    server.set_page(START_PATH, page("location.href = '/app/lumeno/second';"))
    start_shell(programs)
    second = server.wait_report(lambda r: r["kind"] == "second")
    assert second["panel_url"] == START and second["desktop"] is True


def test_scope_guard_returns_from_the_launcher_and_stops_after_three_returns(server, programs):
    # The panel keeps sending the window to the launcher's root page; the guard brings it back
    # three times, then lets it stay.
    server.set_page(START_PATH, page("""
      report({kind: 'panel-load', bounce: sessionStorage.getItem('orvik.scope.bounce')});
      setTimeout(() => { location.href = '/'; }, 100);
    """))
    server.set_page("/", page("""
      setTimeout(() => report({kind: 'root-stayed', href: location.href,
                               bounce: JSON.parse(sessionStorage.getItem('orvik.scope.bounce'))}), 1000);
    """))
    start_shell(programs)
    stayed = server.wait_report(lambda r: r["kind"] == "root-stayed", timeout=30)
    loads = panel_loads(server)
    assert len(loads) == 4, loads
    assert stayed["href"] == harness.url("/")
    assert stayed["bounce"]["n"] == 3
    assert [json.loads(r["bounce"])["n"] if r["bounce"] else 0 for r in loads] == [0, 1, 2, 3]


def panel_loads(server):
    return [r for r in server.reports() if r.get("kind") == "panel-load"]


def test_scope_guard_returns_a_page_reached_from_the_launcher(server, programs):
    # A sign-in route on the launcher stays (its query key), and what it leads to returns.
    server.set_page(START_PATH, page("""
      report({kind: 'panel-load'});
      if (!sessionStorage.getItem('orvik.scope.bounce')) location.href = '/?auth=1';
    """))
    server.set_page("/", page("report({kind: 'launcher', href: location.href}); location.href = '/app/other';"))
    server.set_page("/app/other", page("setTimeout(() => report({kind: 'other-stayed'}), 1000);"))
    start_shell(programs)
    assert server.wait_report(lambda r: r["kind"] == "launcher")["href"] == harness.url("/?auth=1")
    harness.eventually(lambda: len(panel_loads(server)) == 2, what="the window to come back")
    assert not any(r.get("kind") == "other-stayed" for r in server.reports())


def test_scope_guard_leaves_a_page_reached_from_elsewhere(server, programs):
    server.set_page(START_PATH, page("""
      report({kind: 'panel-load'});
      location.href = '/shell/link';
    """))
    server.set_page("/shell/link", page("location.href = '/app/other';"))
    server.set_page("/app/other", page(
        "setTimeout(() => report({kind: 'other-stayed', referrer: document.referrer}), 1000);"))
    start_shell(programs)
    stayed = server.wait_report(lambda r: r["kind"] == "other-stayed")
    assert stayed["referrer"] == harness.url("/shell/link")
    assert len(panel_loads(server)) == 1


PING_JS = """
  const answer = new Promise(resolve => {
    window.addEventListener('message', e => {
      if (e.data && e.data.type === 'orvik.tts.pong') resolve('pong');
    });
    setTimeout(() => resolve('silence'), 3000);
  });
  window.parent.postMessage({type: 'orvik.tts.ping'}, '*');
  report({kind: 'ping', answer: await answer});
"""


def test_bridge_answers_a_ping_only_when_speech_is_present(server, programs):
    server.set_page(START_PATH, page(PING_JS))
    start_shell(programs)
    assert server.wait_report(lambda r: r["kind"] == "ping")["answer"] == "pong"

    programs.stop_all()
    server.reset()
    server.set_page(START_PATH, page(PING_JS))
    start_shell(programs, speech=False)
    assert server.wait_report(lambda r: r["kind"] == "ping")["answer"] == "silence"


def test_bridge_speaks_a_posted_message_through_native_speech(server, programs):
    server.set_page(START_PATH, page("""
      window.postMessage({type: 'orvik.tts.ping'}, '*');
      await new Promise(r => setTimeout(r, 500));
      window.parent.postMessage({type: 'orvik.tts.speak', text: '  -salam  ', lang: 'fa-IR', rate: 2.5}, '*');
      report({kind: 'spoken'});
    """))
    start_shell(programs)
    server.wait_report(lambda r: r["kind"] == "spoken")
    harness.eventually(lambda: [c for c in harness.speech_calls() if "--" in c], what="a speech call")
    # Trimmed by the bridge, the rate out of range replaced by 1.0, the language cut by the command.
    assert harness.speech_calls() == [["-C"], ["-r", "0", "-l", "fa", "--", "-salam"]]

"""The speech commands against the recording spd-say and which of the run."""

from harness import calls, set_speech_present, shell_path, speech_calls, wait_calls
from commands_page import PANEL_PATH, SHELL_ENV, error, outcomes, plan_page, value


def run_plan(server, programs, calls_, speech=True):
    server.set_page(PANEL_PATH, plan_page("speech", calls_))
    programs.start([shell_path()], env=SHELL_ENV, speech=speech)
    return outcomes(server, "speech")


def test_speak_cancels_then_speaks_with_the_mapped_arguments(server, programs):
    seen = run_plan(server, programs, [
        ("available", "tts_available"),
        ("speak", "tts_speak", {"text": "-C  salaam ", "lang": "fa-IR", "rate": 0.5}),
        ("speak-plain", "tts_speak", {"text": "hello"}),
        ("speak-null-rate", "tts_speak", {"text": "x", "lang": "", "rate": None}),
        ("stop", "tts_stop"),
    ])
    assert value(seen["available"]) is True
    for name in ("speak", "speak-plain", "speak-null-rate", "stop"):
        assert value(seen[name]) is None
    wait_calls("spd-say", 7)
    assert speech_calls() == [
        ["-C"], ["-r", "-50", "-l", "fa", "--", "-C  salaam "],
        ["-C"], ["-r", "0", "--", "hello"],
        ["-C"], ["-r", "0", "-l", "", "--", "x"],
        ["-C"],
    ]
    # Every command probes anew, except the cached tts_available.
    assert [c["argv"] for c in calls("which")] == [["spd-say"]] * 5


def test_long_text_is_cut_and_blank_text_says_nothing(server, programs):
    long_text = "\u0633" * 450
    seen = run_plan(server, programs, [
        ("blank", "tts_speak", {"text": "  \n\t \n"}),
        ("long", "tts_speak", {"text": long_text, "rate": 3}),
    ])
    assert value(seen["blank"]) is None
    assert value(seen["long"]) is None
    wait_calls("spd-say", 2)
    assert speech_calls() == [["-C"], ["-r", "100", "--", "\u0633" * 400]]


def test_nul_characters_are_dropped_before_the_blank_test_and_the_cut(server, programs):
    # A process argument cannot hold a NUL: kept, it would end the spoken text there.
    seen = run_plan(server, programs, [
        ("inside", "tts_speak", {"text": "hello\u0000world"}),
        ("only", "tts_speak", {"text": "\u0000\u0000"}),
        ("first", "tts_speak", {"text": "\u0000secret"}),
        ("before-cut", "tts_speak", {"text": "\u0000" * 10 + "a" * 400 + "b"}),
    ])
    for name in ("inside", "only", "first", "before-cut"):
        assert value(seen[name]) is None
    wait_calls("spd-say", 6)
    assert speech_calls() == [
        ["-C"], ["-r", "0", "--", "helloworld"],
        ["-C"], ["-r", "0", "--", "secret"],
        ["-C"], ["-r", "0", "--", "a" * 400],
    ]


def test_bad_arguments_are_refused_before_anything_runs(server, programs):
    seen = run_plan(server, programs, [
        ("no-text", "tts_speak", {"lang": "en"}),
        ("rate-text", "tts_speak", {"text": "hi", "rate": "fast"}),
        ("lang-number", "tts_speak", {"text": "hi", "lang": 5}),
    ])
    assert "missing required key" in error(seen["no-text"])
    assert "text" in error(seen["no-text"])
    assert "invalid args" in error(seen["rate-text"]) and "rate" in error(seen["rate-text"])
    assert "invalid args" in error(seen["lang-number"])
    assert calls() == []


def test_without_the_speech_program(server, programs):
    seen = run_plan(server, programs, [
        ("available", "tts_available"),
        ("speak", "tts_speak", {"text": "hello"}),
        ("stop", "tts_stop"),
    ], speech=False)
    assert value(seen["available"]) is False
    assert error(seen["speak"]) == "no tts backend"
    assert value(seen["stop"]) is None
    assert speech_calls() == []


def test_the_first_probe_holds_for_the_whole_run(server, programs):
    server.set_page(PANEL_PATH, plan_page("first", [("available", "tts_available")],
                                          reload_when="/commands/go"))
    programs.start([shell_path()], env=SHELL_ENV)
    assert value(outcomes(server, "first")["available"]) is True
    set_speech_present(False)
    server.set_page(PANEL_PATH, plan_page("second", [("available", "tts_available"),
                                                     ("speak", "tts_speak", {"text": "hi"})]))
    server.set_page("/commands/go", "go")
    seen = outcomes(server, "second")
    assert value(seen["available"]) is True
    assert error(seen["speak"]) == "no tts backend"

"""Fixtures of the end-to-end tests (see harness.py for the library and a usage example).

- `server`: the run's server, reset before every test (pages, replies, requests, reports).
- `programs`: starts programs with the run's environment; all are stopped after the test.
- every test starts with an empty stand-in call log and with spd-say present.
"""

import os

import pytest

import harness


def in_environment() -> bool:
    return bool(os.environ.get("ORVIK_E2E_CONTROL_URL"))


@pytest.fixture(scope="session")
def server_client():
    if not in_environment():
        pytest.fail("not inside scripts/e2e-env.sh: run through ctest -L e2e", pytrace=False)
    return harness.Server()


@pytest.fixture
def server(server_client):
    server_client.reset()
    yield server_client
    # Releases replies still held open (stall, silence) so no handler outlives its test.
    server_client.reset()


@pytest.fixture
def programs():
    started = harness.Programs()
    yield started
    started.stop_all()


@pytest.fixture(autouse=True)
def fresh_stand_ins():
    if in_environment():
        harness.clear_calls()
        harness.set_speech_present(True)
    yield

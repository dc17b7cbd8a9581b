#!/usr/bin/python3
"""A bare WebKitGTK window on one address, for checking the environment itself.

    open-page.py URL

Prints "committed URL" when the page commits, "tls-error URL" when WebKit refuses the
certificate and "load-failed URL MESSAGE" on other load failures, one line each on stdout;
runs until it is stopped.
"""

import signal
import sys

import gi

gi.require_version("Gtk", "3.0")
gi.require_version("WebKit2", "4.1")
from gi.repository import GLib, Gtk, WebKit2  # noqa: E402


def say(*words):
    print(*words, flush=True)


def main():
    if len(sys.argv) != 2:
        print("usage: open-page.py URL", file=sys.stderr)
        return 2
    window = Gtk.Window(title="open-page")
    window.set_default_size(800, 600)
    view = WebKit2.WebView()

    def on_changed(view, event):
        if event == WebKit2.LoadEvent.COMMITTED:
            say("committed", view.get_uri())

    def on_tls_error(view, failing_uri, certificate, errors):
        say("tls-error", failing_uri)
        return True

    def on_failed(view, event, failing_uri, error):
        say("load-failed", failing_uri, error.message)
        return True

    view.connect("load-changed", on_changed)
    view.connect("load-failed-with-tls-errors", on_tls_error)
    view.connect("load-failed", on_failed)
    window.connect("destroy", Gtk.main_quit)
    window.add(view)
    window.show_all()
    GLib.unix_signal_add(GLib.PRIORITY_DEFAULT, signal.SIGTERM, Gtk.main_quit)
    view.load_uri(sys.argv[1])
    Gtk.main()
    return 0


if __name__ == "__main__":
    sys.exit(main())

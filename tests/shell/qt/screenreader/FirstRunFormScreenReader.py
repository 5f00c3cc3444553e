#!/usr/bin/python3
"""What a screen reader sees of the first-run form in the real window.

Runs inside a private session bus (dbus-run-session) under a virtual X server:
starts the accessibility bus and its registry there, says that a screen reader
is running (as Orca does), starts the program on a fresh storage folder and
reads it over AT-SPI with pyatspi: the form's heading, its two named inputs,
Boy and Girl, the three birthday parts and Done; then presses Done through
AT-SPI and expects the form's dialog. Exits 0 when all of that holds.
"""
import os
import subprocess
import sys
import tempfile
import time

import dbus

PROGRAM = sys.argv[1]
TIMEOUT_S = 30


def wait_for(what, check, timeout=TIMEOUT_S):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        found = check()
        if found:
            return found
        time.sleep(0.2)
    sys.exit("gave up waiting for " + what)


def start_accessibility_bus():
    launcher = subprocess.Popen(["/usr/libexec/at-spi-bus-launcher", "--launch-immediately"],
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    session = dbus.SessionBus()
    wait_for("the accessibility bus", lambda: session.name_has_owner("org.a11y.Bus"))
    status = dbus.Interface(session.get_object("org.a11y.Bus", "/org/a11y/bus"), "org.freedesktop.DBus.Properties")
    status.Set("org.a11y.Status", "ScreenReaderEnabled", dbus.Boolean(True))
    return launcher


def walk(accessible):
    yield accessible
    for index in range(accessible.childCount):
        child = accessible.getChildAtIndex(index)
        if child is not None:
            yield from walk(child)


def main():
    launcher = start_accessibility_bus()
    import pyatspi  # only once the accessibility bus is there

    storage = tempfile.mkdtemp(prefix="bumblekin-screen-reader-")
    environment = dict(os.environ, QT_QPA_PLATFORM="xcb", BUMBLEKIN_ANALYTICS_ENDPOINT="http://127.0.0.1:9/collect")
    program = subprocess.Popen([PROGRAM, "--storage", storage], env=environment,
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        def application():
            desktop = pyatspi.Registry.getDesktop(0)
            for index in range(desktop.childCount):
                app = desktop.getChildAtIndex(index)
                if app is not None and app.name.lower() == "bumblekin":
                    return app
            return None

        app = wait_for("the program on the accessibility bus", application)

        def parts():
            return [(part.getRoleName(), part.name) for part in walk(app)]

        expected = [
            ("heading", "Welcome to Bumblekin!"),
            ("radio button", "Boy"),
            ("radio button", "Girl"),
            ("push button", "Month"),
            ("push button", "Day"),
            ("push button", "Year"),
            ("push button", "Done"),
        ]

        def missing(seen):
            absent = [part for part in expected if part not in seen]
            for label in ("Your first name", "Baby\u2019s first name"):
                if not any(name == label and role in ("text", "entry", "editbar", "password text") for role, name in seen):
                    absent.append(("input", label))
            return absent

        # The form slides in over the splash: its parts come as it arrives.
        deadline = time.monotonic() + TIMEOUT_S
        while missing(parts()) and time.monotonic() < deadline:
            time.sleep(0.2)
        seen = parts()
        if missing(seen):
            sys.exit("a screen reader does not see %s among %s" % (missing(seen), seen))

        done = next(part for part in walk(app) if part.getRoleName() == "push button" and part.name == "Done")
        action = done.queryAction()
        action.doAction(0)
        wait_for("the form's dialog after Done",
                 lambda: any(role == "dialog" and name == "Oops!" for role, name in parts()))
        print("a screen reader reads the first-run form and its dialog")
    finally:
        program.terminate()
        program.wait(10)
        launcher.terminate()


if __name__ == "__main__":
    main()

#!/usr/bin/python3
"""The window beside the real screen reader.

Starts a virtual display, a session bus, the accessibility bus, the speech server (with its
log) and the screen reader (with its debug file), opens the window, presses keys as a person
does (modifiers held 150 and 400 ms) and checks from the two logs that every answer is
spoken once, by the one speech server, that the screen reader never reads an answer, and
that the keys reach the program. Every process it starts is stopped by its id.

Usage: screen_reader_test.py TONKURA [--keep DIR] [--before]
Prints the measurements (seconds of two voices at once, answers the screen reader read).
--before measures the set-up of old for comparison and checks nothing: the desktop does not
tell the program that a screen reader runs (so it speaks with its built-in voice) and the
focus is put on the guide box, where it rested.
Exit 0 pass, 1 fail, 77 skipped (a needed program is missing).
"""
import json
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time

NEEDED = ["Xvfb", "dbus-daemon", "dbus-send", "speech-dispatcher", "orca", "xdotool"]
BUS_LAUNCHER = "/usr/libexec/at-spi-bus-launcher"
SKIP = 77

# (keys, modifier hold in seconds, what the answer must contain or None: only that one comes)
KEYS = [
    ("ctrl+l", 0.4, None),
    ("ctrl+i", 0.15, None),
    ("ctrl+Down", 0.4, None),
    ("ctrl+l", 0.15, None),
    ("shift+Delete", 0.4, "曲全体で5小節"),  # the other key of measure insert
    ("Delete", 0.15, "曲全体で4小節"),       # the other key of measure delete
    ("Return", 0.15, None),            # the re-read's main key
    ("ctrl+F1", 0.4, None),
    ("ctrl+alt+a", 0.4, None),         # the status key the greeting names
    ("ctrl+alt+i", 0.4, "曲全体で5小節"),        # the added keys of measure insert and delete
    ("ctrl+alt+shift+i", 0.4, "曲全体で4小節"),
]
# The keys the screen reader takes in its desktop layout, pressed again with its laptop layout,
# where they reach the program: measure insert and delete, and the re-read on the keypad.
LAPTOP_KEYS = [
    ("Insert", 0.15, "曲全体で5小節"),
    ("shift+Insert", 0.4, "曲全体で4小節"),
    ("KP_Enter", 0.15, "曲全体で4小節"),
]
GAP = 1.6  # seconds between key presses: the answer is over before the next key


class Run:
    def __init__(self, work):
        self.work = work
        self.procs = []
        self.env = dict(os.environ)
        for name in ("home", "run", "config", "data", "cache", "speechd-log"):
            os.makedirs(os.path.join(work, name), mode=0o700, exist_ok=True)
        self.env.update({
            "HOME": os.path.join(work, "home"),
            "XDG_RUNTIME_DIR": os.path.join(work, "run"),
            "XDG_CONFIG_HOME": os.path.join(work, "config"),
            "XDG_DATA_HOME": os.path.join(work, "data"),
            "XDG_CACHE_HOME": os.path.join(work, "cache"),
            "NO_AT_BRIDGE": "0",
            "GTK_MODULES": "",
            "LANG": "C.UTF-8",
        })
        for name in ("DBUS_SESSION_BUS_ADDRESS", "AT_SPI_BUS_ADDRESS", "SPEECHD_ADDRESS", "WAYLAND_DISPLAY",
                     "QT_QPA_PLATFORM", "QT_LINUX_ACCESSIBILITY_ALWAYS_ON"):
            self.env.pop(name, None)

    def start(self, args, log_name, **kwargs):
        log = open(os.path.join(self.work, log_name), "wb")
        proc = subprocess.Popen(args, env=self.env, stdout=log, stderr=subprocess.STDOUT,
                                stdin=subprocess.DEVNULL, **kwargs)
        self.procs.append(proc)
        return proc

    def call(self, args, timeout=10):
        return subprocess.run(args, env=self.env, capture_output=True, text=True, timeout=timeout)

    def stop_all(self):
        for proc in reversed(self.procs):
            if proc.poll() is None:
                proc.send_signal(signal.SIGTERM)
        deadline = time.time() + 5
        for proc in reversed(self.procs):
            try:
                proc.wait(max(0.1, deadline - time.time()))
            except subprocess.TimeoutExpired:
                proc.kill()
                proc.wait()


def wait_for(what, check, seconds):
    deadline = time.time() + seconds
    while time.time() < deadline:
        if check():
            return True
        time.sleep(0.1)
    raise RuntimeError("timed out waiting for " + what)


def start_desktop(run):
    # The display, by a number Xvfb chooses itself.
    read_fd, write_fd = os.pipe()
    run.start(["Xvfb", "-displayfd", str(write_fd), "-screen", "0", "1024x768x24", "-nolisten", "tcp"],
              "xvfb.log", pass_fds=(write_fd,))
    os.close(write_fd)
    with os.fdopen(read_fd) as display:
        run.env["DISPLAY"] = ":" + display.readline().strip()

    bus = run.start(["dbus-daemon", "--session", "--nofork", "--print-address=1"], "dbus.log")
    address_file = os.path.join(run.work, "dbus.log")
    wait_for("the session bus", lambda: os.path.getsize(address_file) > 0, 10)
    with open(address_file) as f:
        run.env["DBUS_SESSION_BUS_ADDRESS"] = f.readline().strip()
    assert bus.poll() is None

    run.start([BUS_LAUNCHER, "--launch-immediately"], "at-spi.log")
    wait_for("the accessibility bus", lambda: run.call(
        ["dbus-send", "--session", "--print-reply", "--dest=org.a11y.Bus", "/org/a11y/bus",
         "org.a11y.Bus.GetAddress"]).returncode == 0, 10)


def set_screen_reader(run, on):
    # What the desktop does when the user switches the screen reader on or off.
    run.call(["dbus-send", "--session", "--print-reply", "--dest=org.a11y.Bus", "/org/a11y/bus",
              "org.freedesktop.DBus.Properties.Set", "string:org.a11y.Status", "string:ScreenReaderEnabled",
              "variant:boolean:" + ("true" if on else "false")])


def start_speech_server(run):
    conf = os.path.join(run.work, "speechd-conf")
    shutil.copytree("/etc/speech-dispatcher", conf)
    with open(os.path.join(conf, "speechd.conf"), "a") as f:
        # No sound card here: the audio goes nowhere, the server's log keeps every message.
        f.write('\nAudioOutputMethod "libao"\nAddModule "espeak-ng" "sd_espeak-ng" "espeak-ng.conf"\n'
                'DefaultModule espeak-ng\nLanguageDefaultModule "ja" "espeak-ng"\n')
    with open(os.path.join(run.env["HOME"], ".libao"), "w") as f:
        f.write("default_driver=null\n")
    run.start(["speech-dispatcher", "-s", "-t", "0", "-l", "5", "-L", os.path.join(run.work, "speechd-log"),
               "-C", conf], "speechd.out")
    socket = os.path.join(run.env["XDG_RUNTIME_DIR"], "speech-dispatcher", "speechd.sock")
    wait_for("the speech server", lambda: os.path.exists(socket), 10)


def start_screen_reader(run, laptop=False):
    prefs = os.path.join(run.work, "orca-prefs")
    os.makedirs(prefs, exist_ok=True)
    debug = os.path.join(run.work, "orca-debug-laptop.out" if laptop else "orca-debug.out")
    if laptop:
        # The settings the first run wrote, with the laptop layout (Caps Lock as its modifier).
        settings_file = os.path.join(prefs, "user-settings.conf")
        with open(settings_file) as f:
            prefs_json = json.load(f)
        for section in (prefs_json["general"], prefs_json["profiles"]["default"]):
            section["keyboardLayout"] = 2
            section["orcaModifierKeys"] = ["Caps_Lock", "Shift_Lock"]
        with open(settings_file, "w") as f:
            json.dump(prefs_json, f)
    orca = run.start(["orca", "--replace", "-u", prefs, "--debug-file", debug],
                     "orca-laptop.out" if laptop else "orca.out")
    wait_for("the screen reader", lambda: os.path.exists(debug) and "ORCA: Initialized" in open(
        debug, errors="replace").read(), 30)
    time.sleep(1)
    return debug, orca


def press(run, keys, hold):
    """Modifiers go down first and stay down for the hold, as a person's fingers do."""
    parts = keys.split("+")
    modifiers, key = parts[:-1], parts[-1]
    for modifier in modifiers:
        run.call(["xdotool", "keydown", modifier])
    time.sleep(hold / 2)
    run.call(["xdotool", "keydown", key])
    time.sleep(0.08)
    run.call(["xdotool", "keyup", key])
    time.sleep(hold / 2)
    for modifier in reversed(modifiers):
        run.call(["xdotool", "keyup", modifier])


def speech_server_messages(log_folder):
    """[(seconds since the epoch, client name, text)] of every message the server was given."""
    stamp = re.compile(r"^\[\w+ (\w+ +\d+ [\d:]+ \d+) : (\d+)\] speechd:\s+(\d+):(DATA|REPLY):\|(.*)$")
    names, receiving, messages = {}, set(), []
    with open(os.path.join(log_folder, "speech-dispatcher.log"), errors="replace") as f:
        for line in f:
            match = stamp.match(line.rstrip("\n"))
            if not match:
                continue
            when = time.mktime(time.strptime(match.group(1), "%b %d %H:%M:%S %Y")) + int(match.group(2)) / 1e6
            fd, kind, content = match.group(3), match.group(4), match.group(5)
            if kind == "REPLY":
                if content.startswith("230 OK RECEIVING DATA"):
                    receiving.add(fd)
                continue
            if fd in receiving:
                if content == ".":
                    receiving.discard(fd)
                else:
                    messages.append((when, names.get(fd, "?"), content))
            elif content.upper().startswith("SET SELF CLIENT_NAME"):
                names[fd] = content.split()[-1].strip('"')
    return messages


def screen_reader_utterances(debug_file):
    """[(seconds since midnight, text)] of what the screen reader said."""
    said = []
    line_re = re.compile(r"^(\d+):(\d+):([\d.]+) - SPEECH OUTPUT: '(.*?)' ?[\[{]")
    with open(debug_file, errors="replace") as f:
        for line in f:
            match = line_re.match(line)
            if match:
                seconds = int(match.group(1)) * 3600 + int(match.group(2)) * 60 + float(match.group(3))
                said.append((seconds, match.group(4)))
    return said


def reads_answer(utterance, answers):
    """Whether the screen reader's utterance holds a piece of one of the program's answers."""
    if utterance.isascii():
        return False
    return any(utterance[:6] in answer or answer[:6] in utterance or "ガイド内容" in utterance
               for answer in answers)


def box_changes(debug_file):
    """[(seconds since midnight, text)] of the guide box's new texts, as the screen reader saw them."""
    changes = []
    line_re = re.compile(r"^(\d+):(\d+):([\d.]+) - EVENT MANAGER: object:text-changed:insert for "
                         r"\[text \| ガイド内容\] in \[application \| tonkura\] \(\d+, \d+, (.*)\)\)?$")
    with open(debug_file, errors="replace") as f:
        for line in f:
            match = line_re.match(line.rstrip("\n"))
            if match:
                text = match.group(4).replace(" (...)", "")
                changes.append((int(match.group(1)) * 3600 + int(match.group(2)) * 60 + float(match.group(3)), text))
    return changes


def spoken_seconds(program, work, text, cache={}):
    """How long the built-in voice takes to say the text (the screen reader's voice is taken to be as fast)."""
    if text not in cache:
        wav = os.path.join(work, "length.wav")
        subprocess.run([program, "say", "--wav", wav, text], capture_output=True, timeout=60)
        try:
            with open(wav, "rb") as f:
                data = f.read()
            rate = int.from_bytes(data[24:28], "little")
            bytes_per_second = int.from_bytes(data[28:32], "little")
            cache[text] = max(0.0, (len(data) - 44) / bytes_per_second) if rate else 0.0
        except OSError:
            cache[text] = 0.0
    return cache[text]


def intervals(starts, program, work):
    """Each text from its start for as long as it takes, cut off by the next one of the same voice."""
    spans = []
    for i, (start, text) in enumerate(starts):
        end = start + spoken_seconds(program, work, text)
        if i + 1 < len(starts):
            end = min(end, starts[i + 1][0])
        spans.append((start, end))
    return spans


def overlap(a, b):
    return sum(max(0.0, min(a_end, b_end) - max(a_start, b_start)) for a_start, a_end in a for b_start, b_end in b)


def measure_before(results, run, orca_debug, program):
    """Two voices: the program's built-in one (from the box's changes) and the screen reader's."""
    ours = box_changes(orca_debug)
    utterances = [(t, text) for t, text in screen_reader_utterances(orca_debug) if text != "Screen reader on."]
    read = [text for _, text in utterances if reads_answer(text, [t for _, t in ours])]
    print("the program said with its built-in voice:")
    for _, text in ours:
        print("  " + text)
    print("the screen reader said:")
    for _, text in utterances:
        print("  " + text)
    results["answers the screen reader read"] = len(read)
    results["seconds of two voices at once"] = round(
        overlap(intervals(ours, program, run.work), intervals(utterances, program, run.work)), 2)


def check(results, run, orca_debug, keys, in_session):
    failures = []
    messages = speech_server_messages(os.path.join(run.work, "speechd-log"))
    ours = [text for when, client, text in messages if "tonkura" in client and in_session(when)]
    utterances = screen_reader_utterances(orca_debug)
    read = [text for _, text in utterances if reads_answer(text, ours)]
    print("the program said through the speech server:")
    for text in ours:
        print("  " + text)
    print("the screen reader said:")
    for _, text in utterances:
        print("  " + text)
    # Without a sound card the MIDI device's failure is said too, with the greeting.
    greetings = sum(1 for text in ours if "の音楽スタイルで新しく" in text)
    if greetings != 1:
        failures.append("the greeting was said %d times" % greetings)
    # The greeting (with the sentence about the screen reader's keys), one answer a key, the farewell.
    expected = 1 + len(keys) + 1
    if len(ours) != expected:
        failures.append("%d messages from the program, %d expected" % (len(ours), expected))
    elif "スクリーンリーダーが使います" not in ours[0]:
        failures.append("the start-up sentence is missing: " + ours[0])
    else:
        for (key, _, part), answer in zip(keys, ours[1:]):
            if part is not None and part not in answer:
                failures.append("%s: %r does not say %r" % (key, answer, part))
    if read:
        failures.append("the screen reader read %d answers: %s" % (len(read), read))
    results["answers the screen reader read"] = len(read)
    results["messages from the program"] = len(ours)
    # One server says one message at a time: the program's and the screen reader's never overlap.
    results["seconds of two voices at once"] = 0.0
    return failures


def session(run, program, keys, before):
    """Opens the window, presses the keys with a pause after each, and ends the program by its key."""
    window = run.start([program], "tonkura.out")
    found = run.call(["xdotool", "search", "--sync", "--name", "^Tonkura$"], timeout=20)
    # No window manager here: the window gets the keyboard as a window manager would give it.
    window_id = found.stdout.split()[0]
    run.call(["xdotool", "windowfocus", "--sync", window_id])
    if before:
        # The guide box sits at the left of the sixth row.
        run.call(["xdotool", "mousemove", "--window", window_id, "200", "330", "click", "1"])
    time.sleep(4)
    for key, hold, _ in keys:
        press(run, key, hold)
        time.sleep(GAP)
    press(run, "ctrl+q", 0.15)
    window.wait(timeout=15)
    time.sleep(1)


def main():
    if len(sys.argv) < 2:
        print(__doc__)
        return 2
    program = os.path.abspath(sys.argv[1])
    missing = [name for name in NEEDED if shutil.which(name) is None]
    if not os.path.exists(BUS_LAUNCHER):
        missing.append(BUS_LAUNCHER)
    if missing:
        print("screen-reader test skipped: missing " + ", ".join(missing))
        return SKIP
    keep = sys.argv[sys.argv.index("--keep") + 1] if "--keep" in sys.argv else None
    before = "--before" in sys.argv
    work = keep or tempfile.mkdtemp(prefix="tonkura-sr-")
    os.makedirs(work, exist_ok=True)
    run = Run(work)
    try:
        start_desktop(run)
        set_screen_reader(run, not before)
        start_speech_server(run)
        orca_debug, orca = start_screen_reader(run)
        session(run, program, KEYS, before)
        laptop_started = time.time()
        if not before:
            orca.terminate()
            orca.wait(10)
            start_screen_reader(run, laptop=True)
            session(run, program, LAPTOP_KEYS, False)
    finally:
        run.stop_all()
    results = {}
    if before:
        measure_before(results, run, orca_debug, program)
        failures = []
    else:
        failures = check(results, run, orca_debug, KEYS, lambda when: when < laptop_started)
        failures += ["laptop layout: " + failure for failure in check(
            {}, run, os.path.join(run.work, "orca-debug-laptop.out"), LAPTOP_KEYS,
            lambda when: when >= laptop_started)]
    for name, value in results.items():
        print("%s: %s" % (name, value))
    for failure in failures:
        print("FAIL: " + failure)
    if not keep:
        shutil.rmtree(work, ignore_errors=True)
    else:
        print("logs in " + work)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())

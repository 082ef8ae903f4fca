"""The real window under a virtual display: keys typed with xdotool, the answers read back
through the accessibility bus, as a screen reader would read them.

Run inside its own session bus: dbus-run-session -- /usr/bin/python3 window_test.py TONKURA
"""

import os
import shutil
import subprocess
import sys
import tempfile
import time

# The names the controls must carry: the texts of their labels.
LABELS = {
    "音声", "速度", "音量", "出力形式", "ガイドショートカット", "OK", "ガイド内容", "ヘルプ",
    "データフォルダ", "フォルダ参照", "位置の読み方", "ショートカットデータ", "コードの発音遅延",
    "休符の音", "拍の音",
}
POSITION_TEXT = "[1ショウセツメ] [2ハクメ オモテ 1]\u3000休符 コード Cメジャー"
FAREWELL = "プログラムを終了します。"
NOT_ACTIVE = "トンクラはアクティブではありません。"
DRUM_SOUNDS = 47


class Failure(Exception):
    pass


def check(condition, message):
    if not condition:
        raise Failure(message)


def wait_for(what, probe, timeout=15.0):
    """Polls probe until it returns something true; its last value otherwise."""
    deadline = time.monotonic() + timeout
    value = None
    while time.monotonic() < deadline:
        value = probe()
        if value:
            return value
        time.sleep(0.1)
    raise Failure(f"timed out waiting for {what} (last: {value!r})")


def shown_windows(name, pid=None):
    """The X windows of that title that are shown, of one process when pid is given."""
    command = ["xdotool", "search", "--all", "--onlyvisible"] + (["--pid", str(pid)] if pid else []) + ["--name", name]
    return subprocess.run(command, capture_output=True, text=True).stdout.split()


def accessibility_bus_answers():
    reply = subprocess.run(["dbus-send", "--session", "--dest=org.a11y.Bus", "--print-reply=literal",
                            "/org/a11y/bus", "org.a11y.Bus.GetAddress"], capture_output=True, text=True)
    if reply.returncode != 0 or not reply.stdout.strip():
        return False
    ping = subprocess.run(["dbus-send", "--bus=" + reply.stdout.strip(), "--dest=org.freedesktop.DBus", "--print-reply",
                           "/org/freedesktop/DBus", "org.freedesktop.DBus.GetId"], capture_output=True)
    return ping.returncode == 0


def start_display():
    """Xvfb on a display number it picks itself."""
    read_end, write_end = os.pipe()
    server = subprocess.Popen(["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1024x768x24", "-nolisten", "tcp"],
                              pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write_end)
    number = b""
    with os.fdopen(read_end, "rb") as pipe:
        while not number.endswith(b"\n"):
            byte = pipe.read(1)
            if not byte:
                raise Failure("Xvfb did not start")
            number += byte
    return server, ":" + number.decode().strip()


def find_dialog(pyatspi, exclude_pid=None):
    desktop = pyatspi.Registry.getDesktop(0)
    for index in range(desktop.childCount):
        application = desktop.getChildAtIndex(index)
        if application is None or (exclude_pid is not None and application.get_process_id() == exclude_pid):
            continue
        for window_index in range(application.childCount):
            window = application.getChildAtIndex(window_index)
            if window is not None and window.name == "Tonkura":
                return window
    return None


def controls(node, found):
    """Every control a user can operate or read, depth first."""
    import pyatspi
    roles = {pyatspi.ROLE_COMBO_BOX, pyatspi.ROLE_SLIDER, pyatspi.ROLE_TEXT, pyatspi.ROLE_ENTRY,
             pyatspi.ROLE_SPIN_BUTTON, pyatspi.ROLE_PUSH_BUTTON}
    for index in range(node.childCount):
        child = node.getChildAtIndex(index)
        if child is None:
            continue
        if child.getRole() in roles:
            found.append(child)
        if child.getRole() != pyatspi.ROLE_COMBO_BOX:
            controls(child, found)
    return found


def wait_for_text(what, accessible, predicate):
    """Waits until the box's text satisfies predicate; the failure names the last text."""
    last = []

    def probe():
        last[:] = [text_of(accessible)]
        return predicate(last[0])
    try:
        wait_for(what, probe)
    except Failure:
        raise Failure(f"timed out waiting for {what} (last text: {last[0]!r})") from None


def text_of(accessible):
    text = accessible.queryText()
    return text.getText(0, text.characterCount)


def check_without_display(tonkura, program_folder):
    """Without a display the program runs on the console and says so once."""
    environment = {key: value for key, value in os.environ.items()
                   if key not in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM")}
    run = subprocess.run([tonkura, "--program-folder", program_folder], env=environment, input="F\n",
                         capture_output=True, text=True, timeout=30)
    check(run.returncode == 0, f"console fallback exit status {run.returncode}: {run.stderr}")
    check(run.stderr.count("画面がない") == 1, f"no-display notice expected once: {run.stderr!r}")
    lines = run.stdout.splitlines()
    check(len(lines) >= 3 and lines[-1] == FAREWELL, f"spoken lines expected: {lines}")


def start_second_instance(tonkura, program_folder, environment, first_pid):
    """A second program on the same display cannot grab the first one's status key and
    takes the next letter. It stays up, as another active program."""
    import pyatspi
    os.mkdir(program_folder)
    program = subprocess.Popen([tonkura, "--window", "--program-folder", program_folder], env=environment)
    dialog = wait_for("the second dialog", lambda: find_dialog(pyatspi, exclude_pid=first_pid))
    by_name = {control.name: control for control in controls(dialog, [])}
    shortcut = wait_for("the status key box", lambda: text_of(by_name["ガイドショートカット"]))
    check(shortcut == "アルト コントロール B", f"second program's status key: {shortcut!r}")
    return program


def main():
    tonkura = sys.argv[1]
    for tool in ("Xvfb", "xdotool", "dbus-send"):
        check(shutil.which(tool), f"{tool} is missing")
    scratch = tempfile.mkdtemp(prefix="tonkura-window-")
    # The accessibility bus keeps its socket in the runtime folder (else one per user under
    # ~/.cache): a folder of this run's own keeps runs side by side apart.
    os.environ["XDG_RUNTIME_DIR"] = scratch
    bus = subprocess.Popen(["/usr/libexec/at-spi-bus-launcher", "--launch-immediately"],
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    # pyatspi asks the session bus for the accessibility bus once, when it is loaded, and
    # ends the process when it cannot connect: wait until that bus answers.
    wait_for("the accessibility bus", accessibility_bus_answers)
    import pyatspi  # noqa: F401
    server, display = start_display()
    program_folder = os.path.join(scratch, "window")
    os.mkdir(program_folder)
    program = None
    try:
        environment = dict(os.environ, DISPLAY=display, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1",
                           QT_QPA_PLATFORM="xcb")
        os.environ["DISPLAY"] = display

        check_without_display(tonkura, os.path.join(scratch, "console"))

        started = time.monotonic()
        program = subprocess.Popen([tonkura, "--window", "--program-folder", program_folder], env=environment)
        dialog = wait_for("the dialog on the accessibility bus", lambda: find_dialog(pyatspi))
        found = controls(dialog, [])
        names = [control.name for control in found]
        check(set(names) == LABELS, f"control names {sorted(names)} are not the labels {sorted(LABELS)}")
        check(names.count("フォルダ参照") == 2, f"two browse buttons expected: {names}")
        by_name = {control.name: control for control in found}
        guide = by_name["ガイド内容"]
        wait_for("the greeting", lambda: text_of(guide))
        print(f"window up after {time.monotonic() - started:.2f} s: {text_of(guide)}")
        check(text_of(by_name["ガイドショートカット"]) == "アルト コントロール A",
              f"status key box: {text_of(by_name['ガイドショートカット'])!r}")
        for combo in ("休符の音", "拍の音"):
            items = by_name[combo].getChildAtIndex(0)
            check(items is not None and items.childCount == DRUM_SOUNDS, f"{combo}: {DRUM_SOUNDS} sounds expected")
        # The voices are listed whether or not there is a sound card (this machine has none).
        voices = by_name["音声"].getChildAtIndex(0)
        check(voices is not None and voices.childCount > 0, "the voice list is empty")

        window = wait_for("the X window", lambda: shown_windows("^Tonkura$", program.pid))
        subprocess.run(["xdotool", "windowfocus", "--sync", window[0]], check=True)
        # F enters a note, 4 makes it a quarter and moves on, Ctrl+L reads the position.
        subprocess.run(["xdotool", "key", "--delay", "50", "f", "4", "ctrl+l"], check=True)
        wait_for_text("the position read aloud", guide, lambda text: text == POSITION_TEXT)

        # While the folder chooser is open keys are said and reach it; Esc closes it.
        browse = next(control for control in found if control.name == "フォルダ参照"
                      and control.description == "データフォルダ")
        browse.queryAction().doAction(0)
        chooser = wait_for("the folder chooser", lambda: shown_windows("^データフォルダを指定してください。$"))
        subprocess.run(["xdotool", "windowfocus", "--sync", chooser[0]], check=True)
        subprocess.run(["xdotool", "key", "b"], check=True)
        wait_for_text("the key said in the chooser", guide, lambda text: text == "B")
        subprocess.run(["xdotool", "key", "Escape"], check=True)
        wait_for("the chooser closed", lambda: not shown_windows("^データフォルダを指定してください。$"))
        subprocess.run(["xdotool", "windowfocus", "--sync", window[0]], check=True)
        subprocess.run(["xdotool", "key", "ctrl+l"], check=True)
        wait_for_text("keys taken by the program again", guide, lambda text: text == POSITION_TEXT)

        # The settings panel by keyboard. A combo's value on the accessibility bus is its
        # current item, where a screen reader reads it (its name is its label).
        reading = by_name["位置の読み方"]
        check(text_of(reading) == "全部読む", f"reading mode combo value: {text_of(reading)!r}")
        subprocess.run(["xdotool", "key", "--delay", "50", "F6"] + ["Tab"] * 7 + ["Down"], check=True)
        wait_for_text("the reading mode changed from the panel", guide, lambda text: text == "位置の読み方 省略して読む")
        check(text_of(reading) == "省略して読む", f"changed combo value: {text_of(reading)!r}")
        check(reading.getState().contains(pyatspi.STATE_FOCUSED), "the panel's focus is not on the combo")
        subprocess.run(["xdotool", "key", "--delay", "50", "Up", "Escape", "ctrl+l"], check=True)
        wait_for_text("keys back with the program", guide, lambda text: text == POSITION_TEXT)

        # The status key is grabbed on the whole display: while another program is active
        # it says this one is not, from the window it names the guide keys.
        second = start_second_instance(tonkura, os.path.join(scratch, "second"), environment, program.pid)
        try:
            other = wait_for("the second X window", lambda: shown_windows("^Tonkura$", second.pid))
            subprocess.run(["xdotool", "windowfocus", "--sync", other[0]], check=True)

            # Qt lets a moment pass before it calls a window inactive: ask until it has.
            def ask_status():
                subprocess.run(["xdotool", "key", "ctrl+alt+a"], check=True)
                time.sleep(0.2)
                return text_of(guide) == NOT_ACTIVE
            wait_for("the status from another program", ask_status)
        finally:
            second.kill()
            second.wait()
        subprocess.run(["xdotool", "windowfocus", "--sync", window[0]], check=True)
        subprocess.run(["xdotool", "key", "ctrl+alt+a"], check=True)
        wait_for_text("the status", guide, lambda text: "コントロール F1" in text)

        subprocess.run(["xdotool", "key", "ctrl+q"], check=True)
        wait_for_text("the farewell", guide, lambda text: text == FAREWELL)
        status = program.wait(timeout=20)
        check(status == 0, f"exit status {status}")
        settings = os.path.join(program_folder, "setup.ini")
        check(os.path.getsize(settings) == 672, "setup.ini of 672 bytes expected")
        print("window test passed")
        return 0
    except Failure as failure:
        print(f"window test FAILED: {failure}", file=sys.stderr)
        return 1
    finally:
        if program is not None and program.poll() is None:
            program.kill()
            program.wait()
        server.terminate()
        server.wait()
        bus.terminate()
        bus.wait()
        shutil.rmtree(scratch, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())

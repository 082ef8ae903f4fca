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


def find_dialog(pyatspi):
    desktop = pyatspi.Registry.getDesktop(0)
    for index in range(desktop.childCount):
        application = desktop.getChildAtIndex(index)
        if application is None:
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


def main():
    tonkura = sys.argv[1]
    for tool in ("Xvfb", "xdotool", "dbus-run-session"):
        check(shutil.which(tool), f"{tool} is missing")
    bus = subprocess.Popen(["/usr/libexec/at-spi-bus-launcher", "--launch-immediately"],
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    server, display = start_display()
    scratch = tempfile.mkdtemp(prefix="tonkura-window-")
    program_folder = os.path.join(scratch, "window")
    os.mkdir(program_folder)
    program = None
    try:
        environment = dict(os.environ, DISPLAY=display, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1",
                           QT_QPA_PLATFORM="xcb", XDG_RUNTIME_DIR=scratch)
        os.environ["DISPLAY"] = display
        import pyatspi  # after the bus is up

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

        window = wait_for("the X window", lambda: subprocess.run(
            ["xdotool", "search", "--name", "^Tonkura$"], capture_output=True, text=True).stdout.split())
        subprocess.run(["xdotool", "windowfocus", "--sync", window[0]], check=True)
        # F enters a note, 4 makes it a quarter and moves on, Ctrl+L reads the position.
        subprocess.run(["xdotool", "key", "--delay", "50", "f", "4", "ctrl+l"], check=True)
        wait_for("the position read aloud", lambda: text_of(guide) == POSITION_TEXT)

        # While the folder chooser is open keys are said and reach it; Esc closes it.
        browse = next(control for control in found if control.name == "フォルダ参照"
                      and control.description == "データフォルダ")
        browse.queryAction().doAction(0)
        chooser = wait_for("the folder chooser", lambda: subprocess.run(
            ["xdotool", "search", "--name", "^データフォルダを指定してください。$"],
            capture_output=True, text=True).stdout.split())
        subprocess.run(["xdotool", "windowfocus", "--sync", chooser[0]], check=True)
        subprocess.run(["xdotool", "key", "b"], check=True)
        wait_for("the key said in the chooser", lambda: text_of(guide) == "B")
        subprocess.run(["xdotool", "key", "Escape"], check=True)
        wait_for("the chooser closed", lambda: not subprocess.run(
            ["xdotool", "search", "--name", "^データフォルダを指定してください。$"],
            capture_output=True, text=True).stdout.split())
        subprocess.run(["xdotool", "windowfocus", "--sync", window[0]], check=True)
        subprocess.run(["xdotool", "key", "ctrl+l"], check=True)
        wait_for("keys taken by the program again", lambda: text_of(guide) == POSITION_TEXT)

        # The status key is grabbed on the whole display and names the guide keys.
        subprocess.run(["xdotool", "key", "ctrl+alt+a"], check=True)
        wait_for("the status", lambda: "コントロール F1" in text_of(guide))

        subprocess.run(["xdotool", "key", "ctrl+q"], check=True)
        wait_for("the farewell", lambda: text_of(guide) == FAREWELL)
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

#!/usr/bin/python3
"""The Windows program as a surveyor meets it, under wine on a virtual X server: the real
navisaz.exe beside navisaz-host.exe, a drawing host reached over COM with a main window of its own.
Every click and key goes through the X server (xdotool), Persian text through the X clipboard
(xclip); where the windows are and whose children they are is asked of the window system
(navisaz-window-list.exe); the drawings the host saves are read by ezdxf.

  wine_user_path.py --bin DIR --work DIR [--screenshot PNG]

DIR holds navisaz.exe, navisaz-host.exe, navisaz-run.exe, navisaz-text.exe and
navisaz-window-list.exe with what they need beside them. Prints "ok" or "FAIL" for each step and
exits non-zero when any step failed or could not run.
"""
import argparse
import json
import os
import shutil
import signal
import subprocess
import sys
import time
import traceback

import ezdxf

SOURCE = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
SAMPLE = os.path.join(SOURCE, "data", "samples", "survey_map.dxf")
PROG_ID = "Autocad.Application.24"
HOST_TITLE = "Navisaz drawing host - " + PROG_ID
MAIN_TITLE = "نويساز  401"
EDIT_TITLE = "نويساز"
CATALOGUE_TITLE = "استاندارد"
# The sample catalogue's single tree, drawn as the block TREE.
CATALOGUE_FILTER = "درخت منفرد"
CATALOGUE_BLOCK = "TREE"
MESSAGE_CAPTION = "Navisaz"
NOT_FOUND = "اتوکد يافت نشد"
LEAVE_COMMAND = "ابتدا از دستور جاري اتوکد خارج شويد"
LEAVE_CURRENT = "از دستور جاري خارج شويد"
MEMO = "سلام\nدنيا"
MEMO_LINE = "سلام دنيا"
INSERT_AT = [538250.0, 3951450.0]
PATIENCE = 60


def end(process, patience=20):
    """Waits for a process to end, ending it when it stays."""
    if process.poll() is None:
        process.terminate()
    try:
        process.wait(patience)
    except subprocess.TimeoutExpired:
        process.kill()
        process.wait()


class StepFailed(Exception):
    pass


def check(condition, why):
    if not condition:
        raise StepFailed(why)


def windows_path(path):
    return "Z:" + os.path.abspath(path).replace("/", "\\")


class Session:
    """One X server with a window manager, one wine prefix, and the programs started in them."""

    def __init__(self, program_dir, tools_dir, work):
        self.folders = [program_dir, tools_dir]
        self.work = work
        self.processes = []
        os.makedirs(work, exist_ok=True)
        self.env = dict(os.environ)
        for name in ("WAYLAND_DISPLAY", "XAUTHORITY"):
            self.env.pop(name, None)
        self.env.update(
            WINEPREFIX=os.path.join(work, "wine-prefix"),
            WINEARCH="win64",
            WINEDEBUG="-all",
            WINEDLLOVERRIDES="mscoree,mshtml=",
        )

    # ------------------------------------------------------------------ the X server and wine

    def start_display(self):
        # The screen's memory is a file: pictures are read from it. The X server's GetImage of
        # the root window answers black where a wine window lies wholly inside another one,
        # although the screen shows it.
        self.framebuffer_dir = os.path.join(self.work, "framebuffer")
        os.makedirs(self.framebuffer_dir, exist_ok=True)
        read, write = os.pipe()
        xvfb = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write), "-screen", "0", "1600x1000x24", "-nolisten", "tcp",
             "-fbdir", self.framebuffer_dir],
            pass_fds=[write], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write)
        number = b""
        while not number.endswith(b"\n"):
            chunk = os.read(read, 16)
            if not chunk:
                raise StepFailed("Xvfb did not start")
            number += chunk
        os.close(read)
        self.processes.append(xvfb)
        self.env["DISPLAY"] = ":" + number.decode().strip()
        wm = subprocess.Popen(["openbox"], env=self.env, stdout=subprocess.DEVNULL,
                              stderr=subprocess.DEVNULL)
        self.processes.append(wm)
        time.sleep(1)

    def make_prefix(self):
        prefix = self.env["WINEPREFIX"]
        ready = os.path.join(prefix, ".navisaz-ready")
        if os.path.exists(ready):
            return
        # wine now and then fails to start at all on a busy machine: a failed making is tried
        # once more from scratch.
        for attempt in (1, 2):
            shutil.rmtree(prefix, ignore_errors=True)
            path = os.path.join(self.work, "wineboot.log")
            with open(path, "wb") as log:
                status = subprocess.call(["wineboot", "-i"], env=self.env, stdout=log,
                                         stderr=log, timeout=300)
            if status == 0:
                status = subprocess.call(["wineserver", "-w"], env=self.env, timeout=120)
            if status == 0:
                break
            subprocess.call(["wineserver", "-k"], env=self.env, timeout=30)
            with open(path, errors="replace") as log:
                said = log.read().splitlines()[-15:]
            print("wine could not make its prefix (try %d of 2); it said:" % attempt)
            print("\n".join("      " + line for line in said))
        check(status == 0, "wine could not make its prefix (see wineboot.log)")
        open(ready, "w").close()

    def stop(self):
        for process in reversed(self.processes):
            end(process)
        self.processes = []
        subprocess.call(["wineserver", "-k"], env=self.env, timeout=30)

    def locate(self, program):
        """(the program's path, the folder it runs in): ours from the folders given, wine's own
        (cmd.exe) as wine finds it."""
        for folder in self.folders:
            if os.path.exists(os.path.join(folder, program)):
                return os.path.join(folder, program), folder
        check(program == "cmd.exe", "%s is not in %s" % (program, " or ".join(self.folders)))
        return program, self.folders[1]

    def wine(self, program, arguments, log_name):
        """Starts a program under wine, its output in a log of the work folder."""
        path, folder = self.locate(program)
        log = open(os.path.join(self.work, log_name), "wb")
        process = subprocess.Popen(["wine", path] + arguments, cwd=folder, env=self.env,
                                   stdout=log, stderr=log, stdin=subprocess.DEVNULL)
        self.processes.append(process)
        return process

    def log(self, log_name):
        with open(os.path.join(self.work, log_name), "rb") as f:
            return f.read().decode("utf-8", "replace")

    def run(self, program, arguments, timeout=120):
        """Runs a program under wine to its end: (status, output). Its output goes through a file:
        what wine starts beside a program (its server, the desktop's process) keeps a pipe open
        long after the program ended. A program wine did not start runs once more."""
        path, folder = self.locate(program)
        output = os.path.join(self.work, "run.out")
        for attempt in range(2):
            with open(output, "wb") as out:
                status = subprocess.call(["wine", path] + arguments, cwd=folder, env=self.env,
                                         stdout=out, stderr=subprocess.DEVNULL,
                                         stdin=subprocess.DEVNULL, timeout=timeout)
            with open(output, "rb") as out:
                text = out.read().decode("utf-8", "replace")
            if status == 0 or text:
                break
            print("again %s: wine did not start it (exit status %d)" % (program, status))
        return status, text

    # ------------------------------------------------------------------ the window system

    def windows(self):
        status, out = self.run("navisaz-window-list.exe", [], timeout=60)
        check(status == 0, "the window list did not run (status %d)" % status)
        lines = [json.loads(line) for line in out.splitlines() if line.startswith("{")]
        return lines[1:]

    def wait_window(self, accepts, what, patience=PATIENCE):
        until = time.time() + patience
        while time.time() < until:
            found = [w for w in self.windows() if w["visible"] and accepts(w)]
            if found:
                return found[0]
            time.sleep(0.5)
        raise StepFailed("no window: " + what)

    def wait_gone(self, handle, what, patience=PATIENCE):
        until = time.time() + patience
        while time.time() < until:
            if not any(w["handle"] == handle and w["visible"] for w in self.windows()):
                return
            time.sleep(0.5)
        raise StepFailed("the window stayed: " + what)

    # ------------------------------------------------------------------ input and output

    def xdotool(self, *arguments):
        result = subprocess.run(["xdotool"] + list(arguments), env=self.env,
                                capture_output=True, timeout=30)
        check(result.returncode == 0,
              "xdotool %s: %s" % (" ".join(arguments), result.stderr.decode().strip()))
        return result.stdout.decode().strip()

    def click(self, x, y):
        self.xdotool("mousemove", "--sync", str(int(x)), str(int(y)))
        time.sleep(0.2)
        self.xdotool("click", "1")
        time.sleep(0.5)

    def keys(self, *keys):
        self.xdotool("key", "--delay", "60", *keys)
        time.sleep(0.5)

    def put_clipboard(self, text):
        # xclip stays in the background and serves the text until another client takes the
        # clipboard: it holds none of this script's output open.
        subprocess.run(["xclip", "-selection", "clipboard", "-i"], input=text.encode(),
                       env=self.env, timeout=30, check=True, stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL)

    def clear_clipboard(self):
        self.put_clipboard("")

    def read_clipboard(self):
        result = subprocess.run(["xclip", "-selection", "clipboard", "-o"], env=self.env,
                                capture_output=True, timeout=30)
        return result.stdout.decode("utf-8", "replace") if result.returncode == 0 else ""

    def screenshot(self, path):
        # The server draws its screen into the file; it is read whole at once.
        with open(os.path.join(self.framebuffer_dir, "Xvfb_screen0"), "rb") as screen:
            xwd = screen.read()
        with open(path, "wb") as png:
            pnm = subprocess.Popen(["xwdtopnm"], stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                   stderr=subprocess.DEVNULL)
            to_png = subprocess.Popen(["pnmtopng"], stdin=pnm.stdout, stdout=png,
                                      stderr=subprocess.DEVNULL)
            pnm.stdout.close()
            pnm.communicate(xwd)
            check(to_png.wait() == 0, "the screen's picture could not be made")


# ---------------------------------------------------------------------- the programs' windows

def titled(window, caption):
    """Whether a window of the program bears caption: Qt on Windows adds the application's name
    after a dash to a window title that lacks it."""
    return window["title"] in (caption, caption + " - Navisaz")


def centre(rect):
    return (rect[0] + rect[2]) / 2, (rect[1] + rect[3]) / 2


# The height of a tab widget's bar and frame above its pages, in the program's font: between 20
# and 30 pixels, and every control clicked under it is at least 21 high, so its middle is hit.
TAB_BAR = 26

FORMS = {
    "TForm1": "shell/Navisaz.ui",
    "TFFarsi": "commands/qt/UFFarsi.ui",
    "TFarsiCad": "editwin/qt/UFarsiCad.ui",
    "TFStandard": "catalogue/qt/UStandard.ui",
}


def fixed_height(widget):
    low = widget.find("property[@name='minimumSize']/size/height")
    high = widget.find("property[@name='maximumSize']/size/height")
    if low is not None and high is not None and low.text == high.text:
        return int(low.text)
    return None


def place(form, name, client):
    """The rectangle on the screen of control name of form, whose top-level window's client area
    is client: the form's vertical layouts give their fixed-height items their heights and the
    rest to the one that stretches; inside a panel a control is where its geometry puts it (a
    geometry is not mirrored in a panel that reads right to left). The command surface (TFFarsi)
    fills the main window's FFarsi1Place."""
    import xml.etree.ElementTree as ET
    root = ET.parse(os.path.join(SOURCE, FORMS[form])).getroot().find("widget")
    parents = {child: parent for parent in root.iter() for child in parent}

    path = []
    node = next((w for w in root.iter("widget") if w.get("name") == name), None)
    check(node is not None, "no control %s in %s" % (name, form))
    while node is not None:
        if node.tag == "widget":
            path.append(node)
        node = parents.get(node)
    path.reverse()

    left, top, right, bottom = client
    for widget in path[1:]:
        container = parents[widget]
        if container.tag == "item":  # an item of a vertical layout without margins or spacing
            items = [i.find("widget") for i in parents[container].findall("item")]
            heights = [fixed_height(w) for w in items]
            stretch = (bottom - top) - sum(h for h in heights if h is not None)
            y = top
            for item, height in zip(items, heights):
                h = stretch if height is None else height
                if item is widget:
                    top, bottom = y, y + h
                    break
                y += h
        else:
            if container.get("class") == "QTabWidget":
                top += TAB_BAR
                left, right = left + 2, right - 2
            geometry = widget.find("property[@name='geometry']/rect")
            if geometry is not None:
                x, y, w, h = (int(geometry.find(k).text) for k in ("x", "y", "width", "height"))
                left, top, right, bottom = left + x, top + y, left + x + w, top + y + h
    return left, top, right, bottom


def type_text(session, text):
    """Text through the clipboard, as a user pastes it: the X server's keyboard has no Persian."""
    session.put_clipboard(text)
    session.keys("ctrl+a")
    session.keys("ctrl+v")


def start_program(session):
    """navisaz.exe, reaching the host over COM: its main window."""
    program = session.wine("navisaz.exe", ["--no-embedded-host"], "navisaz.log")
    window = session.wait_window(lambda w: titled(w, MAIN_TITLE) and w["root"] == w["handle"],
                                 "the program's main window")
    time.sleep(2)
    # Mostly white over a host's mostly white window: its colours tell.
    check_painted(session, None, window, "the program's main window")
    return program, window


def end_program(session, program, window):
    """The user closes the main window (Alt+F4); a program that stays is ended."""
    if program.poll() is None:
        session.click(window["client"][0] + 5, window["client"][1] + 5)
        session.keys("alt+F4")
    end(program)


def message_box(session, expected, before):
    """Waits for the program's message box, reads its text as a user copies it (Ctrl+C, which
    Windows' boxes and Qt's allow) and closes it with a click on its button."""
    box = session.wait_window(lambda w: w["title"] == MESSAGE_CAPTION and w["root"] == w["handle"],
                              "a message box saying " + expected)
    time.sleep(1)
    check_painted(session, before, box, "the message box")
    session.clear_clipboard()
    session.xdotool("mousemove", "--sync", str(box["client"][0] + 10), str(box["client"][1] + 10))
    session.keys("ctrl+c")
    text = session.read_clipboard()
    check(expected in text, "the message box says %r, not %r" % (text, expected))
    session.screenshot(os.path.join(session.work, "message-box.png"))
    session.click(*find_button(session, box))
    session.wait_gone(box["handle"], "the message box after its button was clicked")
    return text


def find_button(session, box):
    """The middle of the box's push button: a native button is a child window; a box the program
    draws itself has its button in its bottom strip, found on the screen's picture."""
    children = [w for w in session.windows()
                if w["parent"] == box["handle"] and w["class"].lower() == "button" and w["visible"]]
    if children:
        return centre(children[0]["rect"])
    return button_in_picture(session, box["client"])


def button_in_picture(session, rect):
    """The middle of the box's button: between the longest horizontal lines of one colour other
    than the background in the bottom 60 pixels of rect, below the lowest line that spans the
    box's width (the edge of the strip that holds the buttons). The pointer, which the screen's
    picture shows, is parked in a corner first."""
    session.xdotool("mousemove", "--sync", "1599", "999")
    path = os.path.join(session.work, "box.png")
    session.screenshot(path)
    pixels, width = read_png_as_rgb(path)
    left, top, right, bottom = rect
    background = pixels[(bottom - 3) * width + (left + 3)]
    best, edges = None, []
    for y in range(bottom - 3, max(top, bottom - 60) - 1, -1):
        runs = []
        run_start, run_colour = left + 2, None
        for x in range(left + 2, right - 1):
            colour = pixels[y * width + x] if x < right - 2 else None
            if colour != run_colour:
                if run_colour is not None and run_colour != background:
                    runs.append((x - run_start, run_start, x, y))
                run_start, run_colour = x, colour
        if any(length >= (right - left) * 8 // 10 for length, *_ in runs):
            break
        edges += runs
        for run in runs:
            if best is None or run[0] > best[0]:
                best = run
    check(best is not None and best[0] >= 40, "no button found in the message box's picture")
    # The button's top and bottom edges are the lines as long as the longest, over its middle.
    length, x0, x1, _ = best
    rows = [y for run_length, start, end, y in edges
            if run_length >= length - 4 and start <= (x0 + x1) / 2 <= end]
    return (x0 + x1) / 2, (min(rows) + max(rows)) / 2


def picture(session):
    """The screen's picture: (pixels, width)."""
    path = os.path.join(session.work, "picture.png")
    session.screenshot(path)
    return read_png_as_rgb(path)


def check_painted(session, before, window, what):
    """A window the user is to work in shows itself: in its client area the screen's picture
    differs from the picture taken before it opened, and holds more than one or two colours (a
    window never painted shows what was beneath it, or nothing). Without a picture from before,
    the colours alone."""
    pixels, width = picture(session)
    left, top, right, bottom = window["client"]
    places = [y * width + x for y in range(top, bottom, 2) for x in range(left, right, 2)]
    changed = len(places) if before is None else sum(1 for i in places
                                                      if pixels[i] != before[0][i])
    colours = {pixels[i] for i in places}
    check(len(colours) > 2 and changed * 5 >= len(places),
          "%s is not painted: %d colour(s), %d of %d places changed when it opened"
          % (what, len(colours), changed, len(places)))


# Wine 8.0 shows no picture of a window put into a window of another process: a plain Win32
# child window there gets its paint messages and its clicks, and what it draws never reaches the
# screen. A window of ours inside the host's window is checked by its parent, its input and what
# it does; that it shows nothing is said loudly.
KNOWN_WINE_FAULT = ("wine 8.0 never shows what a window draws inside a window of another "
                    "process (a plain Win32 child window does the same)")


def check_painted_inside_host(session, before, window, what):
    try:
        check_painted(session, before, window, what)
    except StepFailed as error:
        print("KNOWN WINE FAULT  %s; because %s" % (error, KNOWN_WINE_FAULT), flush=True)


def read_png_as_rgb(path):
    out = subprocess.run(["pngtopnm", path], capture_output=True, check=True).stdout
    # P6: magic, width, height, maximum, one white space, then the pixels.
    parts = out.split(maxsplit=4)
    width, height = int(parts[1]), int(parts[2])
    data = parts[4]
    return [data[i:i + 3] for i in range(0, width * height * 3, 3)], width


# ---------------------------------------------------------------------- the drawings

def texts_of(path):
    doc = ezdxf.readfile(path)
    return [(e.dxf.text, e.dxf.style, round(e.dxf.height, 6),
             [round(v, 6) for v in e.dxf.insert][:2])
            for e in doc.modelspace() if e.dxftype() == "TEXT"]


def inserts_of(path):
    doc = ezdxf.readfile(path)
    return [(e.dxf.name, [round(v, 6) for v in e.dxf.insert][:2])
            for e in doc.modelspace() if e.dxftype() == "INSERT"]


def embedded_reference(session, steps, name):
    """What the embedded host saves for the same steps: the headless runner under wine."""
    saved = os.path.join(session.work, name + ".dxf")
    scenario = os.path.join(session.work, name + ".json")
    with open(scenario, "w") as f:
        json.dump({"drawing": windows_path(SAMPLE), "steps": steps,
                   "save": windows_path(saved)}, f, ensure_ascii=False)
    status, out = session.run("navisaz-run.exe", [windows_path(scenario)])
    check(status == 0 and os.path.exists(saved),
          "the embedded host's run failed (%d): %s" % (status, out[-400:]))
    return saved


class Host:
    """navisaz-host.exe serving the sample map, its user answering from a scenario file."""

    def __init__(self, session, name, answers=(), busy=False):
        self.session = session
        self.saved = os.path.join(session.work, name + ".dxf")
        self.log_name = name + "-host.log"
        scenario = os.path.join(session.work, name + "-answers.json")
        with open(scenario, "w") as f:
            json.dump({"steps": [{"answer": a} for a in answers]}, f)
        arguments = ["--progid", PROG_ID, "--drawing", windows_path(SAMPLE), "--answers",
                     windows_path(scenario), "--save-as", windows_path(self.saved)]
        if busy:
            arguments.append("--busy")
        for attempt in range(2):
            self.process = session.wine("navisaz-host.exe", arguments, self.log_name)
            until = time.time() + PATIENCE
            while time.time() < until and self.process.poll() is None:
                if "ready" in session.log(self.log_name):
                    break
                time.sleep(0.3)
            if "ready" in session.log(self.log_name):
                break
            check(self.process.poll() is not None, "navisaz-host.exe never became ready")
            print("again navisaz-host.exe: wine did not start it (exit status %d)"
                  % self.process.returncode)
        check("ready" in session.log(self.log_name), "navisaz-host.exe did not start")
        self.window = session.wait_window(lambda w: w["title"] == HOST_TITLE, "the host's window")

    def focus(self):
        """A click into the host's window, in a corner no window of the program covers."""
        self.session.click(self.window["client"][0] + 20, self.window["client"][3] - 20)

    def save(self):
        """The host's user presses Ctrl+S in its window: Document.SaveAs."""
        if os.path.exists(self.saved):
            os.remove(self.saved)
        self.focus()
        self.session.keys("ctrl+s")
        until = time.time() + PATIENCE
        while time.time() < until and "saved " not in self.session.log(self.log_name):
            time.sleep(0.3)
        check(os.path.exists(self.saved),
              "the host did not save: " + self.session.log(self.log_name)[-300:])
        return self.saved

    def close(self):
        """The user closes the host's window (Alt+F4); the host ends."""
        if self.process.poll() is None:
            self.focus()
            self.session.keys("alt+F4")
            try:
                self.process.wait(30)
            except subprocess.TimeoutExpired:
                self.process.kill()
                raise StepFailed("the host went on after its window was closed")


def main_form_parts(window):
    """The client areas of the main window's command surface and bottom strip."""
    return {"TFFarsi": place("TForm1", "FFarsi1Place", window["client"]),
            "TForm1": window["client"]}


def raise_main_window(session):
    """The user brings the program's main window forward (the host's window, brought to the top
    during picks, may cover it), as from the task bar: through the window manager. Its title is
    found by its ASCII part: xdotool does not match Persian reliably."""
    found = session.xdotool("search", "--onlyvisible", "--name", " 401")
    check(found, "no X window bears the main window's title")
    session.xdotool("windowactivate", "--sync", found.split()[0])
    time.sleep(0.3)


def press_on_surface(session, window, name):
    raise_main_window(session)
    press_at(session, place("TFFarsi", name, main_form_parts(window)["TFFarsi"]))


def press_at(session, rect):
    session.click(*centre(rect))


def fill_memo_and_height(session, window, memo, height):
    raise_main_window(session)
    surface = main_form_parts(window)["TFFarsi"]
    press_at(session, place("TFFarsi", "Memo1", surface))
    type_text(session, memo)
    press_at(session, place("TFFarsi", "ETextHt", surface))
    session.keys("ctrl+a")
    session.xdotool("type", "--delay", "60", height)


# ---------------------------------------------------------------------- the steps

STEPS = []

def step(function):
    STEPS.append(function)
    return function


@step
def the_hosts_window_is_its_own_and_saves_what_ezdxf_reads(session):
    host = Host(session, "host")
    try:
        check(host.window["root"] == host.window["handle"],
              "the host's window is not a top-level window")
        saved = host.save()
    finally:
        host.close()
    check(len(ezdxf.readfile(saved).modelspace()) == len(ezdxf.readfile(SAMPLE).modelspace()),
          "the saved map does not hold the sample map's entities")
    check(texts_of(saved) == texts_of(SAMPLE), "the saved map's texts differ from the sample's")


@step
def without_a_host_the_user_is_told_autocad_was_not_found(session):
    naskh_writer_is_refused(session, NOT_FOUND)


@step
def a_host_busy_in_its_own_command_is_named(session):
    host = Host(session, "busy", busy=True)
    try:
        naskh_writer_is_refused(session, LEAVE_COMMAND)
    finally:
        host.close()


def naskh_writer_is_refused(session, expected):
    """The Naskh writer, which connects first, shows why it cannot; the drawing set-up that
    follows may say that it could not reach the drawing either."""
    program, window = start_program(session)
    try:
        before = picture(session)
        press_on_surface(session, window, "Button3")
        message_box(session, expected, before)
        time.sleep(2)
        if any(w["title"] == MESSAGE_CAPTION and w["visible"] for w in session.windows()):
            message_box(session, LEAVE_CURRENT, None)  # it may be up already
    finally:
        end_program(session, program, window)


@step
def naskh_texts_reach_the_host_as_the_embedded_host_writes_them(session):
    host = Host(session, "naskh", answers=[{"point": INSERT_AT}])
    program, window = start_program(session)
    try:
        fill_memo_and_height(session, window, MEMO, "2")
        press_on_surface(session, window, "Button3")
        time.sleep(3)
        session.screenshot(os.path.join(session.work, "naskh.png"))
        saved = host.save()
    finally:
        end_program(session, program, window)
        host.close()
    reference = embedded_reference(session, [
        {"set": "Memo1", "text": MEMO}, {"set": "ETextHt", "text": "2"},
        {"answer": {"point": INSERT_AT}}, {"click": "Button3"}], "naskh-embedded")
    here, there = texts_of(saved), texts_of(reference)
    check(len(there) > len(texts_of(SAMPLE)), "the embedded host wrote no text")
    check(here == there, "the host across COM holds %r, the embedded host %r" % (here, there))


@step
def the_ipt_copy_reaches_the_clipboard(session):
    program, window = start_program(session)
    try:
        fill_memo_and_height(session, window, MEMO_LINE, "1")
        session.clear_clipboard()
        press_on_surface(session, window, "Button9")
        copied = session.read_clipboard()
    finally:
        end_program(session, program, window)
    expected = as_persian_windows_text(ipt_of(session, MEMO_LINE))
    check(copied == expected, "the clipboard holds %r, not the IPT text %r" % (copied, expected))


def as_persian_windows_text(data):
    """8-bit text as other programs read it from the clipboard of a Windows whose system code
    page is Windows-1256, the Persian one, which the program widens glyph bytes with."""
    return data.decode("cp1256")


def ipt_of(session, text):
    """The IPT glyph bytes of one line of text, from the text tool."""
    source = os.path.join(session.work, "memo.txt")
    with open(source, "w", encoding="utf-8") as f:
        f.write(text)
    status, out = session.run("cmd.exe", ["/c", "navisaz-text.exe", "encode", "--font", "ipt",
                                          "--out", "hex", "<", windows_path(source)])
    check(status == 0, "the text tool did not encode the memo: " + out)
    return bytes.fromhex("".join(out.split()))


@step
def the_text_edit_window_opens_in_the_hosts_window_and_edits_a_picked_text(session):
    picked = first_naskh_text(SAMPLE)
    host = Host(session, "edit", answers=[{"select": [picked.dxf.handle]}])
    program, window = start_program(session)
    try:
        before = picture(session)
        press_on_surface(session, window, "Button18")
        edit = session.wait_window(lambda w: titled(w, EDIT_TITLE), "the text edit window")
        check(edit["parent"] == host.window["handle"],
              "the text edit window's parent is %d, not the host's window %d"
              % (edit["parent"], host.window["handle"]))
        time.sleep(2)
        session.screenshot(os.path.join(session.work, "edit-window.png"))
        check_painted_inside_host(session, before, edit, "the text edit window")
        press_at(session, place("TFarsiCad", "Button2", edit["client"]))  # edit: pick a text
        time.sleep(2)
        edit = session.wait_window(lambda w: titled(w, EDIT_TITLE) and w["visible"],
                                   "the text edit window back after the pick")
        check(edit["parent"] == host.window["handle"],
              "after the pick the text edit window is no longer in the host's window")
        # The memo holds the picked text's Persian, as the user copies it out.
        press_at(session, place("TFarsiCad", "Memo1", edit["client"]))
        session.clear_clipboard()
        session.keys("ctrl+a", "ctrl+c")
        shown, persian = session.read_clipboard(), persian_of(session, picked.dxf.text)
        check(shown == persian, "the memo shows %r, not the picked text's %r" % (shown, persian))
        type_text(session, "دنيا")
        press_at(session, place("TFarsiCad", "Button2", edit["client"]))  # confirm
        time.sleep(2)
        saved = host.save()
    finally:
        end_program(session, program, window)
        host.close()
    edited = ezdxf.readfile(saved).entitydb.get(picked.dxf.handle)
    expected = naskh_of(session, "دنيا")
    check(edited is not None and edited.dxf.text == expected,
          "the picked text %s holds %r, not %r"
          % (picked.dxf.handle, edited and edited.dxf.text, expected))


def first_naskh_text(path):
    """The first single-line text in the sample map whose style's font is Naskh's."""
    doc = ezdxf.readfile(path)
    naskh = {style.dxf.name.lower() for style in doc.styles
             if style.dxf.font.lower().startswith("naskh")}
    texts = [e for e in doc.modelspace()
             if e.dxftype() == "TEXT" and e.dxf.style.lower() in naskh]
    check(texts, "the sample map has no Naskh text to pick")
    return texts[0]


def persian_of(session, naskh_text):
    """What the text tool decodes a Naskh drawing text to."""
    return text_tool(session, "decode", naskh_text)


def naskh_of(session, text):
    return text_tool(session, "encode", text)


def text_tool(session, command, text):
    source = os.path.join(session.work, command + ".txt")
    with open(source, "w", encoding="utf-8") as f:
        f.write(text)
    status, out = session.run("cmd.exe", ["/c", "navisaz-text.exe", command, "--font", "naskh",
                                          "<", windows_path(source)])
    check(status == 0, "the text tool did not %s: %s" % (command, out))
    return out.strip("\r\n")


@step
def the_catalogue_filters_and_inserts_a_block_into_the_host(session):
    host = Host(session, "catalogue", answers=[{"point": INSERT_AT}])
    program, window = start_program(session)
    try:
        raise_main_window(session)
        before = picture(session)
        press_at(session, place("TForm1", "Button2", main_form_parts(window)["TForm1"]))
        catalogue = session.wait_window(lambda w: titled(w, CATALOGUE_TITLE),
                                        "the catalogue window")
        check(catalogue["root"] == host.window["handle"],
              "the catalogue is not inside the host's window")
        press_at(session, place("TFStandard", "ES", catalogue["client"]))
        type_text(session, CATALOGUE_FILTER)
        session.clear_clipboard()
        session.keys("ctrl+a", "ctrl+c")
        typed = session.read_clipboard()
        check(typed == CATALOGUE_FILTER, "the catalogue's filter holds %r, not %r"
              % (typed, CATALOGUE_FILTER))
        grid = place("TFStandard", "DBGrid1", catalogue["client"])
        session.click((grid[0] + grid[2]) / 2, grid[1] + 32)  # the first row the filter left
        session.screenshot(os.path.join(session.work, "catalogue.png"))
        check_painted_inside_host(session, before, catalogue, "the catalogue window")
        press_at(session, place("TFStandard", "Button4", catalogue["client"]))
        time.sleep(3)
        saved = host.save()
    finally:
        end_program(session, program, window)
        host.close()
    inserts = inserts_of(saved)
    check((CATALOGUE_BLOCK, INSERT_AT) in inserts,
          "the block %s was not inserted at the point answered: %r" % (CATALOGUE_BLOCK, inserts))


STATUS = {"failed": 0, "passed": 0}


def run_steps(session, only):
    for function in STEPS:
        name = function.__name__
        if only and only not in name:
            continue
        try:
            function(session)
            STATUS["passed"] += 1
            print("ok    " + name, flush=True)
        except Exception as error:  # every failure is reported, and the next step runs
            STATUS["failed"] += 1
            print("FAIL  %s: %s" % (name, error), flush=True)
            if not isinstance(error, StepFailed):
                traceback.print_exc()
            subprocess.call(["wineserver", "-k"], env=session.env, timeout=30)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--program", required=True, help="the folder of navisaz.exe")
    parser.add_argument("--tools", required=True,
                        help="the folder of navisaz-host.exe, navisaz-run.exe, navisaz-text.exe "
                        "and navisaz-window-list.exe")
    parser.add_argument("--work", required=True)
    parser.add_argument("--screenshot", help="where to keep a picture of the windows")
    parser.add_argument("--only", default="", help="run the steps whose names hold this")
    options = parser.parse_args()
    session = Session(os.path.abspath(options.program), os.path.abspath(options.tools),
                      os.path.abspath(options.work))
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(1))
    try:
        session.start_display()
        session.make_prefix()
        run_steps(session, options.only)
        if options.screenshot:
            pictures = [os.path.join(session.work, name)
                        for name in ("edit-window.png", "naskh.png")]
            taken = [p for p in pictures if os.path.exists(p)]
            if taken:
                shutil.copy(taken[0], options.screenshot)
            else:
                STATUS["failed"] += 1
                print("FAIL  no picture of the windows was taken")
    finally:
        session.stop()
    print("Windows program under wine: %d steps passed, %d failed"
          % (STATUS["passed"], STATUS["failed"]))
    if STATUS["passed"] == 0:
        print("FAIL  no step passed")
        return 1
    return 0 if STATUS["failed"] == 0 else 1


if __name__ == "__main__":
    sys.exit(main())

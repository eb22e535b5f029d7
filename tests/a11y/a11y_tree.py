"""The window as a screen reader sees it, through AT-SPI (pyatspi), on every page.

    a11y_tree.py path/to/r5config     (inside its own D-Bus session and X display)

Starts the program on the simulated keyboard with Qt's accessibility bridge on, then, for
each of the five functions, opened once by its button through AT-SPI's action interface and
once by Ctrl+N: the page's controls are in the tree with their role and a name; no
interactive node is unnamed; pressing controls through AT-SPI changes their state; Tab
(xdotool) walks the page in reading order, the focus read back over AT-SPI. Names are
compared with the language file the program reads, so the test follows its strings.
Prints the figures: named and unnamed interactive nodes per page, Tab presses from the
KEY page's start to ALL SAVE.
"""

import configparser
import os
import re
import subprocess
import sys
import time

import pyatspi

BIN = sys.argv[1]
HOME = os.path.dirname(BIN)
LOG = os.path.join(HOME, "debug.log")
failures = []


def fail(what):
    failures.append(what)
    print("FAIL: " + what, flush=True)


def check(condition, what):
    if not condition:
        fail(what)
    return condition


def until(probe, seconds=10.0, step=0.1):
    """probe() until it gives something true, or None after `seconds`."""
    end = time.monotonic() + seconds
    while True:
        value = probe()
        if value:
            return value
        if time.monotonic() > end:
            return None
        time.sleep(step)


def strings():
    """The English language file's string table, by index."""
    parser = configparser.ConfigParser(interpolation=None)
    parser.read(os.path.join(HOME, "modules/i18n/lang_031000.ini"), encoding="utf-8")
    return {int(k): v.strip('"') for k, v in parser["strings"].items()}


S = strings()


def xdotool(*args):
    subprocess.run(["xdotool", *args], check=False, capture_output=True)


# --- the tree -------------------------------------------------------------------------------

def states(node):
    try:
        return node.getState()
    except Exception:  # a node that went away between two calls
        return None


def actions(node):
    try:
        action = node.queryAction()
    except NotImplementedError:
        return []
    return [action.getName(i) for i in range(action.nActions)]


def showing(root):
    """Every node under root that is on screen (a hidden node hides its children)."""
    out = []

    def walk(node):
        for child in node:
            if child is None:
                continue
            st = states(child)
            if st is None or not st.contains(pyatspi.STATE_SHOWING):
                continue
            out.append(child)
            walk(child)
    walk(root)
    return out


def interactive(node):
    """Something a user can focus or act on."""
    st = states(node)
    if st is None:
        return False
    if st.contains(pyatspi.STATE_FOCUSABLE):
        return True
    return any(a != "SetFocus" for a in actions(node))


def describe(node):
    return "%s %r" % (node.getRoleName(), node.name)


def find(app, role, name, exact=False):
    """The showing node of `role` whose name is `name` (or starts with it)."""
    for node in showing(app):
        if node.getRoleName() != role:
            continue
        if node.name == name or (not exact and node.name.startswith(name)):
            return node
    return None


def wait_find(app, role, name, seconds=10.0, exact=False):
    return until(lambda: find(app, role, name, exact), seconds)


def has(node, state):
    st = states(node)
    return st is not None and st.contains(state)


def do(node, name):
    action = node.queryAction()
    for i in range(action.nActions):
        if action.getName(i) == name:
            return action.doAction(i)
    raise AssertionError("%s has no action %s (%s)" % (describe(node), name, actions(node)))


def focused(nodes):
    """The innermost focused node (the scene's host widget holds the focus around it)."""
    found = None
    for node in nodes:
        if has(node, pyatspi.STATE_FOCUSED):
            found = node
    return found


# --- the program ----------------------------------------------------------------------------

env = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", QT_QUICK_BACKEND="software")
# The accessibility bus and registry are started on demand; on a busy machine that can take
# longer than the program waits for the bus's address at start, after which it never joins.
# Start them first, so the program finds them running.
until(lambda: pyatspi.Registry.getDesktop(0) is not None, 60)
log = open(LOG, "w")
proc = subprocess.Popen([BIN, "--simulate"], env=env, cwd=HOME, stdout=log, stderr=subprocess.STDOUT)


def the_app():
    desktop = pyatspi.Registry.getDesktop(0)
    for app in desktop:
        if app is not None and app.get_process_id() == proc.pid and app.childCount > 0:
            return app
    return None


def main():
    app = until(the_app, 60)
    if app is None:
        state = "still running" if proc.poll() is None else "ended with %s" % proc.returncode
        fail("the program never showed in the accessibility tree (%s); its output:" % state)
        log.flush()
        with open(LOG) as out:
            print(out.read()[-4000:], flush=True)
        return
    functions = [S[74], S[75], S[76], S[86], S[200]]
    # The window takes the keyboard: the scene is shown once the function menu is.
    if not wait_find(app, "push button", functions[0], 30, exact=True):
        fail("no function button %r in the tree" % functions[0])
        return
    window = subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--name", "R5"],
                            capture_output=True, text=True).stdout.split()
    if window:
        xdotool("windowfocus", "--sync", window[0])

    # The application's windows: the real one, and no hidden offscreen frame beside it.
    windows = [child for child in app if child is not None]
    check(len(windows) == 1, "the application shows %d windows: %s" % (len(windows), [describe(w) for w in windows]))
    check(not any(w.name == "Offscreen" for w in windows), "the offscreen frame is in the tree")

    common = [("push button", S[113]), ("push button", S[114]), ("push button", S[167]),
              ("push button", S[168]), ("link", S[169]), ("radio button", "P01")]
    pages = [
        [("check box", S[79]), ("push button", "CapsLock, assigned to CapsLock"),
         ("combo box", S[243]), ("push button", S[177]), ("push button", S[107])],
        [("list", S[44]), ("list", S[45]), ("push button", S[170]), ("combo box", S[47]),
         ("push button", S[244]), ("text", S[252]), ("push button", S[173])],
        [("combo box", S[257]), ("combo box", S[258]), ("slider", S[3]), ("slider", S[4]),
         ("panel", S[35]), ("slider", S[248]), ("text", S[245])],
        [("radio button", S[88]), ("radio button", S[91]), ("slider", S[3]), ("slider", S[4]),
         ("panel", S[92]), ("panel", S[5])],
        [("check box", S[201]), ("list", S[208]), ("spin button", S[204]), ("text", S[209]),
         ("spin button", S[260])],
    ]
    # Tab from the function button reaches these, in this order, then the bars.
    tab_order = [
        [", assigned to ", S[79]],
        [S[44], S[45], S[47], S[244], S[252]],
        [S[257], S[258], S[3], S[4]],
        [S[88], S[3], S[4]],
        [S[201], S[204], S[208], S[209], S[260]],
    ]
    figures = []
    tab_to_save = None

    for index, label in enumerate(functions):
        for how in ("action", "ctrl"):
            print("--- page %s opened by %s" % (label, "its button through AT-SPI" if how == "action" else "Ctrl+%d" % (index + 1)), flush=True)
            button = wait_find(app, "push button", label, exact=True)
            if not check(button is not None, "function button %r" % label):
                continue
            if how == "action":
                if has(button, pyatspi.STATE_CHECKED):  # open: close it first
                    do(button, "Press")
                    until(lambda: not has(button, pyatspi.STATE_CHECKED), 5)
                do(button, "Press")
                discard_if_asked(app, label)
            else:
                do(functions_button(app, 0 if index else 1), "Press")  # another page first
                time.sleep(0.5)
                discard_if_asked(app, label)
                xdotool("key", "ctrl+%d" % (index + 1))
            check(until(lambda: has(button, pyatspi.STATE_CHECKED), 10),
                  "%s: its function button is not checked after %s" % (label, how))
            for role, name in pages[index] + common:
                check(wait_find(app, role, name, 10) is not None,
                      "%s (%s): no %s named %r" % (label, how, role, name))
            nodes = showing(app)
            named = [n for n in nodes if interactive(n) and n.name.strip()]
            unnamed = [n for n in nodes if interactive(n) and not n.name.strip()]
            check(not unnamed, "%s: unnamed interactive nodes: %s" % (label, [describe(n) for n in unnamed]))
            if how == "ctrl":
                figures.append((label, len(named), len(unnamed)))
                check(focused(nodes) is not None and focused(nodes).name == label,
                      "%s: Ctrl+%d leaves the focus on %s" % (label, index + 1,
                                                           describe(focused(nodes)) if focused(nodes) else "nothing"))
                order = tab_walk(app, label)
                names = [n for (_, n) in order]
                print("Tab order: " + " | ".join(names), flush=True)
                check_order(label, names, tab_order[index] + ["P01", S[113], S[114], S[167], S[168]])
                if index == 0:
                    tab_to_save = next((i + 1 for i, n in enumerate(names) if n == S[114]), None)
        page_actions(app, index)

    settings_panel(app)
    for label, named, unnamed in figures:
        print("figure: page %s: %d named interactive nodes, %d unnamed" % (label, named, unnamed))
    print("figure: Tab presses from the KEY page's start (its function button) to ALL SAVE: %s" % tab_to_save)

    log.flush()
    warnings = [line for line in open(LOG, encoding="utf-8", errors="replace")
                if re.search(r"\.qml:\d+|QML ", line)]
    check(not warnings, "QML warnings in the debug output:\n  " + "  ".join(warnings))


def discard_if_asked(app, label):
    """Edits left on the page before ask first: the prompt is announced as a dialog with
    its title, and its DISCARD button works through AT-SPI."""
    dialog = until(lambda: find(app, "dialog", ""), 1.5)
    if dialog is None:
        return
    check(dialog.name.strip() != "", "%s: the prompt has no title in the tree" % label)
    discard = wait_find(app, "push button", S[129], 5, exact=True)
    if check(discard is not None, "%s: the prompt has no %s button" % (label, S[129])):
        do(discard, "Press")
        check(until(lambda: find(app, "dialog", "") is None, 5), "%s: the prompt stays after DISCARD" % label)


def functions_button(app, index):
    labels = [S[74], S[75], S[76], S[86], S[200]]
    return wait_find(app, "push button", labels[index], exact=True)


def tab_walk(app, start):
    """Tab until the focus comes back to `start`: [(role, name)] in the order reached."""
    nodes = [n for n in showing(app) if has(n, pyatspi.STATE_FOCUSABLE)]
    order = []
    for _ in range(120):
        before = focused(nodes)
        xdotool("key", "Tab")
        now = until(lambda: (lambda f: f if f is not None and f != before else None)(focused(nodes)), 3, 0.05)
        if now is None:
            fail("Tab from %s moved the focus nowhere" % (describe(before) if before else "nothing"))
            break
        if now.name == start and now.getRoleName() == "push button":
            break
        order.append((now.getRoleName(), now.name))
        # A control that shows or hides others (a list opened) changes what can be focused.
        nodes = [n for n in showing(app) if has(n, pyatspi.STATE_FOCUSABLE)]
    return order


def check_order(label, names, wanted):
    at = -1
    for name in wanted:
        found = next((i for i, n in enumerate(names) if i > at and (n.startswith(name) or (name.startswith(", ") and name in n))), None)
        if not check(found is not None, "%s: Tab does not reach %r after %r" %
                     (label, name, names[at] if at >= 0 else "the function button")):
            return
        at = found


def page_actions(app, index):
    """Pressing controls of the page through AT-SPI changes their state."""
    if index == 0:
        box = wait_find(app, "check box", S[79])
        if check(box is not None, "KEY: no gaming-mode box"):
            was = has(box, pyatspi.STATE_CHECKED)
            do(box, "Toggle")
            check(until(lambda: has(box, pyatspi.STATE_CHECKED) != was, 5), "KEY: Toggle leaves the box as it was")
            menu = wait_find(app, "combo box", S[243])
            check(menu is not None and has(menu, pyatspi.STATE_ENABLED), "KEY: gaming mode on does not enable the menus")
            if menu is not None:
                do(menu, "Press")
                entry = wait_find(app, "menu item", S[48], 5, exact=True)
                if check(entry is not None, "KEY: the open menu shows no %r entry" % S[48]):
                    do(entry, "Press")
                    check(wait_find(app, "combo box", S[48], 5) is not None, "KEY: choosing MEDIA shows no media list")
            key = wait_find(app, "push button", "A, assigned to")
            if check(key is not None, "KEY: no on-screen key A"):
                do(key, "Press")
                check(until(lambda: has(key, pyatspi.STATE_CHECKED), 5), "KEY: pressing key A does not select it")
            do(box, "Toggle")
        profile = wait_find(app, "radio button", "P03", exact=True)
        if check(profile is not None, "no profile P03"):
            do(profile, "Press")
            check(until(lambda: has(profile, pyatspi.STATE_CHECKED), 5), "P03 is not checked after Press")
            first = wait_find(app, "radio button", "P01", exact=True)
            check(first is not None and not has(first, pyatspi.STATE_CHECKED), "P01 is still checked after P03")
            if first is not None:
                do(first, "Press")
    elif index == 1:
        macros = wait_find(app, "list", S[44])
        if check(macros is not None, "MACRO: no macro list"):
            row = next((c for c in macros if c is not None and c.getRoleName() == "list item"), None)
            if check(row is not None, "MACRO: the macro list has no entries"):
                do(row, "Press")
                check(until(lambda: has(row, pyatspi.STATE_SELECTED), 5), "MACRO: Press does not select the entry")
                record = wait_find(app, "push button", S[170])
                check(record is not None and has(record, pyatspi.STATE_ENABLED), "MACRO: RECORD not enabled with a macro")
    elif index in (2, 3):
        speed = wait_find(app, "slider", S[3])
        if check(speed is not None, "no SPEED slider"):
            value = speed.queryValue()
            before = value.currentValue
            step = "Decrease" if before >= value.maximumValue else "Increase"
            do(speed, step)
            check(until(lambda: speed.queryValue().currentValue != before, 5), "SPEED keeps its value after an action")
            print("SPEED %s -> %s" % (before, speed.queryValue().currentValue), flush=True)
            # Back where it was: no edit is left unapplied (leaving would ask).
            do(speed, "Increase" if step == "Decrease" else "Decrease")
            until(lambda: speed.queryValue().currentValue == before, 5)
    elif index == 4:
        stepper = wait_find(app, "spin button", S[204])
        if check(stepper is not None, "AUTO: no default-profile stepper"):
            before = stepper.queryValue().currentValue
            do(stepper, "Increase")
            check(until(lambda: stepper.queryValue().currentValue == before + 1, 5),
                  "AUTO: Increase leaves the stepper at %s" % stepper.queryValue().currentValue)
            do(stepper, "Decrease")


def settings_panel(app):
    """SETTINGS opens the panel (its controls in the tree); Escape closes it."""
    button = wait_find(app, "push button", S[167], exact=True)
    if not check(button is not None, "no SETTINGS button"):
        return
    do(button, "Press")
    check(until(lambda: has(button, pyatspi.STATE_CHECKED), 5), "SETTINGS is not checked after Press")
    for role, name in [("combo box", S[26]), ("combo box", S[29]), ("radio button", S[38]),
                       ("slider", S[33] + " " + S[36]), ("push button", S[107])]:
        check(wait_find(app, role, name, 5) is not None, "settings: no %s named %r" % (role, name))
    unnamed = [describe(n) for n in showing(app) if interactive(n) and not n.name.strip()]
    check(not unnamed, "settings: unnamed interactive nodes: %s" % unnamed)
    xdotool("key", "Escape")
    check(until(lambda: not has(button, pyatspi.STATE_CHECKED), 5), "Escape does not close the settings panel")


try:
    main()
finally:
    proc.terminate()
    try:
        proc.wait(10)
    except subprocess.TimeoutExpired:
        proc.kill()

if failures:
    print("%d failed" % len(failures))
    sys.exit(1)
print("accessibility tree: every check passed")

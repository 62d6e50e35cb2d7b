#!/usr/bin/env python3
"""The application as a screen reader meets it.

Starts the real program on the current X display with Qt's accessibility
bridge on, reads its tree over AT-SPI (the session bus of dbus-run-session and
the accessibility bus it activates), finds controls by role and name, performs
their default actions, and walks the windows with real X key events
(xdotool). Each test starts the program afresh on a library written by the
seed program: plain titles, a board with frames and sticky notes, and titles
and a space name of markup, control characters and 10,000 characters.

Usage: screen_reader_test.py --app PATH --seed PATH [unittest arguments]
       screen_reader_test.py --app PATH --seed PATH --dump   (prints the tree)
"""
import argparse
import os
import shutil
import subprocess
import sys
import tempfile
import time
import unittest

import pyatspi
from gi.repository import GLib

ARGS = None

BETA = "Beta notes"
MARKUP = "<b>Bold</b> &amp; <i>it</i>"
CONTROLS = "Tab\there\u0001bell\nline"
LONG = "Long" + "o" * 9996
PLANNER = "Alpha plan"
SPACED = "Gamma in space"
SPACE = "<i>Team</i> & \u0007co"
HOME_TITLES = [PLANNER, BETA, MARKUP, CONTROLS, LONG, SPACED]


def plain(text):
    """What the reader receives for a title: control characters as spaces."""
    return "".join(" " if ord(c) < 0x20 or 0x7F <= ord(c) < 0xA0 else c for c in text)


def pump():
    """Dispatches the accessibility events that have arrived."""
    context = GLib.MainContext.default()
    while context.iteration(False):
        pass


def wait_for(condition, timeout=10.0, step=0.03):
    end = time.time() + timeout
    while True:
        pump()
        try:
            value = condition()
        except Exception:  # the tree changes under us while we look
            value = None
        if value:
            return value
        if time.time() > end:
            return None
        time.sleep(step)


def states(node):
    return set(node.getState().getStates())


def role(node):
    return node.getRoleName()


def descendants(root, predicate):
    found = []

    def walk(node):
        for child in node:
            if child is None:
                continue
            try:
                if predicate(child):
                    found.append(child)
            except Exception:
                continue
            walk(child)

    walk(root)
    return found


def showing_descendants(root, predicate):
    """As descendants, looking only inside what is on the screen."""
    found = []

    def walk(node):
        for child in node:
            if child is None:
                continue
            try:
                if not showing(child):
                    continue
                if predicate(child):
                    found.append(child)
            except Exception:
                continue
            walk(child)

    walk(root)
    return found


def showing(node):
    return pyatspi.STATE_SHOWING in states(node)


def action_names(node):
    action = node.queryAction()
    return [action.getName(i) for i in range(action.nActions)]


def press(node, name=None):
    """Performs the default action (the first) or the named one."""
    action = node.queryAction()
    names = [action.getName(i) for i in range(action.nActions)]
    index = 0 if name is None else names.index(name)
    return action.doAction(index)


def expansion(node):
    """"Expanded" or "Collapsed", as the bridge hands a disclosure's value on:
    by the expandable state with expanded or collapsed."""
    current = states(node)
    if pyatspi.STATE_EXPANDABLE not in current:
        return None
    if pyatspi.STATE_EXPANDED in current:
        return "Expanded"
    return "Collapsed" if pyatspi.STATE_COLLAPSED in current else None


def dump(node, depth=0, out=sys.stdout):
    try:
        names = sorted(pyatspi.stateToString(s) for s in states(node)
                       if s in (pyatspi.STATE_SELECTED, pyatspi.STATE_FOCUSED, pyatspi.STATE_EXPANDED,
                                pyatspi.STATE_CHECKED, pyatspi.STATE_SHOWING, pyatspi.STATE_COLLAPSED))
        name = node.name if len(node.name) < 80 else node.name[:60] + "...(%d)" % len(node.name)
        extra = ""
        try:
            extra = " actions=%s" % action_names(node)
        except Exception:
            pass
        try:
            extra += " attrs=%s" % node.getAttributes()
        except Exception:
            pass
        print("  " * depth, role(node), repr(name), repr(node.description[:60]), names, extra, file=out)
    except Exception as error:
        print("  " * depth, "error", error, file=out)
        return
    for child in node:
        if child is not None:
            dump(child, depth + 1, out)


class Application:
    """The program on a seeded library, with openbox when it is installed."""

    def __init__(self):
        self.folder = tempfile.mkdtemp(prefix="zuvo-reader-")
        data = os.path.join(self.folder, "data")
        config = os.path.join(self.folder, "config")
        subprocess.check_call([ARGS.seed, os.path.join(data, "Zuvo")])
        os.makedirs(os.path.join(config, "Zuvo"))
        with open(os.path.join(config, "Zuvo", "Zuvo.conf"), "w") as settings:
            settings.write("[General]\nonboardingSeen=true\nlibrary.viewMode=list\n")
        env = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", QT_QPA_PLATFORM="xcb",
                   XDG_DATA_HOME=data, XDG_CONFIG_HOME=config, LANG="en_US.UTF-8", LC_ALL="en_US.UTF-8",
                   QTWEBENGINE_DISABLE_SANDBOX="1", QTWEBENGINE_CHROMIUM_FLAGS="--disable-gpu")
        self.manager = None
        if shutil.which("openbox"):
            self.manager = subprocess.Popen(["openbox"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            time.sleep(0.5)
        # The node the focus moved to last, as the application announces it
        # (walking the tree for the focused node costs a round trip per node),
        # trusted only when announced after the last key (not every control
        # announces the focus it takes, and the one before keeps its state)
        # and only for a node without children (a pane or a list may announce
        # the focus that one of its children holds).
        self.last_focus = None
        self.keys_sent = 0
        self.focus_after_key = -1
        pyatspi.Registry.registerEventListener(self._focus_moved, "object:state-changed:focused")
        self.process = subprocess.Popen([ARGS.app], env=env, stdout=subprocess.DEVNULL)
        self.root = wait_for(self._find, timeout=60)
        if self.root is None:
            self.close()
            raise RuntimeError("the application did not appear on the accessibility bus")
        self.window = wait_for(lambda: next(
            (w for w in self.root if w is not None and role(w) == "frame" and w.name == "Boards"), None), 30)
        if self.window is None:
            self.close()
            raise RuntimeError("the main window did not appear")
        # The tree is built once the window shows.
        wait_for(lambda: self.find("list", "Sections"), 30)

    def _find(self):
        desktop = pyatspi.Registry.getDesktop(0)
        for app in desktop:
            if app is not None and app.get_process_id() == self.process.pid and app.childCount > 0:
                return app
        return None

    def _focus_moved(self, event):
        if event.detail1:
            self.last_focus = event.source
            self.focus_after_key = self.keys_sent

    def close(self):
        pyatspi.Registry.deregisterEventListener(self._focus_moved, "object:state-changed:focused")
        if self.process.poll() is None:
            self.process.terminate()
            try:
                self.process.wait(20)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()
        if self.manager is not None:
            self.manager.terminate()
            self.manager.wait(5)
        shutil.rmtree(self.folder, ignore_errors=True)

    # Looking things up.
    def all(self, role_name, name=None, root=None, only_showing=True):
        def matches(node):
            if role(node) != role_name:
                return False
            if name is not None and node.name != name:
                return False
            return not only_showing or showing(node)

        return descendants(root or self.root, matches)

    def find(self, role_name, name=None, root=None):
        found = self.all(role_name, name, root)
        return found[0] if found else None

    def wait(self, role_name, name=None, root=None, timeout=10):
        return wait_for(lambda: self.find(role_name, name, root), timeout)

    def focused(self):
        pump()
        node = self.last_focus if self.focus_after_key == self.keys_sent else None
        try:
            if (node is not None and node.childCount == 0
                    and {pyatspi.STATE_FOCUSED, pyatspi.STATE_SHOWING} <= states(node)):
                return node
        except Exception:  # gone with the view that held it
            pass
        found = showing_descendants(self.root, lambda n: pyatspi.STATE_FOCUSED in states(n))
        return found[-1] if found else None

    # Real keys, to the window that has the keyboard.
    # The X server queues the keys in order, so what follows waits for the
    # condition it checks, not for a fixed time.
    def key(self, *keys):
        pump()
        self.keys_sent += 1
        subprocess.check_call(["xdotool", "key", "--delay", "40"] + list(keys), timeout=30)

    def type(self, text):
        pump()
        self.keys_sent += 1
        subprocess.check_call(["xdotool", "type", "--delay", "40", text], timeout=30)

    def raise_window(self):
        """Gives the main window the keyboard (its title follows the section)."""
        if not hasattr(self, "window_id"):
            found = subprocess.run(["xdotool", "search", "--sync", "--pid", str(self.process.pid), "--name", "^Boards$"],
                                   capture_output=True, text=True, timeout=20).stdout.split()
            self.window_id = found[0] if found else None
        if self.window_id:
            subprocess.call(["xdotool", "windowactivate", "--sync", self.window_id], timeout=20,
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        wait_for(lambda: pyatspi.STATE_ACTIVE in states(self.window), 5)

    def tab_to(self, role_name, name, limit=60, keys=("Tab",)):
        """Presses Tab until the control has the focus; the focused node or None."""
        def matches(node):
            return node is not None and role(node) == role_name and (name is None or name(node.name)
                                                                     if callable(name) else node.name == name)
        for _ in range(limit):
            node = self.focused()
            if matches(node):
                return node
            if os.environ.get("ZUVO_READER_TRACE"):
                print("focus:", node and role(node), node and node.name[:40], file=sys.stderr)
            self.key(*keys)
            # Until the focus has moved on (a focus that stays put is seen again).
            wait_for(lambda: self.focused() != node, 2)
        node = self.focused()
        return node if matches(node) else None


class ScreenReader(unittest.TestCase):
    def setUp(self):
        self.app = Application()
        self.addCleanup(self.app.close)

    def board_item(self, title):
        boards = self.app.wait("list", "Boards")
        return next((n for n in boards if n is not None and n.name.startswith(plain(title) + ", ")), None)

    def test_LibraryTree(self):
        app = self.app
        sections = app.find("list", "Sections")
        rows = {node.name: node for node in app.all("list item", root=sections)}
        for title in ["Home", "Recent", "Starred", plain(SPACE), "Trash"]:
            self.assertIn(title, rows, "a section row the reader cannot find")
        self.assertEqual([name for name, node in rows.items() if pyatspi.STATE_SELECTED in states(node)], ["Home"])

        disclosure = app.find("push button", "Spaces", root=sections)
        self.assertIsNotNone(disclosure, "the Spaces disclosure is not an element")
        self.assertEqual(expansion(disclosure), "Expanded")
        new_space = app.find("push button", "New Space", root=sections)
        self.assertIsNotNone(new_space, "New Space is not an element")
        self.assertEqual(new_space.description, "New Space")
        for control in (disclosure, new_space):
            self.assertIn(pyatspi.STATE_FOCUSABLE, states(control))

        # Every board of the list with its own star and "More actions" buttons,
        # its title read as the plain text it is, never cut.
        for title in HOME_TITLES:
            item = self.board_item(title)
            self.assertIsNotNone(item, "no list item for %r" % title[:40])
            buttons = {node.name for node in app.all("push button", root=item, only_showing=False)}
            self.assertEqual(buttons, {"Star " + plain(title), "More actions for " + plain(title)})
        long_star = app.find("push button", "Star " + LONG)
        self.assertEqual(len(long_star.name), len("Star ") + 10000)

        # The grid has the star buttons and no "More actions".
        press(app.find("push button", "Grid"))
        self.assertTrue(wait_for(lambda: pyatspi.STATE_SELECTED in states(app.find("push button", "Grid"))))
        self.assertNotIn(pyatspi.STATE_SELECTED, states(app.find("push button", "List")))
        self.assertTrue(wait_for(lambda: {node.name for node in app.all(
            "push button", root=self.board_item(BETA), only_showing=False)} == {"Star " + BETA}),
            "a grid card reads other buttons than its star")

    def test_LibraryActions(self):
        app = self.app
        press(app.find("push button", "Star " + BETA))
        self.assertTrue(app.wait("push button", "Remove star from " + BETA), "the star action did not star")
        self.assertIsNone(app.find("push button", "Star " + BETA))

        press(app.find("push button", "New Space"))
        dialog = app.wait("dialog", "New Space") or app.wait("frame", "New Space")
        self.assertIsNotNone(dialog, "New Space asked for no name")
        field = app.find("text", root=dialog)
        field.queryEditableText().setTextContents("Roadmap")
        press(app.find("push button", "Create", root=dialog))
        sections = app.find("list", "Sections")
        self.assertTrue(app.wait("list item", "Roadmap", root=sections), "the new space has no row")

        disclosure = app.find("push button", "Spaces", root=sections)
        press(disclosure)
        self.assertTrue(wait_for(lambda: expansion(disclosure) == "Collapsed"))
        self.assertTrue(wait_for(lambda: app.find("list item", "Roadmap", root=sections) is None))

        press(app.find("list item", "Starred", root=sections))
        self.assertTrue(wait_for(lambda: pyatspi.STATE_SELECTED in states(
            app.find("list item", "Starred", root=sections))))
        self.assertNotIn(pyatspi.STATE_SELECTED, states(app.find("list item", "Home", root=sections)))
        self.assertTrue(wait_for(lambda: self.board_item(BETA)), "Starred does not list the starred board")

    def test_BoardWindowTree(self):
        app = self.app
        press(self.board_item(PLANNER), "Open")
        switcher = app.wait("page tab list", "Board view", timeout=20)
        self.assertIsNotNone(switcher, "the board did not open, or its view switcher is no element")
        rows = wait_for(lambda: [n for n in app.all("push button") if n.name in (PLANNER, BETA, plain(MARKUP))])
        selected = {n.name for n in rows if pyatspi.STATE_SELECTED in states(n)}
        self.assertEqual(selected, {PLANNER}, "the open board's sidebar row is not the selected one")
        self.assertGreater(len(rows), 1)
        for name, help_text in TOOL_RAIL:
            tool = app.find("check box", name)
            self.assertIsNotNone(tool, "tool rail button %r" % name)
            self.assertEqual(tool.description, help_text)
        press(app.find("page tab", "Table", root=switcher))
        table = app.wait("table", "Board items")
        self.assertIsNotNone(table, "the overview table has no name")
        self.assertTrue(wait_for(lambda: app.all("table cell", root=table)), "the table shows no cells")
        press(app.find("page tab", "Kanban", root=switcher))

        ideas = app.wait("list", "Ideas, 2 cards")
        self.assertIsNotNone(ideas, "the kanban column is not an element")
        self.assertIsNotNone(app.find("heading", root=ideas))
        self.assertEqual([n.name for n in app.all("table cell", root=app.window)], [],
                         "cells of the table the kanban covers are read as showing")
        plan = app.find("list", "Plan, 1 card")
        self.assertIsNotNone(plan, "a column of one card does not read 'Plan, 1 card'")
        cards = [n.name for n in app.all("list item", root=plan)]
        self.assertEqual(len(cards), 1)
        self.assertTrue(cards[0].startswith("<b>Ship</b> & tell, "), cards[0])
        self.assertTrue(cards[0].endswith(", in Plan"), cards[0])

        press(app.all("list item", root=ideas)[0])
        self.assertTrue(wait_for(lambda: app.find("list", "Ideas, 2 cards") is None),
                        "the card's action left the kanban showing")
        self.assertTrue(wait_for(lambda: pyatspi.STATE_SELECTED in states(
            app.find("page tab", "Canvas", root=switcher))))

    # The keyboard-only walk, in two halves that run side by side, each on an
    # application and an X server of its own: the library's, then a board's.
    def start_keyboard_walk(self):
        app = self.app
        if app.manager is None:
            self.skipTest("needs openbox for the keyboard focus")
        app.raise_window()
        # The window opens with the keyboard on the boards, where Down and Return act.
        self.assertTrue(wait_for(lambda: pyatspi.STATE_ACTIVE in states(app.window)), "the window is not active")
        self.assertTrue(wait_for(lambda: pyatspi.STATE_FOCUSED in states(app.find("list", "Boards"))),
                        "the boards do not hold the keyboard at start: %r" % (app.focused() and app.focused().name))
        self.assertNotIn(pyatspi.STATE_FOCUSED, states(app.find("text", "Search boards")))
        return app

    def selected_board(self):
        boards = self.app.find("list", "Boards")
        return next((n for n in boards if n is not None and pyatspi.STATE_SELECTED in states(n)), None)

    def test_LibraryFocusRoads(self):
        app = self.start_keyboard_walk()
        # Down chooses a board and Return opens it, with no Tab first.
        app.key("Down")
        self.assertIsNotNone(wait_for(self.selected_board), "Down at start chooses no board")
        # The planner, the board with notes, ends the list.
        app.key("End")
        self.assertTrue(wait_for(lambda: pyatspi.STATE_SELECTED in states(self.board_item(PLANNER))))
        app.key("Return")
        self.assertIsNotNone(app.wait("page tab list", "Board view", timeout=20), "Return at start opens nothing")
        # The table takes the keyboard as it shows, the canvas as it comes back.
        app.key("ctrl+2")
        table = app.wait("table", "Board items")
        self.assertIsNotNone(table)
        self.assertTrue(wait_for(lambda: pyatspi.STATE_FOCUSED in states(table)
                                 or any(pyatspi.STATE_FOCUSED in states(c) for c in app.all("table cell", root=table))),
                        "Ctrl+2 leaves the table without the keyboard")
        app.key("ctrl+1")
        self.assertTrue(wait_for(lambda: app.find("table", "Board items") is None))
        self.assertTrue(wait_for(lambda: app.focused() is not None and app.focused().name == app.window.name),
                        "Ctrl+1 leaves the canvas without the keyboard")
        # Ctrl+[ hands the keyboard back to the board's row.
        app.key("ctrl+bracketleft")
        self.assertTrue(wait_for(lambda: app.window.name == "Boards"), "Ctrl+[ does not return to the library")
        self.assertTrue(wait_for(lambda: pyatspi.STATE_FOCUSED in states(app.find("list", "Boards"))),
                        "Ctrl+[ leaves the boards without the keyboard")
        self.assertTrue(wait_for(lambda: pyatspi.STATE_SELECTED in states(self.board_item(PLANNER))),
                        "the closed board's row is not the chosen one")
        # F6 and Shift+F6 between the library's regions, and around again.
        regions = [("list", "Sections"), ("text", "Search boards"), (None, "Filter by"), ("list", "Boards")]

        def holds(region):
            kind, title = region
            nodes = [n for n in app.all(kind, title)] if kind else [
                n for n in descendants(app.window, lambda n: n.name == title and showing(n))]
            return any(pyatspi.STATE_FOCUSED in states(n) for n in nodes)

        for region in regions + regions[:1]:
            app.key("F6")
            self.assertTrue(wait_for(lambda: holds(region), 3), "F6 does not reach %s %r" % region)
        for region in reversed(regions):
            app.key("shift+F6")
            self.assertTrue(wait_for(lambda: holds(region), 3), "Shift+F6 does not reach %s %r" % region)

    def test_KeyboardWalkLibrary(self):
        app = self.start_keyboard_walk()

        # A new space, by keys only.
        self.assertIsNotNone(app.tab_to("push button", "New Space"), "Tab never reaches New Space")
        app.key("Return")
        self.assertTrue(app.wait("dialog", "New Space") or app.wait("frame", "New Space"))
        app.type("Keys")
        app.key("Return")
        sections = app.find("list", "Sections")
        self.assertTrue(app.wait("list item", "Keys", root=sections), "the space made by keys has no row")
        app.raise_window()

        # Back to Home with the arrows in the sections list (the new space is shown).
        self.assertIsNotNone(app.tab_to("list", "Sections"), "Tab never reaches the sections")
        app.key(*["Up"] * 6)
        self.assertTrue(wait_for(lambda: pyatspi.STATE_SELECTED in states(
            app.find("list item", "Home", root=sections))), "Up does not lead back to Home")

        # Into the boards: a board, its star, its menu, then Delete.
        self.assertIsNotNone(app.tab_to("list", "Boards"), "Tab never reaches the boards")
        # Newest first: the board made last leads, the planner made first ends the list.
        app.key("Home")
        self.assertTrue(wait_for(lambda: pyatspi.STATE_SELECTED in states(self.board_item(SPACED))), "Home")
        app.key("End")
        self.assertTrue(wait_for(lambda: pyatspi.STATE_SELECTED in states(self.board_item(PLANNER))), "End")
        app.key("Up")
        self.assertTrue(wait_for(lambda: pyatspi.STATE_SELECTED in states(self.board_item(BETA))), "Up")
        app.key("Tab")
        star = app.find("push button", "Star " + BETA)
        self.assertTrue(wait_for(lambda: pyatspi.STATE_FOCUSED in states(star)), "Tab does not reach the star")
        app.key("space")
        self.assertTrue(app.wait("push button", "Remove star from " + BETA), "Space on the star did not star")
        app.key("Tab")
        more = app.find("push button", "More actions for " + BETA)
        self.assertTrue(wait_for(lambda: pyatspi.STATE_FOCUSED in states(more)), "Tab does not reach the menu")
        # The menu opens with its first item highlighted: Down leads to the third.
        app.key("Return")
        self.assertIsNotNone(self.shown_menu(), "Return on More actions opened no menu")
        app.key("Down", "Return")
        rename = app.wait("dialog", "Rename Board")
        self.assertIsNotNone(rename, "Return on More actions opened no menu with Rename")
        self.assertEqual(app.find("text", root=rename).queryText().getText(0, -1), BETA)
        app.key("Escape")
        self.assertTrue(wait_for(lambda: app.find("dialog", "Rename Board") is None))
        app.raise_window()
        app.key("Delete")
        self.assertTrue(wait_for(lambda: self.board_item(BETA) is None), "Delete did not trash the board")
        self.assertTrue(app.wait("list item", "Trash", root=sections))

    def test_KeyboardSearch(self):
        app = self.start_keyboard_walk()
        boards = app.find("list", "Boards")
        # Down from the search field goes to the first result, Return opens it.
        app.key("ctrl+f")
        search = app.find("text", "Search boards")
        self.assertTrue(wait_for(lambda: pyatspi.STATE_FOCUSED in states(search)), "Ctrl+F does not reach the search")
        app.type("Beta")
        self.assertTrue(wait_for(lambda: self.board_item(PLANNER) is None), "the search does not narrow the boards")
        app.key("Down")
        self.assertTrue(wait_for(lambda: pyatspi.STATE_FOCUSED in states(boards)), "Down leaves the results unfocused")
        self.assertTrue(wait_for(lambda: pyatspi.STATE_SELECTED in states(self.board_item(BETA))),
                        "Down does not choose the first result")
        app.key("Return")
        self.assertIsNotNone(app.wait("page tab list", "Board view", timeout=20), "Return on the result opens nothing")
        self.assertTrue(wait_for(lambda: app.window.name == BETA), "another board opened")
        # Back in the library, Return in the search field does the same.
        app.key("ctrl+bracketleft")
        self.assertTrue(wait_for(lambda: app.window.name == "Boards"), "Ctrl+[ does not return to the library")
        app.key("ctrl+f")
        search = app.find("text", "Search boards")
        self.assertTrue(wait_for(lambda: pyatspi.STATE_FOCUSED in states(search)))
        app.key("ctrl+a", "BackSpace")
        app.type("plan")
        self.assertTrue(wait_for(lambda: self.board_item(BETA) is None))
        app.key("Return")
        boards = app.find("list", "Boards")
        self.assertTrue(wait_for(lambda: pyatspi.STATE_FOCUSED in states(boards)), "Return leaves the results unfocused")
        self.assertTrue(wait_for(lambda: pyatspi.STATE_SELECTED in states(self.board_item(PLANNER))))
        app.key("Return")
        self.assertTrue(wait_for(lambda: app.window.name == PLANNER, 20), "Return on the result opens nothing")

    # Pop-up menus as a reader meets them: nodes of the application while
    # they show, with their items; from the keyboard at the row they belong
    # to and with the first item highlighted.
    def shown_menu(self):
        return wait_for(lambda: next((n for n in self.app.root if n is not None and role(n) in ("menu", "popup menu")
                                      and showing(n) and n.childCount > 0), None))

    def menu_items(self, menu):
        return [n.name for n in self.app.all("menu item", root=menu, only_showing=False)]

    def highlighted(self, menu):
        return [n.name for n in self.app.all("menu item", root=menu, only_showing=False)
                if states(n) & {pyatspi.STATE_FOCUSED, pyatspi.STATE_SELECTED}]

    def close_menu(self):
        self.app.key("Escape")
        self.assertTrue(wait_for(lambda: not [n for n in self.app.root if n is not None and role(n) in ("menu", "popup menu")
                                              and showing(n)]), "Escape left the menu open")

    def test_PopupMenus(self):
        app = self.start_keyboard_walk()
        subprocess.call(["xdotool", "mousemove", "5", "5"])  # far from every row
        self.assertIsNotNone(app.tab_to("list", "Boards"), "Tab never reaches the boards")
        app.key("End", "Up")
        row = wait_for(lambda: pyatspi.STATE_SELECTED in states(self.board_item(BETA)) and self.board_item(BETA))
        self.assertTrue(row)
        box = row.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        for keys in (["Menu"], ["shift+F10"]):
            app.key(*keys)
            menu = self.shown_menu()
            self.assertIsNotNone(menu, "%s opens no menu a reader can find" % keys)
            self.assertIn("Rename\u2026", self.menu_items(menu))
            self.assertTrue(wait_for(lambda: len(self.highlighted(menu)) == 1), "%s: no item highlighted" % keys)
            at = menu.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
            self.assertTrue(box.x <= at.x <= box.x + box.width and box.y <= at.y <= box.y + box.height,
                            "%s opened the menu at %d,%d, not at the row %s" % (keys, at.x, at.y, (box.x, box.y)))
            self.close_menu()

        # "More actions" by Return, highlighted; the right-click menu, not.
        app.key("Tab", "Tab")
        more = app.find("push button", "More actions for " + BETA)
        self.assertTrue(wait_for(lambda: pyatspi.STATE_FOCUSED in states(more)))
        app.key("Return")
        menu = self.shown_menu()
        self.assertIsNotNone(menu, "More actions opens no menu a reader can find")
        self.assertIn("Rename\u2026", self.menu_items(menu))
        self.assertTrue(wait_for(lambda: len(self.highlighted(menu)) == 1), "More actions: no item highlighted")
        self.close_menu()
        subprocess.call(["xdotool", "mousemove", str(box.x + box.width // 2), str(box.y + box.height // 2),
                         "click", "3"])
        menu = self.shown_menu()
        self.assertIsNotNone(menu, "the right-click menu is no node a reader can find")
        self.assertIn("Rename\u2026", self.menu_items(menu))
        self.assertEqual(self.highlighted(menu), [])
        self.close_menu()

        # The board's menus: the board menu and Share.
        press(self.board_item(PLANNER), "Open")
        self.assertIsNotNone(app.wait("page tab list", "Board view", timeout=20))
        button = app.wait("push button", "Board menu")
        at = button.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        subprocess.call(["xdotool", "mousemove", str(at.x + at.width // 2), str(at.y + at.height // 2), "click", "1"])
        menu = self.shown_menu()
        self.assertIsNotNone(menu, "the board menu is no node a reader can find")
        self.assertEqual(self.menu_items(menu)[:2], ["Rename\u2026", "Duplicate"])
        self.close_menu()
        press(app.find("push button", "Share"))
        menu = self.shown_menu()
        self.assertIsNotNone(menu, "the Share menu is no node a reader can find")
        self.assertIn("Save a Copy\u2026", self.menu_items(menu))
        self.close_menu()

    def focus_after(self, *keys):
        app = self.app
        before = app.focused()
        app.key(*keys)
        wait_for(lambda: app.focused() is not None and app.focused() != before, 3)
        node = app.focused()
        return (role(node), node.name) if node is not None else None

    def test_RegionsByF6(self):
        app = self.start_keyboard_walk()
        press(self.board_item(PLANNER), "Open")
        self.assertIsNotNone(app.wait("page tab list", "Board view", timeout=20))
        canvas = app.wait("canvas", PLANNER) or app.find("panel", PLANNER) or app.find("filler", PLANNER)
        self.assertTrue(wait_for(lambda: app.focused() is not None and app.focused().name == PLANNER),
                        "the canvas does not have the focus as the board opens")
        # Each region in turn, and around again.
        expected = [("push button", "Back to the library"), ("push button", "Share"),
                    ("push button", "Search boards"), ("check box", "Select"), ("push button", "Zoom to fit")]
        for want in expected:
            self.assertEqual(self.focus_after("F6"), want)
        self.assertEqual(self.focus_after("F6")[1], PLANNER, "F6 after the zoom bar does not come back to the canvas")
        self.assertEqual(self.focus_after("shift+F6"), ("push button", "Zoom to fit"))
        # The arrows step inside a region in the order it shows, Return presses.
        self.assertEqual(self.focus_after("Right"), ("push button", "Zoom out"))
        self.assertEqual(self.focus_after("Right"), ("push button", "Zoom level"))
        app.key("Return")
        menu = self.shown_menu()
        self.assertIsNotNone(menu, "Return on the zoom level opens no menu")
        self.assertTrue(wait_for(lambda: self.highlighted(menu) == ["10%"]), self.highlighted(menu))
        app.key("Return")
        self.assertTrue(wait_for(lambda: not [n for n in app.root if n is not None
                                              and role(n) in ("menu", "popup menu") and showing(n)]))
        app.key("Left", "Left")
        self.assertEqual(self.focus_after("shift+F6", "shift+F6"), ("push button", "Search boards"))
        self.assertEqual(self.focus_after("shift+F6"), ("push button", "Share"))
        self.assertEqual(self.focus_after("shift+F6"), ("push button", "Back to the library"))
        self.assertEqual(self.focus_after("Right"), ("push button", "Board menu"))
        app.key("Return")
        menu = self.shown_menu()
        self.assertIsNotNone(menu, "Return on the board menu opens no menu")
        self.assertTrue(wait_for(lambda: self.highlighted(menu) == ["Rename\u2026"]))
        self.close_menu()
        # The table takes the canvas's place; F6 works with no control focused.
        app.key("ctrl+2")
        table = app.wait("table", "Board items")
        self.assertIsNotNone(table)
        app.key("F6")
        self.assertTrue(wait_for(lambda: pyatspi.STATE_FOCUSED in states(table)
                                 or any(pyatspi.STATE_FOCUSED in states(c) for c in app.all("table cell", root=table))),
                        "F6 does not reach the table that covers the canvas")
        app.key("ctrl+1")
        self.assertTrue(wait_for(lambda: app.find("table", "Board items") is None))
        app.key("F6")
        self.assertTrue(wait_for(lambda: app.focused() is not None), "F6 after the table reaches no region")
        # The find bar joins the regions while it is open.
        app.key("ctrl+f")
        self.assertTrue(wait_for(lambda: pyatspi.STATE_FOCUSED in states(app.find("text", "Find on board"))))
        self.assertEqual(self.focus_after("F6")[1], PLANNER)
        self.assertEqual(self.focus_after("shift+F6"), ("text", "Find on board"))

    def test_CanvasItems(self):
        app = self.start_keyboard_walk()
        press(self.board_item(PLANNER), "Open")
        self.assertIsNotNone(app.wait("page tab list", "Board view", timeout=20))
        canvas = app.wait("canvas", PLANNER)
        self.assertIsNotNone(canvas, "the canvas is no canvas node named after the board")
        self.assertTrue(wait_for(lambda: pyatspi.STATE_FOCUSED in states(canvas)))
        self.assertEqual(canvas.childCount, 0, "nothing is selected yet")
        labels = {"Frame, Ideas", "Frame, Plan", "Sticky note, Offline library", "Sticky note, Zoomable canvas",
                  "Sticky note, <b>Ship</b> & tell"}
        heard = []
        for _ in range(3):
            app.key("Tab")
            item = wait_for(lambda: canvas.childCount == 1 and canvas[0] is not None
                            and canvas[0].name not in heard and canvas[0])
            self.assertTrue(item, "Tab selects no item a reader can find under the canvas")
            self.assertIn(item.name, labels)
            self.assertTrue({pyatspi.STATE_SELECTED, pyatspi.STATE_FOCUSED} <= states(item))
            # The item Tab moved to is announced as the focus.
            self.assertTrue(wait_for(lambda: app.focus_after_key == app.keys_sent and app.last_focus is not None
                                     and app.last_focus.name == item.name), "Tab to %r is not announced" % item.name)
            heard.append(item.name)
        app.key("ctrl+a")
        self.assertTrue(wait_for(lambda: canvas.childCount == len(labels)), "Ctrl+A: the reader does not get every item")
        self.assertEqual({canvas[i].name for i in range(canvas.childCount)}, labels)

    def test_KeyboardWalkBoard(self):
        app = self.start_keyboard_walk()

        # Open a board, switch to the kanban, reach a card and reveal it.
        self.assertIsNotNone(app.tab_to("list", "Boards"), "Tab never reaches the boards")
        app.key("End")
        self.assertTrue(wait_for(lambda: pyatspi.STATE_SELECTED in states(self.board_item(PLANNER))))
        app.key("Return")
        switcher = app.wait("page tab list", "Board view", timeout=20)
        self.assertIsNotNone(switcher, "Return did not open the board")
        # The canvas keeps Tab for its items; the find field leads on to the window's controls.
        app.key("ctrl+f")
        self.assertTrue(app.wait("text", "Find on board"), "Ctrl+F shows no find field")
        self.assertTrue(wait_for(lambda: pyatspi.STATE_FOCUSED in states(app.find("text", "Find on board"))))
        self.assertIsNotNone(app.tab_to("page tab", "Canvas"), "Tab never reaches the view switcher")
        app.key("End")
        self.assertTrue(app.wait("list", "Ideas, 2 cards"), "End in the switcher did not switch to the kanban")
        card = app.tab_to("list item", lambda name: name.endswith(", in Ideas"))
        self.assertIsNotNone(card, "Tab never reaches a kanban card")
        first = card.name
        app.key("Down")
        self.assertTrue(wait_for(lambda: app.focused().name != first), "Down did not move to the next card")
        app.key("Return")
        self.assertTrue(wait_for(lambda: app.find("list", "Ideas, 2 cards") is None), "Return did not reveal")
        self.assertTrue(wait_for(lambda: pyatspi.STATE_SELECTED in states(
            app.find("page tab", "Canvas", root=switcher))))


TOOL_RAIL = [("Select", "Select (V)"), ("Frame", "Frame (F)"), ("Sticky note", "Sticky note (N)"),
             ("Text", "Text (T)"), ("Shape", "Shape (S)"), ("Connector", "Connector (L)")]


def main():
    global ARGS
    parser = argparse.ArgumentParser()
    parser.add_argument("--app", required=True)
    parser.add_argument("--seed", required=True)
    parser.add_argument("--dump", action="store_true")
    ARGS, rest = parser.parse_known_args()
    if not os.environ.get("DISPLAY"):
        print("needs an X display", file=sys.stderr)
        return 1
    if ARGS.dump:
        app = Application()
        try:
            time.sleep(1)
            dump(app.root)
        finally:
            app.close()
        return 0
    # Each call waits for the program's answer: libatspi gives up after 0.8 s
    # (15 s while a program starts), which a program busy opening a board on
    # a loaded machine exceeds.
    pyatspi.setTimeout(60000, 60000)
    program = unittest.main(argv=[sys.argv[0]] + rest, exit=False, verbosity=2)
    return 0 if program.result.wasSuccessful() else 1


if __name__ == "__main__":
    sys.exit(main())

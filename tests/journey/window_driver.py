"""Drives the client's real window: reads it over AT-SPI, acts on it with
X input events (xdotool) at the positions AT-SPI reports, and waits on what
the window shows, never on a fixed time."""

import os
import subprocess
import time

import pyatspi


class StepFailed(Exception):
    pass


def _satisfied(value):
    """Whether a probe's answer means done. Accessible nodes count as found
    whatever their length (their number of children)."""
    if value is None or value is False:
        return False
    if isinstance(value, (list, tuple, dict, str, int, float)):
        return bool(value)
    return True


def _role_name(node):
    try:
        return node.getRoleName()
    except Exception:
        return ""


def _showing(node):
    try:
        return node.getState().contains(pyatspi.STATE_SHOWING)
    except Exception:
        return False


class Window:
    def __init__(self, app_name, display):
        self.app_name = app_name
        self.display = display
        self.env = dict(os.environ, DISPLAY=display)
        # Called on every poll: raises when waiting makes no more sense.
        self.check_alive = lambda: None

    # --- reading the accessible tree -------------------------------------

    def application(self):
        desktop = pyatspi.Registry.getDesktop(0)
        for i in range(desktop.childCount):
            try:
                app = desktop.getChildAtIndex(i)
            except Exception:
                continue
            if app is not None and app.name == self.app_name:
                return app
        return None

    def nodes(self, root=None):
        """Every showing node under root (the application by default), in
        document order; subtrees that are not shown are left out."""
        root = root or self.application()
        if root is None:
            return
        stack = [root]
        while stack:
            node = stack.pop()
            yield node
            try:
                count = node.childCount
            except Exception:
                continue
            children = []
            for i in range(count):
                try:
                    child = node.getChildAtIndex(i)
                except Exception:
                    child = None
                if child is not None and _showing(child):
                    children.append(child)
            stack.extend(reversed(children))

    def snapshot(self):
        """(role, name, description, node) of every showing node."""
        out = []
        for node in self.nodes():
            try:
                out.append((_role_name(node), node.name or "", node.description or "", node))
            except Exception:
                continue
        return out

    def find_all(self, name=None, role=None, contains=None, within=None):
        found = []
        for node in self.nodes(within):
            try:
                node_name = node.name or ""
            except Exception:
                continue
            if name is not None and node_name != name:
                continue
            if contains is not None and contains.lower() not in node_name.lower():
                continue
            if role is not None and _role_name(node) != role:
                continue
            found.append(node)
        return found

    def find(self, **query):
        found = self.find_all(**query)
        return found[0] if found else None

    def routes(self):
        """The names of the route pages shown, bottom to top."""
        return [node.name for node in self.find_all(role="page tab")
                if (node.name or "").startswith("/")]

    def current_route(self):
        routes = self.routes()
        return routes[-1] if routes else None

    def dump(self):
        lines = []
        for role, name, description, _ in self.snapshot():
            if name or description:
                lines.append("%s %r %r" % (role, name, description))
        return "\n".join(lines)

    # --- waiting -----------------------------------------------------------

    def wait(self, what, probe, timeout=30.0, interval=0.25):
        """Polls probe until it returns something true, and returns that; fails
        with `what` after timeout seconds."""
        deadline = time.monotonic() + timeout
        last_error = None
        while True:
            self.check_alive()
            try:
                value = probe()
                if _satisfied(value):
                    return value
            except Exception as error:  # the tree changes while it is read
                last_error = error
            if time.monotonic() > deadline:
                detail = " (%s)" % last_error if last_error else ""
                raise StepFailed("timed out after %.0f s waiting for %s%s" % (timeout, what, detail))
            time.sleep(interval)

    def wait_for(self, timeout=30.0, **query):
        return self.wait("an element %s" % query, lambda: self.find(**query), timeout)

    def wait_gone(self, timeout=30.0, **query):
        return self.wait("%s to go" % query, lambda: self.find(**query) is None, timeout)

    def wait_route(self, route, timeout=30.0):
        """Waits until route is the only page shown and its transition has
        ended: the page lies where the window does."""
        return self.wait("the route %s alone on the screen" % route,
                         lambda: self.route_settled(route), timeout)

    def route_settled(self, route):
        pages = [node for node in self.find_all(role="page tab") if (node.name or "").startswith("/")]
        if len(pages) != 1 or pages[0].name != route:
            return False
        frame = self.find(role="frame")
        page = pages[0].queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        window = frame.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        return (page.x, page.y, page.width, page.height) == (window.x, window.y, window.width, window.height)

    # --- acting ------------------------------------------------------------

    def centre(self, node):
        """The middle of the part of node that lies inside the window."""
        box = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        frame = self.find(role="frame")
        window = frame.queryComponent().getExtents(pyatspi.DESKTOP_COORDS) if frame else box
        left, top = max(box.x, window.x), max(box.y, window.y)
        right = min(box.x + box.width, window.x + window.width)
        bottom = min(box.y + box.height, window.y + window.height)
        if right - left < 4 or bottom - top < 4:
            raise StepFailed("%r is not inside the window" % node.name)
        return (left + right) // 2, (top + bottom) // 2

    def inside(self, node, margin=24):
        """Whether at least margin pixels of node show in the window each way."""
        try:
            box = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
            window = self.find(role="frame").queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        except Exception:
            return False
        return (min(box.x + box.width, window.x + window.width) - max(box.x, window.x) >= margin
                and min(box.y + box.height, window.y + window.height) - max(box.y, window.y) >= margin)

    def xdotool(self, *args):
        subprocess.run(["xdotool", *args], env=self.env, check=True)

    def click_at(self, x, y, button=1):
        self.xdotool("mousemove", str(int(x)), str(int(y)))
        self.xdotool("click", str(button))

    def click(self, node):
        x, y = self.centre(node)
        self.click_at(x, y)

    def click_found(self, timeout=30.0, **query):
        node = self.wait_for(timeout=timeout, **query)
        self.click(node)
        return node

    def move_to(self, node):
        x, y = self.centre(node)
        self.xdotool("mousemove", str(int(x)), str(int(y)))

    def type_text(self, text):
        self.xdotool("type", "--delay", "30", text)

    def key(self, *keys):
        self.xdotool("key", *keys)

    def drag(self, start, end, steps=12):
        """Presses the left button at start, moves to end in steps and lets go."""
        (x1, y1), (x2, y2) = start, end
        self.xdotool("mousemove", str(int(x1)), str(int(y1)))
        self.xdotool("mousedown", "1")
        for i in range(1, steps + 1):
            self.xdotool("mousemove", str(int(x1 + (x2 - x1) * i / steps)), str(int(y1 + (y2 - y1) * i / steps)))
        self.xdotool("mouseup", "1")

    def screenshot(self, path):
        subprocess.run(["import", "-display", self.display, "-window", "root", path],
                       env=self.env, check=True)

"""One user's journey through the real client on a virtual screen, started the
way the README starts it (scripts/run, fresh home folder), driven by mouse
and key events at the positions the accessibility tree reports.

usage: dbus-run-session -- python3 journey.py <source dir> <work dir> <shots dir>

Each step waits on what the window shows and saves a screenshot
NN-step.png; a failure names its step, saves NN-step-failed.png and the
accessible tree beside it. The work dir keeps the home folder and every log
of the run for the secrets check that follows."""

import json
import os
import shutil
import signal
import subprocess
import sys
import time
import uuid

import pyatspi

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from window_driver import StepFailed, Window  # noqa: E402

APP_NAME = "rudavizezarizi"


class Journey:
    def __init__(self, source, work, shots):
        self.source = source
        self.work = work
        self.shots = shots
        self.home = os.path.join(work, "home")
        self.logs = os.path.join(work, "logs")
        self.runtime = os.path.join(work, "runtime")
        self.evidence = os.path.join(work, "evidence")
        self.sessions = []
        self.backend_data = os.path.join(self.home, ".local/share/rudavizezarizi-localbackend")
        self.processes = []
        self.number = 0
        self.window = None
        self.email = "journey-%s@example.com" % uuid.uuid4().hex[:8]
        self.password = "Journey-pass-%s" % uuid.uuid4().hex[:6]

    # --- the session ---------------------------------------------------------

    def prepare(self):
        for folder in (self.work, self.shots):
            shutil.rmtree(folder, ignore_errors=True)
        for folder in (self.home, self.logs, self.runtime, self.evidence, self.shots):
            os.makedirs(folder)
        os.chmod(self.runtime, 0o700)

    def log(self, name):
        return open(os.path.join(self.logs, name), "wb")

    def start_display(self):
        read_end, write_end = os.pipe()
        xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1280x800x24",
                                 "-nolisten", "tcp"],
                                pass_fds=(write_end,), stdout=self.log("xvfb.out"), stderr=subprocess.STDOUT)
        os.close(write_end)
        self.processes.append(xvfb)
        number = b""
        with os.fdopen(read_end, "rb") as pipe:
            while not number.endswith(b"\n"):
                chunk = pipe.read(1)
                if not chunk:
                    raise StepFailed("Xvfb did not start")
                number += chunk
        return ":" + number.decode().strip()

    def start_accessibility_bus(self, env):
        # The bus must be up before the client starts, or Qt stays silent.
        bus = subprocess.Popen(["/usr/libexec/at-spi-bus-launcher", "--launch-immediately"], env=env,
                               stdout=self.log("atspi.out"), stderr=subprocess.STDOUT)
        self.processes.append(bus)
        deadline = time.monotonic() + 20
        while time.monotonic() < deadline:
            probe = subprocess.run(["dbus-send", "--session", "--print-reply", "--dest=org.a11y.Bus",
                                    "/org/a11y/bus", "org.a11y.Bus.GetAddress"],
                                   env=env, capture_output=True)
            if probe.returncode == 0:
                return
            time.sleep(0.1)
        raise StepFailed("the accessibility bus did not start")

    def start(self):
        self.prepare()
        display = self.start_display()
        env = {key: value for key, value in os.environ.items()
               if not key.startswith(("XDG_", "QT_", "RUDAVIZ_"))}
        env.update(HOME=self.home, XDG_RUNTIME_DIR=self.runtime, DISPLAY=display,
                   QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
        self.env = env
        self.start_accessibility_bus(env)
        client = subprocess.Popen([os.path.join(self.source, "scripts/run")], cwd=self.source, env=env,
                                  stdout=self.log("run.out"), stderr=self.log("run.err"),
                                  start_new_session=True)
        self.client = client
        self.processes.append(client)
        self.window = Window(APP_NAME, display)
        self.window.check_alive = self.client_alive

    def stop(self):
        for process in reversed(self.processes):
            if process.poll() is not None:
                continue
            try:
                if process is getattr(self, "client", None):
                    os.killpg(process.pid, signal.SIGTERM)
                else:
                    process.terminate()
                process.wait(timeout=15)
            except (subprocess.TimeoutExpired, ProcessLookupError):
                try:
                    os.killpg(process.pid, signal.SIGKILL) if process is getattr(self, "client", None) \
                        else process.kill()
                except ProcessLookupError:
                    pass
                process.wait()

    def client_alive(self):
        if self.client.poll() is not None:
            raise StepFailed("the client ended (exit %s); see %s" % (self.client.returncode, self.logs))

    # --- steps ---------------------------------------------------------------

    def step(self, name, action):
        self.number += 1
        label = "%02d-%s" % (self.number, name)
        started = time.monotonic()
        try:
            self.client_alive()
            action()
            self.client_alive()
        except Exception as error:
            try:
                self.window.screenshot(os.path.join(self.shots, label + "-failed.png"))
                with open(os.path.join(self.shots, label + "-failed-tree.txt"), "w") as tree:
                    tree.write("routes: %s\n%s\n" % (self.window.routes(), self.window.dump()))
            except Exception:
                pass
            raise StepFailed("step %s failed: %s" % (label, error)) from error
        self.window.screenshot(os.path.join(self.shots, label + ".png"))
        self.keep_session(label)
        print("journey: %s done in %.1f s" % (label, time.monotonic() - started), flush=True)

    def extra_shot(self, what):
        """A screenshot inside the running step, named after it."""
        self.window.screenshot(os.path.join(self.shots, "%02d-%s.png" % (self.number, what)))

    def keep_session(self, step):
        """Copies the session file, with its mode, for the secrets check: the
        tokens it held are looked for everywhere else."""
        for folder, _, names in os.walk(os.path.join(self.home, ".local/share")):
            if "auth-session.json" not in names:
                continue
            path = os.path.join(folder, "auth-session.json")
            try:
                content = json.load(open(path))
                mode = os.stat(path).st_mode & 0o777
            except (OSError, ValueError):
                continue
            if not self.sessions or self.sessions[-1]["content"] != content:
                self.sessions.append({"step": step, "path": path, "mode": mode, "content": content})

    def seconds_of(self, text):
        """"01:02" or "1:02:03" as seconds."""
        total = 0
        for part in text.strip().split(":"):
            total = total * 60 + int(part)
        return total

    def player_position(self):
        """(position, duration) in seconds as the player's slider reads them."""
        slider = self.window.find(name="Position", role="slider")
        if slider is None:
            return None
        shown, _, whole = (slider.description or "").partition(" of ")
        if not whole:
            return None
        return self.seconds_of(shown), self.seconds_of(whole)

    def wait_first_frame(self, what, timeout=60):
        """Waits until the loading screen has gone and the clock has moved: the
        first frames are on the screen."""
        w = self.window
        w.wait("%s's loading screen to go" % what,
               lambda: not self.loading_screens() and w.find(role="slider", name="Position") is not None, timeout)
        return w.wait("%s to play" % what,
                      lambda: (p := self.player_position()) and p[1] > 0 and p[0] >= 1 and p, timeout)

    def loading_screens(self):
        return [n for n in self.window.find_all(role="animation")
                if (n.name or "") != "Picture-in-picture video player"]

    def show_controls(self):
        """Shows the player's controls and returns its Back button: a click on
        the video toggles them, so click only while they are hidden."""
        w = self.window
        for _ in range(5):
            back = w.find(name="Back", role="push button")
            if back is not None:
                return back
            w.click_at(160, 400)
            try:
                return w.wait_for(name="Back", role="push button", timeout=2)
            except StepFailed:
                continue
        raise StepFailed("the player's controls did not show")

    # The journey's steps, in order.

    def launch(self):
        self.window.wait("the client's window on the accessibility bus", self.window.application, 240)
        self.window.wait_route("/login", timeout=120)

    def sign_up(self):
        w = self.window
        w.click_found(name="Don't have an account? Sign up")
        w.wait_route("/signup")
        self.fill_sign_up()

    def fill_sign_up(self):
        w = self.window
        for label, text in (("Username", "Journey Viewer"), ("Email", self.email), ("Password", self.password)):
            field = w.wait("the %s field" % label,
                           lambda: next((n for n in w.find_all(name=label)
                                         if n.getRoleName() in ("text", "password text")), None), 15)
            w.click(field)
            w.wait("the %s field to take the focus" % label,
                   lambda: field.getState().contains(pyatspi.STATE_FOCUSED), 10)
            w.type_text(text)
            w.wait("the %s field to hold what was typed" % label,
                   lambda: field.queryText().characterCount == len(text), 10)
        self.extra_shot("sign-up-form")
        w.click_found(name="Sign Up Now")
        w.wait_route("/shell", timeout=60)

    def home_tab(self):
        w = self.window
        w.wait("the banner's Play and More Info buttons",
               lambda: w.find(name="Play", role="push button") is not None and w.find(name="More Info") is not None, 60)
        w.wait("the home rows' View all pills", lambda: w.find(contains="View all ") is not None and len(w.find_all(role="push button")) > 12, 60)

    def open_details(self):
        w = self.window
        card = self.pick_long_title()
        self.title = card.name
        w.click(card)
        self.details_route = w.wait("the details page", lambda: (r := w.current_route() or "").startswith(
            "/movie-details/") and r, 30)
        w.wait_route(self.details_route)
        w.wait_for(name="Play", role="push button", timeout=30)
        w.wait_for(name="Download", role="push button", timeout=30)
        w.wait("the title on the details page", lambda: w.find(contains=self.title, role="label"), 30)

    def pick_long_title(self):
        """A film card on the home tab whose clip runs long enough for a resume
        point at 40 % (the player offers to resume after 5 s)."""
        catalogue = json.load(open(os.path.join(self.source, "localbackend/seed/catalogue.json")))
        long_clips = {7, 8}  # 28 and 30 s
        films = {m["title"] for m in catalogue["movies"] if m.get("clip") in long_clips}
        w = self.window

        def card():
            found = next((n for n in w.find_all(role="push button") if n.name in films
                          and w.inside(n, 60)), None)
            if found is None:
                # Further rows come into view under the wheel.
                for _ in range(3):
                    w.click_at(760, 600, button=5)
            return found
        found = w.wait("a film card with a long clip on the home tab", card, 60, interval=0.5)
        self.extra_shot("home-rows")
        return found

    def play(self):
        w = self.window
        play = w.wait_for(name="Play", role="push button")
        w.click(play)
        w.wait_route("/player/movie", timeout=30)
        self.wait_first_frame("the film")

    def leave_at_40(self):
        w = self.window
        self.show_controls()
        slider = w.wait_for(name="Position", role="slider", timeout=10)
        _, duration = self.player_position()
        extents = slider.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        # The track spans the slider less half its handle on either side.
        w.click_at(extents.x + 10 + (extents.width - 20) * 0.4, extents.y + extents.height // 2)
        self.left_at = w.wait("the position at about 40 %",
                              lambda: (p := self.player_position()) and 0.3 * duration <= p[0] <= 0.55 * duration
                              and p, 10)
        w.click(self.show_controls())
        w.wait_route(self.details_route, timeout=30)

    def resume(self):
        w = self.window
        w.click(w.wait("the details page's play button",
                       lambda: w.find(name="Continue", role="push button") or w.find(name="Play", role="push button"),
                       30))
        self.answer_resume("details")
        w.wait_route("/player/movie", timeout=30)
        # The player asks once more when the stream has opened.
        w.wait("the player's resume question or the film playing on",
               lambda: w.find(name="Resume Watching?", role="dialog") is not None or self.resumed(), 60)
        if w.find(name="Resume Watching?", role="dialog") is not None:
            self.answer_resume("player")
        w.wait("the film to resume near %s s" % self.left_at[0], self.resumed, 60)

    def answer_resume(self, where):
        w = self.window
        dialog = w.wait_for(name="Resume Watching?", role="dialog", timeout=60)
        if "Resume from" not in (dialog.description or ""):
            raise StepFailed("the question says %r" % dialog.description)
        self.extra_shot("resume-question-" + where)
        w.click_found(name="Resume", role="push button", within=dialog)
        w.wait_gone(name="Resume Watching?", role="dialog", timeout=10)

    def resumed(self):
        position = self.player_position()
        return position is not None and position[0] >= self.left_at[0] - 1 and not self.loading_screens()

    def picture_in_picture(self):
        w = self.window
        self.show_controls()
        w.click_found(name="Picture in Picture", role="push button", timeout=10)
        pip = w.wait_for(name="Picture-in-picture video player", timeout=15)
        w.move_to(pip)
        w.wait_for(name="Fullscreen", role="push button", timeout=10)
        self.extra_shot("pip-window")
        w.click_found(name="Fullscreen", role="push button", timeout=10)
        w.wait_gone(name="Picture-in-picture video player", timeout=15)
        w.wait_route("/player/movie", timeout=15)
        self.show_controls()
        w.wait_for(name="Position", role="slider", timeout=10)

    def download(self):
        w = self.window
        self.show_controls()
        w.click_found(name="Back", role="push button", timeout=10)
        w.wait_route(self.details_route, timeout=30)
        w.click_found(name="Download", role="push button", timeout=10)
        # The film goes to the downloads list; open it there once it is done.
        self.back_to_shell()
        w.click_found(name="Downloads", role="push button", timeout=10)
        item = w.wait("the film in the downloads list, done",
                      lambda: next((n for n in w.find_all(name=self.title, role="push button")
                                    if "Completed" in (n.description or "") or "Ready" in (n.description or "")),
                                   None), 120)
        self.extra_shot("downloads")
        w.click(item)
        w.wait_route("/player/offline", timeout=30)
        self.wait_first_frame("the offline film")

    def scroll_to(self, name, role="push button", over=(760, 500), timeout=30):
        """Turns the wheel over the page until the named element shows."""
        w = self.window

        def shown():
            node = next((n for n in w.find_all(name=name, role=role) if w.inside(n, 30)), None)
            if node is None:
                w.click_at(*over, button=5)
            return node
        return w.wait("%r to scroll into view" % name, shown, timeout, interval=0.4)

    def back_to_shell(self):
        """Escape closes one page at a time (or first a snack bar) until the
        shell is back."""
        w = self.window
        for _ in range(8):
            if w.route_settled("/shell"):
                return
            route = w.current_route()
            w.key("Escape")
            try:
                w.wait("a page to close", lambda: w.current_route() != route or w.route_settled("/shell"), 4)
            except StepFailed:
                continue
        w.wait_route("/shell", timeout=10)

    def chat(self):
        w = self.window
        self.show_controls()
        w.click_found(name="Back", role="push button", timeout=10)
        self.back_to_shell()
        w.click_found(name="Personalize", role="push button", timeout=10)
        w.click(self.scroll_to("Our Support Center"))
        w.wait_route("/support-center", timeout=15)
        w.click_found(name="Chat with Agent", role="push button", timeout=15)
        w.wait_route("/chat", timeout=15)
        field = w.wait_for(name="Message", timeout=30)
        w.click(field)
        message = "Hello from the journey"
        w.type_text(message)
        w.click_found(name="Send", role="push button", timeout=10)
        w.wait("my message in the chat", lambda: w.find(contains=message, role="label"), 30)
        reply = "The support desk answers the journey"
        subprocess.run([os.path.join(self.source, "scripts/support-reply"), "--to", self.email, reply],
                       env=self.env, check=True, stdout=self.log("support-reply.out"), stderr=subprocess.STDOUT)
        w.wait("the support desk's reply in the chat", lambda: w.find(contains=reply, role="label"), 30)

    def notifications(self):
        w = self.window
        self.back_to_shell()
        bell = w.wait_for(name="Notifications", role="push button", timeout=10)
        if "unread" not in (bell.description or ""):
            raise StepFailed("the bell shows no unread notifications")
        w.click(bell)
        cards = w.wait("the notification cards",
                       lambda: [n for n in w.find_all(role="push button") if n.description and w.inside(n)], 30)
        # Reading the list (pulling it up past its first 50 px) marks them all read.
        first = w.centre(cards[0])
        w.drag((first[0], 600), (first[0], 200))
        w.wait("the bell to show no unread notifications",
               lambda: "unread" not in (w.find(name="Notifications", role="push button").description or ""), 30)

    def theme(self):
        w = self.window
        w.click_found(name="Personalize", role="push button", timeout=10)
        w.click_found(name="Settings", role="push button", timeout=15)
        w.wait_route("/settings", timeout=15)
        if self.background_brightness() > 100:
            raise StepFailed("the settings page is light before the light theme was chosen")
        w.click_found(name="Light Theme", role="push button", timeout=10)
        w.wait("the light theme", lambda: self.background_brightness() > 200, 15)

    def background_brightness(self):
        """The mean brightness of a strip near the window's right edge."""
        out = subprocess.run(["import", "-display", self.window.display, "-window", "root",
                              "-crop", "20x200+1250+500", "-colorspace", "Gray", "-format", "%[fx:255*mean]",
                              "info:"], env=self.env, capture_output=True, text=True)
        return float(out.stdout or 0)

    def sign_out(self):
        w = self.window
        self.back_to_shell()
        w.click_found(name="Personalize", role="push button", timeout=10)
        w.click(self.scroll_to("Logout"))
        dialog = w.wait_for(name="Sign out", role="dialog", timeout=15)
        w.click_found(name="Yes", role="push button", within=dialog, timeout=10)
        w.wait_route("/login", timeout=30)
        w.wait_gone(name="Sign out", role="dialog", timeout=15)

    def run(self):
        self.start()
        try:
            self.step("launch", self.launch)
            self.step("sign-up", self.sign_up)
            self.step("home", self.home_tab)
            self.step("details", self.open_details)
            self.step("play", self.play)
            self.step("leave-at-40", self.leave_at_40)
            self.step("resume", self.resume)
            self.step("picture-in-picture", self.picture_in_picture)
            self.step("offline-player", self.download)
            self.step("chat", self.chat)
            self.step("notifications", self.notifications)
            self.step("theme", self.theme)
            self.step("sign-out", self.sign_out)
        finally:
            self.stop()
            with open(os.path.join(self.evidence, "sessions.json"), "w") as kept:
                json.dump(self.sessions, kept)
        with open(os.path.join(self.work, "account.json"), "w") as account:
            json.dump({"email": self.email, "password": self.password}, account)


def main():
    source, work, shots = sys.argv[1:4]
    try:
        Journey(source, work, shots).run()
    except StepFailed as failure:
        print("journey: %s" % failure, file=sys.stderr)
        return 1
    print("journey: every step passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())

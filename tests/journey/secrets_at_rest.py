"""Looks for secrets the journey left where they do not belong.

usage: python3 secrets_at_rest.py <journey work dir>

The journey keeps its fresh home folder (the client's data, cache and config
folders, the downloads, the local back end's data folder) and every log and
output of the run, and copies the session file after each step to evidence/
with its mode. Every file under home/ and logs/ is read byte for byte for:
- the media server's password and the text "Basic " (an authorization header),
- every access and refresh token the session file held, outside that file,
- the local back end's JWT secret, outside its key file;
and the session file's and the key file's modes must be 0600."""

import json
import os
import stat
import sys

SESSION_FILE = "auth-session.json"
KEY_FILE = "keys.json"


def files_under(root):
    for folder, _, names in os.walk(root):
        for name in names:
            path = os.path.join(folder, name)
            if os.path.isfile(path) and not os.path.islink(path):
                yield path


def contains(path, needles):
    """The needles (name -> bytes) that occur in the file, read in pieces
    that overlap by the longest needle."""
    longest = max(len(n) for n in needles.values())
    found = set()
    tail = b""
    with open(path, "rb") as stream:
        while True:
            piece = stream.read(1 << 20)
            if not piece:
                break
            window = tail + piece
            for name, needle in needles.items():
                if name not in found and needle in window:
                    found.add(name)
            tail = window[-longest:]
    return found


def mode_of(path):
    return stat.S_IMODE(os.stat(path).st_mode)


def main():
    work = sys.argv[1]
    home = os.path.join(work, "home")
    logs = os.path.join(work, "logs")
    evidence = os.path.join(work, "evidence")
    problems = []

    key_files = [p for p in files_under(home) if os.path.basename(p) == KEY_FILE
                 and "localbackend" in p]
    if len(key_files) != 1:
        print("secrets: expected one back-end key file under %s, found %s" % (home, key_files))
        return 1
    key_file = key_files[0]
    keys = json.load(open(key_file))
    if mode_of(key_file) != 0o600:
        problems.append("%s has mode %o, not 600" % (key_file, mode_of(key_file)))

    sessions = json.load(open(os.path.join(evidence, "sessions.json")))
    if not sessions:
        print("secrets: the journey never saw a session file")
        return 1
    tokens = {}
    session_paths = set()
    for seen in sessions:
        session_paths.add(seen["path"])
        if seen["mode"] != 0o600:
            problems.append("%s had mode %o after step %s, not 600" % (seen["path"], seen["mode"], seen["step"]))
        for kind in ("access_token", "refresh_token"):
            token = seen["content"].get(kind) or ""
            if len(token) >= 8:
                tokens["%s #%d" % (kind, len(tokens) + 1)] = token.encode()
    if not any(name.startswith("access_token") for name in tokens):
        print("secrets: the session file never held an access token")
        return 1

    everywhere = {"the media server's password": keys["media_password"].encode(),
                  '"Basic "': b"Basic "}
    outside_session = dict(tokens)
    outside_keys = {"the back end's JWT secret": keys["jwt_secret"].encode()}
    for needle in list(everywhere.values()) + list(outside_session.values()) + list(outside_keys.values()):
        if len(needle) < 6:
            print("secrets: a secret to look for is too short to search for: %r" % needle)
            return 1

    scanned = 0
    for root in (home, logs):
        for path in files_under(root):
            needles = dict(everywhere)
            if path not in session_paths:
                needles.update(outside_session)
            if path != key_file:
                needles.update(outside_keys)
            else:
                # The key file holds the password by design.
                needles.pop("the media server's password")
            scanned += 1
            for name in sorted(contains(path, needles)):
                problems.append("%s holds %s" % (os.path.relpath(path, work), name))

    for path in session_paths:
        if os.path.exists(path):
            problems.append("%s is still there after signing out" % path)

    print("secrets: scanned %d files for %d secrets" % (scanned, 2 + len(tokens) + 1))
    for problem in problems:
        print("secrets: " + problem)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())

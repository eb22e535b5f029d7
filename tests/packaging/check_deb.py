#!/usr/bin/python3
"""The Debian package as a user's machine gets it: made with cpack from this build,
unpacked (never installed), then checked. Every program a packaged desktop entry or
systemd unit starts lies in the package at the path the entry names; the unit passes
systemd's own check; no packaged file names /usr/local; lintian finds no error or
warning; the AppStream metadata passes the pedantic validation.

    check_deb.py BUILD_DIR

Exits 77 (skipped) when a tool it needs is not installed.
"""
import glob
import os
import shlex
import shutil
import subprocess
import sys
import tempfile

# Every file of the package that starts a program, and its key. A packaged entry missing
# from this table fails too, so none goes unchecked.
LAUNCHERS = [
    ("usr/share/applications/org.r5config.r5config.desktop", "Exec"),
    ("usr/share/r5config/autostart/r5config-autoswitch.desktop", "Exec"),
    ("usr/lib/systemd/user/r5config-autoswitch.service", "ExecStart"),
]
UNITS = [path for path, key in LAUNCHERS if path.endswith(".service")]
METAINFO = "usr/share/metainfo/org.r5config.r5config.metainfo.xml"
# Where a program named without a path is found: the package's own bin folder.
BINDIR = "/usr/bin"
TOOLS = ["cpack", "dpkg-deb", "lintian", "appstreamcli", "systemd-analyze"]

failures = []


def fail(message):
    failures.append(message)
    print("FAIL: " + message)


def run(args, **kwargs):
    return subprocess.run(args, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True, **kwargs)


def commands(path, key):
    """The command lines of key= in a desktop entry or unit file."""
    keys = {key} if key == "Exec" else {key, "ExecStartPre", "ExecStartPost", "ExecStop", "ExecReload"}
    found = []
    with open(path, encoding="utf-8") as f:
        for line in f:
            name, sep, value = line.strip().partition("=")
            if sep and name in keys:
                found.append(value)
    return found


def program_of(command, unit):
    words = shlex.split(command)
    program = words[0] if words else ""
    if unit:
        program = program.lstrip("@-:+!")
    return program if program.startswith("/") else BINDIR + "/" + program


def check_launchers(root):
    packaged = {os.path.relpath(p, root) for pattern in ("**/*.desktop", "**/*.service")
                for p in glob.glob(os.path.join(root, pattern), recursive=True)}
    for extra in sorted(packaged - {path for path, _ in LAUNCHERS}):
        fail("%s starts a program and is not checked here" % extra)
    for path, key in LAUNCHERS:
        full = os.path.join(root, path)
        if not os.path.isfile(full):
            fail("the package has no %s" % path)
            continue
        lines = commands(full, key)
        if not lines:
            fail("%s has no %s line" % (path, key))
        for command in lines:
            program = program_of(command, path.endswith(".service"))
            if not os.access(root + program, os.X_OK) or not os.path.isfile(root + program):
                fail("%s: %s=%s starts %s, which the package does not hold" % (path, key, command, program))


def check_units(root, scratch):
    """systemd's check of each unit, on a copy whose programs point into the unpacked tree
    (systemd-analyze checks the user scope only against the running system's paths)."""
    runtime = os.path.join(scratch, "runtime")
    os.mkdir(runtime, 0o700)
    units = os.path.join(scratch, "units")
    os.mkdir(units)
    for path in UNITS:
        full = os.path.join(root, path)
        if not os.path.isfile(full):
            continue
        copy = os.path.join(units, os.path.basename(path))
        with open(full, encoding="utf-8") as f, open(copy, "w", encoding="utf-8") as out:
            for line in f:
                name, sep, value = line.partition("=")
                if sep and name.startswith("Exec") and value.lstrip("@-:+!").startswith("/"):
                    prefix = value[:len(value) - len(value.lstrip("@-:+!"))]
                    line = name + "=" + prefix + root + value[len(prefix):]
                out.write(line)
        env = dict(os.environ, XDG_RUNTIME_DIR=runtime, MANPATH=os.path.join(root, "usr/share/man"))
        result = run(["systemd-analyze", "--user", "verify", copy], env=env)
        if result.returncode != 0 or result.stdout.strip():
            fail("systemd-analyze --user verify %s:\n%s" % (path, result.stdout.strip()))


def check_no_local_paths(root, build_dir):
    """No packaged file names /usr/local (a build configured for another prefix), in UTF-8
    or in the UTF-16 of Qt's string literals; no text file names the build folder."""
    local = ["/usr/local/".encode(), "/usr/local/".encode("utf-16-le")]
    build = os.path.realpath(build_dir).encode()
    for folder, _, files in os.walk(root):
        for name in files:
            full = os.path.join(folder, name)
            if os.path.islink(full):
                continue
            with open(full, "rb") as f:
                data = f.read()
            rel = os.path.relpath(full, root)
            if any(pattern in data for pattern in local):
                fail("%s names /usr/local" % rel)
            if not data.startswith(b"\x7fELF") and build in data:
                fail("%s names the build folder %s" % (rel, build.decode()))


def check_lintian(deb):
    result = run(["lintian", "--pedantic", "--display-level", ">=warning", deb])
    tags = [line for line in result.stdout.splitlines() if line[:3] in ("E: ", "W: ")]
    if tags:
        fail("lintian:\n" + "\n".join(tags))


def check_appstream(root):
    for args in (["validate", "--no-net", "--pedantic", "--explain", os.path.join(root, METAINFO)],
                 ["validate-tree", "--no-net", "--pedantic", "--explain", root]):
        result = run(["appstreamcli"] + args)
        issues = [line for line in result.stdout.splitlines() if line[:3] in ("E: ", "W: ", "I: ", "P: ")]
        if result.returncode != 0 or issues:
            fail("appstreamcli %s:\n%s" % (args[0], result.stdout.strip()))


def main():
    if len(sys.argv) != 2:
        print(__doc__)
        return 2
    build_dir = os.path.abspath(sys.argv[1])
    missing = [tool for tool in TOOLS if shutil.which(tool) is None]
    if missing:
        print("SKIP: not installed: " + " ".join(missing))
        return 77
    with tempfile.TemporaryDirectory(prefix="r5-deb-") as scratch:
        result = run(["cpack", "-G", "DEB", "--config", os.path.join(build_dir, "CPackConfig.cmake"),
                      "-B", os.path.join(scratch, "out")], cwd=scratch)
        debs = glob.glob(os.path.join(scratch, "out", "*.deb"))
        if result.returncode != 0 or len(debs) != 1:
            print(result.stdout)
            fail("cpack made no package")
            return 1
        root = os.path.join(scratch, "root")
        result = run(["dpkg-deb", "-x", debs[0], root])
        if result.returncode != 0:
            fail("dpkg-deb -x: " + result.stdout)
            return 1
        check_launchers(root)
        check_units(root, scratch)
        check_no_local_paths(root, build_dir)
        check_lintian(debs[0])
        check_appstream(root)
    if failures:
        return 1
    print("PASS: %s" % os.path.basename(debs[0]))
    return 0


if __name__ == "__main__":
    sys.exit(main())

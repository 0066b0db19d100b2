#!/usr/bin/env python3
"""Splits one traced start of the launcher (and of the bare window) into steps.

Input per program: Wine's log of the start with
WINEDEBUG=+timestamp,+pid,+loaddll,+relay (the relay trace limited by the
prefix's RelayInclude to the calls that mark the steps) and map_watch's
--trace output (its start on the raw monotonic clock, which Wine's time
stamps count, and the X map events). Prints a Markdown table per program.
"""
import argparse
import re
import sys

LINE = re.compile(r'^(\d+\.\d+):([0-9a-f]+):[0-9a-f]+:(?:Call ([\w.]+)\(|trace:loaddll:\w+ Loaded L"([^"]+)")')

# (kind, name, which occurrence, label): the first call or library load of
# each marks where a step of the start begins, in the program's own process.
LAUNCHER_MARKS = [
    ("load", "winex11.drv", 1, "winex11.drv loaded (display driver)"),
    ("call", "createmutexa", 1, "CreateMutexA: InitInstance begins (the skin's decode starts)"),
    ("call", "createdialogindirectparamw", 1, "CreateDialogIndirectParamW: skin window"),
    ("load", "comctl32.dll", 1, "comctl32.dll loaded (the framework subclasses the window)"),
    ("call", "updatelayeredwindow", 1, "UpdateLayeredWindow: skin window made, picture taken"),
    ("call", "showwindow", 1, "ShowWindow: skin window shown"),
    ("call", "oleinitialize", 1, "OleInitialize: control container, after the skin is shown"),
    ("load", "hnetcfg.dll", 1, "hnetcfg.dll loaded: firewall rules"),
    ("call", "createdialogindirectparamw", 2, "CreateDialogIndirectParamW: launcher dialog"),
    ("load", "ieframe.dll", 1, "ieframe.dll loaded: the dialog's other controls made"),
    ("load", "windowscodecs.dll", 1, "windowscodecs.dll loaded: web browsers made, layout done"),
    ("call", "createprocessw", 1, "CreateProcessW: button pictures, bars, notice pages done"),
    ("call", "settimer", 1, "SetTimer: the updater's process created"),
    ("call", "setlayeredwindowattributes", 1, "SetLayeredWindowAttributes: dialog shown"),
]
BASELINE_MARKS = [
    ("load", "winex11.drv", 1, "winex11.drv loaded (display driver)"),
    ("call", "updatelayeredwindow", 1, "UpdateLayeredWindow: window made, picture filled"),
    ("call", "showwindow", 1, "ShowWindow"),
]


def read_map(path):
    started = mapped = None
    maps = []
    with open(path) as f:
        for line in f:
            parts = line.split(maxsplit=3)
            if parts[:1] == ["started_at_ms"]:
                started = float(parts[1])
            elif parts[:1] == ["mapped_ms"]:
                mapped = float(parts[1])
            elif parts[:1] == ["map"] and len(parts) >= 4:
                maps.append((float(parts[1]), parts[3].strip()))
    return started, mapped, maps


def read_events(path, started):
    """(ms since the start, process id, "load"|"call", lower-case name)."""
    events = []
    with open(path, errors="replace") as f:
        for line in f:
            match = LINE.match(line)
            if not match:
                continue
            at = float(match.group(1)) * 1000.0 - started
            pid = int(match.group(2), 16)
            if match.group(3):
                events.append((at, pid, "call", match.group(3).rsplit(".", 1)[-1].lower()))
            else:
                name = match.group(4).replace("\\\\", "\\").rsplit("\\", 1)[-1].lower()
                events.append((at, pid, "load", name))
    return events


def steps(log, map_file, program, marks):
    started, mapped, maps = read_map(map_file)
    if started is None or mapped is None:
        return None
    events = read_events(log, started)
    pid = next((p for at, p, kind, name in events if kind == "load" and name == program), None)
    if pid is None:
        return None
    image = next(at for at, p, kind, name in events if p == pid and kind == "load" and name == program)
    found = [("process start (fork of wine)", 0.0), ("program image loaded", image)]
    for kind, name, occurrence, label in marks:
        hits = [at for at, p, k, n in events if p == pid and k == kind and n == name]
        if len(hits) >= occurrence:
            found.append((label, hits[occurrence - 1]))
    dialog = next((at for at, title in maps if title == '""' and at <= mapped), None)
    if program == "veradovazezev.exe" and dialog is not None:
        found.append(("launcher dialog mapped", dialog))
    found.append(("window mapped", mapped))
    found.sort(key=lambda mark: mark[1])
    return found


def table(name, marks):
    lines = [f"| {name}: step reached | at (ms) | since the step before (ms) |", "|---|---|---|"]
    previous = 0.0
    for label, at in marks:
        lines.append(f"| {label} | {at:.0f} | {at - previous:.0f} |")
        previous = at
    return lines


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--launcher-log", required=True)
    parser.add_argument("--launcher-map", required=True)
    parser.add_argument("--baseline-log", required=True)
    parser.add_argument("--baseline-map", required=True)
    parser.add_argument("--display", default="on the bare X server", help="where the starts ran, for the heading")
    args = parser.parse_args()
    lines = [f"One traced start of each, {args.display} (Wine's relay and load traces with time stamps; tracing costs a",
             "little). Each row: a call or library load of the program's own process, when it came, and the",
             "time that passed since the row before, i.e. the work that led up to it.", ""]
    for name, log, map_file, program, marks in (
            ("Launcher", args.launcher_log, args.launcher_map, "veradovazezev.exe", LAUNCHER_MARKS),
            ("Bare window", args.baseline_log, args.baseline_map, "bench_baseline.exe", BASELINE_MARKS)):
        try:
            found = steps(log, map_file, program, marks)
        except OSError:
            found = None
        if found is None:
            lines += [f"{name}: no trace.", ""]
            continue
        lines += table(name, found) + [""]
    print("\n".join(lines))
    return 0


if __name__ == "__main__":
    sys.exit(main())

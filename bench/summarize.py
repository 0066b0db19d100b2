#!/usr/bin/env python3
"""Turns the figures scripts/bench.sh collected into the budget table.

Inputs: Google Benchmark's JSON (--core), the whole-process figures (--raw:
"<figure> <program> <run> <value>" lines) and the soak's samples (--soak:
"t=<s> gdi=<n> user=<n> kernel_handles=<n> private_kb=<n>" lines). Prints
the table and writes it, with the soak's series and the method, as Markdown.
"""
import argparse
import json
import statistics
import sys
from collections import defaultdict

CORE_ROWS = [
    ("BM_SkinDecode", "Skin PNG decode (800 x 714)", None),
    ("BM_SkinPremultiply", "Skin premultiplication", None),
    ("BM_SkinDecodeAndPremultiply", "Skin decode + premultiplication", None),
    ("BM_ComposeAnimation/current_bar", "CURRENT animation, all frames composed", None),
    ("BM_ComposeAnimation/total_bar", "TOTAL animation, all frames composed", None),
    ("BM_PollTick/waiting_for_config", "Poll tick, configuration not yet ready", 100e3),
    ("BM_PollTick/patching", "Poll tick, patching (nothing changes)", 100e3),
    ("BM_PollTick/progress_every_tick", "Poll tick, new percentage every tick", 100e3),
    ("BM_LoadServerList", "Load the server list", None),
    ("BM_ReadGameVersion", "Read the game version", None),
    ("BM_LoadProperties", "Load the launcher properties", None),
    ("BM_BuildClientCommandLine", "Build the client command line", None),
    ("BM_BuildClientCommandLineFromServerList", "Build it with the server list read", None),
    ("BM_ReadDialogTemplate", "Read dialog template 102", None),
    ("BM_ReadAndLayOutDialog", "Read and lay out dialog 102", None),
    ("BM_LayOutDialogItems", "ItemRectFor over all 32 items", None),
]

NS_PER_UNIT = {"ns": 1.0, "us": 1e3, "ms": 1e6, "s": 1e9}


def format_ns(ns):
    if ns >= 1e6:
        return f"{ns / 1e6:.2f} ms"
    if ns >= 1e3:
        return f"{ns / 1e3:.2f} µs"
    return f"{ns:.0f} ns"


def load_core(path):
    with open(path) as f:
        data = json.load(f)
    medians = {}
    for entry in data.get("benchmarks", []):
        if entry.get("aggregate_name") != "median":
            continue
        ns = entry["real_time"] * NS_PER_UNIT[entry.get("time_unit", "ns")]
        medians[entry["run_name"]] = ns
    return medians


def load_raw(path):
    figures = defaultdict(lambda: defaultdict(list))
    failures = []
    if not path:
        return figures, failures
    with open(path) as f:
        for line in f:
            parts = line.split()
            if not parts:
                continue
            if parts[0] == "failed":
                failures.append(" ".join(parts[1:]))
                continue
            if len(parts) != 4:
                continue
            try:
                figures[parts[0]][parts[1]].append(float(parts[3]))
            except ValueError:
                pass
    return figures, failures


def load_soak(path):
    samples = []
    if not path:
        return samples
    try:
        with open(path) as f:
            for line in f:
                sample = {}
                for field in line.split():
                    key, _, value = field.partition("=")
                    try:
                        sample[key] = int(value)
                    except ValueError:
                        pass
                if "t" in sample:
                    samples.append(sample)
    except FileNotFoundError:
        pass
    return samples


def median(values):
    return statistics.median(values) if values else None


def table(header, rows):
    lines = ["| " + " | ".join(header) + " |", "|" + "|".join("---" for _ in header) + "|"]
    lines += ["| " + " | ".join(row) + " |" for row in rows]
    return lines


def core_section(medians):
    rows = []
    for name, label, goal_ns in CORE_ROWS:
        ns = medians.get(name)
        if ns is None:
            continue
        goal = result = ""
        if goal_ns is not None:
            goal = f"< {format_ns(goal_ns)}"
            result = "met" if ns < goal_ns else "MISSED"
        rows.append([label, format_ns(ns), goal, result])
    return table(["Core path (native, Release)", "Median of 5", "Goal", "Result"], rows)


def spread(values, unit="", digits=0):
    """The median and the range of the runs, as "m (lo..hi)"."""
    if not values:
        return ""
    fmt = f"{{:.{digits}f}}"
    if len(values) == 1:
        return fmt.format(values[0]) + unit
    return f"{fmt.format(median(values))}{unit} ({fmt.format(min(values))}..{fmt.format(max(values))})"


def goal_row(label, launcher, bare, goal_ratio, reference_label=""):
    """A start-up row: launcher and bare window with their spreads, the ratio
    of the medians against the goal."""
    ratio = median(launcher) / median(bare)
    return [f"{label} ({len(launcher)} runs)", spread(launcher, " ms"), spread(bare, " ms") + reference_label,
            f"{ratio:.2f} x", f"<= {goal_ratio} x", "met" if ratio <= goal_ratio else "MISSED"]


def whole_process_section(figures, runs_note, prefix="", title="Whole process under Wine"):
    def values(name, program):
        return figures.get(prefix + name, {}).get(program, [])

    def fig(name, program):
        return median(values(name, program))

    rows = []

    def mb(kb):
        return f"{kb / 1024:.1f} MB"

    def floor_row(label, floor, bare, goal_ratio):
        ratio = median(floor) / median(bare)
        return [f"  its floor: {label} ({len(floor)} runs)", spread(floor, " ms"), spread(bare, " ms"),
                f"{ratio:.2f} x", f"<= {goal_ratio} x",
                "floor within the goal" if ratio <= goal_ratio else "floor above the goal"]

    # The skin's floor: the bare window made as the skin window is, a dialog
    # from its template, with the patch bridge bound before it.
    skin_floor_label = "the bare window as a dialog from the skin's template, the bridge bound first"
    for figure, label in (("startup_ms", "Start-up to the window mapped"),
                          ("shown_ms", "Start-up to the picture on screen")):
        if values(figure, "launcher") and values(figure, "baseline"):
            rows.append(goal_row(label, values(figure, "launcher"), values(figure, "baseline"), 1.3))
            if values(figure, "skinfloor"):
                rows.append(floor_row(skin_floor_label, values(figure, "skinfloor"), values(figure, "baseline"), 1.3))
    watched_map, watched_shown = values("watched_startup_ms", "launcher"), values("watched_shown_ms", "launcher")
    if watched_map and watched_shown:
        # The dialog-ready starts, with the probe and the typed keys beside
        # them: what those cost the launcher's start, for reading earlier runs.
        rows.append([f"  the same in the dialog-ready starts, watched ({len(watched_map)} runs)",
                     spread(watched_map, " ms") + " / " + spread(watched_shown, " ms"), "", "", "", ""])
    if values("ready_ms", "launcher") and values("shown_ms", "baseline"):
        rows.append(goal_row("Start-up to the dialog ready (a key typed is in the ID box)",
                             values("ready_ms", "launcher"), values("shown_ms", "baseline"), 2,
                             " (its picture on screen)"))
    if values("ready_ms", "dialogfloor") and values("shown_ms", "baseline"):
        # What the player must see before typing, with nothing of the
        # launcher behind it: whether the goal can be had at all.
        rows.append(floor_row("the bare window with the dialog's system controls, ready",
                              values("ready_ms", "dialogfloor"), values("shown_ms", "baseline"), 2))
    launcher, bare = fig("peak_private_kb", "launcher"), fig("peak_private_kb", "baseline")
    if launcher is not None and bare is not None:
        above = (launcher - bare) / 1024
        rows.append(["Peak private bytes, first 10 s", mb(launcher), mb(bare), f"+{above:.1f} MB", "<= +15 MB",
                     "met" if above <= 15 else "MISSED"])
    for name, label in (("working_set_kb_10s", "Working set at 10 s"),
                        ("peak_working_set_kb_10s", "Peak working set, first 10 s")):
        launcher, bare = fig(name, "launcher"), fig(name, "baseline")
        if launcher is not None and bare is not None:
            rows.append([label, mb(launcher), mb(bare), f"{launcher / bare:.2f} x (+{(launcher - bare) / 1024:.1f} MB)",
                         "", ""])
    for name, label in (("gdi_10s", "GDI objects at 10 s"), ("user_10s", "USER objects (windows) at 10 s"),
                        ("kernel_handles_10s", "Kernel handles at 10 s")):
        launcher, bare = fig(name, "launcher"), fig(name, "baseline")
        if launcher is not None and bare is not None:
            rows.append([label, f"{launcher:.0f}", f"{bare:.0f}", f"{launcher / bare:.1f} x" if bare else "", "", ""])
    for kind, label, goal in (("idle", "CPU, idle with both animations playing", 2.0),
                              ("progress", "CPU, bridge reporting progress every tick", None)):
        launcher, bare = values(f"cpu_{kind}_percent", "launcher"), values(f"cpu_{kind}_percent", "baseline")
        if not launcher or not bare:
            continue
        m = median(launcher)
        rows.append([f"{label} ({len(launcher)} runs)", spread(launcher, " %", 2) + " of a core", spread(bare, " %", 2),
                     f"+{m - median(bare):.2f} points", f"< {goal:.0f} %" if goal else "",
                     ("met" if m < goal else "MISSED") if goal else ""])
        server, xserver = fig(f"cpu_{kind}_server_percent", "both"), fig(f"cpu_{kind}_xserver_percent", "both")
        if server is not None and xserver is not None:
            rows.append([f"  beside it: wineserver and X server (both programs)", f"{server:.2f} % + {xserver:.2f} %",
                         "", "", "", ""])
    if not rows:
        return []
    return table([title + runs_note, "Launcher", "Bare window", "Ratio", "Goal", "Result"], rows)


def soak_section(samples, soak_seconds):
    if not samples:
        return ["No soak samples."], []
    rows = []
    for key, label in (("gdi", "GDI objects"), ("user", "USER objects (windows)"),
                       ("kernel_handles", "Kernel handles"), ("private_kb", "Private bytes (kB)")):
        series = [s[key] for s in samples if key in s]
        if not series:
            continue
        times = [s["t"] for s in samples if key in s]
        # A sample taken during a paint may hold a few objects of that paint,
        # so the level of a stretch is its lowest sample. Flat: the last third
        # no higher than the first. Otherwise the first sample from which none
        # is below the final level: a rise that stops early is a cache filling,
        # one that goes on to the end is growth.
        third = max(1, len(series) // 3)
        final_level = min(series[-third:])
        # Private bytes move by a page or two with the heap's own bookkeeping:
        # within 1 % of the first stretch's level counts as flat.
        slack = min(series[:third]) // 100 if key == "private_kb" else 0
        flat = final_level <= min(series[:third]) + slack
        settled = next(i for i in range(len(series)) if min(series[i:]) >= final_level)
        if flat:
            trend = "flat"
        elif settled <= len(series) // 2:
            trend = f"rose, then flat from t={times[settled]} s"
        else:
            trend = "grew"
        goal = "flat" if key in ("gdi", "user") else ""
        result = ("met" if flat else f"MISSED ({trend})") if goal else trend
        rows.append([label, str(series[0]), str(series[-1]), f"{min(series)}..{max(series)}",
                     f"{series[-1] - series[0]:+d}", goal, result])
    header = [f"Soak, {soak_seconds} s of animation, progress and hovering", "First", "Last", "Range", "Change",
              "Goal", "Result"]
    series_lines = ["| t (s) | GDI | USER | kernel handles | private kB |", "|---|---|---|---|---|"]
    for s in samples:
        series_lines.append(f"| {s.get('t')} | {s.get('gdi', '')} | {s.get('user', '')} | "
                            f"{s.get('kernel_handles', '')} | {s.get('private_kb', '')} |")
    return table(header, rows), series_lines


METHOD = """\
## Method

- Core paths: Google Benchmark, bench preset (Release, native g++), median of 5
  repetitions. The poll tick runs PatchProgress::OnTimer against a bridge
  library (bench/fixtures/bench_bridge.cpp) bound with BindPatchBridgeFrom,
  and a view that only keeps what it is given. Dialog 102 is read from the
  bytes windres compiles from src/resources/launcher_dialog.rc.
- Responsiveness: process_probe.exe (a Wine process of the same prefix)
  sends the launcher's dialog a WM_NULL every 10 ms from the moment the
  dialog shows and times each round trip; after 3 s it fills the ID and
  password boxes and clicks the start button itself. One start logs in
  against a service that answers after 3 s (no game client in its folder,
  so the launcher stays), the other against one that never answers, and
  posts WM_CLOSE 2 s after the click, timed until the process has ended.
- Whole process: Wine 8 on a private Xvfb, in a prefix of its own. The bare
  window (bench_baseline.exe) is built by the win32 preset with the launcher's
  flags; it shows one per-pixel-alpha layered window of 800 x 714 (shown,
  then given its picture and place through UpdateLayeredWindow, as the skin
  window is) and waits for messages.
- Displays: every figure but the soak is taken twice, on the bare Xvfb and
  with openbox running on it (started by the bench on its private display),
  as players run the launcher under a window manager.
- Start-up: from the fork of `wine program.exe` to the X server's MapNotify of
  the window with the program's title, or of the frame a window manager put
  it in (bench/tools/map_watch.cpp, Xlib events); "picture on screen" when a
  quarter of the pixels the window covers are no longer black. "Dialog
  ready": process_probe.exe watch-box reports the ID box's centre as soon as
  it shows; the bench types a key every 30 ms through the X server
  (xdotool) where the caret is, in the box from the first moment, until the
  probe reads the box back holding text (the moment the probe saw it, on the
  wall clock the bench reads too, not when the bench's loop next looked),
  and clicks the box (again every
  100 ms) only when nothing has arrived 500 ms after it showed: a click
  before the box is on screen would reach the skin and start its drag. The
  dialog-ready starts are starts of their own: the probe asks the wineserver
  every 2 ms and the keys go through the same X server, which slows the start
  it watches, so the map and picture figures come from starts that nothing
  watches but the map watcher, alike for both programs. The goal compares it with the bare
  window's picture on screen, the moment the bare window is ready for a
  player. Its floor, timed the same way, is what the player must see before
  typing with nothing of the launcher behind it (bench_baseline.exe
  --dialog): the bare window with the launcher dialog's template 102 over it,
  its system controls only (no web browsers, no pictures: owner-drawn
  buttons and bars are plain fills), as common controls 6 (the launcher's
  manifest, activated by the program), colour-keyed, created hidden,
  painted whole and then shown, the caret in the ID box. The skin's figures
  have a floor as well (bench_baseline.exe --skin): the bare window made as
  the skin window is, a dialog from the skin's template 181 (layered, its
  icons and title set, the picture given, centred and shown from
  WM_INITDIALOG), with the game folder's patch bridge bound before it (the
  library loaded and its exports looked up). The launcher, the bare window,
  the skin's floor, the launcher watched until ready and the dialog's floor
  alternate, one start each per round, each round starting one further
  along; figures are medians with the range of the runs.
- Memory: the Wine process's /proc/<pid>/status. Private bytes = RssAnon +
  VmSwap, sampled every 100 ms from the start to 10 s, peak kept; working set
  = VmRSS at 10 s, peak working set = VmHWM. These are the very figures Wine's
  GetProcessMemoryInfo reports for another process (PagefileUsage,
  WorkingSetSize, PeakWorkingSetSize; its PeakPagefileUsage is only the
  current value), which process_probe.exe reads as a cross-check (win_* lines
  in raw.txt).
- CPU: user + system clock ticks of the Wine process (all its threads) from
  /proc/<pid>/stat over the interval, after the window has been up for 5 s;
  the launcher and the bare window run side by side and are measured over the
  same interval. The updater holds the bars still (idle) or ramps the
  percentage every 100 ms (progress every tick; the poll runs every 500 ms).
  The wineserver and the X server do part of the work for both programs and
  are shown beside, not added in.
- Objects: sampled 11 times over the soak; a stretch's level is its lowest
  sample (a sample taken during a paint can hold that paint's objects), and
  a count is flat when the last third's level is no higher than the first's.
  process_probe.exe counts the process's windows (USER objects;
  Wine's GetGuiResources answers 0) and its kernel handles
  (SystemHandleInformation), and runs gdi_counter.dll's CountGdiObjects inside
  the process (GetObjectType over the GDI handle table; GDI handles can only
  be tested from inside their process), loading and unloading it each time.
  During the soak the updater plays patch steps and the pointer moves over
  every button and link and off them in turn.
- Where the time goes: one start of each program traced with
  WINEDEBUG=+timestamp,+pid,+loaddll,+relay (the relay trace limited to the
  calls that mark the steps), lined up with map_watch's start on the same
  clock (bench/startup_breakdown.py). For the idle CPU, the launcher runs
  beside two variants of the bare window (bench_baseline.exe --colour-key N /
  --plain N): a dialog-sized window over the layered one repaints two strips
  of the bars' size every 80 ms from two threads, with N small squares that
  give its transparent shape as many rectangles as the launcher dialog's
  shape had in the traced start; and, where perf runs, the launcher
  process's samples by library.
- Wine ends its desktop process shortly after the last program with a window
  ends; a hidden window (process_probe.exe hold) keeps it up for the whole
  run, as a desktop is on Windows, so no start pays for starting it.
"""


def responsiveness_section(figures):
    """The UI thread's answers to a WM_NULL every 10 ms, on each display."""
    rows = []

    def runs(name):
        return figures.get(name, {}).get("launcher", [])

    def longest_row(label, name, prefix):
        values = runs(prefix + name)
        if not values:
            return
        verdict = "met" if max(values) <= 50 else "missed"
        rows.append([label, spread(values, " ms", 1), f"<= 50 ms: {verdict}"])

    def count_row(label, name, prefix):
        values = runs(prefix + name)
        if not values:
            return
        verdict = "met" if max(values) == 0 else "missed"
        rows.append([label, ", ".join(str(int(v)) for v in values), f"0: {verdict}"])

    for prefix, display in (("", "bare X"), ("wm_", "openbox")):
        longest_row(f"longest round trip after the first paint (start-up, patch animation, a 3 s login), {display}",
                    "answer_longest_ms", prefix)
        count_row(f"round trips over 50 ms during a login answered after 3 s, {display}",
                  "login_long_answers", prefix)
        longest_row(f"longest round trip, a login never answered until its close, {display}",
                    "answer_longest_silent_ms", prefix)
        count_row(f"round trips over 50 ms during that login, {display}", "silent_login_long_answers", prefix)
        values = runs(prefix + "close_to_end_ms")
        if values:
            goal = ""
            if prefix == "wm_":
                goal = "within 1 s: " + ("met" if max(values) <= 1000 else "missed")
            rows.append([f"WM_CLOSE during a login to the end of the process, {display}",
                         spread(values, " ms"), goal])
    if not rows:
        return []
    return ["## Responsiveness (a WM_NULL every 10 ms)", ""] + table(["figure", "launcher", "goal"], rows)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--core", required=True)
    parser.add_argument("--raw")
    parser.add_argument("--soak")
    parser.add_argument("--soak-seconds", default="?")
    parser.add_argument("--cpu-seconds", default="?")
    parser.add_argument("--diagnosis", help="Markdown with the start-up and CPU breakdowns")
    parser.add_argument("--markdown", required=True)
    args = parser.parse_args()

    lines = ["# Marrowkick launcher: measured budget", ""]
    lines += core_section(load_core(args.core))
    figures, failures = load_raw(args.raw)
    soak_series = []
    if args.raw:
        lines += [""]
        lines += whole_process_section(figures, f" (medians and range; CPU over {args.cpu_seconds} s)",
                                       title="Bare X server")
        managed = whole_process_section(figures, f" (medians and range; CPU over {args.cpu_seconds} s)",
                                        prefix="wm_", title="Under a window manager (openbox)")
        if managed:
            lines += [""] + managed
        responsive = responsiveness_section(figures)
        if responsive:
            lines += [""] + responsive
        soak_table, soak_series = soak_section(load_soak(args.soak), args.soak_seconds)
        lines += [""] + soak_table
        if failures:
            lines += ["", "Runs that failed: " + "; ".join(failures)]
    if args.diagnosis:
        try:
            with open(args.diagnosis) as f:
                diagnosis = f.read().strip()
        except OSError:
            diagnosis = ""
        if diagnosis:
            lines += ["", "## Where the time goes", "", diagnosis]
    print("\n".join(lines))

    markdown = lines[:]
    if soak_series:
        markdown += ["", "## Soak samples", ""] + soak_series
    markdown += ["", METHOD]
    with open(args.markdown, "w") as f:
        f.write("\n".join(markdown) + "\n")
    print(f"\nwritten to {args.markdown}", file=sys.stderr)
    return 0


if __name__ == "__main__":
    sys.exit(main())

# Sourced by the scripts that run Windows programs: a 32-bit Wine prefix of
# this checkout's own (build/wine32), quiet, with no crash dialog and no
# install prompts. Two checkouts on one machine never share a prefix, so
# neither can see, or end, the other's programs.
MARROWKICK_BUILD_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)/build"
export MARROWKICK_BUILD_ROOT
export WINEPREFIX="${MARROWKICK_WINEPREFIX:-$MARROWKICK_BUILD_ROOT/wine32}"
export WINEARCH=win32
export WINEDEBUG="${WINEDEBUG:--all}"
# mscoree: no Mono prompt. mshtml stays enabled: the WebBrowser control needs it.
export WINEDLLOVERRIDES="${WINEDLLOVERRIDES:-mscoree=d}"

# Creates the prefix on first use.
wine_prefix_ensure() {
  if [ -f "$WINEPREFIX/.marrowkick-ready-3" ]; then
    return 0
  fi
  echo "creating Wine prefix $WINEPREFIX"
  rm -rf "$WINEPREFIX"
  mkdir -p "$(dirname "$WINEPREFIX")"
  WINEDLLOVERRIDES="mscoree,mshtml=" wineboot -i </dev/null >/dev/null 2>&1
  wineserver -w
  # A crash must end the program with its code instead of opening winedbg's
  # window, which would wait for ever.
  wine reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f </dev/null >/dev/null 2>&1
  # The launcher's dialog font, "MS Sans Serif", is not in Wine: the fallback
  # is wider, which lays the dialog out off the artwork. Tahoma (fonts-wine)
  # has the same dialog base units at 8 points, 6 and 13, as on Windows.
  cp /usr/share/wine/fonts/tahoma.ttf /usr/share/wine/fonts/tahomabd.ttf "$WINEPREFIX/drive_c/windows/Fonts/"
  wine reg add 'HKLM\Software\Microsoft\Windows NT\CurrentVersion\FontSubstitutes' /v 'MS Sans Serif' \
    /t REG_SZ /d Tahoma /f </dev/null >/dev/null 2>&1
  wineserver -w
  touch "$WINEPREFIX/.marrowkick-ready-3"
}

# Starts a persistent wineserver and Wine's helper processes outside any test
# runner, so that they do not hold a test's output pipe open.
wine_session_start() {
  wine_prefix_ensure
  wineserver -p
  wine wineboot </dev/null >/dev/null 2>&1 || true
  WINE_SESSION_STARTED=1
}

# Ends this prefix's wineserver, and with it every process of the prefix, if
# this shell started it: a tier that started no session (the native or the
# fuzz tier beside an e2e run of the same checkout) leaves the other's alone.
# With --any it ends whatever session the prefix has (a bench's private
# prefix, before it begins).
wine_session_stop() {
  if [ "${WINE_SESSION_STARTED:-0}" = 1 ] || [ "${1:-}" = --any ]; then
    wineserver -k 2>/dev/null || true
    WINE_SESSION_STARTED=0
  fi
}

# Every Windows program a script starts carries the run it belongs to in its
# environment, and Wine hands the environment on to the programs those start
# (the updater, the game client). A tier, a demo or a bench run sets its own
# MARROWKICK_RUN before it starts anything; a script run alone gets one here.
export MARROWKICK_RUN="${MARROWKICK_RUN:-run-$$-$(date +%s%N)}"

# Starts a new run: what this shell starts from now on is ended by
# wine_end_programs here, and no earlier run's programs are.
wine_new_run() {
  MARROWKICK_RUN="${1:-run}-$$-$(date +%s%N)"
  export MARROWKICK_RUN
}

# Linux ids of this run's Wine processes in this prefix that run a program
# from under folder $1 (default: this checkout's build folder). Only Wine
# processes count: a native test or fuzz target of the same checkout, which
# shares the build folder and the environment, is never one. Wine's own
# services in the prefix run from C:\windows and are left alone. A program
# started with "wine /path/prog.exe" shows its Unix path as its first
# argument, one started by another Windows program its Z: path; one that a
# Windows program started with a relative path or with its command line apart
# from its name (the game client) shows neither, and is known by the working
# folder of its Wine process.
wine_program_pids() {
  local root="${1:-$MARROWKICK_BUILD_ROOT}" windows_root p exe folder
  windows_root="Z:${root//\//\\}"
  for p in /proc/[0-9]*; do
    grep -qzxF "WINEPREFIX=$WINEPREFIX" "$p/environ" 2>/dev/null || continue
    grep -qzxF "MARROWKICK_RUN=$MARROWKICK_RUN" "$p/environ" 2>/dev/null || continue
    case "$(readlink "$p/exe" 2>/dev/null)" in
      */wine|*/wine64|*/wine-preloader|*/wine64-preloader) ;;
      *) continue ;;
    esac
    exe="$(tr '\0' '\n' <"$p/cmdline" 2>/dev/null | head -n 1)"
    case "$exe" in
      "$root"/*|"$windows_root"\\*) echo "${p#/proc/}"; continue ;;
    esac
    folder="$(readlink "$p/cwd" 2>/dev/null)"
    folder="${folder% (deleted)}"
    case "$folder" in
      "$WINEPREFIX"|"$WINEPREFIX"/*) ;;
      "$root"/*) echo "${p#/proc/}" ;;
    esac
  done
}

# Ends the programs that wine_program_pids finds for folder $1: asked first,
# then firmly after 10 s.
wine_end_programs() {
  local pids i
  pids="$(wine_program_pids "$@")"
  [ -n "$pids" ] || return 0
  # shellcheck disable=SC2086
  kill $pids 2>/dev/null || true
  for i in $(seq 1 50); do
    pids="$(wine_program_pids "$@")"
    [ -n "$pids" ] || return 0
    sleep 0.2
  done
  # shellcheck disable=SC2086
  kill -9 $pids 2>/dev/null || true
  return 0
}

# Starts a private X server on the first free display number from $1 (default
# 90) and exports DISPLAY; XVFB_PID is set for xvfb_stop.
xvfb_start() {
  local display=${1:-90}
  while [ -e "/tmp/.X${display}-lock" ] || [ -e "/tmp/.X11-unix/X${display}" ]; do
    display=$((display + 1))
  done
  Xvfb ":${display}" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
  XVFB_PID=$!
  export DISPLAY=":${display}"
  local i
  for i in $(seq 1 100); do
    if xdpyinfo -display "$DISPLAY" >/dev/null 2>&1; then
      return 0
    fi
    sleep 0.1
  done
  echo "Xvfb did not start on $DISPLAY" >&2
  return 1
}

xvfb_stop() {
  if [ -n "${XVFB_PID:-}" ]; then
    kill "$XVFB_PID" 2>/dev/null || true
    wait "$XVFB_PID" 2>/dev/null || true
    XVFB_PID=
  fi
}

# Starts openbox on $DISPLAY as the bench does, and waits until it owns the
# screen (its check window is set); OPENBOX_PID is set for openbox_stop. Its
# default key bindings (Alt+Tab among them) come from the system's rc.xml.
openbox_start() {
  local log="${1:-/dev/null}" i
  openbox --sm-disable --config-file "${MARROWKICK_OPENBOX_CONFIG:-/dev/null}" >"$log" 2>&1 &
  OPENBOX_PID=$!
  for i in $(seq 1 100); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && return 0
    sleep 0.05
  done
  echo "openbox did not start on $DISPLAY" >&2
  return 1
}

openbox_stop() {
  if [ -n "${OPENBOX_PID:-}" ]; then
    kill "$OPENBOX_PID" 2>/dev/null || true
    wait "$OPENBOX_PID" 2>/dev/null || true
    OPENBOX_PID=
  fi
}

# Shared by the end-to-end tests. Each test lays out a whole game folder in a
# work folder of its own (kept under the build folder as the test's
# artifacts, screenshots included), runs Windows programs in the project's
# Wine prefix on an X display, and ends every process it started.
set -euo pipefail

: "${MARROWKICK_BUILD_DIR:?set by ctest}"
: "${MARROWKICK_SOURCE_DIR:?set by ctest}"
source "$MARROWKICK_SOURCE_DIR/scripts/wine-env.sh"

E2E_NAME="$(basename "$0" .sh)"
# A second pass of a test (under a window manager, with Wine's heap checks)
# keeps its artifacts apart from the first: e2e-artifacts-<pass>/.
E2E_WORK="$MARROWKICK_BUILD_DIR/e2e-artifacts${MARROWKICK_E2E_PASS:+-$MARROWKICK_E2E_PASS}/$E2E_NAME"
E2E_PIDS=()
E2E_OWN_XVFB=0
E2E_FAILURES=0

e2e_log() { echo "[$E2E_NAME] $*"; }

e2e_cleanup() {
  local pid
  for pid in "${E2E_PIDS[@]:-}"; do
    [ -n "$pid" ] && kill "$pid" 2>/dev/null || true
  done
  e2e_kill_programs
  if [ "$E2E_OWN_XVFB" = 1 ]; then
    wine_session_stop
    xvfb_stop
  fi
}

# Programs started by a launcher (the game client, the updater) are not our
# children: end the Wine programs of this run (MARROWKICK_RUN: the e2e tier's,
# or this script's when it runs alone) still running from the build folder,
# then reap our children.
e2e_kill_programs() {
  local pid
  wine_end_programs
  for pid in "${E2E_PIDS[@]:-}"; do
    [ -n "$pid" ] && wait "$pid" 2>/dev/null || true
  done
  return 0
}

# Prepares the prefix and a display; a test run alone starts its own.
e2e_begin() {
  rm -rf "$E2E_WORK"
  mkdir -p "$E2E_WORK"
  trap e2e_cleanup EXIT
  e2e_kill_programs
  if [ -z "${DISPLAY:-}" ]; then
    E2E_OWN_XVFB=1
    xvfb_start 120
    wine_session_start
  else
    wine_prefix_ensure
  fi
}

# Lays out a game installation at $1: Bin/ with the launcher (and whatever
# else the test copies there), System/ beside it.
e2e_game_folder() {
  local root="$1"
  mkdir -p "$root/Bin" "$root/System"
  cp "$MARROWKICK_BUILD_DIR/src/VeRadOvazezev.exe" "$root/Bin/"
}

# Starts the launcher in the background from working folder $1; extra
# arguments go on its command line. Sets LAUNCHER_PID.
e2e_start_launcher() {
  local cwd="$1" exe="$2"
  shift 2
  (cd "$cwd" && exec wine "$exe" "$@" </dev/null >>"$E2E_WORK/wine.log" 2>&1) &
  LAUNCHER_PID=$!
  E2E_PIDS+=("$LAUNCHER_PID")
}

# The window inspector's report of the prefix's visible windows.
e2e_windows() {
  wine "$MARROWKICK_BUILD_DIR/tests/e2e/window_inspector.exe" </dev/null 2>/dev/null | tr -d '\r'
}

# Waits until a visible top-level window with exactly the title $1 exists
# (up to $2 seconds, default 60); prints its inspector line.
e2e_wait_window() {
  local title="$1" timeout="${2:-60}" line deadline=$((SECONDS + ${2:-60}))
  while [ $SECONDS -lt $deadline ]; do
    line="$(e2e_windows | grep -F "window " | grep -F "\"$title\"" | head -n 1 || true)"
    if [ -n "$line" ]; then
      echo "$line"
      return 0
    fi
    sleep 0.3
  done
  e2e_log "no window \"$title\" within ${timeout}s"
  e2e_screenshot "timeout-$(echo "$title" | tr -c 'A-Za-z0-9' '_')"
  ps -ef | grep -i -E 'wine|\.exe' | grep -v grep >"$E2E_WORK/processes.txt" || true
  return 1
}

# Waits until no window titled $1 is left (up to $2 seconds).
e2e_wait_no_window() {
  local title="$1" deadline=$((SECONDS + ${2:-30}))
  while [ $SECONDS -lt $deadline ]; do
    e2e_windows | grep -F "window " | grep -qF "\"$title\"" || return 0
    sleep 0.3
  done
  return 1
}

# Waits for process $1 to end (up to $2 seconds).
e2e_wait_exit() {
  local pid="$1" deadline=$((SECONDS + ${2:-30}))
  while [ $SECONDS -lt $deadline ]; do
    kill -0 "$pid" 2>/dev/null || return 0
    sleep 0.2
  done
  return 1
}

e2e_screenshot() {
  local file="$E2E_WORK/$1.png"
  import -window root "$file" 2>/dev/null && e2e_log "screenshot: $file"
}

# Checks: each prints a line and counts failures; e2e_finish turns them into
# the test's result.
e2e_check() {
  local what="$1"
  shift
  if "$@"; then
    e2e_log "ok: $what"
  else
    e2e_log "FAILED: $what"
    E2E_FAILURES=$((E2E_FAILURES + 1))
  fi
}

e2e_finish() {
  # In the heap-check pass every Windows program's output is read for Wine's
  # heap reports: one is a failure of the test that ran the program.
  if [ "${MARROWKICK_HEAP_CHECK:-0}" = 1 ]; then
    e2e_check "no heap error or warning in the programs' output" e2e_heap_quiet
  fi
  if [ "$E2E_FAILURES" -gt 0 ]; then
    e2e_log "$E2E_FAILURES check(s) failed; artifacts in $E2E_WORK"
    exit 1
  fi
  e2e_log "all checks passed"
}

# True when no log of this test's work folder holds a heap report; each one
# found is printed.
e2e_heap_quiet() {
  source "$MARROWKICK_SOURCE_DIR/scripts/heap-check.sh"
  local reports
  reports="$(find "$E2E_WORK" -name '*.log' -type f -exec cat {} + 2>/dev/null | tr -d '\r' | heap_check_reports)"
  [ -z "$reports" ] && return 0
  e2e_log "heap reports:"
  echo "$reports" | head -n 40
  return 1
}

# ---- A whole installation with its outside parties ----

# Lays out a game installation at $1 with the launcher, kv.dll and the game
# client in Bin/ and the updater beside it; the updater plays the script on
# standard input (see tools/updater/update_script.h).
e2e_full_game_folder() {
  local root="$1"
  e2e_game_folder "$root"
  cp "$MARROWKICK_BUILD_DIR/tools/kv.dll" "$MARROWKICK_BUILD_DIR/tools/zuclient.exe" "$root/Bin/"
  cp "$MARROWKICK_BUILD_DIR/tools/ZuUpdate.exe" "$root/"
  cat >"$root/ZuUpdate.script"
}

# Starts the login service on a free port of 127.0.0.1 with the given
# options; sets LOGIN_SERVICE (its base address) and LOGIN_LOG.
e2e_login_service_start() {
  local port_file="$E2E_WORK/login-port"
  LOGIN_LOG="$E2E_WORK/login-service.log"
  rm -f "$port_file"
  python3 "$MARROWKICK_BUILD_DIR/tools/login_service.py" --port 0 --port-file "$port_file" \
    --log "$LOGIN_LOG" "$@" >"$E2E_WORK/login-service.out" 2>&1 &
  E2E_PIDS+=("$!")
  local i
  for i in $(seq 1 100); do
    [ -s "$port_file" ] && break
    sleep 0.1
  done
  LOGIN_SERVICE="http://127.0.0.1:$(cat "$port_file")"
}

# ---- The launcher dialog's controls, read through the window inspector ----

# The inspector line of the first visible control with id $1 in a window of
# the launcher's process (the dialog has no title of its own).
e2e_control() {
  e2e_windows | grep -E "^control .* id=$1 " | head -n 1
}

e2e_control_text() {
  e2e_control "$1" | sed -E 's/.* text="(.*)"$/\1/'
}

e2e_control_enabled() {
  e2e_control "$1" | grep -q ' enabled=1 '
}

# The screen point at the centre of control $1.
e2e_control_centre() {
  e2e_control "$1" | sed -E 's/.* rect=(-?[0-9]+),(-?[0-9]+),(-?[0-9]+),(-?[0-9]+) .*/\1 \2 \3 \4/' |
    awk '{ printf "%d %d\n", ($1 + $3) / 2, ($2 + $4) / 2 }'
}

e2e_click_control() {
  local point
  point="$(e2e_control_centre "$1")"
  [ -n "$point" ] || return 1
  # shellcheck disable=SC2086
  xdotool mousemove --sync $point click 1
}

# Clicks into edit box $1, clears it and types $2.
e2e_type_into() {
  e2e_click_control "$1" || return 1
  sleep 0.2
  xdotool key End shift+Home Delete
  [ -n "$2" ] && xdotool type --delay 20 -- "$2"
  return 0
}

# Waits up to $1 seconds until the command after it succeeds.
e2e_wait_until() {
  local timeout="$1" deadline
  shift
  deadline=$((SECONDS + timeout))
  while [ $SECONDS -lt $deadline ]; do
    "$@" && return 0
    sleep 0.3
  done
  return 1
}

# True when control $1's text is exactly $2.
e2e_text_is() {
  [ "$(e2e_control_text "$1")" = "$2" ]
}

# The launcher's client window rectangle of control $1 as "x y w h" for
# ImageMagick crops of a root screenshot.
e2e_control_geometry() {
  e2e_control "$1" | sed -E 's/.* rect=(-?[0-9]+),(-?[0-9]+),(-?[0-9]+),(-?[0-9]+) .*/\1 \2 \3 \4/' |
    awk '{ printf "%dx%d+%d+%d\n", $3 - $1, $4 - $2, $1, $2 }'
}

# Saves the screen area of control $1 to $2 (a PNG path).
e2e_capture_control() {
  local geometry
  geometry="$(e2e_control_geometry "$1")"
  [ -n "$geometry" ] || return 1
  import -window root -crop "$geometry" +repage "$2" 2>/dev/null
}

# True when two pictures differ in at least one pixel.
e2e_pictures_differ() {
  # compare exits 0 for identical pictures, 1 for differing ones.
  local status=0
  compare -metric AE "$1" "$2" null: >/dev/null 2>&1 || status=$?
  [ "$status" = 1 ]
}

# The value of field $2 in the game client's record file $1.
e2e_record_field() {
  grep -m1 "^$2=" "$1" | cut -d= -f2-
}

# Lines of the launcher log $1 without their time stamp and level.
e2e_log_texts() {
  tr -d '\r' <"$1" | sed -E 's/^[0-9-]+ [0-9:.]+ \[[a-z]+\] ?//'
}

# True when the lines of file $2 appear in file $1 in this order (others may
# lie between them).
e2e_lines_in_order() {
  awk 'BEGIN { n = 0; i = 0 } NR == FNR { want[n++] = $0; next } i < n && $0 == want[i] { i++ } END { exit !(i == n) }' "$2" "$1"
}

e2e_not() { ! "$@"; }
# The edit box's "<password char hex>,<limit>,<length>".
e2e_edit_state() { e2e_control "$1" | sed -E 's/.* edit=([0-9a-f]+,[0-9]+,[0-9]+) .*/\1/'; }
e2e_edit_state_is() { [ "$(e2e_edit_state "$1")" = "$2" ]; }
# A check box's state as its program answers it; neither holds while the
# program does not answer.
e2e_checked() { e2e_control "$1" | grep -q ' check=1 '; }
e2e_unchecked() { e2e_control "$1" | grep -q ' check=0 '; }
# The extended style of the launcher dialog (the untitled dialog owned by the skin window).
e2e_dialog_exstyle() {
  e2e_windows | grep -E '^window .* "" class=#32770 ' | grep -v 'owner=00000000' | head -n 1 |
    sed -E 's/.* exstyle=([0-9a-f]+) .*/\1/'
}
# A tool window (0x80) without WS_EX_APPWINDOW (0x40000): no taskbar button.
e2e_dialog_is_tool_window() {
  local style
  style="$(e2e_dialog_exstyle)"
  [ -n "$style" ] && (( (0x$style & 0x80) != 0 && (0x$style & 0x40000) == 0 ))
}
e2e_text_nonempty() { [ -n "$(e2e_control_text "$1")" ]; }
e2e_text_is_not() { [ "$(e2e_control_text "$1")" != "$2" ]; }
e2e_file_has() { [ -f "$1" ] && grep -qF -- "$2" "$1"; }

# The updater script of an installation that is patched at once and hands
# the launcher a server list pointing at $LOGIN_SERVICE. $1, when given, is
# one more step between "configuration ready" and "patch done" (an await, say).
e2e_ready_script() {
  cat <<SCRIPT
$(e2e_server_list_lines)
total 1
item 300 Checking installed files
write_server_list
write_game_version
ready
SCRIPT
  if [ -n "${1:-}" ]; then echo "$1"; fi
  printf 'done 1\nhang\n'
}

# The updater script's opening lines that point the server list it writes at
# the login service (LOGIN_SERVICE): the login address and both notice pages.
e2e_server_list_lines() {
  printf 'set login_url %s/login.aspx\nset notice_url %s/banner.aspx\nset notice_url2 %s/news.aspx\n' \
    "$LOGIN_SERVICE" "$LOGIN_SERVICE" "$LOGIN_SERVICE"
}

# Types ID $1 and password $2, presses Enter in the password box, and waits
# until the status line reads $3 (up to $4 seconds, default 20).
e2e_try_login() {
  e2e_type_into 1016 "$1"
  e2e_type_into 1017 "$2"
  e2e_click_control 1017
  xdotool key Return
  e2e_wait_until "${4:-20}" e2e_text_is 1036 "$3"
}

# The inspector line of the skin window (titled "Marrowkick"); "all" also
# finds it while hidden.
e2e_skin_line() { wine "$MARROWKICK_BUILD_DIR/tests/e2e/window_inspector.exe" all </dev/null 2>/dev/null | tr -d '\r' | grep -E '^window .* "Marrowkick" class=#32770 ' | head -n 1; }
e2e_dialog_line() { wine "$MARROWKICK_BUILD_DIR/tests/e2e/window_inspector.exe" all </dev/null 2>/dev/null | tr -d '\r' | grep -E '^window .* "" class=#32770 ' | grep -v 'owner=00000000' | head -n 1; }
e2e_window_handle() { awk '{ print $2 }'; }
e2e_window_origin() { sed -E 's/.* rect=(-?[0-9]+),(-?[0-9]+),.*/\1 \2/'; }
e2e_window_visible() { grep -q ' visible=1'; }
e2e_dialog_visible() { e2e_dialog_line | e2e_window_visible; }
e2e_same_origin() { [ "$(e2e_skin_line | e2e_window_origin)" = "$(e2e_dialog_line | e2e_window_origin)" ]; }
e2e_skin_at() { [ "$(e2e_skin_line | e2e_window_origin)" = "$1 $2" ]; }
e2e_inspector() { wine "$MARROWKICK_BUILD_DIR/tests/e2e/window_inspector.exe" "$@" </dev/null >/dev/null 2>&1; }

# True when each progress bar that shows some of its picture (controls 1010
# and 1011) has its animation drawn in a pop-up of its own, owned by the
# dialog, visible, on exactly the bar's rectangle (outside the colour-keyed
# dialog's surface), and at least one bar shows.
e2e_bar_popups_on_bars() {
  local dialog windows id rect shown=0
  dialog="$(e2e_dialog_line | e2e_window_handle)"
  [ -n "$dialog" ] || return 1
  windows="$(e2e_windows)"
  for id in 1010 1011; do
    rect="$(grep -E "^control .* id=$id " <<<"$windows" | head -n 1 | sed -E 's/.* rect=(-?[0-9]+,-?[0-9]+,-?[0-9]+,-?[0-9]+) .*/\1/')"
    [ -n "$rect" ] || return 1
    # A bar cut to no width shows nothing.
    awk -F, '{ exit !($3 > $1) }' <<<"$rect" || continue
    grep -E "^window .* rect=$rect .* owner=$dialog visible=1" <<<"$windows" | grep -q . || return 1
    shown=$((shown + 1))
  done
  [ "$shown" -gt 0 ]
}

# How many pixels of picture $1 have exactly the colour $2 ("rgb(r,g,b)").
e2e_count_colour() {
  /usr/bin/convert "$1" -alpha off -fill black +opaque "$2" -fill white -opaque "$2" \
    -format '%[fx:round(mean*w*h)]' info: 2>/dev/null
}
e2e_has_colour() { [ "$(e2e_count_colour "$1" "$2")" -gt 0 ] 2>/dev/null; }
e2e_lacks_colour() { [ "$(e2e_count_colour "$1" "$2")" = 0 ]; }

# The rectangles of the launcher dialog's controls relative to the dialog's
# top-left corner, one "id l t r b" a line, sorted by id.
e2e_control_layout() {
  local origin
  origin="$(e2e_dialog_line | e2e_window_origin)"
  e2e_windows | grep -E '^control .* id=[1-9][0-9]* ' |
    sed -E 's/.* id=([0-9]+) .* rect=(-?[0-9]+),(-?[0-9]+),(-?[0-9]+),(-?[0-9]+) .*/\1 \2 \3 \4 \5/' |
    awk -v origin="$origin" 'BEGIN { split(origin, o, " ") } { print $1, $2 - o[1], $3 - o[2], $4 - o[1], $5 - o[2] }' |
    sort -n -u
}

# True when a fresh screenshot shows colour $2 ("rgb(r,g,b)") inside control
# $1. Texts that are set again on every tick repaint now and then, so callers
# retry with e2e_wait_until.
e2e_control_shows_colour() {
  local shot="$E2E_WORK/.colour-check.png" crop="$E2E_WORK/.colour-check-crop.png" geometry
  geometry="$(e2e_control_geometry "$1")"
  [ -n "$geometry" ] || return 1
  import -window root "$shot" 2>/dev/null || return 1
  /usr/bin/convert "$shot" -crop "$geometry" +repage "$crop" 2>/dev/null || return 1
  e2e_has_colour "$crop" "$2"
}

# ---- The window manager (the second pass of the tier runs under openbox) ----

# True in the pass under a window manager (MARROWKICK_E2E_WM names it).
e2e_under_wm() { [ -n "${MARROWKICK_E2E_WM:-}" ]; }

# The X window of the Win32 window with handle $1.
e2e_xid() { wine "$MARROWKICK_BUILD_DIR/tests/e2e/window_inspector.exe" xid "$1" </dev/null 2>/dev/null | tr -d '\r'; }

# The window manager's view, through the root window's and the client's
# properties: the windows it lists (taskbar and pager read this list), the
# active one, and a window's state atoms and frame extents.
e2e_wm_client_list() { xprop -root _NET_CLIENT_LIST 2>/dev/null | sed -E 's/^[^#]*# //; s/, /\n/g' | sed -E 's/^0x0*/0x/'; }
e2e_wm_active() { xprop -root _NET_ACTIVE_WINDOW 2>/dev/null | sed -E 's/.*# //; s/^0x0*/0x/'; }
e2e_wm_lists() { e2e_wm_client_list | grep -qx "$(sed -E 's/^0x0*/0x/' <<<"$1")"; }
e2e_wm_state_has() { xprop -id "$1" _NET_WM_STATE 2>/dev/null | grep -q "$2"; }
e2e_wm_frame_extents() { xprop -id "$1" _NET_FRAME_EXTENTS 2>/dev/null | sed -E 's/.*= //'; }
e2e_wm_active_is() { [ "$(e2e_wm_active)" = "$(sed -E 's/^0x0*/0x/' <<<"$1")" ]; }

# ---- The keyboard focus, as the window inspector reads it ----

# The inspector's focus line for the launcher's thread: the focused
# control's id, the active window, whether the launcher is in the foreground
# and, in an edit box, the selection ("focus <hwnd> id=<id> active=<hwnd>
# foreground=<0|1> [selection=<start>,<end>]").
e2e_focus() {
  local skin
  skin="$(e2e_skin_line | e2e_window_handle)"
  [ -n "$skin" ] || return 1
  wine "$MARROWKICK_BUILD_DIR/tests/e2e/window_inspector.exe" focus "$skin" </dev/null 2>/dev/null | tr -d '\r'
}
e2e_focus_is() { e2e_focus | grep -q " id=$1 "; }
# The caret where $1 says ("<start>,<end>"), with the focus in edit box $2.
e2e_caret_is() { e2e_focus | grep -qE " id=$2 .* selection=$1\$"; }
e2e_in_foreground() { e2e_focus | grep -q ' foreground=1'; }

# Another program's window takes the foreground, as when the player switches
# to it; it has an edit box and prints what was typed into it when it is
# closed (e2e_other_program_end). Sets OTHER_PID.
# Under a window manager it is a captioned window that the player clicks
# into, as on a desktop.
e2e_other_program_start() {
  local managed=()
  e2e_under_wm && managed=(managed)
  wine "$MARROWKICK_BUILD_DIR/tests/e2e/window_inspector.exe" other 120 "${managed[@]}" </dev/null \
    >"$E2E_WORK/other-program.txt" 2>/dev/null &
  OTHER_PID=$!
  E2E_PIDS+=("$OTHER_PID")
  if e2e_under_wm; then
    e2e_wait_until 20 e2e_other_program_shown || return 1
    # A click on its window's middle: activated, it puts the caret into its box.
    e2e_other_program_line | e2e_rest_pointer_on && xdotool click 1
  fi
}
e2e_other_program_line() { e2e_windows | grep -F '"Another program"' | head -n 1; }
e2e_other_program_shown() { e2e_other_program_line | grep -q .; }
# Closes the other program; prints what was typed into it.
e2e_other_program_end() {
  local window
  window="$(e2e_other_program_line | e2e_window_handle)"
  [ -n "$window" ] && e2e_inspector close "$window"
  wait "$OTHER_PID" 2>/dev/null || true
  # Called in a command substitution, this shell is not the program's
  # parent and the wait returns at once: the program's line is awaited.
  local i
  for i in $(seq 1 100); do
    grep -q '^typed=' "$E2E_WORK/other-program.txt" 2>/dev/null && break
    sleep 0.1
  done
  tr -d '\r' <"$E2E_WORK/other-program.txt" | sed -n 's/^typed=//p'
}
# Brings the skin window back to the foreground, as Alt+Tab or its taskbar
# button does: under a window manager the real Alt+Tab, on the bare X server
# (where nothing answers it) SetForegroundWindow from another program.
e2e_switch_back_to_launcher() {
  if e2e_under_wm; then
    xdotool key alt+Tab
  else
    e2e_inspector activate "$(e2e_skin_line | e2e_window_handle)"
  fi
}

# Without a window manager the X server gives the keys to the window under
# the pointer: rest it on the middle of window $1's inspector line (no
# click), as a player's desktop gives the keys to the window in front.
e2e_rest_pointer_on() {
  local point
  point="$(sed -E 's/.* rect=(-?[0-9]+),(-?[0-9]+),(-?[0-9]+),(-?[0-9]+) .*/\1 \2 \3 \4/' |
    awk '{ printf "%d %d", ($1 + $3) / 2, ($2 + $4) / 2 }')"
  [ -n "$point" ] || return 1
  # shellcheck disable=SC2086
  xdotool mousemove --sync $point
}

# True when picture $1 (a capture of an image button) shows the focus cue:
# the ring one pixel inside its edge all dots, black where x + y is even and
# white where it is odd.
e2e_focus_cue_shown() {
  /usr/bin/convert "$1" -alpha off txt:- 2>/dev/null | awk -F'[,: ]+' '
    NR == 1 { next }
    { colour[$1 "," $2] = $0 ~ /#000000/ ? "black" : ($0 ~ /#FFFFFF/ ? "white" : "other")
      if ($1 > w) w = $1; if ($2 > h) h = $2 }
    END {
      ring = 0; dots = 0
      for (x = 1; x <= w - 1; x++) for (y = 1; y <= h - 1; y++) {
        if (x != 1 && x != w - 1 && y != 1 && y != h - 1) continue
        ring++
        if (colour[x "," y] == ((x + y) % 2 == 0 ? "black" : "white")) dots++
      }
      exit !(ring > 0 && dots == ring)
    }'
}

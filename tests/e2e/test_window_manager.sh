#!/usr/bin/env bash
# What a window manager makes of the launcher (openbox, in the tier's second
# pass; skipped on the bare X server): the skin window is the one window it
# lists for a taskbar and a pager, undecorated (the artwork is the frame) and
# given the focus at start; the launcher dialog and the bars' pop-ups lie
# over it unlisted and undecorated, and a click on a bar leaves the focus
# where it was.
source "$(dirname "$0")/lib.sh"
if ! e2e_under_wm; then
  echo "[$E2E_NAME] skipped: runs under a window manager only"
  exit 77
fi
e2e_begin

game="$E2E_WORK/game"
e2e_full_game_folder "$game" <<'SCRIPT'
total 4
state 2
percent 60
message Downloading patch 1.0.11470
hang
SCRIPT
e2e_start_launcher "$game/Bin" "$game/Bin/VeRadOvazezev.exe"
e2e_check "the launcher shows its window" e2e_wait_window "Marrowkick" 90
e2e_check "the bars' animations play in pop-ups of their own" e2e_wait_until 10 e2e_bar_popups_on_bars
skin=$(e2e_skin_line | e2e_window_handle)
dialog=$(e2e_dialog_line | e2e_window_handle)
skin_x=$(e2e_xid "$skin")
dialog_x=$(e2e_xid "$dialog")
popups=$(e2e_windows | grep -E "^window .* owner=$dialog visible=1" | awk '{ print $2 }')
e2e_log "X windows: skin $skin_x, dialog $dialog_x; listed: $(e2e_wm_client_list | tr '\n' ' ')"
e2e_log "skin state: $(xprop -id "$skin_x" _NET_WM_STATE 2>&1); frame: $(e2e_wm_frame_extents "$skin_x")"
e2e_screenshot started

# Listed (taskbar, pager, Alt+Tab) is the skin alone.
e2e_check "the window manager lists the skin window" e2e_wm_lists "$skin_x"
e2e_check "not as skipped by a taskbar" e2e_not e2e_wm_state_has "$skin_x" _NET_WM_STATE_SKIP_TASKBAR
# Unlisted: not a client of the window manager, or one it keeps out of the
# taskbar and the pager.
unlisted() {
  e2e_wm_lists "$1" || return 0
  e2e_wm_state_has "$1" _NET_WM_STATE_SKIP_TASKBAR && e2e_wm_state_has "$1" _NET_WM_STATE_SKIP_PAGER
}
e2e_check "the launcher dialog is not in a taskbar or pager" unlisted "$dialog_x"
for popup in $popups; do
  popup_x=$(e2e_xid "$popup")
  e2e_log "bar pop-up $popup: X window $popup_x, state $(xprop -id "$popup_x" _NET_WM_STATE 2>&1)"
  e2e_check "the bar pop-up $popup is not in a taskbar or pager" unlisted "$popup_x"
done

# The artwork is the frame: nothing drawn around the skin.
no_frame() { local extents; extents="$(e2e_wm_frame_extents "$1")"; [ -z "$extents" ] || [ "$extents" = "0, 0, 0, 0" ]; }
e2e_check "the skin window has no frame of the window manager's" no_frame "$skin_x"
e2e_check "nor has the dialog" no_frame "$dialog_x"

# The focus: the window manager activates the launcher at start, the caret
# is in the ID box; a click on a bar's picture (a pop-up that never
# activates) leaves both.
launcher_active() { e2e_wm_active_is "$skin_x" || e2e_wm_active_is "$dialog_x"; }
e2e_check "the window manager gives the launcher the focus at start" e2e_wait_until 10 launcher_active
e2e_check "with the caret in the login ID box" e2e_wait_until 10 e2e_focus_is 1016
e2e_click_control 1011
sleep 1
e2e_log "active after the click on the bar: $(e2e_wm_active)"
e2e_check "a click on a bar leaves the launcher active" launcher_active
e2e_check "and the caret in the login ID box" e2e_focus_is 1016
xdotool type --delay 20 player
e2e_check "where typing goes on" e2e_wait_until 5 e2e_text_is 1016 player
e2e_finish

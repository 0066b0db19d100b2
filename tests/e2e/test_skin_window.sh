#!/usr/bin/env bash
# The skin window carries the launcher dialog: the dialog's top-left corner
# stays on the skin's after every move (a drag of the skin included), and the
# pop-ups that draw the bars' animations stay on the bars; hiding the skin
# hides the dialog, and Escape does nothing.
source "$(dirname "$0")/lib.sh"
e2e_begin

game="$E2E_WORK/game"
e2e_full_game_folder "$game" <<'SCRIPT'
total 1
item 500 Checking installed files
hang
SCRIPT
e2e_start_launcher "$game/Bin" "$game/Bin/VeRadOvazezev.exe"
launcher=$LAUNCHER_PID
e2e_check "the launcher shows its window" e2e_wait_window "Marrowkick" 90
sleep 2
e2e_screenshot skin
e2e_check "at start the dialog lies on the skin's top-left corner" e2e_same_origin
e2e_check "the bars' animations play in pop-ups of their own on the bars" e2e_wait_until 5 e2e_bar_popups_on_bars
skin=$(e2e_skin_line | e2e_window_handle)

e2e_inspector move "$skin" 120 80
e2e_check "moved by another program, the skin is where it was put" e2e_wait_until 5 e2e_skin_at 120 80
e2e_check "and the dialog followed" e2e_wait_until 5 e2e_same_origin

# A drag on a part of the skin where the dialog is transparent (the bar
# under the title, 300 and 165 pixels into the skin): the click falls through
# the dialog's colour key to the skin.
xdotool mousemove --sync 420 245 mousedown 1
sleep 0.3
xdotool mousemove --sync 470 275
sleep 0.3
xdotool mousemove --sync 520 305
sleep 0.3
xdotool mouseup 1
sleep 1
e2e_log "after the drag: skin at $(e2e_skin_line | e2e_window_origin), dialog at $(e2e_dialog_line | e2e_window_origin)"
e2e_check "a drag on the skin moves it" e2e_not e2e_skin_at 120 80
e2e_check "and the dialog with it" e2e_same_origin
e2e_check "and the bars' pop-ups with it" e2e_wait_until 5 e2e_bar_popups_on_bars
e2e_screenshot after-drag

e2e_inspector show "$skin" 0
e2e_check "hiding the skin hides the dialog" e2e_wait_until 5 e2e_not e2e_dialog_visible
e2e_inspector show "$skin" 1
e2e_check "showing the skin shows the dialog again" e2e_wait_until 5 e2e_dialog_visible
e2e_check "and the bars' pop-ups on the bars" e2e_wait_until 5 e2e_bar_popups_on_bars

xdotool mousemove --sync 520 320 click 1
xdotool key Escape
sleep 1
e2e_check "Escape on the skin does nothing" kill -0 "$launcher"
e2e_finish

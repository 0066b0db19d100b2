#!/usr/bin/env bash
# The launcher window as a player handles it: the box limits and the masked
# password, Escape ignored, Enter only while the start button is available,
# the remembered ID restored with the box ticked, "remember me" saving at
# once, the marker file's banner page, no taskbar button of its own, and the
# close button ending the whole launcher.
source "$(dirname "$0")/lib.sh"
e2e_begin

e2e_login_service_start --account player:marrow123:123456789
game="$E2E_WORK/game"
e2e_full_game_folder "$game" <<SCRIPT
$(e2e_server_list_lines)
total 1
item 300 Checking installed files
await go-done 1 60000
write_server_list
write_game_version
ready
done 1
hang
SCRIPT
# A remembered ID from an earlier start, and the marker file.
printf '<?xml version="1.0"?>\n<LauncherProperties>\n\t<Remember>1</Remember>\n\t<Id>veteran</Id>\n</LauncherProperties>\n' \
  >"$game/System/Launcher.Properties"
: >"$game/VavuzOvo.dat"

e2e_start_launcher "$game/Bin" "$game/Bin/VeRadOvazezev.exe"
launcher=$LAUNCHER_PID
e2e_check "the launcher shows its window" e2e_wait_window "Marrowkick" 90
e2e_wait_until 10 e2e_text_nonempty 1016 || true
e2e_check "the remembered ID is shown" e2e_text_is 1016 "veteran"
e2e_check "with the box ticked" e2e_wait_until 10 e2e_checked 1025
e2e_check "with the marker file the banner opens banner.aspx?from=266666" \
  e2e_file_has "$game/Bin/LauncherLog.txt" "Web Navigate: https://notice.marrowkick.example/banner.aspx?from=266666"

e2e_type_into 1016 "abcdefghijklmnopqrstuvwxyz"
e2e_check "the login ID box takes 16 characters" e2e_text_is 1016 "abcdefghijklmnop"
e2e_type_into 1017 "123456789012345678"
e2e_check "the password box takes 12, shown as U+25CF" e2e_edit_state_is 1017 "25cf,12,12"
e2e_screenshot typed

# Enter while the start button is disabled does nothing.
e2e_click_control 1017
xdotool key Return
sleep 1
e2e_check "Enter does nothing while the start button is disabled" e2e_text_is 1036 ""

xdotool key Escape
sleep 1
e2e_check "Escape does nothing" kill -0 "$launcher"
e2e_check "and the dialog stays" e2e_dialog_is_tool_window

# Clearing "remember me" saves at once and keeps the stored ID.
e2e_click_control 1025
e2e_check "clearing \"remember me\" saves at once" e2e_wait_until 5 e2e_file_has "$game/System/Launcher.Properties" "<Remember>0</Remember>"
e2e_check "and keeps the stored ID" e2e_file_has "$game/System/Launcher.Properties" "<Id>veteran</Id>"
e2e_click_control 1025
e2e_check "ticking it again saves at once" e2e_wait_until 5 e2e_file_has "$game/System/Launcher.Properties" "<Remember>1</Remember>"

e2e_check "the dialog has no taskbar button of its own (a tool window)" e2e_dialog_is_tool_window

e2e_click_control 1007
e2e_check "the close button ends the whole launcher" e2e_wait_exit "$launcher" 30
e2e_check "and leaves the stored ID as it was" e2e_file_has "$game/System/Launcher.Properties" "<Id>veteran</Id>"

# WM_CLOSE sent to the dialog itself (as the system's close command does)
# ends the whole launcher too.
wine_end_programs "$game"
e2e_start_launcher "$game/Bin" "$game/Bin/VeRadOvazezev.exe"
launcher=$LAUNCHER_PID
e2e_check "started again" e2e_wait_window "Marrowkick" 90
e2e_inspector close "$(e2e_dialog_line | e2e_window_handle)"
e2e_check "WM_CLOSE to the dialog ends the whole launcher" e2e_wait_exit "$launcher" 30
e2e_finish

#!/usr/bin/env bash
# The launcher as a player uses it from the keyboard, with no click before
# typing: the caret starts in the login ID box (in the password box when an
# ID was remembered), Tab moves on in the template's order, Enter logs in.
# Switching to another program and back, or a click on the skin's artwork,
# leaves the caret where it was. Tab reaches the start button, which then
# shows its focus cue, and Space starts the game. Every image button is
# named by its window text.
source "$(dirname "$0")/lib.sh"
e2e_begin

e2e_login_service_start --account player:marrow123:123456789
login_posts() { grep -c '"method": "POST"' "$LOGIN_LOG" 2>/dev/null || true; }
# The service got $1 more login requests than it had when $2 was counted.
posts_since() { [ "$(login_posts)" = "$(($2 + $1))" ]; }

# The game client of $1 ran with the player's login.
client_started() {
  local record="$1/Bin/zuclient-run.txt"
  e2e_wait_until 30 test -s "$record" &&
    [ "$(e2e_record_field "$record" command_line)" = ' -ServerGroup "1" -LoginID "player" -LoginOTP "123456789" -Language "en"' ]
}

# ---- 1. A new player: type the ID, Tab, the password, Enter ----
game="$E2E_WORK/new-player"
e2e_ready_script | e2e_full_game_folder "$game"
e2e_start_launcher "$game/Bin" "$game/Bin/VeRadOvazezev.exe"
launcher=$LAUNCHER_PID
e2e_check "new player: the launcher shows its window" e2e_wait_window "Marrowkick" 90
e2e_check "new player: PLAY becomes available" e2e_wait_until 30 e2e_control_enabled 1
e2e_check "new player: the caret is in the login ID box" e2e_focus_is 1016
e2e_check "new player: the launcher is in the foreground" e2e_in_foreground
e2e_skin_line | e2e_rest_pointer_on

names=(1 Play 1007 Close 1045 Facebook 1046 Twitter 1047 YouTube 1048 Home 1049 Register 1050 Forum)
for ((i = 0; i < ${#names[@]}; i += 2)); do
  e2e_check "image button ${names[i]} is named \"${names[i + 1]}\"" e2e_text_is "${names[i]}" "${names[i + 1]}"
done

xdotool type --delay 20 player
xdotool key Tab
xdotool type --delay 20 marrow123
posts=$(login_posts)
e2e_check "new player: the ID went into the ID box" e2e_text_is 1016 player
e2e_check "new player: Tab took the caret to the password box" e2e_caret_is 9,9 1017
e2e_screenshot new-player-typed
xdotool key Return
e2e_check "new player: Enter sends the login to the service" e2e_wait_until 20 posts_since 1 "$posts"
e2e_check "new player: the game client starts" client_started "$game"
e2e_check "new player: the launcher ends" e2e_wait_exit "$launcher" 30
wine_end_programs "$game"

# ---- 2. A remembered ID: only the password, with a switch to another program in between ----
game="$E2E_WORK/remembered"
e2e_ready_script | e2e_full_game_folder "$game"
printf '<?xml version="1.0"?>\n<LauncherProperties>\n\t<Remember>1</Remember>\n\t<Id>player</Id>\n</LauncherProperties>\n' \
  >"$game/System/Launcher.Properties"
e2e_start_launcher "$game/Bin" "$game/Bin/VeRadOvazezev.exe"
launcher=$LAUNCHER_PID
e2e_check "remembered: the launcher shows its window" e2e_wait_window "Marrowkick" 90
e2e_check "remembered: PLAY becomes available" e2e_wait_until 30 e2e_control_enabled 1
e2e_check "remembered: the ID box holds the remembered ID" e2e_text_is 1016 player
e2e_check "remembered: the caret is in the password box" e2e_focus_is 1017
e2e_skin_line | e2e_rest_pointer_on
xdotool type --delay 20 marrow

e2e_other_program_start
e2e_check "remembered: another program comes to the foreground" e2e_wait_until 20 e2e_not e2e_in_foreground
e2e_other_program_line | e2e_rest_pointer_on
xdotool type --delay 20 elsewhere
e2e_screenshot remembered-other-program
e2e_switch_back_to_launcher
e2e_check "remembered: switched back, the launcher is in the foreground" e2e_wait_until 10 e2e_in_foreground
e2e_check "remembered: the caret is where it was, after \"marrow\"" e2e_caret_is 6,6 1017
e2e_skin_line | e2e_rest_pointer_on
xdotool type --delay 20 123
e2e_check "remembered: the rest of the password follows" e2e_caret_is 9,9 1017
posts=$(login_posts)
xdotool key Return
e2e_check "remembered: Enter sends the login to the service" e2e_wait_until 20 posts_since 1 "$posts"
e2e_check "remembered: the game client starts" client_started "$game"
e2e_check "remembered: the launcher ends" e2e_wait_exit "$launcher" 30
e2e_check "remembered: what was typed in the other program stayed there" test "$(e2e_other_program_end)" = elsewhere
wine_end_programs "$game"

# ---- 3. A click on the artwork; Enter before the patch is done; Tab to PLAY and Space ----
game="$E2E_WORK/click-and-space"
e2e_ready_script "await go-done 1 60000" | e2e_full_game_folder "$game"
e2e_start_launcher "$game/Bin" "$game/Bin/VeRadOvazezev.exe"
launcher=$LAUNCHER_PID
e2e_check "artwork: the launcher shows its window" e2e_wait_window "Marrowkick" 90
e2e_check "artwork: the server list is taken over" \
  e2e_wait_until 20 e2e_file_has "$game/Bin/LauncherLog.txt" "Launcher Config Loaded"
e2e_check "artwork: the caret is in the login ID box" e2e_focus_is 1016
e2e_skin_line | e2e_rest_pointer_on
xdotool type --delay 20 pla
# The bar under the title, 300 and 165 pixels into the skin: the dialog is
# transparent there, so the click reaches the skin's artwork.
skin_origin=($(e2e_skin_line | e2e_window_origin))
xdotool mousemove --sync $((skin_origin[0] + 300)) $((skin_origin[1] + 165)) click 1
sleep 0.5
xdotool type --delay 20 yer
e2e_check "artwork: after a click on the artwork the typing goes on in the ID box" e2e_text_is 1016 player
xdotool key Tab
xdotool type --delay 20 marrow123
posts=$(login_posts)
e2e_check "artwork: PLAY is not available yet" e2e_not e2e_control_enabled 1
xdotool key Return
sleep 1
e2e_check "artwork: Enter does nothing while PLAY is not available" posts_since 0 "$posts"
e2e_log "login requests: $posts before Enter, $(login_posts) after; status line \"$(e2e_control_text 1036)\""
e2e_check "artwork: and the launcher stays" kill -0 "$launcher"

wine "$MARROWKICK_BUILD_DIR/tests/e2e/bridge_value.exe" "$game/Bin/kv.dll" go-done 1 </dev/null >/dev/null 2>&1
e2e_check "artwork: PLAY becomes available" e2e_wait_until 30 e2e_control_enabled 1
e2e_check "artwork: the caret stayed in the password box" e2e_caret_is 9,9 1017
sleep 1
e2e_check "artwork: PLAY is on screen" e2e_capture_control 1 "$E2E_WORK/play-unfocused.png"
e2e_check "artwork: PLAY shows no focus cue before Tab" e2e_not e2e_focus_cue_shown "$E2E_WORK/play-unfocused.png"
xdotool key Tab
e2e_check "artwork: Tab reaches PLAY" e2e_wait_until 5 e2e_focus_is 1
sleep 0.5
e2e_capture_control 1 "$E2E_WORK/play-focused.png"
e2e_check "artwork: PLAY shows its focus cue" e2e_focus_cue_shown "$E2E_WORK/play-focused.png"
xdotool key Tab
e2e_check "artwork: the next Tab reaches the close button" e2e_wait_until 5 e2e_focus_is 1007
sleep 0.5
e2e_capture_control 1 "$E2E_WORK/play-left.png"
e2e_check "artwork: PLAY's cue goes with the focus" e2e_not e2e_pictures_differ "$E2E_WORK/play-unfocused.png" "$E2E_WORK/play-left.png"
e2e_capture_control 1007 "$E2E_WORK/close-focused.png"
e2e_check "artwork: the close button shows its focus cue" e2e_focus_cue_shown "$E2E_WORK/close-focused.png"
xdotool key shift+Tab
e2e_check "artwork: Shift+Tab goes back to PLAY" e2e_wait_until 5 e2e_focus_is 1
e2e_screenshot play-focused
xdotool key space
e2e_check "artwork: Space on PLAY sends the login to the service" e2e_wait_until 20 posts_since 1 "$posts"
e2e_check "artwork: the game client starts" client_started "$game"
e2e_check "artwork: the launcher ends" e2e_wait_exit "$launcher" 30
e2e_finish

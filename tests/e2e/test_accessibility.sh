#!/usr/bin/env bash
# The launcher dialog as a screen reader reads it: every control through the
# accessible object the system hands out for it (oleacc), its name, role and
# state. The launcher answers for the controls it names with objects of its
# own, so the roles and states are Windows' on Wine too: the image buttons
# are push buttons named by their texts, PLAY unavailable while disabled;
# the edit boxes are text named "Login ID" and "Password", the password box
# protected and never named by what was typed; the remember box is a check
# box named "Remember me" whose checked state follows a click; the
# percentages, the status lines, the game version, the labels, the captions
# and the password link are static text that reads as shown. The whole table
# is kept in accessible.txt.
source "$(dirname "$0")/lib.sh"
e2e_begin

e2e_login_service_start --account player:marrow123:123456789
game="$E2E_WORK/game"
e2e_full_game_folder "$game" <<SCRIPT
set login_url $LOGIN_SERVICE/login.aspx
total 4
state 2
percent 60
message Downloading patch 1.0.11470
await go-done 1 60000
done 1
hang
SCRIPT
e2e_start_launcher "$game/Bin" "$game/Bin/VeRadOvazezev.exe"
e2e_check "the launcher shows its window" e2e_wait_window "Marrowkick" 90
e2e_check "the percentages show" e2e_wait_until 20 e2e_text_is 1034 "60%"

# The reader's line of control $1 ("accessible id=<id> role=<n> role_text=... state=<hex> name=...").
table="$E2E_WORK/accessible.txt"
read_table() {
  wine "$MARROWKICK_BUILD_DIR/tests/e2e/accessible_reader.exe" "$(e2e_dialog_line | e2e_window_handle)" \
    </dev/null 2>/dev/null | tr -d '\r' >"$table"
}
row() { grep -E "^accessible id=$1 " "$table" | head -n 1; }
name_is() { row "$1" | grep -qF " name=\"$2\""; }
role_of() { row "$1" | sed -nE 's/.* role=([0-9-]+) .*/\1/p'; }
role_is() { [ "$(role_of "$1")" = "$2" ]; }
state_of() { row "$1" | sed -nE 's/.* state=([0-9a-f]+) .*/\1/p'; }
state_has() { local state; state="$(state_of "$1")"; [ -n "$state" ] && (( (0x$state & $2) != 0 )); }
state_lacks() { local state; state="$(state_of "$1")"; [ -n "$state" ] && (( (0x$state & $2) == 0 )); }

readonly ROLE_STATICTEXT=41 ROLE_TEXT=42 ROLE_PUSHBUTTON=43 ROLE_CHECKBUTTON=44
readonly STATE_UNAVAILABLE=0x1 STATE_CHECKED=0x10 STATE_FOCUSABLE=0x100000 STATE_PROTECTED=0x20000000

read_table
e2e_log "the dialog as a screen reader reads it:"
cat "$table"

buttons=(1 Play 1007 Close 1045 Facebook 1046 Twitter 1047 YouTube 1048 Home 1049 Register 1050 Forum)
for ((i = 0; i < ${#buttons[@]}; i += 2)); do
  id=${buttons[i]} name=${buttons[i + 1]}
  e2e_check "image button $id is named \"$name\"" name_is "$id" "$name"
  e2e_check "image button $id is a push button" role_is "$id" "$ROLE_PUSHBUTTON"
done
e2e_check "PLAY is disabled until the patch is done" e2e_not e2e_control_enabled 1
e2e_check "and reads as unavailable" state_has 1 "$STATE_UNAVAILABLE"
e2e_check "and not focusable" state_lacks 1 "$STATE_FOCUSABLE"
e2e_check "the close button reads as available" state_lacks 1007 "$STATE_UNAVAILABLE"

e2e_check "the ID box is named \"Login ID\"" name_is 1016 "Login ID"
e2e_check "the ID box is editable text" role_is 1016 "$ROLE_TEXT"
e2e_check "the ID box takes the focus" state_has 1016 "$STATE_FOCUSABLE"
e2e_check "the ID box is not protected" state_lacks 1016 "$STATE_PROTECTED"
e2e_check "the password box is named \"Password\"" name_is 1017 "Password"
e2e_check "the password box is editable text" role_is 1017 "$ROLE_TEXT"
e2e_check "the password box is protected" state_has 1017 "$STATE_PROTECTED"

e2e_check "the remember box is named \"Remember me\"" name_is 1025 "Remember me"
e2e_check "the remember box is a check box" role_is 1025 "$ROLE_CHECKBUTTON"
e2e_check "the remember box starts clear" e2e_unchecked 1025
e2e_check "and reads as not checked" state_lacks 1025 "$STATE_CHECKED"
e2e_check "the remember box shows no text of its own" e2e_text_is 1025 ""

e2e_check "the CURRENT percentage reads \"60%\"" name_is 1034 "60%"
e2e_check "the TOTAL percentage reads its text" name_is 1035 "$(e2e_control_text 1035)"
e2e_check "the patch-state line reads its message" name_is 1021 "Downloading patch 1.0.11470"
# The labels, the captions and the password link read as the texts they show.
labels=(1023 "LOGIN ID" 1022 "PASSWORD" 1056 "REMEMBER ME" 1043 "VERSION" 1037 "Home" 1038 "Register"
  1053 "Forum" 1054 "I forgot my password")
for ((i = 0; i < ${#labels[@]}; i += 2)); do
  e2e_check "label ${labels[i]} reads \"${labels[i + 1]}\"" name_is "${labels[i]}" "${labels[i + 1]}"
done
for id in 1034 1035 1036 1021 1042 1023 1022 1056 1043 1037 1038 1053 1054; do
  e2e_check "control $id is static text" role_is "$id" "$ROLE_STATICTEXT"
  e2e_check "control $id does not take the focus" state_lacks "$id" "$STATE_FOCUSABLE"
done

# A click on the remember box, as a player's: the box is ticked and reads
# checked, under the same name; a second click clears both.
e2e_click_control 1025
e2e_check "a click ticks the remember box" e2e_wait_until 5 e2e_checked 1025
read_table
e2e_log "after the click: $(row 1025)"
e2e_check "the remember box reads as checked after the click" state_has 1025 "$STATE_CHECKED"
e2e_check "and is still a check box named \"Remember me\"" name_is 1025 "Remember me"
e2e_click_control 1025
e2e_check "a second click clears it" e2e_wait_until 5 e2e_unchecked 1025
read_table
e2e_check "and it reads as not checked again" state_lacks 1025 "$STATE_CHECKED"

wine "$MARROWKICK_BUILD_DIR/tests/e2e/bridge_value.exe" "$game/Bin/kv.dll" go-done 1 </dev/null >/dev/null 2>&1
e2e_check "PLAY becomes available" e2e_wait_until 30 e2e_control_enabled 1
read_table
e2e_check "and reads as available" state_lacks 1 "$STATE_UNAVAILABLE"
e2e_check "and focusable" state_has 1 "$STATE_FOCUSABLE"

# The status line reads what it shows once it shows something; the password
# box keeps its name whatever was typed into it.
e2e_check "an empty login shows its message" e2e_try_login "" secret "Please input id and pw."
read_table
e2e_check "the status line reads its message" name_is 1036 "Please input id and pw."
e2e_check "the password box is still named \"Password\"" name_is 1017 "Password"
e2e_check "no control's name carries the typed password" e2e_not grep -qF secret "$table"
cp "$table" "$E2E_WORK/accessible-final.txt"
e2e_log "the dialog at the end:"
cat "$table"
e2e_finish

#!/usr/bin/env bash
# The launcher dialog as a screen reader reads it: every control through the
# accessible object the system gives it (oleacc), its name, role and state.
# The image buttons are named by their texts, the edit boxes by the labels
# just before them, the password box is protected, the remember box is named
# "Remember me" and follows a click, the percentages and the status line read
# as their texts. The whole table is kept in accessible.txt.
#
# Wine 8's oleacc gives a role of its own to edit boxes only; buttons, check
# boxes and statics are plain clients there and carry no checked state
# (Windows gives push button, check button, static text and the checked
# state), so the roles and the remember box's state are checked as
# "Windows' role, or Wine's client role".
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
role_of() { row "$1" | sed -E 's/.* role=([0-9-]+) .*/\1/'; }
state_of() { row "$1" | sed -E 's/.* state=([0-9a-f]+) .*/\1/'; }
# Role $2 (oleacc's ROLE_SYSTEM_*), or under Wine the client role (10) of its
# default object for a control class it has no object of its own for.
role_is() { local role; role="$(role_of "$1")"; [ "$role" = "$2" ] || [ "$role" = 10 ]; }
role_exactly() { [ "$(role_of "$1")" = "$2" ]; }
state_has() { local state; state="$(state_of "$1")"; [ -n "$state" ] && (( (0x$state & $2) != 0 )); }

readonly ROLE_TEXT=42 ROLE_PUSHBUTTON=43 ROLE_CHECKBUTTON=44 ROLE_STATICTEXT=41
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
e2e_check "PLAY reads as unavailable until the patch is done" state_has 1 "$STATE_UNAVAILABLE"

e2e_check "the ID box is named \"LOGIN ID\", its label" name_is 1016 "LOGIN ID"
e2e_check "the ID box is editable text" role_exactly 1016 "$ROLE_TEXT"
e2e_check "the ID box takes the focus" state_has 1016 "$STATE_FOCUSABLE"
e2e_check "the ID box is not protected" e2e_not state_has 1016 "$STATE_PROTECTED"
e2e_check "the password box is named \"PASSWORD\", its label" name_is 1017 "PASSWORD"
e2e_check "the password box is editable text" role_exactly 1017 "$ROLE_TEXT"
e2e_check "the password box is protected" state_has 1017 "$STATE_PROTECTED"

e2e_check "the remember box is named \"Remember me\"" name_is 1025 "Remember me"
e2e_check "the remember box is a check box" role_is 1025 "$ROLE_CHECKBUTTON"
e2e_check "the remember box starts clear" e2e_not state_has 1025 "$STATE_CHECKED"

e2e_check "the CURRENT percentage reads \"60%\"" name_is 1034 "60%"
e2e_check "the TOTAL percentage reads its text" name_is 1035 "$(e2e_control_text 1035)"
e2e_check "the patch-state line reads its message" name_is 1021 "Downloading patch 1.0.11470"
for id in 1034 1035 1036 1021; do
  e2e_check "control $id is static text" role_is "$id" "$ROLE_STATICTEXT"
done

# A click on the remember box: the box is ticked, and a reader that knows
# check boxes reads it checked; the name stays.
e2e_click_control 1025
e2e_check "a click ticks the remember box" e2e_wait_until 5 e2e_checked 1025
read_table
e2e_log "after the click: $(row 1025)"
checked_or_wine_client() { state_has 1025 "$STATE_CHECKED" || [ "$(role_of 1025)" = 10 ]; }
e2e_check "the remember box reads as checked after the click" checked_or_wine_client
e2e_check "and is still named \"Remember me\"" name_is 1025 "Remember me"

wine "$MARROWKICK_BUILD_DIR/tests/e2e/bridge_value.exe" "$game/Bin/kv.dll" go-done 1 </dev/null >/dev/null 2>&1
e2e_check "PLAY becomes available" e2e_wait_until 30 e2e_control_enabled 1
read_table
e2e_check "and reads as available" e2e_not state_has 1 "$STATE_UNAVAILABLE"

# The status line reads what it shows once it shows something; the password
# box still reads its label, never what was typed.
e2e_check "an empty login shows its message" e2e_try_login "" secret "Please input id and pw."
read_table
e2e_check "the status line reads its message" name_is 1036 "Please input id and pw."
e2e_check "the password box reads its label, not the password" name_is 1017 "PASSWORD"
cp "$table" "$E2E_WORK/accessible-final.txt"
e2e_finish

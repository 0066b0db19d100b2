#include "dialog/start_button_focus.h"

LauncherControl NextTypingBox(const LauncherView& view) {
  return view.ControlTextLength(LauncherControl::kLoginIdBox) > 0 ? LauncherControl::kPasswordBox
                                                                   : LauncherControl::kLoginIdBox;
}

void DisableStartButton(LauncherView& view) {
  if (view.StartButtonHasFocus()) view.MoveFocusTo(NextTypingBox(view));
  view.EnableStartButton(false);
}

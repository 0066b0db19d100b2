// CZuStatic: a static text drawn straight onto its dialog's background. The
// dialog colours it with a transparent background, so on every text change
// the dialog's own background is repainted under it first; otherwise the old
// text would stay visible under the new one.
#pragma once

#include <windows.h>

#include "framework/controls_win.h"

class CZuStatic : public CStatic {
 public:
  CZuStatic() = default;
  ~CZuStatic() override;

 protected:
  // The default handling (the text is stored and drawn), then the parent's
  // area under the control is invalidated with erase and repainted at once.
  LRESULT OnSetText(WPARAM wParam, LPARAM lParam);

  DECLARE_MESSAGE_MAP()
};

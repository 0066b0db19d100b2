// What the launcher dialog's behaviour needs of the window. CVeRadOvazezevDlg
// implements it over its controls; the behaviour objects (patch_progress.h,
// start_command.h, window_commands.h) make every window call through it, so
// they run natively against a fake.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "dialog/launcher_controls.h"
#include "platform/secret_text.h"

class LauncherView {
 public:
  virtual ~LauncherView() = default;

  // Texts of the controls (edit boxes, statics). Whatever the window holds,
  // as wide text.
  virtual void SetControlText(LauncherControl control, const std::wstring& text) = 0;
  virtual std::wstring ControlText(LauncherControl control) const = 0;
  // The length of a control's text in characters, without reading the text.
  virtual std::size_t ControlTextLength(LauncherControl control) const = 0;
  // A control's text read straight into a buffer that wipes it when it goes:
  // how the password box is read, and only when the login needs it.
  virtual platform::SecretWideText SecretControlText(LauncherControl control) const = 0;
  // Whether the dialog holds a control with this id.
  virtual bool HasControl(LauncherControl control) const = 0;
  // An entry of the string table (LauncherText).
  virtual std::wstring LoadText(LauncherText text) const = 0;

  // The start button's window: enabled or disabled. The behaviour disables
  // it through DisableStartButton (start_button_focus.h), which first moves
  // the keyboard focus off it.
  virtual void EnableStartButton(bool enabled) = 0;
  // Whether the start button has the keyboard focus.
  virtual bool StartButtonHasFocus() const = 0;
  // Gives `control` the keyboard focus the way the dialog manager does
  // (WM_NEXTDLGCTL): the default button and an edit box's selection follow.
  virtual void MoveFocusTo(LauncherControl control) = 0;
  // Sets or clears the start button's disabled look (m_bDisabledLook) and
  // invalidates the button with background erase.
  virtual void SetStartButtonDisabledLook(bool disabled_look) = 0;
  // SetImage of an image button: a "GIF" picture resource and its colour key
  // (a Windows colour value, 0x00BBGGRR).
  virtual void SetButtonImage(LauncherControl button, int picture_id, std::uint32_t colour_key) = 0;

  // The language box's current selection; none while nothing is selected.
  virtual std::optional<int> LanguageSelection() const = 0;
  // The "remember me" check box: ticked means BST_CHECKED.
  virtual bool IsRememberTicked() const = 0;
  virtual void SetRememberTicked(bool ticked) = 0;

  // Cuts a progress bar's picture control to `fraction` (0 to 1) of its full
  // width, PictureBarWidth (dialog/picture_bar.h): it keeps its left, top
  // and height (in the dialog's client coordinates), is repainted, and its
  // shown rectangle becomes (0, 0, width, height).
  virtual void CutProgressBar(LauncherControl bar, float fraction) = 0;

  // NavigateTo of a notice page (kBannerPage or kNewsPage).
  virtual void NavigatePage(LauncherControl page, const std::wstring& address) = 0;
  // Opens the address ("open", SW_SHOWNORMAL, no parameters and no working
  // folder) through the desktop's shell, unelevated, or ShellExecute where
  // there is none; the result is not looked at.
  virtual void OpenLink(const std::wstring& address) = 0;

  // Sends WM_CLOSE to the skin window and returns once it was handled;
  // nothing when the skin window is not set.
  virtual void CloseSkinWindow() = 0;

  // The steps of the window's own ending that the close paths order.
  virtual void ReleaseLabelFont() = 0;   // the font object of m_fontLabel
  virtual void StopPollTimer() = 0;      // KillTimer(kPollTimerId)
  virtual void DefaultClose() = 0;       // the base class's WM_CLOSE processing
  virtual void DefaultDestroy() = 0;     // the base class's WM_DESTROY processing
  // CDialog::EndDialog. The dialog's override of this one hides CDialog's
  // own, which it calls.
  virtual void EndDialog(int result) = 0;
};

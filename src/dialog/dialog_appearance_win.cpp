/*
 * Gives the launcher dialog its look: text colours and brushes for the colour messages, fonts for
 * some of its controls, and the layered window's colour key. Colours are looked up by control id
 * at each message, while the fonts are made and handed out in one call. MakeColourKeyed and the
 * later PutOnScreenWhole must get the same FirstShowOrder, because in each order one of them
 * relies on the other to set the key.
 */
#include "dialog/dialog_appearance_win.h"

#include "dialog/progress_bars.h"
#include "framework/wnd_win.h"
#include "resources/resource.h"

namespace {

struct TextColour {
  int controlId;
  // Stored as 0x00BBGGRR: RGB(255, 112, 112) is 0x007070FF.
  COLORREF colour;
};

constexpr TextColour kTextColours[] = {
    {IDC_STATIC_PASSWORD_LABEL, RGB(228, 228, 228)},
    {IDC_STATIC_ID_LABEL, RGB(228, 228, 228)},
    {IDC_STATIC_STATUS, RGB(255, 112, 112)},
    {IDC_STATIC_HOME, RGB(196, 195, 195)},
    {IDC_STATIC_REGISTER, RGB(196, 195, 195)},
    {IDC_STATIC_FORUM, RGB(196, 195, 195)},
    {IDC_STATIC_VERSION, RGB(138, 138, 138)},
    {IDC_STATIC_VERSION_LABEL, RGB(138, 138, 138)},
    {IDC_STATIC_CURRENT_LABEL, RGB(243, 243, 243)},
    {IDC_STATIC_TOTAL_LABEL, RGB(243, 243, 243)},
    {IDC_STATIC_FORGOT_PASSWORD, RGB(87, 184, 239)},
    {IDC_STATIC_REMEMBER, RGB(179, 179, 179)},
    // The patch-state line: without a colour of its own it was drawn in the
    // device context's default, black, over the dark panel beneath it.
    {IDC_STATIC_PATCH_MESSAGE, RGB(228, 228, 228)},
};

struct FontDescription {
  int height;  // positive: the cell height in pixels
  int weight;
};

constexpr FontDescription kLabelFont{12, FW_BOLD};
constexpr FontDescription kStatusFont{16, FW_BOLD};
constexpr FontDescription kLinkFont{5, FW_NORMAL};

// The width of 0 lets the font mapper choose one that suits the height.
bool CreateDialogFont(CFont& font, FontDescription description) {
  return font.CreateFont(description.height, 0, 0, 0, description.weight, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                         OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                         DEFAULT_PITCH | FF_DONTCARE, L"MS Sans Serif") != FALSE;
}

// The control keeps only the handle and does not own it, so the font must outlive its use there.
void GiveFont(CWnd* dialog, int controlId, HFONT font) {
  HWND control = dialog->GetDlgItemHandle(controlId);
  if (control != nullptr) ::SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
}

}  // namespace

// The bars' table is searched first, so its colour would win for an id in both. A null `colour`
// only asks whether the id has one; when the answer is false, `*colour` is left untouched.
bool FindLauncherTextColour(int controlId, COLORREF* colour) {
  // The progress bars' percentages take theirs from the bars' table.
  for (const ProgressBarRow& bar : kProgressBars) {
    if (static_cast<int>(bar.percent) != controlId) continue;
    if (colour != nullptr) *colour = static_cast<COLORREF>(bar.text_colour);
    return true;
  }
  for (const TextColour& entry : kTextColours) {
    if (entry.controlId != controlId) continue;
    if (colour != nullptr) *colour = entry.colour;
    return true;
  }
  return false;
}

HBRUSH LauncherControlBrush(CDC* dc, CWnd* control, UINT ctlColor, HBRUSH baseBrush,
                            HBRUSH keyBrush) {
  switch (ctlColor) {
    case CTLCOLOR_DLG:
      return keyBrush;
    case CTLCOLOR_STATIC: {
      if (dc != nullptr) {
        dc->SetBkMode(TRANSPARENT);
        COLORREF colour = 0;
        if (control != nullptr && control->GetSafeHwnd() != nullptr &&
            FindLauncherTextColour(control->GetDlgCtrlID(), &colour)) {
          dc->SetTextColor(colour);
        }
      }
      // The hollow brush fills nothing, so what the dialog painted underneath stays visible behind
      // the letters. Being a stock object, it needs no deletion.
      return static_cast<HBRUSH>(::GetStockObject(HOLLOW_BRUSH));
    }
    default:
      return baseBrush;
  }
}

bool InitDialogFonts(CWnd* dialog, CFont& label, CFont& status, CFont& link) {
  const bool labelMade = CreateDialogFont(label, kLabelFont);
  const bool statusMade = CreateDialogFont(status, kStatusFont);
  const bool linkMade = CreateDialogFont(link, kLinkFont);
  // Checked after the creation: without a dialog window the result is false, yet the caller's
  // fonts have been made.
  if (dialog == nullptr || dialog->GetSafeHwnd() == nullptr) return false;

  for (int id : {IDC_STATIC_PASSWORD_LABEL, IDC_STATIC_ID_LABEL, IDC_COMBO_LANGUAGE}) {
    GiveFont(dialog, id, label);
  }
  GiveFont(dialog, IDC_STATIC_STATUS, status);
  for (int id : {IDC_STATIC_HOME, IDC_STATIC_REGISTER, IDC_STATIC_FORUM}) {
    GiveFont(dialog, id, link);
  }
  return labelMade && statusMade && linkMade;
}

FirstShowOrder FirstShowOrderOfThisSystem() {
  // The ntdll handle is borrowed, not counted, so it is not freed.
  HMODULE ntdll = ::GetModuleHandleW(L"ntdll.dll");
  const bool wine = ntdll != nullptr && ::GetProcAddress(ntdll, "wine_get_version") != nullptr;
  return wine ? FirstShowOrder::kPaintFirst : FirstShowOrder::kKeyFirst;
}

void MakeColourKeyed(CWnd* dialog, FirstShowOrder order) {
  if (dialog == nullptr || dialog->GetSafeHwnd() == nullptr) return;
  // WS_EX_APPWINDOW has to go, as it would force a taskbar button. WS_EX_LAYERED has to be set
  // before the key, since SetLayeredWindowAttributes fails on a window without it.
  dialog->ModifyStyleEx(WS_EX_APPWINDOW, WS_EX_LAYERED | WS_EX_TOOLWINDOW);
  // Something made the dialog visible already: there is no paint to wait for.
  if (order == FirstShowOrder::kKeyFirst || dialog->IsWindowVisible()) {
    ::SetLayeredWindowAttributes(dialog->GetSafeHwnd(), kDialogKeyColour, 0, LWA_COLORKEY);
  }
}

void PutOnScreenWhole(CWnd* dialog, FirstShowOrder order) {
  if (dialog == nullptr || dialog->GetSafeHwnd() == nullptr) return;
  // RDW_UPDATENOW has the painting done before the call returns, so in the paint-first order the
  // pixels exist when the key is set.
  const HWND window = dialog->GetSafeHwnd();
  ::RedrawWindow(window, nullptr, nullptr,
                 RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW | RDW_ERASENOW);
  // In the key-first order MakeColourKeyed has already set the key.
  if (order != FirstShowOrder::kPaintFirst) return;
  ::SetLayeredWindowAttributes(window, kDialogKeyColour, 0, LWA_COLORKEY);
  ::RedrawWindow(window, nullptr, nullptr, RDW_VALIDATE | RDW_NOERASE | RDW_NOFRAME | RDW_ALLCHILDREN);
}

/*
 * Applies a dialog template to a live dialog window at a chosen DPI and later hands the old font
 * back. Apply creates the font, sends it to the dialog, measures base units with it, resizes the
 * dialog, then moves the matched controls and gives them the font. m_dialog marks a layout in
 * force: Apply sets it once the font exists, and Restore clears it. m_controls records which
 * windows Restore has to visit, so a control must be added there whenever it receives the font.
 */
#include "dialog/fixed_dpi_layout_win.h"

#include <cstdint>
#include <string>
#include <vector>

#include "dialog/fixed_dpi_arithmetic.h"
#include "dialog/template_control_match.h"
#include "framework/dc_win.h"
#include "framework/wnd_win.h"

namespace {

// The dialog's direct children in Z order, which is their template order.
std::vector<HWND> ChildWindows(HWND dialog) {
  std::vector<HWND> children;
  for (HWND child = ::GetWindow(dialog, GW_CHILD); child != nullptr;
       child = ::GetWindow(child, GW_HWNDNEXT)) {
    children.push_back(child);
  }
  return children;
}

// Each template item's control window, or null for an item without one.
std::vector<HWND> ControlsForItems(HWND dialog, const DialogTemplate& dialogTemplate) {
  const std::vector<HWND> children = ChildWindows(dialog);
  std::vector<uint32_t> childIds;
  childIds.reserve(children.size());
  // childIds runs parallel to children, so an index found in one is valid in the other.
  for (HWND child : children) childIds.push_back(static_cast<uint32_t>(::GetDlgCtrlID(child)));

  std::vector<HWND> controls;
  for (int match : fixed_dpi::MatchItemsToChildren(dialogTemplate.items, childIds)) {
    // Null keeps the place of an item without a control, because Apply uses the same index for
    // controls and for the template's items.
    controls.push_back(match == fixed_dpi::kNoControl ? nullptr
                                                      : children[static_cast<size_t>(match)]);
  }
  return controls;
}

void SendFont(HWND window, HFONT font) {
  ::SendMessageW(window, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
}

// The base units of `font` on the dialog's paint DC; false when the DC or the
// measurement failed.
bool MeasureBaseUnits(HWND dialog, HFONT font, fixed_dpi::BaseUnits& units) {
  CPaintDC dc(dialog);
  if (dc.GetSafeHdc() == nullptr) return false;
  // Declared after dc, so it is destroyed before dc is.
  CScopedSelect selected(dc, font);
  if (!selected.Selected()) return false;
  TEXTMETRICW metrics{};
  SIZE extent{};
  if (!dc.GetTextMetrics(&metrics) ||
      !::GetTextExtentPoint32A(dc, fixed_dpi::kBaseUnitAlphabet, fixed_dpi::kBaseUnitAlphabetLength,
                               &extent)) {
    return false;
  }
  units = fixed_dpi::BaseUnitsFromMetrics(metrics.tmHeight, extent.cx);
  // A zero unit would scale every size on its axis to 0 pixels, so it counts as a failed
  // measurement.
  return units.horizontal > 0 && units.vertical > 0;
}

void SizeDialog(HWND dialog, const DialogTemplate& dialogTemplate, fixed_dpi::BaseUnits units) {
  RECT rect{};
  ::GetClientRect(dialog, &rect);
  const fixed_dpi::PixelSize client = fixed_dpi::ClientSizeFor(dialogTemplate, units);
  rect.right = client.width + rect.left;
  rect.bottom = client.height + rect.top;
  // Working from screen coordinates keeps the client area's top left corner in place while the
  // frame is added outward around it.
  POINT corners[2] = {{rect.left, rect.top}, {rect.right, rect.bottom}};
  ::ClientToScreen(dialog, &corners[0]);
  ::ClientToScreen(dialog, &corners[1]);
  rect = RECT{corners[0].x, corners[0].y, corners[1].x, corners[1].y};
  ::AdjustWindowRectEx(&rect, dialogTemplate.style, dialogTemplate.HasMenu() ? TRUE : FALSE,
                       dialogTemplate.extended_style);
  ::MoveWindow(dialog, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, TRUE);
}

}  // namespace

// The body runs before the members are destroyed, so m_layoutFont still exists while the windows
// are switched away from it.
CFixedDpiLayout::~CFixedDpiLayout() { Restore(); }

bool CFixedDpiLayout::Apply(const DialogTemplate& dialogTemplate, CWnd* dialog, double dpi) {
  // Without this, WM_GETFONT below would return the old layout font as the previous one, and the
  // controls recorded earlier would stay in the list.
  if (m_dialog != nullptr) Restore();
  HWND dialogWindow = dialog != nullptr ? dialog->GetSafeHwnd() : nullptr;
  if (dialogWindow == nullptr || !::IsWindow(dialogWindow)) return false;

  const fixed_dpi::LayoutFontParameters font = fixed_dpi::LayoutFontFor(dialogTemplate, dpi);
  // wchar_t is 16 bits on Windows, so each UTF-16 unit is carried over unchanged, surrogate pairs
  // included.
  const std::wstring face(font.face.begin(), font.face.end());
  if (!m_layoutFont.CreateFont(font.height, 0, 0, 0, font.weight, static_cast<BYTE>(font.italic),
                               FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                               CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE,
                               face.c_str())) {
    return false;
  }
  // From here on Restore has work to do, even if the measurement below fails.
  m_dialog = dialogWindow;
  // Must be read before SendFont replaces it. Null means the system font, and sending null back in
  // Restore selects that again.
  m_previousFont = reinterpret_cast<HFONT>(::SendMessageW(m_dialog, WM_GETFONT, 0, 0));
  SendFont(m_dialog, m_layoutFont);

  fixed_dpi::BaseUnits units;
  if (!MeasureBaseUnits(m_dialog, m_layoutFont, units)) return false;
  SizeDialog(m_dialog, dialogTemplate, units);

  const std::vector<HWND> controls = ControlsForItems(m_dialog, dialogTemplate);
  for (size_t i = 0; i < controls.size(); ++i) {
    HWND control = controls[i];
    if (control == nullptr) continue;
    // The style comes from the live window, not from the template item.
    const auto style = static_cast<uint32_t>(::GetWindowLongPtrW(control, GWL_STYLE));
    if (!fixed_dpi::KeepsOwnRect(style)) {
      // The rectangle is relative to the dialog's client area, which is what MoveWindow expects
      // for a child window.
      const fixed_dpi::PixelRect rect = fixed_dpi::ItemRectFor(dialogTemplate.items[i], units);
      ::MoveWindow(control, rect.x, rect.y, rect.width, rect.height, TRUE);
    }
    SendFont(control, m_layoutFont);
    m_controls.push_back(control);
  }
  return true;
}

void CFixedDpiLayout::Restore() {
  // Makes a repeated call do nothing, such as the destructor's after an explicit Restore.
  if (m_dialog == nullptr) return;
  // A window already destroyed has nothing to give the font back to.
  if (::IsWindow(m_dialog)) {
    SendFont(m_dialog, m_previousFont);
    // Windows can reuse a destroyed window's handle value, so the parent is checked as well as the
    // handle.
    for (HWND control : m_controls) {
      // A control destroyed since has nothing to give back.
      if (::IsWindow(control) && ::GetParent(control) == m_dialog) SendFont(control, m_previousFont);
    }
  }
  m_controls.clear();
  // Only the layout font is deleted; the previous font was merely borrowed from the dialog.
  m_layoutFont.DeleteObject();
  m_dialog = nullptr;
  m_previousFont = nullptr;
}

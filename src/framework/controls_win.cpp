/*
 * Creates standard Windows controls by class name, always as child windows. The button also
 * handles the owner-draw message passed back to it as a child notification, and the combo box
 * returns list items as strings.
 */
#include "framework/controls_win.h"

BOOL CButton::Create(const wchar_t* caption, DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  return CreateEx(0, L"BUTTON", caption, style | WS_CHILD, rect, parent, id);
}

void CButton::DrawItem(LPDRAWITEMSTRUCT) {}

// The base class is asked first; DrawItem sees WM_DRAWITEM only when that declines it.
bool CButton::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  if (CWnd::OnChildNotify(message, wParam, lParam, result)) return true;
  if (message != WM_DRAWITEM) return false;
  DrawItem(reinterpret_cast<LPDRAWITEMSTRUCT>(lParam));
  *result = TRUE;
  return true;
}

BOOL CStatic::Create(const wchar_t* text, DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  return CreateEx(0, L"STATIC", text, style | WS_CHILD, rect, parent, id);
}

BOOL CEdit::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  return CreateEx(0, L"EDIT", nullptr, style | WS_CHILD, rect, parent, id);
}

BOOL CComboBox::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  return CreateEx(0, L"COMBOBOX", nullptr, style | WS_CHILD, rect, parent, id);
}

std::wstring CComboBox::GetLBText(int index) const {
  const LRESULT length = ::SendMessageW(m_hWnd, CB_GETLBTEXTLEN, static_cast<WPARAM>(index), 0);
  if (length == CB_ERR || length < 0) return std::wstring();
  // The length leaves out the terminator that CB_GETLBTEXT also writes: "Red" gives 3, so the
  // buffer holds 4 and is cut back to 3.
  std::wstring text(static_cast<size_t>(length) + 1, L'\0');
  const LRESULT copied = ::SendMessageW(m_hWnd, CB_GETLBTEXT, static_cast<WPARAM>(index),
                                        reinterpret_cast<LPARAM>(&text[0]));
  text.resize(copied > 0 ? static_cast<size_t>(copied) : 0);
  return text;
}

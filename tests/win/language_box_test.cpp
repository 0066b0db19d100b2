// The launcher's language box on a real drop-down list: English only,
// selected, for every locale, the Korean one included. A request for entry 1
// of a box that lacks it clears the selection on Windows (CB_SETCURSEL with
// an index beyond the count); Wine keeps it, so there this test cannot tell
// the request made from the request left out.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "dialog/language_box_win.h"
#include "framework/framework_win.h"

namespace {

class LanguageBoxHost {
 public:
  LanguageBoxHost() {
    m_parent = ::CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 200, 200, nullptr, nullptr, nullptr, nullptr);
    HWND box = ::CreateWindowExW(0, L"COMBOBOX", L"", WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST, 10, 10, 120, 100,
                                 m_parent, reinterpret_cast<HMENU>(1008), nullptr, nullptr);
    m_box.Attach(box);
  }
  ~LanguageBoxHost() {
    m_box.Detach();
    ::DestroyWindow(m_parent);
  }
  CComboBox& box() { return m_box; }

  std::wstring SelectedText() {
    const LRESULT selection = ::SendMessageW(m_box.GetSafeHwnd(), CB_GETCURSEL, 0, 0);
    if (selection == CB_ERR) return L"(none)";
    wchar_t text[64] = {};
    ::SendMessageW(m_box.GetSafeHwnd(), CB_GETLBTEXT, static_cast<WPARAM>(selection), reinterpret_cast<LPARAM>(text));
    return text;
  }

 private:
  HWND m_parent = nullptr;
  CComboBox m_box;
};

TEST(LanguageBox, HoldsEnglishOnlySelectedForEveryLocale) {
  for (const char* locale : {"en", "ko", "", "de", "kor"}) {
    SCOPED_TRACE(locale);
    LanguageBoxHost host;
    FillLanguageBox(host.box(), locale);
    EXPECT_EQ(host.box().GetCount(), 1);
    EXPECT_EQ(::SendMessageW(host.box().GetSafeHwnd(), CB_GETCURSEL, 0, 0), 0);
    EXPECT_EQ(host.SelectedText(), L"English");
  }
}

}  // namespace

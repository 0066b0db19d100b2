// The notice pages' host: what the WebBrowser control finds on its site
// (IDocHostUIHandler, Silent), and the launcher dialog's handling of the
// control's BeforeNavigate2, NewWindow2 and NewWindow3. Wine renders no page
// (no Gecko engine), so no document ever asks for the host's flags or shows
// a context menu here: the tests whose names say so check the interfaces the
// control asks, which only Windows then uses to draw the page. Navigations
// do run under Wine up to the request, so the filter is checked on the real
// control as well.
#include <gtest/gtest.h>

#include <windows.h>
#include <exdisp.h>
#include <mshtmhst.h>

#include <memory>
#include <string>
#include <vector>

#include "base/owners_win.h"
#include "dialog/launcher_dialog_win.h"
#include "framework/control_site_win.h"
#include "framework/dialog_template_win.h"
#include "framework/framework_win.h"
#include "resources/resource.h"
#include "skin/web_browser_win.h"
#include "support/debug_output_capture.h"
#include "support/message_pump.h"
#include "support/page_server.h"
#include "support/template_item.h"

namespace {

using win_test::DebugOutputCapture;
using win_test::PageServer;
using win_test::PumpUntil;

class WebNoticeHost : public testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(AfxEnableControlContainer()); }
  void TearDown() override { AfxShutdownControlContainer(); }
};

// BeforeNavigate2's seven arguments as the control sends them (last first
// in DISPPARAMS): the address as a variant reference, Cancel as a
// VARIANT_BOOL reference.
class BeforeNavigateArguments {
 public:
  explicit BeforeNavigateArguments(const std::wstring& address) : m_address(MakeBstr(address.c_str())) {
    for (VARIANT& argument : m_arguments) ::VariantInit(&argument);
    ::VariantInit(&m_url);
    V_VT(&m_url) = VT_BSTR;
    V_BSTR(&m_url) = m_address.Get();
    V_VT(&m_arguments[0]) = VT_BOOL | VT_BYREF;  // Cancel
    V_BOOLREF(&m_arguments[0]) = &cancel;
    for (int i = 1; i <= 4; ++i) {  // Headers, PostData, TargetFrameName, Flags
      V_VT(&m_arguments[i]) = VT_VARIANT | VT_BYREF;
      V_VARIANTREF(&m_arguments[i]) = &m_empty;
    }
    V_VT(&m_arguments[5]) = VT_VARIANT | VT_BYREF;  // URL
    V_VARIANTREF(&m_arguments[5]) = &m_url;
    V_VT(&m_arguments[6]) = VT_DISPATCH;  // pDisp
    V_DISPATCH(&m_arguments[6]) = nullptr;
    m_params = {m_arguments, nullptr, 7, 0};
  }
  DISPPARAMS* Params() { return &m_params; }

  VARIANT_BOOL cancel = VARIANT_FALSE;

 private:
  UniqueBstr m_address;
  VARIANT m_url;
  VARIANT m_empty{};
  VARIANT m_arguments[7];
  DISPPARAMS m_params{};
};

// NewWindow3(ppDisp, Cancel, dwFlags, bstrUrlContext, bstrUrl), or
// NewWindow2(ppDisp, Cancel) when no address is given.
class NewWindowArguments {
 public:
  explicit NewWindowArguments(const wchar_t* address = nullptr)
      : m_address(MakeBstr(address)), m_context(MakeBstr(L"https://notice.marrowkick.example/banner.aspx")) {
    for (VARIANT& argument : m_arguments) ::VariantInit(&argument);
    const UINT count = address != nullptr ? 5 : 2;
    VARIANT* first = m_arguments + (5 - count);
    if (count == 5) {
      V_VT(&m_arguments[0]) = VT_BSTR;
      V_BSTR(&m_arguments[0]) = m_address.Get();
      V_VT(&m_arguments[1]) = VT_BSTR;
      V_BSTR(&m_arguments[1]) = m_context.Get();
      V_VT(&m_arguments[2]) = VT_UI4;
      V_UI4(&m_arguments[2]) = 0x00000002;  // NWMF_USERINITED
    }
    V_VT(&m_arguments[3]) = VT_BOOL | VT_BYREF;
    V_BOOLREF(&m_arguments[3]) = &cancel;
    V_VT(&m_arguments[4]) = VT_DISPATCH | VT_BYREF;
    V_DISPATCHREF(&m_arguments[4]) = &m_window;
    m_params = {first, nullptr, count, 0};
  }
  DISPPARAMS* Params() { return &m_params; }

  VARIANT_BOOL cancel = VARIANT_FALSE;

 private:
  UniqueBstr m_address;
  UniqueBstr m_context;
  IDispatch* m_window = nullptr;
  VARIANT m_arguments[5];
  DISPPARAMS m_params{};
};

// The launcher dialog as start-up makes it, not created: its event sink map
// is what the notice pages' events reach.
class LauncherDialogEvents {
 public:
  LauncherDialogEvents() {
    loaded = framework::LoadDialogResource(::GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDD_VERADOVAZEZEV_DIALOG),
                                           m_resource);
    if (loaded) m_dialog = std::make_unique<CVeRadOvazezevDlg>(m_resource, nullptr, m_config, StartServices{});
  }
  bool Send(UINT control, DISPID dispid, DISPPARAMS* params) { return m_dialog->OnEvent(control, dispid, params); }

  bool loaded = false;

 private:
  framework::DialogResource m_resource;
  LauncherConfig m_config;
  std::unique_ptr<CVeRadOvazezevDlg> m_dialog;
};

TEST_F(WebNoticeHost, HostFlagsNoContextMenuAndSilentOnTheSite_OnlyWindowsDrawsThePageWithThem) {
  CWnd parent;
  ASSERT_TRUE(parent.CreateEx(0, nullptr, L"notice host", WS_POPUP, CRect(0, 0, 400, 200), nullptr, 0));
  CWeb web;
  ASSERT_TRUE(web.Create(nullptr, L"", WS_VISIBLE, CRect(0, 0, 394, 113), &parent, IDC_WEB_BANNER));
  framework::ControlSite* site = web.GetControlSite();
  ASSERT_NE(nullptr, site);
  ASSERT_EQ(S_OK, site->CreationResult());

  // Where the control looks for the handler: on its client site.
  framework::ComPtr<IOleObject> control;
  ASSERT_EQ(S_OK, site->QueryControl(&control));
  framework::ComPtr<IOleClientSite> clientSite;
  ASSERT_EQ(S_OK, control->GetClientSite(clientSite.ReleaseAndGetAddressOf()));
  framework::ComPtr<IDocHostUIHandler> handler;
  ASSERT_EQ(S_OK, clientSite.As(&handler));

  // Before: the document's own defaults, as with no handler at all.
  DOCHOSTUIINFO info{};
  info.cbSize = sizeof(info);
  EXPECT_EQ(E_NOTIMPL, handler->GetHostInfo(&info));
  POINT point{10, 10};
  EXPECT_EQ(S_FALSE, handler->ShowContextMenu(CONTEXT_MENU_DEFAULT, &point, nullptr, nullptr));
  framework::ComPtr<IWebBrowser2> browser;
  ASSERT_EQ(S_OK, site->QueryControl(&browser));
  VARIANT_BOOL silent = VARIANT_TRUE;
  ASSERT_EQ(S_OK, browser->get_Silent(&silent));
  EXPECT_EQ(VARIANT_FALSE, silent) << "the control's own default";

  EXPECT_TRUE(web.PrepareNoticeHost());

  info = DOCHOSTUIINFO{};
  info.cbSize = sizeof(info);
  info.dwFlags = 0x80000000;
  ASSERT_EQ(S_OK, handler->GetHostInfo(&info));
  EXPECT_EQ(static_cast<DWORD>(DOCHOSTUIFLAG_NO3DBORDER | DOCHOSTUIFLAG_SCROLL_NO | DOCHOSTUIFLAG_DIALOG),
            info.dwFlags);
  EXPECT_EQ(static_cast<DWORD>(DOCHOSTUIDBLCLK_DEFAULT), info.dwDoubleClick);
  EXPECT_EQ(nullptr, info.pchHostCss);
  for (DWORD menu : {CONTEXT_MENU_DEFAULT, CONTEXT_MENU_IMAGE, CONTEXT_MENU_TEXTSELECT, CONTEXT_MENU_ANCHOR}) {
    EXPECT_EQ(S_OK, handler->ShowContextMenu(menu, &point, nullptr, nullptr)) << "handled: no menu, menu " << menu;
  }
  ASSERT_EQ(S_OK, browser->get_Silent(&silent));
  EXPECT_EQ(VARIANT_TRUE, silent);
  framework::ComPtr<IDispatch> external;
  EXPECT_TRUE(FAILED(handler->GetExternal(external.ReleaseAndGetAddressOf())));
  EXPECT_FALSE(external) << "no window.external for the page's script";

  web.DestroyWindow();
  parent.DestroyWindow();
}

TEST_F(WebNoticeHost, AnUnboundPageCannotBePrepared) {
  CWeb unbound;
  EXPECT_FALSE(unbound.PrepareNoticeHost());
}

// The launcher dialog's BeforeNavigate2 of both pages: whatever a notice
// page may not load is cancelled and logged; the rest goes on.
TEST_F(WebNoticeHost, TheDialogCancelsANavigationToEveryAddressANoticePageMayNotLoad) {
  LauncherDialogEvents dialog;
  ASSERT_TRUE(dialog.loaded);
  DebugOutputCapture debug;
  struct Case {
    const wchar_t* address;
    bool cancelled;
  };
  const Case cases[] = {
      {L"file:///C:/windows/win.ini", true},
      {L"C:\\windows\\win.ini", true},  // how Wine's control hands on the file: address
      {L"javascript:document.location='file:///C:/windows/win.ini'", true},
      {L"\\\\attacker.example\\share\\page.html", true},
      {L"file://attacker.example/share/page.html", true},
      {L"http://notice.marrowkick.example/banner.aspx", true},
      {L"https://notice.marrowkick.example@attacker.example/", true},
      {L"res://ieframe.dll/dnserror.htm", true},
      {L"", true},
      {L"https://notice.marrowkick.example/news.aspx", false},
      {L"http://127.0.0.1:8080/banner.aspx", false},
      {L"about:blank", false},
  };
  for (const Case& c : cases) {
    for (UINT page : {IDC_WEB_BANNER, IDC_WEB_NEWS}) {
      SCOPED_TRACE(testing::Message() << "page " << page << ", case " << (&c - cases));
      BeforeNavigateArguments arguments(c.address);
      EXPECT_TRUE(dialog.Send(page, kDispidBeforeNavigate2, arguments.Params()));
      EXPECT_EQ(c.cancelled ? VARIANT_TRUE : VARIANT_FALSE, arguments.cancel);
    }
  }
  EXPECT_EQ(2u, debug.Count(L"Web Navigate refused: file:///C:/windows/win.ini"));
  EXPECT_EQ(2u, debug.Count(L"Web Navigate refused: \\\\attacker.example\\share\\page.html"));
  EXPECT_EQ(0u, debug.Count(L"Web Navigate refused: about:blank"));
}

TEST_F(WebNoticeHost, AnAddressThatCannotBeReadIsCancelled) {
  BeforeNavigateArguments arguments(L"https://notice.marrowkick.example/");
  DISPPARAMS* params = arguments.Params();
  VARIANT number;
  ::VariantInit(&number);
  V_VT(&number) = VT_I4;
  V_VARIANTREF(&params->rgvarg[5]) = &number;  // the address as something else than text
  EXPECT_TRUE(CancelRefusedNavigation(params));
  EXPECT_EQ(VARIANT_TRUE, arguments.cancel);
}

// New windows: none of the control's own; NewWindow3 names the address,
// which the dialog hands to the default browser only when it is https (the
// https case itself would start a browser: the core tests show it takes the
// links' own path).
TEST_F(WebNoticeHost, NewWindowsAreCancelledAndOnlyNewWindow3NamesItsAddress) {
  NewWindowArguments newWindow3(L"https://www.marrowkick.example/event");
  EXPECT_EQ(L"https://www.marrowkick.example/event", CancelNewWindow(newWindow3.Params()));
  EXPECT_EQ(VARIANT_TRUE, newWindow3.cancel);
  NewWindowArguments newWindow2;
  EXPECT_EQ(L"", CancelNewWindow(newWindow2.Params()));
  EXPECT_EQ(VARIANT_TRUE, newWindow2.cancel);

  LauncherDialogEvents dialog;
  ASSERT_TRUE(dialog.loaded);
  DebugOutputCapture debug;
  for (UINT page : {IDC_WEB_BANNER, IDC_WEB_NEWS}) {
    NewWindowArguments refused(L"file:///C:/windows/win.ini");
    EXPECT_TRUE(dialog.Send(page, kDispidNewWindow3, refused.Params()));
    EXPECT_EQ(VARIANT_TRUE, refused.cancel);
    NewWindowArguments plain;
    EXPECT_TRUE(dialog.Send(page, kDispidNewWindow2, plain.Params()));
    EXPECT_EQ(VARIANT_TRUE, plain.cancel);
  }
  EXPECT_EQ(2u, debug.Count(L"New window refused: file:///C:/windows/win.ini"));
}

// The scroll attribute waits for the complete document: the dialog handles
// DocumentComplete of both pages, and NavigateComplete2 no more.
TEST_F(WebNoticeHost, TheDialogHidesTheScrollBarsOnDocumentComplete) {
  LauncherDialogEvents dialog;
  ASSERT_TRUE(dialog.loaded);
  VARIANT arguments[2];
  ::VariantInit(&arguments[0]);
  ::VariantInit(&arguments[1]);
  V_VT(&arguments[1]) = VT_DISPATCH;
  DISPPARAMS params{arguments, nullptr, 2, 0};
  for (UINT page : {IDC_WEB_BANNER, IDC_WEB_NEWS}) {
    EXPECT_TRUE(dialog.Send(page, kDispidDocumentComplete, &params));
    EXPECT_FALSE(dialog.Send(page, 252, &params)) << "NavigateComplete2";
  }
}

// The real control under Wine: a navigation the filter refuses never leaves
// the control, while the same navigation without the filter reaches the
// server.
class FilteredBrowserDialog : public CDialog {
 public:
  CWeb m_web;
  bool m_filter = true;
  std::vector<std::wstring> m_seen;
  std::vector<bool> m_cancelled;

 protected:
  void DoDataExchange(CDataExchange* dx) override { DDX_Control(dx, IDC_WEB_BANNER, m_web); }
  void OnBeforeNavigate(DISPPARAMS* params) {
    VARIANT* address = framework::EventArgument(params, 1);
    m_seen.push_back(address != nullptr && V_VT(address) == VT_BSTR ? V_BSTR(address) : L"?");
    m_cancelled.push_back(m_filter && CancelRefusedNavigation(params));
  }

  DECLARE_EVENTSINK_MAP()
};

BEGIN_EVENTSINK_MAP(FilteredBrowserDialog, CDialog)
  ON_EVENT(FilteredBrowserDialog, IDC_WEB_BANNER, kDispidBeforeNavigate2, &FilteredBrowserDialog::OnBeforeNavigate)
END_EVENTSINK_MAP()

std::vector<DWORD> BrowserTemplate() {
  DialogTemplate dialogTemplate;
  dialogTemplate.style = WS_POPUP | DS_SETFONT;
  dialogTemplate.font = framework::ShellDialogFont();
  dialogTemplate.cx = 400;
  dialogTemplate.cy = 120;
  dialogTemplate.items.push_back(win_test::TemplateItem(
      NameOrOrdinal::Name(framework::TemplateText(L"{8856F961-340A-11D0-A96B-00C04FD705A2}")), IDC_WEB_BANNER, 0,
      {0, 0, 394, 113}));
  return framework::WriteAlignedTemplate(dialogTemplate);
}

TEST_F(WebNoticeHost, TheRealControlsRefusedNavigationNeverReachesTheServer) {
  PageServer server;
  ASSERT_NE(0, server.Port());
  const std::vector<DWORD> dialogTemplate = BrowserTemplate();
  FilteredBrowserDialog dialog;
  ASSERT_TRUE(dialog.CreateIndirect(framework::AsDialogTemplate(dialogTemplate), nullptr,
                                    dialogTemplate.size() * sizeof(DWORD)));
  ASSERT_NE(nullptr, dialog.m_web.GetControlSite());
  ASSERT_EQ(S_OK, dialog.m_web.GetControlSite()->CreationResult());
  // User information before the host: refused by the filter, yet the
  // control goes to 127.0.0.1 with it.
  const std::wstring refused = L"http://player@127.0.0.1:" + std::to_wstring(server.Port()) + L"/refused";

  // Without the filter, the control requests it.
  dialog.m_filter = false;
  ASSERT_EQ(S_OK, dialog.m_web.Navigate(refused.c_str()));
  ASSERT_TRUE(PumpUntil([&] { return !server.RequestLines().empty(); })) << "the control never requested it";
  EXPECT_EQ("GET /refused HTTP/1.1", server.RequestLines().front());

  // With it, neither that one nor file:, javascript: and UNC addresses go
  // anywhere: the next request the server sees is the allowed page's.
  dialog.m_filter = true;
  dialog.m_seen.clear();
  dialog.m_cancelled.clear();
  const std::wstring blocked[] = {refused, L"file:///C:/windows/win.ini", L"javascript:location='" + refused + L"'",
                                  L"\\\\127.0.0.1\\share\\page.html"};
  for (const std::wstring& address : blocked) dialog.m_web.Navigate(address.c_str());
  const std::wstring allowed = server.Address(L"/allowed");
  ASSERT_EQ(S_OK, dialog.m_web.Navigate(allowed.c_str()));
  ASSERT_TRUE(PumpUntil([&] { return server.RequestLines().size() >= 2; }));
  EXPECT_EQ((std::vector<std::string>{"GET /refused HTTP/1.1", "GET /allowed HTTP/1.1"}), server.RequestLines());

  // Every navigation the control began came through the filter, and only
  // the allowed page went on.
  ASSERT_FALSE(dialog.m_seen.empty());
  for (size_t i = 0; i < dialog.m_seen.size(); ++i) {
    SCOPED_TRACE(testing::Message() << "navigation " << i);
    EXPECT_EQ(dialog.m_seen[i] != allowed, dialog.m_cancelled[i]);
  }
  EXPECT_EQ(allowed, dialog.m_seen.back());
  dialog.DestroyWindow();
}

}  // namespace

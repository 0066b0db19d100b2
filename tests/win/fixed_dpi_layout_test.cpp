// The launcher dialog's look on the real template 102: the fixed-DPI layout
// (the same pixels at 96, 120 and 144 DPI, the picture with style 0x800 left
// alone, fonts handed over and back), the colour handler against real device
// contexts, and the dialog's own fonts.
//
// The two web browser items of template 102 are ActiveX controls. Most
// dialogs here are made from a copy of the template in memory with those two
// items as statics of the same id, style and size, so that no test depends on
// Wine's browser; one test lays out the resource dialog with its real web
// browser controls. The layout itself always reads the real resource.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "base/owners_win.h"
#include "dialog/dialog_appearance_win.h"
#include "dialog/fixed_dpi_layout_win.h"
#include "framework/dialog_template_win.h"
#include "framework/framework_win.h"
#include "resources/resource.h"
#include "support/file_bytes.h"

namespace {

constexpr wchar_t kReportVariable[] = L"MARROWKICK_FIXED_DPI_REPORT";
constexpr char kChildTest[] = "FixedDpiLayoutChild.DISABLED_ReportsTheLayout";
constexpr DWORD kPatienceMs = 120000;

HINSTANCE ThisModule() { return ::GetModuleHandleW(nullptr); }

// Template 102 as the launcher reads it at start-up, read once.
const framework::DialogResource& LauncherResource() {
  static const framework::DialogResource resource = [] {
    framework::DialogResource read;
    framework::LoadDialogResource(ThisModule(), MAKEINTRESOURCEW(IDD_VERADOVAZEZEV_DIALOG), read);
    return read;
  }();
  return resource;
}

const DialogTemplate& LauncherTemplate() { return LauncherResource().dialogTemplate; }

// Template 102 with its ActiveX items (class "{...}") turned into statics.
std::vector<DWORD> LauncherTemplateWithStandIns() {
  DialogTemplate dialogTemplate = LauncherTemplate();
  if (dialogTemplate.items.empty()) return {};
  for (DialogItemTemplate& item : dialogTemplate.items) {
    if (!item.window_class.is_ordinal && !item.window_class.text.empty() && item.window_class.text[0] == u'{') {
      item.window_class = NameOrOrdinal::Ordinal(kStaticClassOrdinal);
      item.extra_data.clear();
    }
  }
  return framework::WriteAlignedTemplate(dialogTemplate);
}

// The launcher dialog's appearance part: what CVeRadOvazezevDlg does in its
// initialisation and colour handler, and a record of the fonts the dialog
// window was given.
class LauncherLookDialog : public CDialog {
 public:
  enum class Init { kTemplateOnly, kLayout, kLayoutAndFonts };

  explicit LauncherLookDialog(Init init) : m_init(init) {}
  ~LauncherLookDialog() override { m_layout.Restore(); }

  bool Create() {
    m_template = LauncherTemplateWithStandIns();
    return !m_template.empty() && CreateIndirect(framework::AsDialogTemplate(m_template)) != FALSE;
  }
  // From the resource as start-up reads it, web browser controls included
  // (the control container must be enabled).
  bool CreateFromResource() {
    SetTemplateModule(ThisModule());
    return CDialog::Create(LauncherResource()) != FALSE;
  }

  CFixedDpiLayout m_layout;
  CBrush m_brushKey;
  CFont m_fontLabel;
  CFont m_fontStatus;
  CFont m_fontLink;
  std::vector<HFONT> m_fontsGiven;  // each WM_SETFONT to the dialog window
  // Whether the first layout font was already deleted when each later font
  // reached the dialog.
  std::vector<bool> m_firstFontGoneAtSetFont;
  HFONT m_watchedFont = nullptr;

 protected:
  BOOL OnInitDialog() override {
    CDialog::OnInitDialog();
    m_brushKey.CreateSolidBrush(kDialogKeyColour);
    if (m_init != Init::kTemplateOnly) m_layout.Apply(LauncherTemplate(), this, 96.0);
    if (m_init == Init::kLayoutAndFonts) InitDialogFonts(this, m_fontLabel, m_fontStatus, m_fontLink);
    return TRUE;
  }

  HBRUSH OnCtlColor(CDC* dc, CWnd* control, UINT ctlColor) {
    HBRUSH base = CDialog::OnCtlColor(dc, control, ctlColor);
    return LauncherControlBrush(dc, control, ctlColor, base, m_brushKey);
  }

  LRESULT OnSetFont(WPARAM wParam, LPARAM) {
    const auto font = reinterpret_cast<HFONT>(wParam);
    m_fontsGiven.push_back(font);
    // A handle the system reuses for the next font was deleted first, too.
    if (m_watchedFont != nullptr) {
      m_firstFontGoneAtSetFont.push_back(::GetObjectType(m_watchedFont) == 0 || font == m_watchedFont);
    }
    return Default();
  }

  DECLARE_MESSAGE_MAP()

 private:
  Init m_init;
  std::vector<DWORD> m_template;
};

BEGIN_MESSAGE_MAP(LauncherLookDialog, CDialog)
  ON_WM_CTLCOLOR()
  ON_MESSAGE(WM_SETFONT, &LauncherLookDialog::OnSetFont)
END_MESSAGE_MAP()

HFONT FontOf(HWND window) { return reinterpret_cast<HFONT>(::SendMessageW(window, WM_GETFONT, 0, 0)); }

// Records the WM_SETFONT messages that the given windows receive. Statics
// without text (the bars, the picture) do not keep a font, so asking them
// with WM_GETFONT would not show what they were sent.
class FontMessages {
 public:
  explicit FontMessages(const std::vector<HWND>& windows) : m_windows(windows) {
    for (HWND window : m_windows) {
      ::SetWindowSubclass(window, &FontMessages::Record, kSubclassId, reinterpret_cast<DWORD_PTR>(this));
    }
  }
  ~FontMessages() {
    for (HWND window : m_windows) {
      if (::IsWindow(window)) ::RemoveWindowSubclass(window, &FontMessages::Record, kSubclassId);
    }
  }
  FontMessages(const FontMessages&) = delete;
  FontMessages& operator=(const FontMessages&) = delete;

  // The fonts `window` was sent, in order.
  std::vector<HFONT> To(HWND window) const {
    const auto found = m_fonts.find(window);
    return found != m_fonts.end() ? found->second : std::vector<HFONT>{};
  }
  // The last font `window` was sent; null when it was sent none.
  HFONT LastTo(HWND window) const {
    const std::vector<HFONT> fonts = To(window);
    return fonts.empty() ? nullptr : fonts.back();
  }
  // Whether every message asked for a redraw.
  bool AllRedraw() const { return m_allRedraw; }

 private:
  static constexpr UINT_PTR kSubclassId = 0x7D01;
  static LRESULT CALLBACK Record(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                 DWORD_PTR self) {
    if (message == WM_SETFONT) {
      auto* messages = reinterpret_cast<FontMessages*>(self);
      messages->m_fonts[window].push_back(reinterpret_cast<HFONT>(wParam));
      if (LOWORD(lParam) == 0) messages->m_allRedraw = false;
    }
    return ::DefSubclassProc(window, message, wParam, lParam);
  }

  std::vector<HWND> m_windows;
  std::map<HWND, std::vector<HFONT>> m_fonts;
  bool m_allRedraw = true;
};

std::vector<HWND> Children(HWND dialog) {
  std::vector<HWND> children;
  for (HWND child = ::GetWindow(dialog, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
    children.push_back(child);
  }
  return children;
}

RECT RectInClient(HWND dialog, HWND control) {
  RECT rect{};
  ::GetWindowRect(control, &rect);
  ::MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&rect), 2);
  return rect;
}

// Every control's rectangle in the dialog's client area, by id.
std::map<int, RECT> ControlRects(HWND dialog) {
  std::map<int, RECT> rects;
  for (HWND child : Children(dialog)) rects[::GetDlgCtrlID(child)] = RectInClient(dialog, child);
  return rects;
}

std::string Describe(const RECT& rect) {
  std::ostringstream text;
  text << rect.left << ' ' << rect.top << ' ' << rect.right << ' ' << rect.bottom;
  return text.str();
}

// ---------------------------------------------------------------------------
// The same pixels at every DPI setting. The DPI is a process's start-up
// setting, so the test runs this program again, once per setting, with only
// the child test below, which reports the dialog it laid out into a file.

struct LayoutReport {
  int dpi = 0;
  std::string font;  // what the layout font turned out to be, for failure messages
  RECT templateClient{};  // the dialog manager's own layout
  std::map<int, RECT> templateControls;
  RECT laidClient{};  // after Apply and InitDialogFonts
  std::map<int, RECT> laidControls;
};

void WriteRects(std::ostream& out, const char* kind, HWND dialog) {
  RECT client{};
  ::GetClientRect(dialog, &client);
  out << kind << "-client " << Describe(client) << '\n';
  for (const auto& [id, rect] : ControlRects(dialog)) out << kind << ' ' << id << ' ' << Describe(rect) << '\n';
}

// The face the system chose for `font`, its text-metric height and the
// width of the 52 letters.
std::string DescribeFont(HFONT font) {
  const WindowDc screen;
  const HDC dc = screen.Get();
  const GdiSelection selection(dc, font);
  char face[LF_FACESIZE] = {};
  ::GetTextFaceA(dc, LF_FACESIZE, face);
  TEXTMETRICW metrics{};
  ::GetTextMetricsW(dc, &metrics);
  SIZE extent{};
  ::GetTextExtentPoint32A(dc, "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ", 52, &extent);
  std::ostringstream text;
  text << "\"" << face << "\" height " << metrics.tmHeight << ", letters " << extent.cx << " wide";
  return text.str();
}

bool ReadReport(const std::filesystem::path& file, LayoutReport& report) {
  std::ifstream in(file);
  std::string kind;
  bool sawDpi = false;
  while (in >> kind) {
    if (kind == "dpi") {
      in >> report.dpi;
      sawDpi = true;
      continue;
    }
    if (kind == "font") {
      std::getline(in, report.font);
      continue;
    }
    const bool isClient = kind.size() > 7 && kind.compare(kind.size() - 7, 7, "-client") == 0;
    int id = 0;
    if (!isClient) in >> id;
    RECT rect{};
    in >> rect.left >> rect.top >> rect.right >> rect.bottom;
    if (!in) return false;
    if (kind == "template-client") report.templateClient = rect;
    else if (kind == "laid-client") report.laidClient = rect;
    else if (kind == "template") report.templateControls[id] = rect;
    else if (kind == "laid") report.laidControls[id] = rect;
    else return false;
  }
  return sawDpi && !report.laidControls.empty();
}

TEST(FixedDpiLayoutChild, DISABLED_ReportsTheLayout) {
  const wchar_t* reportPath = _wgetenv(kReportVariable);
  ASSERT_NE(reportPath, nullptr) << "run by FixedDpiLayout.ControlsLandOnTheSamePixelsAtEveryDpi";
  std::ofstream out(std::filesystem::path(reportPath), std::ios::trunc);
  out << "dpi " << ::GetDeviceCaps(WindowDc().Get(), LOGPIXELSY) << '\n';
  {
    LauncherLookDialog dialog(LauncherLookDialog::Init::kTemplateOnly);
    ASSERT_TRUE(dialog.Create());
    WriteRects(out, "template", dialog);
  }
  {
    LauncherLookDialog dialog(LauncherLookDialog::Init::kLayoutAndFonts);
    ASSERT_TRUE(dialog.Create());
    ASSERT_NE(dialog.m_layout.DialogWindow(), nullptr);
    WriteRects(out, "laid", dialog);
    out << "font " << DescribeFont(dialog.m_layout.LayoutFont()) << '\n';
  }
  ASSERT_TRUE(out.good());
}

// Sets the per-user DPI setting for the processes started after it and puts
// the former value back (or removes it) when it goes.
class LogPixelsSetting {
 public:
  LogPixelsSetting() {
    if (::RegCreateKeyExW(HKEY_CURRENT_USER, L"Control Panel\\Desktop", 0, nullptr, 0,
                          KEY_QUERY_VALUE | KEY_SET_VALUE, nullptr, m_key.Receive(), nullptr) != ERROR_SUCCESS) {
      m_key.Reset();
      return;
    }
    DWORD type = 0;
    DWORD size = sizeof(m_former);
    m_hadValue = ::RegQueryValueExW(m_key.Get(), L"LogPixels", nullptr, &type, reinterpret_cast<BYTE*>(&m_former),
                                    &size) == ERROR_SUCCESS &&
                 type == REG_DWORD;
  }
  ~LogPixelsSetting() {
    if (!m_key) return;
    if (m_hadValue) {
      Set(m_former);
    } else {
      ::RegDeleteValueW(m_key.Get(), L"LogPixels");
    }
  }
  LogPixelsSetting(const LogPixelsSetting&) = delete;
  LogPixelsSetting& operator=(const LogPixelsSetting&) = delete;

  bool Set(DWORD dpi) {
    return m_key && ::RegSetValueExW(m_key.Get(), L"LogPixels", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&dpi),
                                     sizeof(dpi)) == ERROR_SUCCESS;
  }

 private:
  UniqueRegistryKey m_key;
  bool m_hadValue = false;
  DWORD m_former = 0;
};

// Runs the child test in a new process of this program; its output goes to
// `log`. True when it ended with exit code 0.
bool RunChildTest(const std::filesystem::path& report, const std::filesystem::path& log) {
  wchar_t self[MAX_PATH] = {};
  if (::GetModuleFileNameW(nullptr, self, MAX_PATH) == 0) return false;
  std::wstring commandLine = L"\"" + std::wstring(self) + L"\" --gtest_also_run_disabled_tests --gtest_filter=" +
                             std::wstring(kChildTest, kChildTest + sizeof(kChildTest) - 1);

  SECURITY_ATTRIBUTES inheritable{sizeof(inheritable), nullptr, TRUE};
  UniqueHandle output(::CreateFileW(log.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inheritable, CREATE_ALWAYS,
                                    FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!output) return false;
  STARTUPINFOW startup{};
  startup.cb = sizeof(startup);
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = ::GetStdHandle(STD_INPUT_HANDLE);
  startup.hStdOutput = output.Get();
  startup.hStdError = output.Get();

  ::SetEnvironmentVariableW(kReportVariable, report.c_str());
  ProcessInformation process;
  const BOOL started = ::CreateProcessW(self, commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr,
                                        &startup, process.Receive());
  ::SetEnvironmentVariableW(kReportVariable, nullptr);
  output.Reset();  // the child holds its own copy
  if (!started) return false;
  DWORD exitCode = 1;
  if (::WaitForSingleObject(process.Process(), kPatienceMs) != WAIT_OBJECT_0) {
    ::TerminateProcess(process.Process(), 99);
    ::WaitForSingleObject(process.Process(), kPatienceMs);
  }
  ::GetExitCodeProcess(process.Process(), &exitCode);
  return exitCode == 0;
}

TEST(FixedDpiLayout, ControlsLandOnTheSamePixelsAtEveryDpi) {
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / (L"mk-fixed-dpi-" + std::to_wstring(::GetCurrentProcessId()));
  std::filesystem::create_directories(folder);
  std::map<int, LayoutReport> reports;
  {
    LogPixelsSetting setting;
    for (int dpi : {96, 120, 144}) {
      ASSERT_TRUE(setting.Set(static_cast<DWORD>(dpi)));
      const auto report = folder / (L"report-" + std::to_wstring(dpi) + L".txt");
      const auto log = folder / (L"child-" + std::to_wstring(dpi) + L".txt");
      ASSERT_TRUE(RunChildTest(report, log)) << "child at " << dpi << " DPI:\n" << test_support::FileBytes(log);
      ASSERT_TRUE(ReadReport(report, reports[dpi])) << test_support::FileBytes(report);
    }
  }
  std::error_code ignored;
  std::filesystem::remove_all(folder, ignored);

  const LayoutReport& at96 = reports[96];
  for (const auto& [dpi, report] : reports) {
    SCOPED_TRACE("at " + std::to_string(dpi) + " DPI");
    ASSERT_EQ(report.dpi, dpi) << "the DPI setting did not reach the child process";
    // A font that is not scaled exactly with its height (a bitmap font of a
    // set for another DPI) measures other base units.
    EXPECT_EQ(Describe(report.laidClient), Describe(at96.laidClient))
        << "with the layout font " << report.font << "; at 96 DPI " << at96.font;
    ASSERT_EQ(report.laidControls.size(), at96.laidControls.size());
    for (const auto& [id, rect] : report.laidControls) {
      SCOPED_TRACE("control " + std::to_string(id));
      if (id == IDC_STATIC_BITMAP) {
        // Style 0x800: it keeps the place the dialog manager gave it.
        EXPECT_EQ(Describe(rect), Describe(report.templateControls.at(id)));
      } else {
        ASSERT_EQ(at96.laidControls.count(id), 1u);
        EXPECT_EQ(Describe(rect), Describe(at96.laidControls.at(id)));
      }
    }
  }
  // The setting did change the dialog manager's own layout, which the fixed
  // layout undoes.
  EXPECT_NE(Describe(reports[144].templateClient), Describe(at96.templateClient));
  EXPECT_NE(Describe(reports[144].templateControls.at(IDC_STATIC_BITMAP)),
            Describe(at96.templateControls.at(IDC_STATIC_BITMAP)));
}

// ---------------------------------------------------------------------------
// Apply and Restore in this process.

TEST(FixedDpiLayout, ApplySendsTheLayoutFontToTheDialogAndEveryControl) {
  LauncherLookDialog dialog(LauncherLookDialog::Init::kTemplateOnly);
  ASSERT_TRUE(dialog.Create());
  const HFONT templateFont = FontOf(dialog);
  ASSERT_NE(templateFont, nullptr);
  const std::vector<HWND> children = Children(dialog);
  ASSERT_EQ(children.size(), 32u);
  FontMessages messages(children);
  dialog.m_fontsGiven.clear();

  ASSERT_TRUE(dialog.m_layout.Apply(LauncherTemplate(), &dialog, 96.0));
  EXPECT_EQ(dialog.m_layout.DialogWindow(), dialog.GetSafeHwnd());
  EXPECT_EQ(dialog.m_layout.PreviousFont(), templateFont);
  const HFONT layoutFont = dialog.m_layout.LayoutFont();
  ASSERT_NE(layoutFont, nullptr);
  EXPECT_EQ(dialog.m_fontsGiven, std::vector<HFONT>{layoutFont});
  // The picture with style 0x800 gets it too.
  for (HWND child : children) EXPECT_EQ(messages.To(child), std::vector<HFONT>{layoutFont}) << ::GetDlgCtrlID(child);
  EXPECT_TRUE(messages.AllRedraw());

  LOGFONTW described{};
  ASSERT_EQ(::GetObjectW(layoutFont, sizeof(described), &described), static_cast<int>(sizeof(described)));
  EXPECT_EQ(described.lfHeight, -11);
  EXPECT_EQ(described.lfWeight, 0) << "template 102 names weight 0";
  EXPECT_EQ(described.lfItalic, 0);
  EXPECT_STREQ(described.lfFaceName, L"MS Sans Serif");
}

TEST(FixedDpiLayout, RestoreHandsThePreviousFontBackAndLeavesThePlaces) {
  LauncherLookDialog dialog(LauncherLookDialog::Init::kLayout);
  ASSERT_TRUE(dialog.Create());
  const HFONT layoutFont = dialog.m_layout.LayoutFont();
  const HFONT previousFont = dialog.m_layout.PreviousFont();
  ASSERT_NE(layoutFont, nullptr);
  ASSERT_NE(previousFont, nullptr);
  const std::vector<HWND> children = Children(dialog);
  FontMessages messages(children);
  dialog.m_fontsGiven.clear();
  const std::map<int, RECT> laid = ControlRects(dialog);

  dialog.m_layout.Restore();
  EXPECT_EQ(dialog.m_layout.DialogWindow(), nullptr);
  EXPECT_EQ(dialog.m_layout.LayoutFont(), nullptr);
  EXPECT_EQ(dialog.m_layout.PreviousFont(), nullptr);
  EXPECT_EQ(::GetObjectType(layoutFont), 0u) << "the layout font was not deleted";
  EXPECT_EQ(dialog.m_fontsGiven, std::vector<HFONT>{previousFont});
  for (HWND child : children) EXPECT_EQ(messages.To(child), std::vector<HFONT>{previousFont}) << ::GetDlgCtrlID(child);
  const std::map<int, RECT> restored = ControlRects(dialog);
  for (const auto& [id, rect] : laid) EXPECT_EQ(Describe(restored.at(id)), Describe(rect)) << id;

  dialog.m_layout.Restore();  // no layout in force: nothing is sent
  EXPECT_EQ(dialog.m_fontsGiven.size(), 1u);
  EXPECT_EQ(messages.To(children.front()).size(), 1u);
}

TEST(FixedDpiLayout, ApplyTwiceDeletesTheFirstLayoutFontBeforeTheSecond) {
  LauncherLookDialog dialog(LauncherLookDialog::Init::kLayout);
  ASSERT_TRUE(dialog.Create());
  const HFONT first = dialog.m_layout.LayoutFont();
  const HFONT previousFont = dialog.m_layout.PreviousFont();
  ASSERT_NE(first, nullptr);
  const std::vector<HWND> children = Children(dialog);
  FontMessages messages(children);
  dialog.m_fontsGiven.clear();
  dialog.m_watchedFont = first;

  ASSERT_TRUE(dialog.m_layout.Apply(LauncherTemplate(), &dialog, 96.0));
  const HFONT second = dialog.m_layout.LayoutFont();
  ASSERT_NE(second, nullptr);
  // Restore gave the dialog its previous font, then the second layout font
  // arrived; the first was gone by then.
  ASSERT_EQ(dialog.m_fontsGiven, (std::vector<HFONT>{previousFont, second}));
  EXPECT_EQ(dialog.m_firstFontGoneAtSetFont, (std::vector<bool>{false, true}));
  EXPECT_EQ(dialog.m_layout.PreviousFont(), previousFont) << "the previous font is the template's, not the first layout's";
  for (HWND child : children) {
    EXPECT_EQ(messages.To(child), (std::vector<HFONT>{previousFont, second})) << ::GetDlgCtrlID(child);
  }
}

TEST(FixedDpiLayout, AnItemWithoutAControlIsPassedOver) {
  // The 1019 picture comes sixth in the template; the items after it must
  // still be laid out and handed back.
  LauncherLookDialog dialog(LauncherLookDialog::Init::kTemplateOnly);
  ASSERT_TRUE(dialog.Create());
  const HFONT templateFont = FontOf(dialog);
  ASSERT_TRUE(::DestroyWindow(dialog.GetDlgItemHandle(IDC_STATIC_BITMAP)));
  HWND last = dialog.GetDlgItemHandle(IDC_STATIC_REMEMBER);
  ::MoveWindow(last, 0, 0, 1, 1, TRUE);
  const std::vector<HWND> children = Children(dialog);
  ASSERT_EQ(children.size(), 31u);
  FontMessages messages(children);

  ASSERT_TRUE(dialog.m_layout.Apply(LauncherTemplate(), &dialog, 96.0));
  const HFONT layoutFont = dialog.m_layout.LayoutFont();
  for (HWND child : children) EXPECT_EQ(messages.LastTo(child), layoutFont) << ::GetDlgCtrlID(child);
  const RECT remember = RectInClient(dialog, last);
  EXPECT_GT(remember.right - remember.left, 1) << "the last item was not moved";

  dialog.m_layout.Restore();
  for (HWND child : children) EXPECT_EQ(messages.LastTo(child), templateFont) << ::GetDlgCtrlID(child);
}

TEST(FixedDpiLayout, TheWebBrowserControlsAreLaidOutLikeAnyControl) {
  ASSERT_TRUE(AfxEnableControlContainer());
  std::map<int, RECT> withStandIns;
  {
    LauncherLookDialog dialog(LauncherLookDialog::Init::kLayout);
    ASSERT_TRUE(dialog.Create());
    withStandIns = ControlRects(dialog);
  }
  LauncherLookDialog dialog(LauncherLookDialog::Init::kLayout);
  ASSERT_TRUE(dialog.CreateFromResource());
  ASSERT_NE(dialog.m_layout.DialogWindow(), nullptr);
  for (int web : {IDC_WEB_BANNER, IDC_WEB_NEWS}) {
    wchar_t className[64] = {};
    ::GetClassNameW(dialog.GetDlgItemHandle(web), className, 64);
    EXPECT_STRNE(className, L"Static") << web << " is not the control's host window";
  }
  const std::map<int, RECT> withBrowsers = ControlRects(dialog);
  ASSERT_EQ(withBrowsers.size(), withStandIns.size());
  for (const auto& [id, rect] : withStandIns) {
    ASSERT_EQ(withBrowsers.count(id), 1u) << id;
    EXPECT_EQ(Describe(withBrowsers.at(id)), Describe(rect)) << id;
  }
}

TEST(FixedDpiLayout, TheLauncherTemplateIsReadWithItsItems) {
  const DialogTemplate& dialogTemplate = LauncherTemplate();
  EXPECT_EQ(dialogTemplate.form, DialogTemplateForm::kExtended);
  EXPECT_EQ(dialogTemplate.cx, 533);
  EXPECT_EQ(dialogTemplate.cy, 439);
  EXPECT_EQ(dialogTemplate.items.size(), 32u);
  framework::DialogResource missing;
  EXPECT_FALSE(framework::LoadDialogResource(::GetModuleHandleW(L"kernel32.dll"),
                                             MAKEINTRESOURCEW(IDD_VERADOVAZEZEV_DIALOG), missing));
}

TEST(FixedDpiLayout, ApplyWithoutAWindowChangesNothing) {
  LauncherLookDialog dialog(LauncherLookDialog::Init::kTemplateOnly);
  ASSERT_TRUE(dialog.Create());
  const std::vector<HWND> children = Children(dialog);
  FontMessages messages(children);
  dialog.m_fontsGiven.clear();
  const std::map<int, RECT> before = ControlRects(dialog);

  CWnd noWindow;
  EXPECT_FALSE(dialog.m_layout.Apply(LauncherTemplate(), &noWindow, 96.0));
  EXPECT_FALSE(dialog.m_layout.Apply(LauncherTemplate(), nullptr, 96.0));
  EXPECT_EQ(dialog.m_layout.DialogWindow(), nullptr);
  EXPECT_EQ(dialog.m_layout.LayoutFont(), nullptr);
  EXPECT_TRUE(dialog.m_fontsGiven.empty());
  for (HWND child : children) EXPECT_TRUE(messages.To(child).empty()) << ::GetDlgCtrlID(child);
  const std::map<int, RECT> after = ControlRects(dialog);
  for (const auto& [id, rect] : before) EXPECT_EQ(Describe(after.at(id)), Describe(rect)) << id;
}

// ---------------------------------------------------------------------------
// The colour handler.

struct ColourCase {
  int id;
  COLORREF colour;
};

const ColourCase kTextColours[] = {
    {1022, RGB(228, 228, 228)}, {1023, RGB(228, 228, 228)}, {1034, RGB(0, 197, 107)},
    {1035, RGB(42, 150, 212)},  {1036, RGB(255, 112, 112)}, {1037, RGB(196, 195, 195)},
    {1038, RGB(196, 195, 195)}, {1053, RGB(196, 195, 195)}, {1042, RGB(138, 138, 138)},
    {1043, RGB(138, 138, 138)}, {1051, RGB(243, 243, 243)}, {1052, RGB(243, 243, 243)},
    {1054, RGB(87, 184, 239)},  {1056, RGB(179, 179, 179)}, {1021, RGB(228, 228, 228)},
};

constexpr COLORREF kDcColour = RGB(1, 2, 3);

// A memory DC in a known state: opaque, text colour kDcColour.
class PreparedDc {
 public:
  PreparedDc() : m_dc(static_cast<HDC>(nullptr)) {
    ::SetBkMode(m_dc, OPAQUE);
    ::SetTextColor(m_dc, kDcColour);
  }
  CDC* get() { return &m_dc; }
  HDC hdc() const { return m_dc.GetSafeHdc(); }

 private:
  CMemoryDC m_dc;
};

// A plain window with one static child of the given id.
class StaticWithId {
 public:
  explicit StaticWithId(int id) {
    m_parent = ::CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 50, 50, nullptr, nullptr, nullptr, nullptr);
    HWND child = ::CreateWindowExW(0, L"STATIC", L"text", WS_CHILD, 0, 0, 40, 20, m_parent,
                                   reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), nullptr, nullptr);
    m_control.Attach(child);
  }
  ~StaticWithId() {
    m_control.Detach();
    ::DestroyWindow(m_parent);
  }
  CWnd* control() { return &m_control; }

 private:
  HWND m_parent = nullptr;
  CWnd m_control;
};

TEST(DialogAppearance, StaticsTakeTheirTableColourTransparentlyOnTheHollowBrush) {
  const HBRUSH hollow = static_cast<HBRUSH>(::GetStockObject(HOLLOW_BRUSH));
  const HBRUSH base = static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH));
  const HBRUSH key = static_cast<HBRUSH>(::GetStockObject(BLACK_BRUSH));
  for (const ColourCase& entry : kTextColours) {
    SCOPED_TRACE(entry.id);
    StaticWithId window(entry.id);
    PreparedDc dc;
    EXPECT_EQ(LauncherControlBrush(dc.get(), window.control(), CTLCOLOR_STATIC, base, key), hollow);
    EXPECT_EQ(::GetBkMode(dc.hdc()), TRANSPARENT);
    EXPECT_EQ(::GetTextColor(dc.hdc()), entry.colour);
  }
}

TEST(DialogAppearance, OtherStaticsAndNoWindowKeepTheDcColour) {
  const HBRUSH hollow = static_cast<HBRUSH>(::GetStockObject(HOLLOW_BRUSH));
  const HBRUSH base = static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH));
  for (int id : {IDC_STATIC_BITMAP, IDC_CHECK_REMEMBER, IDC_EDIT_ID, 1024, 1055, 0}) {
    SCOPED_TRACE(id);
    StaticWithId window(id);
    PreparedDc dc;
    EXPECT_EQ(LauncherControlBrush(dc.get(), window.control(), CTLCOLOR_STATIC, base, nullptr), hollow);
    EXPECT_EQ(::GetBkMode(dc.hdc()), TRANSPARENT);
    EXPECT_EQ(::GetTextColor(dc.hdc()), kDcColour);
  }
  PreparedDc dc;
  EXPECT_EQ(LauncherControlBrush(dc.get(), nullptr, CTLCOLOR_STATIC, base, nullptr), hollow);
  EXPECT_EQ(::GetBkMode(dc.hdc()), TRANSPARENT);
  EXPECT_EQ(::GetTextColor(dc.hdc()), kDcColour);
}

TEST(DialogAppearance, TheDialogGetsTheKeyBrushAndOtherKindsTheBaseBrush) {
  const HBRUSH base = static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH));
  CBrush key;
  ASSERT_TRUE(key.CreateSolidBrush(kDialogKeyColour));
  StaticWithId window(IDC_STATIC_STATUS);  // an id with a colour: only statics get it
  {
    PreparedDc dc;
    EXPECT_EQ(LauncherControlBrush(dc.get(), nullptr, CTLCOLOR_DLG, base, key), key.GetSafeHandle());
    EXPECT_EQ(::GetBkMode(dc.hdc()), OPAQUE);
  }
  for (UINT kind : {CTLCOLOR_MSGBOX, CTLCOLOR_EDIT, CTLCOLOR_LISTBOX, CTLCOLOR_BTN, CTLCOLOR_SCROLLBAR}) {
    SCOPED_TRACE(kind);
    PreparedDc dc;
    EXPECT_EQ(LauncherControlBrush(dc.get(), window.control(), kind, base, key), base);
    EXPECT_EQ(::GetBkMode(dc.hdc()), OPAQUE);
    EXPECT_EQ(::GetTextColor(dc.hdc()), kDcColour);
  }
}

TEST(DialogAppearance, TheLauncherDialogPaintsItsBackgroundInTheKeyAndColoursItsTexts) {
  LauncherLookDialog dialog(LauncherLookDialog::Init::kLayoutAndFonts);
  ASSERT_TRUE(dialog.Create());
  CMemoryDC dc(static_cast<HDC>(nullptr));
  CBitmap bitmap;
  ASSERT_TRUE(bitmap.CreateBitmap(8, 8, 1, 32, nullptr));
  CScopedSelect selected(dc, bitmap);
  ::SendMessageW(dialog, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc.GetSafeHdc()), 0);
  EXPECT_EQ(dc.GetPixel(4, 4), kDialogKeyColour);

  for (const ColourCase& entry : kTextColours) {
    SCOPED_TRACE(entry.id);
    HWND control = dialog.GetDlgItemHandle(entry.id);
    ASSERT_NE(control, nullptr);
    ::SetBkMode(dc, OPAQUE);
    const LRESULT brush = ::SendMessageW(dialog, WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc.GetSafeHdc()),
                                         reinterpret_cast<LPARAM>(control));
    EXPECT_EQ(reinterpret_cast<HBRUSH>(brush), ::GetStockObject(HOLLOW_BRUSH));
    EXPECT_EQ(::GetBkMode(dc), TRANSPARENT);
    EXPECT_EQ(::GetTextColor(dc), entry.colour);
  }
}

// ---------------------------------------------------------------------------
// The dialog's own fonts.

struct FontCase {
  int id;
  LONG height;
  LONG weight;
};

TEST(DialogAppearance, InitDialogFontsGivesSevenControlsTheirFonts) {
  LauncherLookDialog dialog(LauncherLookDialog::Init::kLayout);
  ASSERT_TRUE(dialog.Create());
  const std::vector<HWND> children = Children(dialog);
  FontMessages messages(children);
  CFont label, status, link;

  ASSERT_TRUE(InitDialogFonts(&dialog, label, status, link));
  const std::map<int, std::vector<HFONT>> expected = {
      {IDC_STATIC_PASSWORD_LABEL, {label}}, {IDC_STATIC_ID_LABEL, {label}}, {IDC_COMBO_LANGUAGE, {label}},
      {IDC_STATIC_STATUS, {status}},        {IDC_STATIC_HOME, {link}},      {IDC_STATIC_REGISTER, {link}},
      {IDC_STATIC_FORUM, {link}},
  };
  for (HWND child : children) {
    const auto own = expected.find(::GetDlgCtrlID(child));
    EXPECT_EQ(messages.To(child), own != expected.end() ? own->second : std::vector<HFONT>{}) << ::GetDlgCtrlID(child);
  }
  EXPECT_TRUE(messages.AllRedraw());

  const FontCase fonts[] = {{IDC_STATIC_ID_LABEL, 12, FW_BOLD}, {IDC_STATIC_STATUS, 16, FW_BOLD},
                            {IDC_STATIC_FORUM, 5, FW_NORMAL}};
  for (const FontCase& font : fonts) {
    SCOPED_TRACE(font.id);
    LOGFONTW described{};
    ASSERT_EQ(::GetObjectW(FontOf(dialog.GetDlgItemHandle(font.id)), sizeof(described), &described),
              static_cast<int>(sizeof(described)));
    EXPECT_EQ(described.lfHeight, font.height);
    EXPECT_EQ(described.lfWeight, font.weight);
    EXPECT_EQ(described.lfWidth, 0);
    EXPECT_EQ(described.lfEscapement, 0);
    EXPECT_EQ(described.lfItalic, 0);
    EXPECT_EQ(described.lfUnderline, 0);
    EXPECT_EQ(described.lfStrikeOut, 0);
    EXPECT_EQ(described.lfCharSet, DEFAULT_CHARSET);
    EXPECT_EQ(described.lfQuality, DEFAULT_QUALITY);
    EXPECT_STREQ(described.lfFaceName, L"MS Sans Serif");
  }
}

}  // namespace

namespace {

// ---------------------------------------------------------------------------
// The first show: what CVeRadOvazezevDlg does in its initialisation
// (MakeColourKeyed) and on its first WM_WINDOWPOSCHANGED with SWP_SHOWWINDOW
// (PutOnScreenWhole), with the layered attributes the dialog had at its
// show and at each of its paints. That pixels painted before the attributes
// would be lost only Windows shows; the order is what is tested.
class FirstShowDialog : public LauncherLookDialog {
 public:
  explicit FirstShowDialog(FirstShowOrder order) : LauncherLookDialog(Init::kLayoutAndFonts), m_order(order) {}

  struct Moment {
    std::string what;  // "show", "erase" or "paint"
    bool keyed;        // the colour key was set then
  };
  std::vector<Moment> m_moments;

  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    const auto* position = reinterpret_cast<const WINDOWPOS*>(lParam);
    const bool shown = message == WM_WINDOWPOSCHANGED && position != nullptr && (position->flags & SWP_SHOWWINDOW);
    if (shown) m_moments.push_back({"show", Keyed()});
    if (message == WM_ERASEBKGND) m_moments.push_back({"erase", Keyed()});
    if (message == WM_PAINT) m_moments.push_back({"paint", Keyed()});
    const LRESULT result = LauncherLookDialog::WindowProc(message, wParam, lParam);
    if (shown && !m_shownOnce) {
      m_shownOnce = true;
      PutOnScreenWhole(this, m_order);
    }
    return result;
  }

 protected:
  // As the launcher dialog: the key before the layout, whose measuring
  // (BeginPaint of the hidden dialog) erases it.
  BOOL OnInitDialog() override {
    MakeColourKeyed(this, m_order);
    return LauncherLookDialog::OnInitDialog();
  }

 public:
  bool Keyed() const {
    COLORREF key = 0;
    BYTE alpha = 0;
    DWORD flags = 0;
    return ::GetLayeredWindowAttributes(m_hWnd, &key, &alpha, &flags) && (flags & LWA_COLORKEY) != 0 &&
           key == kDialogKeyColour;
  }

 private:
  FirstShowOrder m_order;
  bool m_shownOnce = false;
};

void ShowAndPump(FirstShowDialog& dialog) {
  dialog.ShowWindow(SW_SHOWNOACTIVATE);
  for (int i = 0; i < 20; ++i) {
    MSG message;
    while (::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) ::DispatchMessageW(&message);
    ::Sleep(5);
  }
}

// Windows's order, the one it documents.
TEST(DialogFirstShowMechanismOnly, TheColourKeyComesWhileHiddenAndEveryPaintAfterTheShow) {
  FirstShowDialog dialog(FirstShowOrder::kKeyFirst);
  ASSERT_TRUE(dialog.Create());
  ShowAndPump(dialog);
  EXPECT_NE(dialog.GetExStyle() & WS_EX_LAYERED, 0u);
  EXPECT_NE(dialog.GetExStyle() & WS_EX_TOOLWINDOW, 0u);
  EXPECT_EQ(dialog.GetExStyle() & WS_EX_APPWINDOW, 0u);
  bool shown = false;
  bool painted = false;
  for (const FirstShowDialog::Moment& moment : dialog.m_moments) {
    EXPECT_TRUE(moment.keyed) << moment.what << " before the colour key";
    if (moment.what == "paint") {
      EXPECT_TRUE(shown) << "a paint before the show";
    }
    shown = shown || moment.what == "show";
    painted = painted || (shown && moment.what == "paint");
  }
  EXPECT_TRUE(shown);
  EXPECT_TRUE(painted);
  dialog.DestroyWindow();
}

// Wine's order: painted whole at the show, then keyed, and nothing painted
// again for the key.
TEST(DialogFirstShow, UnderWineTheDialogIsPaintedWholeAtItsShowThenKeyed) {
  FirstShowDialog dialog(FirstShowOrder::kPaintFirst);
  ASSERT_TRUE(dialog.Create());
  ShowAndPump(dialog);
  EXPECT_TRUE(dialog.Keyed());
  bool shown = false;
  bool paintedUnkeyed = false;
  for (const FirstShowDialog::Moment& moment : dialog.m_moments) {
    shown = shown || moment.what == "show";
    if (moment.what == "paint") {
      EXPECT_TRUE(shown) << "a paint before the show";
      EXPECT_FALSE(moment.keyed) << "a paint after the key";
      paintedUnkeyed = paintedUnkeyed || !moment.keyed;
    }
  }
  EXPECT_TRUE(paintedUnkeyed);
  dialog.DestroyWindow();
}

}  // namespace

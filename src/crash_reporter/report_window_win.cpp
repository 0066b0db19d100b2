/*
 * Shows the details of a failure in a fixed-size topmost window and runs its message loop on the
 * calling thread. RunReportWindow keeps a WindowState on its stack and passes the address through
 * CreateWindowExW; the window procedure stores it at WM_NCCREATE and builds the controls from it
 * at WM_CREATE. Button clicks come back as WM_COMMAND and reach the ReportActions through that
 * state. Destroying the window posts the quit message that ends the loop, so the state outlives
 * the window.
 */
#include "crash_reporter/report_window_win.h"

#include <windows.h>

#include <string>

#include "base/owners_win.h"
#include "base/window_class_win.h"
#include "platform/text_encoding.h"

namespace crash_reporter {
namespace {

struct WindowState {
  const ReportSummary* summary;
  ReportActions* actions;
  HFONT font;
  int dpi;
};

// Layout in 96-DPI pixels.
constexpr int kClientWidth = 540;
constexpr int kClientHeight = 250;
constexpr int kMargin = 12;
constexpr int kButtonWidth = 116;
constexpr int kButtonHeight = 28;

// MulDiv rounds to the nearest pixel: at 144 DPI a margin of 12 becomes 12 * 144 / 96 = 18.
int Scale(const WindowState& state, int pixels) { return MulDiv(pixels, state.dpi, 96); }

HWND AddControl(HWND parent, const WindowState& state, const wchar_t* window_class, const wchar_t* text,
                DWORD style, int id, int x, int y, int width, int height) {
  // For a child window the menu parameter carries the control id, which GetDlgItem and WM_COMMAND
  // use later.
  HWND control = CreateWindowExW(0, window_class, text, WS_CHILD | WS_VISIBLE | style, Scale(state, x),
                                 Scale(state, y), Scale(state, width), Scale(state, height), parent,
                                 reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleW(nullptr), nullptr);
  if (control && state.font) SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(state.font), FALSE);
  return control;
}

void SetStatus(HWND window, const std::wstring& text) {
  SetDlgItemTextW(window, kStatusTextId, text.c_str());
  // Paints the text at once. OnSend calls Send next on this same thread, and no paint message is
  // dispatched until that returns.
  UpdateWindow(GetDlgItem(window, kStatusTextId));
}

void CreateControls(HWND window, const WindowState& state) {
  const ReportSummary& summary = *state.summary;
  const int width = kClientWidth - 2 * kMargin;
  std::wstring application = summary.application + L" stopped because of a failure:";
  AddControl(window, state, L"STATIC", application.c_str(), SS_LEFT, kApplicationTextId, kMargin, 12, width, 20);
  // A read-only edit control, unlike a static one, lets the player select and copy the text.
  AddControl(window, state, L"EDIT", summary.failure.c_str(), ES_MULTILINE | ES_READONLY | WS_BORDER | WS_TABSTOP,
             kFailureTextId, kMargin, 34, width, 44);
  AddControl(window, state, L"STATIC", summary.folder.empty() ? L"No report folder could be made." : L"The report is in this folder:",
             SS_LEFT, 0, kMargin, 88, width, 20);
  AddControl(window, state, L"EDIT", summary.folder.c_str(), ES_AUTOHSCROLL | ES_READONLY | WS_BORDER | WS_TABSTOP,
             kFolderTextId, kMargin, 110, width, 24);
  AddControl(window, state, L"STATIC",
             summary.can_send ? L"Nothing is sent unless you press Send report." : L"This report cannot be sent.", SS_LEFT,
             kStatusTextId, kMargin, 146, width, 40);

  const int buttons_y = kClientHeight - kMargin - kButtonHeight;
  // Right-aligns three buttons with gaps of 8: 540 - 12 - 348 - 16 = 164, then 288 and 412, so the
  // last ends at 528, one margin from the edge.
  int x = kClientWidth - kMargin - 3 * kButtonWidth - 2 * 8;
  HWND send = AddControl(window, state, L"BUTTON", kSendButtonText, BS_PUSHBUTTON | WS_TABSTOP, kSendButtonId, x,
                         buttons_y, kButtonWidth, kButtonHeight);
  EnableWindow(send, summary.can_send);
  x += kButtonWidth + 8;
  HWND open = AddControl(window, state, L"BUTTON", kOpenFolderButtonText, BS_PUSHBUTTON | WS_TABSTOP,
                         kOpenFolderButtonId, x, buttons_y, kButtonWidth, kButtonHeight);
  EnableWindow(open, !summary.folder.empty());
  x += kButtonWidth + 8;
  HWND close = AddControl(window, state, L"BUTTON", kCloseButtonText, BS_DEFPUSHBUTTON | WS_TABSTOP, kCloseButtonId, x,
                          buttons_y, kButtonWidth, kButtonHeight);
  SetFocus(close);
}

// The send button stays disabled after a success, so the same report can't be sent twice; a
// failure enables it again for another try.
void OnSend(HWND window, WindowState& state) {
  EnableWindow(GetDlgItem(window, kSendButtonId), FALSE);
  SetStatus(window, L"Sending the report...");
  UploadResult result = state.actions->Send();
  if (result.sent) {
    SetStatus(window, L"The report has been sent. Thank you.");
  } else {
    SetStatus(window, L"The report could not be sent: " + platform::Utf8ToWide(result.error));
    EnableWindow(GetDlgItem(window, kSendButtonId), TRUE);
  }
}

LRESULT CALLBACK ReportWindowProcedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  // Null for messages that arrive before WM_NCCREATE, such as WM_GETMINMAXINFO; the cases that use
  // it come later.
  auto* state = reinterpret_cast<WindowState*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  switch (message) {
    case WM_NCCREATE: {
      auto* create = reinterpret_cast<CREATESTRUCTW*>(lparam);
      SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
      // DefWindowProcW must still see this message: it sets the title and returns the TRUE without
      // which creation stops.
      break;
    }
    case WM_CREATE:
      CreateControls(window, *state);
      return 0;
    case WM_COMMAND:
      // BN_CLICKED is 0, so the Enter and Esc commands made by IsDialogMessageW pass too, while
      // notifications from the edit controls drop out.
      if (HIWORD(wparam) != BN_CLICKED) break;
      switch (LOWORD(wparam)) {
        case kSendButtonId: OnSend(window, *state); return 0;
        case kOpenFolderButtonId: state->actions->OpenFolder(); return 0;
        case kCloseButtonId:
        case IDOK:  // Enter, from the dialog keyboard interface
          DestroyWindow(window);
          return 0;
      }
      break;
    case WM_CLOSE:
      DestroyWindow(window);
      return 0;
    case WM_DESTROY:
      PostQuitMessage(0);
      return 0;
  }
  return DefWindowProcW(window, message, wparam, lparam);
}

// The system's message font, already sized for the system DPI.
HFONT CreateMessageFont() {
  NONCLIENTMETRICSW metrics{};
  // The call checks this size and fails without it. On failure the null font makes AddControl
  // leave the controls' default font.
  metrics.cbSize = sizeof metrics;
  if (!SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0)) return nullptr;
  return CreateFontIndirectW(&metrics.lfMessageFont);
}

int SystemDpi() {
  const WindowDc screen;
  const int dpi = screen ? GetDeviceCaps(screen.Get(), LOGPIXELSY) : 96;
  return dpi > 0 ? dpi : 96;
}

}  // namespace

void RunReportWindow(const ReportSummary& summary, ReportActions& actions) {
  HINSTANCE instance = GetModuleHandleW(nullptr);
  WindowClassOptions options;
  options.icon = LoadIconW(nullptr, IDI_ERROR);
  // A class background may be a system colour index plus one in place of a brush; the one keeps
  // index 0 distinct from null.
  options.background = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  RegisterWindowClass(instance, kReportWindowClass, ReportWindowProcedure, options);

  WindowState state{&summary, &actions, nullptr, SystemDpi()};
  // Declared outside the message loop, so the font exists for as long as the controls draw with
  // it.
  const UniqueGdiObject<HFONT> font(CreateMessageFont());
  state.font = font.Get();

  // Shown only once its controls exist.
  const DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU;
  const DWORD ex_style = WS_EX_DLGMODALFRAME | WS_EX_TOPMOST | WS_EX_CONTROLPARENT;
  RECT frame{0, 0, Scale(state, kClientWidth), Scale(state, kClientHeight)};
  // Grows the client rectangle by caption and borders, which makes left and top negative; the
  // window size is therefore the difference of the edges.
  AdjustWindowRectEx(&frame, style, FALSE, ex_style);
  int width = frame.right - frame.left;
  int height = frame.bottom - frame.top;
  int x = (GetSystemMetrics(SM_CXSCREEN) - width) / 2;
  int y = (GetSystemMetrics(SM_CYSCREEN) - height) / 2;
  HWND window = CreateWindowExW(ex_style, kReportWindowClass, summary.title.c_str(), style, x, y, width, height,
                                nullptr, nullptr, instance, &state);
  // Without a window nothing would post the quit message, and the loop could wait for ever.
  if (window) {
    ShowWindow(window, SW_SHOWNORMAL);
    SetForegroundWindow(window);
    MSG message;
    // GetMessageW returns 0 for the quit message and -1 on an error; both end the loop.
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
      // Handles Tab, Enter, Esc and the Alt letters. It dispatches what it handles, so such a
      // message must not be dispatched again below.
      if (IsDialogMessageW(window, &message)) continue;
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
  }
}

}  // namespace crash_reporter

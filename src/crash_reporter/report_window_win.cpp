/*
 * Runs a modal-like report window on the calling thread and passes an upload's progress and
 * outcome to it from a worker thread. RunReportWindow keeps a WindowState on its stack, hands its
 * address to the window procedure at creation and pumps messages until the window is destroyed.
 * OnSend starts SendReportThread with a shared SendHandOver; the worker stores numbers and the
 * result there and posts a message, and OnProgress or OnSent picks them up. WindowState is touched
 * by the window's thread alone and needs no lock, while the hand-over's changing fields are
 * guarded by its mutex. The window must let go of an upload before it is destroyed.
 */
#include "crash_reporter/report_window_win.h"

#include <windows.h>

#include <cstdint>
#include <memory>
#include <mutex>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include "base/owners_win.h"
#include "base/window_class_win.h"
#include "platform/text_encoding.h"

namespace crash_reporter {
namespace {

// The upload in flight, shared by the window and the worker that runs it.
// The worker never touches the window: it posts to it, under the lock, for
// as long as the window has not let go (`window` null then).
struct SendHandOver {
  // Guards window, sent, total, progress_posted and result. The actions pointer is set before the
  // worker starts and is read without the lock.
  std::mutex mutex;
  HWND window = nullptr;
  ReportActions* actions = nullptr;
  // Lives in the shared block, so the pointer given to Send stays valid after the window has
  // dropped its own reference.
  TransferAbort abort;
  std::uint64_t sent = 0;
  std::uint64_t total = 0;
  bool progress_posted = false;  // one progress message waits at most
  // Empty until the worker has finished; OnSent relies on that to tell a leftover message from a
  // real ending.
  std::optional<UploadResult> result;
};

// Posted by the worker: the progress changed; the upload ended.
constexpr UINT kProgressMessage = WM_APP + 1;
constexpr UINT kSentMessage = WM_APP + 2;

// How long closing the window waits at most for its upload workers, which
// an abort ends within a tenth of a second: the process ends after it.
constexpr DWORD kWorkerWaitAtCloseMs = 5000;

// The window procedure reaches this through GWLP_USERDATA, so it must outlive the window.
struct WindowState {
  const ReportSummary* summary = nullptr;
  ReportActions* actions = nullptr;
  HFONT font = nullptr;
  int dpi = 96;
  std::shared_ptr<SendHandOver> sending;  // the upload in flight, if any
  // There can be several: after a cancel the user may send again while the earlier worker is still
  // winding down. The handles are kept so that closing can wait for them all.
  std::vector<UniqueHandle> workers;      // every upload worker started
  int progress_permille = 0;              // what the bar shows
};

// Layout in 96-DPI pixels.
constexpr int kClientWidth = 540;
constexpr int kClientHeight = 280;
constexpr int kMargin = 12;
constexpr int kButtonWidth = 116;
constexpr int kButtonHeight = 28;

// Converts layout units to real pixels: at 144 DPI a width of 540 becomes 540 * 144 / 96 = 810.
int Scale(const WindowState& state, int pixels) { return MulDiv(pixels, state.dpi, 96); }

// Takes unscaled layout coordinates and scales them here, so callers must not scale first. For a
// child window the menu argument carries the control id, which GetDlgItem and WM_COMMAND use
// later.
HWND AddControl(HWND parent, const WindowState& state, const wchar_t* window_class, const wchar_t* text,
                DWORD style, int id, int x, int y, int width, int height) {
  HWND control = CreateWindowExW(0, window_class, text, WS_CHILD | WS_VISIBLE | style, Scale(state, x),
                                 Scale(state, y), Scale(state, width), Scale(state, height), parent,
                                 reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleW(nullptr), nullptr);
  if (control && state.font) SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(state.font), FALSE);
  return control;
}

void SetStatus(HWND window, const std::wstring& text) {
  SetDlgItemTextW(window, kStatusTextId, text.c_str());
  // Paints the new text at once instead of waiting until the message queue is empty.
  UpdateWindow(GetDlgItem(window, kStatusTextId));
}

// Runs inside WM_CREATE, so summary, font and dpi must already be set. The order of creation is
// also the Tab order.
void CreateControls(HWND window, const WindowState& state) {
  const ReportSummary& summary = *state.summary;
  const int width = kClientWidth - 2 * kMargin;
  std::wstring application = summary.application + L" stopped because of a failure:";
  AddControl(window, state, L"STATIC", application.c_str(), SS_LEFT, kApplicationTextId, kMargin, 12, width, 20);
  AddControl(window, state, L"EDIT", summary.failure.c_str(), ES_MULTILINE | ES_READONLY | WS_BORDER | WS_TABSTOP,
             kFailureTextId, kMargin, 34, width, 44);
  AddControl(window, state, L"STATIC", summary.folder.empty() ? L"No report folder could be made." : L"The report is in this folder:",
             SS_LEFT, 0, kMargin, 88, width, 20);
  AddControl(window, state, L"EDIT", summary.folder.c_str(), ES_AUTOHSCROLL | ES_READONLY | WS_BORDER | WS_TABSTOP,
             kFolderTextId, kMargin, 110, width, 24);
  AddControl(window, state, L"STATIC",
             summary.can_send ? L"Nothing is sent unless you press Send report." : L"This report cannot be sent.", SS_LEFT,
             kStatusTextId, kMargin, 146, width, 40);
  // Shown while the report is sent: the bar (drawn by this window) and the
  // bytes it stands for.
  HWND bar = AddControl(window, state, L"STATIC", L"", SS_OWNERDRAW, kProgressBarId, kMargin, 188, width, 14);
  ShowWindow(bar, SW_HIDE);
  HWND bytes = AddControl(window, state, L"STATIC", L"", SS_LEFT, kProgressTextId, kMargin, 206, width, 20);
  ShowWindow(bytes, SW_HIDE);

  const int buttons_y = kClientHeight - kMargin - kButtonHeight;
  // Right-aligns three buttons with gaps of 8: 540 - 12 - 348 - 16 = 164, then 288 and 412; the
  // last one ends at 528, one margin from the edge.
  int x = kClientWidth - kMargin - 3 * kButtonWidth - 2 * 8;
  HWND send = AddControl(window, state, L"BUTTON", kSendButtonText, BS_PUSHBUTTON | WS_TABSTOP, kSendButtonId, x,
                         buttons_y, kButtonWidth, kButtonHeight);
  EnableWindow(send, summary.can_send);
  // In the send button's place while the report is sent.
  HWND cancel = AddControl(window, state, L"BUTTON", kCancelSendButtonText, BS_PUSHBUTTON | WS_TABSTOP,
                           kCancelSendButtonId, x, buttons_y, kButtonWidth, kButtonHeight);
  ShowWindow(cancel, SW_HIDE);
  x += kButtonWidth + 8;
  HWND open = AddControl(window, state, L"BUTTON", kOpenFolderButtonText, BS_PUSHBUTTON | WS_TABSTOP,
                         kOpenFolderButtonId, x, buttons_y, kButtonWidth, kButtonHeight);
  EnableWindow(open, !summary.folder.empty());
  x += kButtonWidth + 8;
  HWND close = AddControl(window, state, L"BUTTON", kCloseButtonText, BS_DEFPUSHBUTTON | WS_TABSTOP, kCloseButtonId, x,
                          buttons_y, kButtonWidth, kButtonHeight);
  // The focus starts on Close, so a stray key press at a window that has just popped up does not
  // send anything.
  SetFocus(close);
}

DWORD WINAPI SendReportThread(void* parameter) {
  // The parameter is a heap-allocated shared_ptr that this thread now owns. It keeps the hand-over
  // alive until the thread returns, even if the window has let go. It is declared before the lock
  // below, so the mutex is released before the block can be freed.
  const std::unique_ptr<std::shared_ptr<SendHandOver>> owned(static_cast<std::shared_ptr<SendHandOver>*>(parameter));
  SendHandOver& hand_over = **owned;
  // Send runs without the lock held; the progress callback takes it briefly on each call, so the
  // window is never blocked for the length of an upload.
  UploadResult result = hand_over.actions->Send(&hand_over.abort, [&hand_over](std::uint64_t sent, std::uint64_t total) {
    const std::lock_guard<std::mutex> lock(hand_over.mutex);
    hand_over.sent = sent;
    hand_over.total = total;
    if (hand_over.window == nullptr || hand_over.progress_posted) return;
    // If posting fails the flag stays false, and the next progress call tries again.
    hand_over.progress_posted = PostMessageW(hand_over.window, kProgressMessage, 0, 0) != FALSE;
  });
  // Held across both the check and the post: LetGoOfTheUpload clears the window under the same
  // lock, so a window cannot be destroyed between the two.
  const std::lock_guard<std::mutex> lock(hand_over.mutex);
  if (hand_over.window == nullptr) return 0;
  hand_over.result = std::move(result);
  PostMessageW(hand_over.window, kSentMessage, 0, 0);
  return 0;
}

// Send and its progress, or Cancel in its place; the focus follows the
// button that takes the other's place, so it is never on a hidden one.
void ShowSending(HWND window, WindowState& state, bool sending) {
  HWND send = GetDlgItem(window, kSendButtonId);
  HWND cancel = GetDlgItem(window, kCancelSendButtonId);
  const HWND focus = GetFocus();
  if (sending) {
    state.progress_permille = 0;
    SetDlgItemTextW(window, kProgressTextId, L"");
    ShowWindow(GetDlgItem(window, kProgressBarId), SW_SHOW);
    InvalidateRect(GetDlgItem(window, kProgressBarId), nullptr, TRUE);
    ShowWindow(GetDlgItem(window, kProgressTextId), SW_SHOW);
  }
  ShowWindow(sending ? cancel : send, SW_SHOW);
  // The focus moves after the new button is shown and before the old one is hidden. When the focus
  // is elsewhere, such as on Close, it stays there.
  if (focus == send || focus == cancel) SetFocus(sending ? cancel : send);
  ShowWindow(sending ? send : cancel, SW_HIDE);
}

// The window lets go of the upload in flight: it is told to stop, and what
// its worker posts from now on goes nowhere.
void LetGoOfTheUpload(WindowState& state) {
  // Does nothing without an upload, so closing can call it unconditionally. It does not wait for
  // the worker, whose own reference keeps the hand-over alive.
  if (!state.sending) return;
  state.sending->abort.Request();
  {
    const std::lock_guard<std::mutex> lock(state.sending->mutex);
    state.sending->window = nullptr;
  }
  state.sending.reset();
}

void OnSend(HWND window, WindowState& state) {
  if (state.sending) return;
  auto hand_over = std::make_shared<SendHandOver>();
  hand_over->window = window;
  hand_over->actions = state.actions;
  // The thread needs its own reference on the heap, as the local one ends with this call. A failed
  // allocation and a failed CreateThread take the same path below, where the parameter is still
  // ours to delete; once the thread runs, it belongs to the thread.
  auto* parameter = new (std::nothrow) std::shared_ptr<SendHandOver>(hand_over);
  HANDLE thread = parameter ? CreateThread(nullptr, 0, SendReportThread, parameter, 0, nullptr) : nullptr;
  if (thread == nullptr) {
    delete parameter;
    SetStatus(window, std::wstring(kSendFailedText) + L"no worker thread could be started");
    return;
  }
  state.workers.emplace_back(thread);
  // The worker may already have posted by now, but its messages are handled only after this
  // handler returns to the message loop, so they find the upload in place.
  state.sending = std::move(hand_over);
  ShowSending(window, state, true);
  SetStatus(window, kSendingText);
}

void OnProgress(HWND window, WindowState& state) {
  // A progress message can still be in the queue after a cancel or after the upload ended.
  if (!state.sending) return;
  std::uint64_t sent = 0;
  std::uint64_t total = 0;
  {
    const std::lock_guard<std::mutex> lock(state.sending->mutex);
    sent = state.sending->sent;
    total = state.sending->total;
    // Cleared under the same lock as the reading, so a later change posts a new message and none
    // is lost.
    state.sending->progress_posted = false;
  }
  if (total == 0) return;
  // Thousandths, rounded down: 512 of 2048 bytes gives 250. A count at or past the total is held
  // at 1000, the end of the bar's range.
  const int permille = static_cast<int>(sent >= total ? 1000 : sent * 1000 / total);
  if (permille != state.progress_permille) {
    state.progress_permille = permille;
    // No background erase is needed, as DrawProgressBar fills the whole rectangle; skipping it
    // avoids flicker.
    InvalidateRect(GetDlgItem(window, kProgressBarId), nullptr, FALSE);
  }
  const std::wstring bytes = std::to_wstring(sent) + L" of " + std::to_wstring(total) + L" bytes sent";
  SetDlgItemTextW(window, kProgressTextId, bytes.c_str());
}

void OnSent(HWND window, WindowState& state) {
  if (!state.sending) return;
  std::optional<UploadResult> result;
  {
    const std::lock_guard<std::mutex> lock(state.sending->mutex);
    result = std::move(state.sending->result);
  }
  // A message left from a cancelled upload may arrive while a newer one is running. The newer
  // hand-over has no result yet, so the message is ignored and that upload goes on.
  if (!result) return;
  state.sending.reset();
  ShowSending(window, state, false);
  if (result->sent) {
    SetStatus(window, kSentText);
    EnableWindow(GetDlgItem(window, kSendButtonId), FALSE);
    // ShowSending may have just put the focus on Send, which is now disabled; a disabled button
    // would leave the keyboard without a target.
    SetFocus(GetDlgItem(window, kCloseButtonId));
  } else if (result->cancelled) {
    SetStatus(window, kSendCancelledText);
  } else {
    SetStatus(window, kSendFailedText + platform::Utf8ToWide(result->error));
  }
}

// Restores the buttons at once, without waiting for the worker. OnSent will not report this
// upload, so the status is set here.
void OnCancelSend(HWND window, WindowState& state) {
  if (!state.sending) return;
  LetGoOfTheUpload(state);
  ShowSending(window, state, false);
  SetStatus(window, kSendCancelledText);
}

// The bar: the part sent in the selection colour, the rest in the window's.
void DrawProgressBar(const DRAWITEMSTRUCT& item, const WindowState& state) {
  RECT whole = item.rcItem;
  FillRect(item.hDC, &whole, GetSysColorBrush(COLOR_WINDOW));
  RECT done = whole;
  // At 96 DPI the bar is 516 wide, so 250 thousandths fill 516 * 250 / 1000 = 129 pixels.
  done.right = done.left + MulDiv(whole.right - whole.left, state.progress_permille, 1000);
  FillRect(item.hDC, &done, GetSysColorBrush(COLOR_HIGHLIGHT));
  FrameRect(item.hDC, &whole, GetSysColorBrush(COLOR_BTNSHADOW));
}

// Closing cancels an upload in flight and waits a bounded time for the
// workers, which hold the report's files open.
void CloseReportWindow(HWND window, WindowState& state) {
  LetGoOfTheUpload(state);
  // One deadline is shared by the workers: if the first takes 2000 ms, the next gets at most 3000.
  // Once it has passed, the wait is 0, which also keeps the unsigned subtraction from wrapping.
  const ULONGLONG deadline = GetTickCount64() + kWorkerWaitAtCloseMs;
  for (const UniqueHandle& worker : state.workers) {
    const ULONGLONG now = GetTickCount64();
    WaitForSingleObject(worker.Get(), now < deadline ? static_cast<DWORD>(deadline - now) : 0);
  }
  DestroyWindow(window);
}

LRESULT CALLBACK ReportWindowProcedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  // Null until WM_NCCREATE has stored it; the few messages that come earlier go to DefWindowProcW
  // without using it.
  auto* state = reinterpret_cast<WindowState*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  switch (message) {
    case WM_NCCREATE: {
      auto* create = reinterpret_cast<CREATESTRUCTW*>(lparam);
      SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
      // Falls through to DefWindowProcW, whose result lets the creation go on and which sets the
      // title.
      break;
    }
    case WM_CREATE:
      CreateControls(window, *state);
      return 0;
    case WM_COMMAND:
      // BN_CLICKED is 0, so the commands that the dialog keyboard handling makes for Enter and
      // Esc, with a zero high word, pass this test too.
      if (HIWORD(wparam) != BN_CLICKED) break;
      switch (LOWORD(wparam)) {
        case kSendButtonId: OnSend(window, *state); return 0;
        case kCancelSendButtonId: OnCancelSend(window, *state); return 0;
        case kOpenFolderButtonId: state->actions->OpenFolder(); return 0;
        case kCloseButtonId:
        case IDOK:  // Enter, from the dialog keyboard interface
          CloseReportWindow(window, *state);
          return 0;
      }
      break;
    case kProgressMessage:
      OnProgress(window, *state);
      return 0;
    case kSentMessage:
      OnSent(window, *state);
      return 0;
    case WM_DRAWITEM:
      if (wparam == kProgressBarId) {
        DrawProgressBar(*reinterpret_cast<const DRAWITEMSTRUCT*>(lparam), *state);
        return TRUE;
      }
      break;
    case WM_CLOSE:
      // Handled here because the default would destroy the window without cancelling the upload or
      // waiting for the workers.
      CloseReportWindow(window, *state);
      return 0;
    case WM_DESTROY:
      // Ends the message loop in RunReportWindow.
      PostQuitMessage(0);
      return 0;
  }
  return DefWindowProcW(window, message, wparam, lparam);
}

// The system's message font, already sized for the system DPI.
HFONT CreateMessageFont() {
  NONCLIENTMETRICSW metrics{};
  metrics.cbSize = sizeof metrics;
  // On failure the font is null, and AddControl then leaves the controls with their default one.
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
  // A system colour passed as a class brush must be given as its index plus one.
  options.background = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  RegisterWindowClass(instance, kReportWindowClass, ReportWindowProcedure, options);

  WindowState state;
  state.summary = &summary;
  state.actions = &actions;
  state.dpi = SystemDpi();
  // Owns the font until after the message loop; WindowState and the controls merely borrow it.
  const UniqueGdiObject<HFONT> font(CreateMessageFont());
  state.font = font.Get();

  // Shown only once its controls exist.
  const DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU;
  const DWORD ex_style = WS_EX_DLGMODALFRAME | WS_EX_TOPMOST | WS_EX_CONTROLPARENT;
  // The wanted client area; AdjustWindowRectEx grows it by the borders and caption, moving left
  // and top below zero, hence the subtractions for the outer size.
  RECT frame{0, 0, Scale(state, kClientWidth), Scale(state, kClientHeight)};
  AdjustWindowRectEx(&frame, style, FALSE, ex_style);
  int width = frame.right - frame.left;
  int height = frame.bottom - frame.top;
  int x = (GetSystemMetrics(SM_CXSCREEN) - width) / 2;
  int y = (GetSystemMetrics(SM_CYSCREEN) - height) / 2;
  // WM_CREATE runs inside this call, so the state must be complete before it.
  HWND window = CreateWindowExW(ex_style, kReportWindowClass, summary.title.c_str(), style, x, y, width, height,
                                nullptr, nullptr, instance, &state);
  if (window) {
    ShowWindow(window, SW_SHOWNORMAL);
    SetForegroundWindow(window);
    MSG message;
    // Stops on WM_QUIT (0) and also on an error (-1), which a plain truth test would take for a
    // message.
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
      // Handles Tab, Enter and Esc as in a dialog; what it has processed must not be dispatched a
      // second time.
      if (IsDialogMessageW(window, &message)) continue;
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
  }
}

}  // namespace crash_reporter

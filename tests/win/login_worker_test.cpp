// The start command's login and launch on the launcher dialog's workers,
// under Wine: a real thread runs each, its reply comes back as a message
// posted to a window of this thread, which hands it to the command as the
// dialog does.
#include <windows.h>

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "base/owners_win.h"
#include "dialog/start_command.h"
#include "dialog/worker_threads_win.h"
#include "platform/text_encoding.h"
#include "support/fake_launcher_view.h"
#include "support/message_pump.h"

namespace {

constexpr UINT kReplyMessage = WM_APP + 1;
constexpr wchar_t kReceiverClass[] = L"MarrowkickLoginReplyReceiver";

// A window of the test thread that stands in for the dialog: it takes the
// posted reply to the command it is pointed at.
struct Receiver {
  StartCommand* command = nullptr;
  int replies = 0;
};

LRESULT CALLBACK ReceiverProcedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == kReplyMessage) {
    auto* receiver = reinterpret_cast<Receiver*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    ++receiver->replies;
    if (receiver->command) receiver->command->OnWorkerReply();
    return 0;
  }
  return DefWindowProcW(window, message, wparam, lparam);
}

HWND MakeReceiverWindow(Receiver& receiver) {
  WNDCLASSW window_class{};
  window_class.lpfnWndProc = ReceiverProcedure;
  window_class.hInstance = GetModuleHandleW(nullptr);
  window_class.lpszClassName = kReceiverClass;
  RegisterClassW(&window_class);  // already there after the first test
  HWND window = CreateWindowExW(0, kReceiverClass, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                GetModuleHandleW(nullptr), nullptr);
  SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&receiver));
  return window;
}

class LoginWorker : public ::testing::Test {
 protected:
  LoginWorker() : release_(CreateEventW(nullptr, TRUE, FALSE, nullptr)), window_(MakeReceiverWindow(receiver_)) {
    config_.loaded = true;
    config_.LoginURL = L"http://127.0.0.1:9/login";
    view_.texts[LauncherControl::kLoginIdBox] = L"player1";
    view_.texts[LauncherControl::kPasswordBox] = L"secret";
  }
  ~LoginWorker() override {
    SetEvent(release_.Get());
    workers_.WaitForAll(5000);
    if (IsWindow(window_)) DestroyWindow(window_);
  }

  // Logins that wait until the test releases them, on the real workers,
  // with the reply posted to the receiver window.
  StartServices Services() {
    StartServices services;
    services.login = [this](const std::string&, const std::string& id, std::string_view password,
                            std::int64_t& otp, const TransferAbort& abort) {
      ++logins_;
      lastLogin_ = id + " " + std::string(password);
      onWorker_ = GetCurrentThreadId() != testThread_;
      // The transfer's wait: until the release, or the abort as the
      // transfer library's progress function would see it.
      while (WaitForSingleObject(release_.Get(), 10) == WAIT_TIMEOUT) {
        if (abort.Requested()) {
          abortSeen_ = true;
          return 4;
        }
      }
      otp = 77;
      return loginResult_.load();
    };
    services.launch = [this](const std::string&, const std::string&, std::int64_t otp) {
      launchOnWorker_ = GetCurrentThreadId() != testThread_;
      view_.Note(L"launch " + std::to_wstring(otp));
      return launchSucceeds_;
    };
    services.run_on_worker = [this](std::function<void()> job) { return workers_.Start(std::move(job)); };
    HWND window = window_;
    services.notify_reply = [window] { PostMessageW(window, kReplyMessage, 0, 0); };
    return services;
  }

  FakeView view_;
  LauncherConfig config_;
  UniqueHandle release_;
  Receiver receiver_;
  HWND window_;
  CWorkerThreads workers_;
  const DWORD testThread_ = GetCurrentThreadId();
  std::atomic<int> logins_{0};
  std::atomic<int> loginResult_{0};
  std::atomic<bool> onWorker_{false};
  std::atomic<bool> abortSeen_{false};
  std::atomic<bool> launchOnWorker_{false};
  std::string lastLogin_;
  bool launchSucceeds_ = true;
};

TEST_F(LoginWorker, TheReplyComesBackAsAMessageAndTheRestRunsOnThisThread) {
  StartCommand command(view_, config_, nullptr, Services());
  receiver_.command = &command;
  command.OnBnClickedOk();
  ASSERT_TRUE(command.IsLoginInFlight());
  // The command returned at once; this thread goes on taking messages.
  win_test::PumpPending();
  EXPECT_EQ(view_.calls, std::vector<std::wstring>{});
  SetEvent(release_.Get());
  ASSERT_TRUE(win_test::PumpUntil([&] { return !command.IsLoginInFlight() && !command.IsLaunchInFlight(); }));
  EXPECT_TRUE(onWorker_);
  EXPECT_TRUE(launchOnWorker_);
  EXPECT_EQ(lastLogin_, "player1 secret");
  EXPECT_EQ(view_.calls, (std::vector<std::wstring>{L"disable start", L"look disabled", L"text 1036 ", L"launch 77",
                                                    L"close skin window"}));
}

// Enter, then Space, then a click while the login runs: one login; after a
// failed launch the next press sends a login of its own.
TEST_F(LoginWorker, TwoStartCommandsInARow) {
  launchSucceeds_ = false;
  StartCommand command(view_, config_, nullptr, Services());
  receiver_.command = &command;
  command.OnBnClickedOk();
  command.OnBnClickedOk();
  command.OnBnClickedOk();
  ASSERT_TRUE(win_test::PumpUntil([&] { return logins_ == 1; }));
  SetEvent(release_.Get());
  ASSERT_TRUE(win_test::PumpUntil([&] { return !command.IsLoginInFlight() && !command.IsLaunchInFlight(); }));
  EXPECT_EQ(logins_, 1);
  EXPECT_EQ(receiver_.replies, 2);  // the login's and the launch's
  EXPECT_EQ(view_.calls.back(), L"look normal");  // the launch failed: PLAY again

  command.OnBnClickedOk();
  ASSERT_TRUE(win_test::PumpUntil([&] { return !command.IsLoginInFlight() && !command.IsLaunchInFlight(); }));
  EXPECT_EQ(logins_, 2);
  EXPECT_EQ(receiver_.replies, 4);
  EXPECT_EQ(view_.CallsStartingWith(L"launch"), (std::vector<std::wstring>{L"launch 77", L"launch 77"}));
}

// The dialog goes while the login runs (its command first, then its window):
// the transfer is told to stop, the worker ends within the bounded wait, and
// nothing is posted to the window that is gone nor to one that took its
// place.
TEST_F(LoginWorker, AReplyAfterTheDialogIsGoneIsDropped) {
  auto command = std::make_unique<StartCommand>(view_, config_, nullptr, Services());
  receiver_.command = command.get();
  command->OnBnClickedOk();
  ASSERT_TRUE(win_test::PumpUntil([&] { return logins_ == 1; }));
  receiver_.command = nullptr;
  command.reset();
  DestroyWindow(window_);
  Receiver successor;
  HWND next = MakeReceiverWindow(successor);

  EXPECT_TRUE(workers_.WaitForAll(kWorkerWaitAtEndMs));
  EXPECT_TRUE(abortSeen_);
  win_test::PumpPending();
  EXPECT_EQ(receiver_.replies, 0);
  EXPECT_EQ(successor.replies, 0);
  EXPECT_EQ(view_.CallsStartingWith(L"launch"), std::vector<std::wstring>{});
  DestroyWindow(next);
}

// A reply that was already posted when the window began to close: the
// command abandoned the login, and the message changes nothing.
TEST_F(LoginWorker, AReplyPostedBeforeTheCloseChangesNothing) {
  StartCommand command(view_, config_, nullptr, Services());
  command.OnBnClickedOk();  // the receiver does not hand the reply on yet
  SetEvent(release_.Get());
  ASSERT_TRUE(win_test::PumpUntil([&] { return receiver_.replies == 1; }));
  command.Abandon();
  command.OnWorkerReply();
  EXPECT_FALSE(command.IsLoginInFlight());
  EXPECT_EQ(view_.calls, std::vector<std::wstring>{});
}

}  // namespace

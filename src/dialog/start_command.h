// The start command: checks what the player typed, logs in, starts the game
// client with the one-time password and closes the launcher. Every failure
// the player must see is one line in the status line, also logged at level 4.
//
// The dialog's command 1 (BN_CLICKED of the start button, and Enter through
// the default command) calls OnBnClickedOk.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "config/launcher_config.h"
#include "config/launcher_properties.h"
#include "dialog/launcher_view.h"
#include "dialog/login_hand_over.h"

// The ID that ends the process through the crash reporter's terminate path.
inline constexpr char kCrashTestId[] = "KxBreak()";
// IDs shorter than this many bytes of narrow text are refused.
inline constexpr std::size_t kMinimumIdBytes = 4;

// What the command calls outside the window. The texts are narrow, in the
// ANSI code page.
struct StartServices {
  using LoginFunction = ::LoginFunction;
  // LaunchGameClient's contract: whether the game client was started.
  using LaunchFunction = std::function<bool(const std::string& id, const std::string& language, std::int64_t otp)>;
  // Runs `job` on a worker thread of its own; false when none could start.
  using WorkerFunction = std::function<bool(std::function<void()> job)>;

  LoginFunction login;              // none counts as a failed transfer; runs on the worker
  LaunchFunction launch;            // none counts as a failed launch; runs on the worker
  std::function<void()> terminate;  // the command ends should it return
  // None runs the login and the launch on the calling thread, the command
  // waiting for them.
  WorkerFunction run_on_worker;
  // Called on the worker once its reply is there: posts the message on
  // which the dialog calls OnWorkerReply. It must not touch a window.
  std::function<void()> notify_reply;
};

// The status line for a non-zero login result: texts 180, 179, 185, 186 for
// 1 to 4, else text 181 followed directly by "(code: <result>)".
std::wstring LoginFailureText(const LauncherView& view, int result);

class StartCommand {
 public:
  // `config` is the configuration the poll takes over (PatchProgress::Config);
  // `properties` is the application's record and may be null. Both, and
  // `view`, must outlive the object.
  StartCommand(LauncherView& view, const LauncherConfig& config, LauncherProperties* properties,
               StartServices services);
  // What is still in flight is abandoned.
  ~StartCommand();
  StartCommand(const StartCommand&) = delete;
  StartCommand& operator=(const StartCommand&) = delete;

  void OnBnClickedOk();
  // The reply message: the rest of the command, for the login or the launch
  // in flight. Nothing when no reply waits (none in flight, or abandoned).
  void OnWorkerReply();
  // The window is closing: a login in flight is dropped, its transfer stops
  // at once and its reply changes nothing; a launch in flight goes on, but
  // its outcome saves nothing. The command is idle again afterwards.
  void Abandon();
  bool IsLoginInFlight() const { return in_flight_ != nullptr; }
  bool IsLaunchInFlight() const { return launch_in_flight_ != nullptr; }

  // Sets the status line and writes the same text at level 4 to the log.
  void ShowStatus(const std::wstring& text);

 private:
  void StartGame(const std::string& id, std::int64_t otp);
  void FinishLaunch(bool launched);

  LauncherView& view_;
  const LauncherConfig& config_;
  LauncherProperties* properties_;
  StartServices services_;
  // The login in flight and the ID it was sent with.
  std::shared_ptr<LoginHandOver> in_flight_;
  std::string in_flight_id_;
  // The game client's start in flight: whether the client was started.
  std::shared_ptr<WorkerReply<bool>> launch_in_flight_;
};

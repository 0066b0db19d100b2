// The start command: checks what the player typed, logs in, starts the game
// client with the one-time password and closes the launcher. Every failure
// the player must see is one line in the status line, also logged at level 4.
// The whole command runs synchronously on the UI thread.
//
// The dialog's command 1 (BN_CLICKED of the start button, and Enter through
// the default command) calls OnBnClickedOk.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "config/launcher_config.h"
#include "config/launcher_properties.h"
#include "dialog/launcher_view.h"

// The ID that ends the process through the crash reporter's terminate path.
inline constexpr char kCrashTestId[] = "KxBreak()";
// IDs shorter than this many bytes of narrow text are refused.
inline constexpr std::size_t kMinimumIdBytes = 4;

// What the command calls outside the window. The texts are narrow, in the
// ANSI code page.
struct StartServices {
  // RequestLogin's contract: 0 and the OTP, or a non-zero result.
  // The password is a view of the command's own wiped buffer, valid for
  // the call only: a login must not keep a copy of it.
  using LoginFunction = std::function<int(const std::string& login_url, const std::string& id,
                                          std::string_view password, std::int64_t& otp)>;
  // LaunchGameClient's contract: whether the game client was started.
  using LaunchFunction = std::function<bool(const std::string& id, const std::string& language, std::int64_t otp)>;

  LoginFunction login;              // none counts as a failed transfer
  LaunchFunction launch;            // none counts as a failed launch
  std::function<void()> terminate;  // the command ends should it return
};

// Login through the login service client (RequestLogin) and terminate
// through std::terminate; the dialog adds the launch (LaunchGameClient,
// which exists only on Windows).
StartServices DefaultStartServices();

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

  void OnBnClickedOk();

  // Sets the status line and writes the same text at level 4 to the log.
  void ShowStatus(const std::wstring& text);

 private:
  void StartGame(const std::string& id, std::int64_t otp);

  LauncherView& view_;
  const LauncherConfig& config_;
  LauncherProperties* properties_;
  StartServices services_;
};

#include "dialog/start_command.h"

#include <exception>
#include <locale>
#include <utility>

#include <boost/format.hpp>

#include "diagnostics/launcher_log.h"
#include "dialog/language_table.h"
#include "platform/secret_text.h"
#include "platform/text_encoding.h"
#include "services/login_client.h"

StartServices DefaultStartServices() {
  StartServices services;
  services.login = [](const std::string& login_url, const std::string& id, std::string_view password,
                      std::int64_t& otp) { return RequestLogin(login_url, id, password, otp); };
  services.terminate = [] { std::terminate(); };
  return services;
}

std::wstring LoginFailureText(const LauncherView& view, int result) {
  switch (result) {
    case 1: return view.LoadText(LauncherText::kIncorrectIdPasswordForResult1);
    case 2: return view.LoadText(LauncherText::kIncorrectIdPasswordForResult2);
    case 3: return view.LoadText(LauncherText::kDatabaseError);
    case 4: return view.LoadText(LauncherText::kNetworkError);
    default: break;
  }
  // The classic locale: the code is never grouped ("1,234") by the user's locale.
  boost::wformat code(L"(code: %d)", std::locale::classic());
  return view.LoadText(LauncherText::kUnknownLoginError) + (code % result).str();
}

StartCommand::StartCommand(LauncherView& view, const LauncherConfig& config, LauncherProperties* properties,
                           StartServices services)
    : view_(view), config_(config), properties_(properties), services_(std::move(services)) {}

void StartCommand::ShowStatus(const std::wstring& text) {
  view_.SetControlText(LauncherControl::kStatusLine, text);
  LogEntry(kLogInformation, text.c_str());
}

void StartCommand::OnBnClickedOk() {
  // A character the code page lacks would go out as a look-alike or '?',
  // and the service would refuse a password typed right: nothing is sent.
  std::string id;
  if (!platform::WideToAnsiExactly(view_.ControlText(LauncherControl::kLoginIdBox), id)) {
    ShowStatus(view_.LoadText(LauncherText::kUnsendableText));
    return;
  }

  // The crash-report test comes before every other check, and before the
  // password is read: the report's dump must not hold it.
  if (id == kCrashTestId) {
    if (services_.terminate) services_.terminate();
    return;
  }
  // Only the password's length until the login needs the password itself.
  if (id.empty() || view_.ControlTextLength(LauncherControl::kPasswordBox) == 0) {
    ShowStatus(view_.LoadText(LauncherText::kInputIdAndPassword));
    return;
  }
  if (id.size() < kMinimumIdBytes) {
    ShowStatus(view_.LoadText(LauncherText::kIdTooShort));
    return;
  }
  // The server list was never taken over: there is nowhere to log in yet,
  // and the command ends without a word.
  if (!config_.loaded) return;
  if (config_.LoginURL.empty()) {
    ShowStatus(view_.LoadText(LauncherText::kInvalidOtpUrl));
    return;
  }

  // Read into wiped buffers only: the wide text goes as soon as it is
  // converted, the narrow one when the login has returned.
  platform::SecretText password;
  if (!platform::WideToAnsiSecretExactly(view_.SecretControlText(LauncherControl::kPasswordBox).view(), password)) {
    ShowStatus(view_.LoadText(LauncherText::kUnsendableText));
    return;
  }
  if (password.empty()) {
    ShowStatus(view_.LoadText(LauncherText::kInputIdAndPassword));
    return;
  }
  std::int64_t otp = 0;
  const int result = services_.login
                         ? services_.login(platform::WideToAnsi(config_.LoginURL), id, password.view(), otp)
                         : kLoginTransferFailed;
  if (result != kLoginAccepted) {
    ShowStatus(LoginFailureText(view_, result));
    return;
  }
  StartGame(id, otp);
}

void StartCommand::StartGame(const std::string& id, std::int64_t otp) {
  const std::string language = platform::WideToAnsi(LanguageCodeFor(view_.LanguageSelection()));

  view_.EnableStartButton(false);
  view_.SetStartButtonDisabledLook(true);
  ShowStatus(L"");

  const bool properties_loaded = properties_ && properties_->loaded;
  if (properties_loaded && properties_->remember) properties_->id = id;

  const bool launched = services_.launch && services_.launch(id, language, otp);
  if (launched) {
    if (properties_loaded) SaveLauncherProperties(*properties_);
    view_.CloseSkinWindow();
    return;
  }
  // The reason is in the launcher log; the player may simply try again.
  view_.EnableStartButton(true);
  view_.SetStartButtonDisabledLook(false);
}

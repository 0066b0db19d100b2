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
  services.login = [](const std::string& loginUrl, const std::string& id, std::string_view password,
                      std::int64_t& otp) { return RequestLogin(loginUrl, id, password, otp); };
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
    : m_view(view), m_config(config), m_pProperties(properties), m_services(std::move(services)) {}

void StartCommand::ShowStatus(const std::wstring& text) {
  m_view.SetControlText(LauncherControl::kStatusLine, text);
  LogEntry(kLogInformation, text.c_str());
}

void StartCommand::OnBnClickedOk() {
  const std::string id = platform::WideToAnsi(m_view.ControlText(LauncherControl::kLoginIdBox));

  // The crash-report test comes before every other check, and before the
  // password is read: the report's dump must not hold it.
  if (id == kCrashTestId) {
    if (m_services.terminate) m_services.terminate();
    return;
  }
  // Only the password's length until the login needs the password itself.
  if (id.empty() || m_view.ControlTextLength(LauncherControl::kPasswordBox) == 0) {
    ShowStatus(m_view.LoadText(LauncherText::kInputIdAndPassword));
    return;
  }
  if (id.size() < kMinimumIdBytes) {
    ShowStatus(m_view.LoadText(LauncherText::kIdTooShort));
    return;
  }
  // The server list was never taken over: there is nowhere to log in yet,
  // and the command ends without a word.
  if (!m_config.loaded) return;
  if (m_config.LoginURL.empty()) {
    ShowStatus(m_view.LoadText(LauncherText::kInvalidOtpUrl));
    return;
  }

  // Read into wiped buffers only: the wide text goes as soon as it is
  // converted, the narrow one when the login has returned.
  const platform::SecretText password =
      platform::WideToAnsiSecret(m_view.SecretControlText(LauncherControl::kPasswordBox).view());
  if (password.empty()) {
    ShowStatus(m_view.LoadText(LauncherText::kInputIdAndPassword));
    return;
  }
  std::int64_t otp = 0;
  const int result = m_services.login
                         ? m_services.login(platform::WideToAnsi(m_config.LoginURL), id, password.view(), otp)
                         : kLoginTransferFailed;
  if (result != kLoginAccepted) {
    ShowStatus(LoginFailureText(m_view, result));
    return;
  }
  StartGame(id, otp);
}

void StartCommand::StartGame(const std::string& id, std::int64_t otp) {
  const std::string language = platform::WideToAnsi(LanguageCodeFor(m_view.LanguageSelection()));

  m_view.EnableStartButton(false);
  m_view.SetStartButtonDisabledLook(true);
  ShowStatus(L"");

  const bool propertiesLoaded = m_pProperties && m_pProperties->loaded;
  if (propertiesLoaded && m_pProperties->remember) m_pProperties->id = id;

  const bool launched = m_services.launch && m_services.launch(id, language, otp);
  if (launched) {
    if (propertiesLoaded) SaveLauncherProperties(*m_pProperties);
    m_view.CloseSkinWindow();
    return;
  }
  // The reason is in the launcher log; the player may simply try again.
  m_view.EnableStartButton(true);
  m_view.SetStartButtonDisabledLook(false);
}

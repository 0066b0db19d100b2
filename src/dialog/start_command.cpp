#include "dialog/start_command.h"

#include <exception>
#include <locale>
#include <utility>

#include <boost/format.hpp>

#include "diagnostics/launcher_log.h"
#include "dialog/language_table.h"
#include "dialog/start_button_focus.h"
#include "platform/secret_text.h"
#include "platform/text_encoding.h"
#include "services/login_client.h"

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

StartCommand::~StartCommand() { Abandon(); }

void StartCommand::ShowStatus(const std::wstring& text) {
  view_.SetControlText(LauncherControl::kStatusLine, text);
  LogEntry(kLogInformation, text.c_str());
}

void StartCommand::OnBnClickedOk() {
  // Enter, Space or a click while the login or the launch runs: the reply
  // is awaited.
  if (in_flight_ || launch_in_flight_) return;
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
  // converted, the narrow one on the worker as soon as the login returned.
  platform::SecretText password;
  if (!platform::WideToAnsiSecretExactly(view_.SecretControlText(LauncherControl::kPasswordBox).view(), password)) {
    ShowStatus(view_.LoadText(LauncherText::kUnsendableText));
    return;
  }
  LoginRequest request{platform::WideToAnsi(config_.LoginURL), id, std::move(password)};
  if (request.password.empty()) {
    ShowStatus(view_.LoadText(LauncherText::kInputIdAndPassword));
    return;
  }
  auto hand_over = std::make_shared<LoginHandOver>(std::move(request), services_.notify_reply);
  in_flight_ = hand_over;
  in_flight_id_ = id;
  std::function<void()> job = [hand_over, login = services_.login] { hand_over->Run(login); };
  if (!services_.run_on_worker) {
    job();
    OnWorkerReply();
    return;
  }
  if (!services_.run_on_worker(std::move(job))) {
    in_flight_.reset();
    LogEntry(kLogError, L"Login request failed: no worker thread could be started");
    ShowStatus(LoginFailureText(view_, kLoginTransferFailed));
  }
}

void StartCommand::OnWorkerReply() {
  if (launch_in_flight_) {
    const std::optional<bool> launched = launch_in_flight_->Take();
    if (!launched) return;
    launch_in_flight_.reset();
    FinishLaunch(*launched);
    return;
  }
  if (!in_flight_) return;
  const std::optional<LoginOutcome> outcome = in_flight_->Take();
  if (!outcome) return;
  in_flight_.reset();
  const std::string id = std::move(in_flight_id_);
  in_flight_id_.clear();
  if (outcome->result != kLoginAccepted) {
    ShowStatus(LoginFailureText(view_, outcome->result));
    return;
  }
  StartGame(id, outcome->otp);
}

void StartCommand::Abandon() {
  if (launch_in_flight_) {
    launch_in_flight_->Abandon();
    launch_in_flight_.reset();
  }
  if (!in_flight_) return;
  in_flight_->Abandon();
  in_flight_.reset();
  in_flight_id_.clear();
}

void StartCommand::StartGame(const std::string& id, std::int64_t otp) {
  const std::string language = platform::WideToAnsi(LanguageCodeFor(view_.LanguageSelection()));

  DisableStartButton(view_);
  view_.SetStartButtonDisabledLook(true);
  ShowStatus(L"");

  if (properties_ && properties_->loaded && properties_->remember) properties_->id = id;

  auto reply = std::make_shared<WorkerReply<bool>>(services_.notify_reply);
  launch_in_flight_ = reply;
  std::function<void()> job = [reply, launch = services_.launch, id, language, otp] {
    reply->Deliver(launch && launch(id, language, otp));
  };
  // Without a worker the process is created here: it waits on nobody.
  if (!services_.run_on_worker || !services_.run_on_worker(job)) {
    job();
    OnWorkerReply();
  }
}

void StartCommand::FinishLaunch(bool launched) {
  if (launched) {
    if (properties_ && properties_->loaded) SaveLauncherProperties(*properties_);
    view_.CloseSkinWindow();
    return;
  }
  // The reason is in the launcher log; the player may simply try again.
  view_.EnableStartButton(true);
  view_.SetStartButtonDisabledLook(false);
}

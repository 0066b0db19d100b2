#include "dialog/login_hand_over.h"

#include <utility>

#include "services/login_client.h"

LoginHandOver::LoginHandOver(LoginRequest request, std::function<void()> notify)
    : request_(std::move(request)), notify_(std::move(notify)) {}

void LoginHandOver::Run(const LoginFunction& login) {
  LoginOutcome outcome;
  outcome.result = login ? login(request_.login_url, request_.id, request_.password.view(), outcome.otp, abort_)
                         : kLoginTransferFailed;
  // Wiped now, not when the last owner lets go of the hand-over.
  request_.password = platform::SecretText();

  const std::lock_guard<std::mutex> lock(mutex_);
  if (abandoned_) return;
  outcome_ = outcome;
  if (notify_) notify_();
}

std::optional<LoginOutcome> LoginHandOver::Take() {
  const std::lock_guard<std::mutex> lock(mutex_);
  return std::exchange(outcome_, std::nullopt);
}

void LoginHandOver::Abandon() {
  abort_.Request();
  const std::lock_guard<std::mutex> lock(mutex_);
  abandoned_ = true;
  outcome_.reset();
}

bool LoginHandOver::Abandoned() const {
  const std::lock_guard<std::mutex> lock(mutex_);
  return abandoned_;
}

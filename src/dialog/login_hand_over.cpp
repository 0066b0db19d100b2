#include "dialog/login_hand_over.h"

#include <utility>

#include "services/login_client.h"

LoginHandOver::LoginHandOver(LoginRequest request, std::function<void()> notify)
    : request_(std::move(request)), reply_(std::move(notify)) {}

void LoginHandOver::Run(const LoginFunction& login) {
  LoginOutcome outcome;
  outcome.result = login ? login(request_.login_url, request_.id, request_.password.view(), outcome.otp, abort_)
                         : kLoginTransferFailed;
  // Wiped now, not when the last owner lets go of the hand-over.
  request_.password = platform::SecretText();
  reply_.Deliver(outcome);
}

std::optional<LoginOutcome> LoginHandOver::Take() { return reply_.Take(); }

void LoginHandOver::Abandon() {
  abort_.Request();
  reply_.Abandon();
}

bool LoginHandOver::Abandoned() const { return reply_.Abandoned(); }

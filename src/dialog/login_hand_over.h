// A login that runs on a worker thread, handed between the UI thread that
// asked for it and the worker. The worker runs the request, wipes the
// password and hands the outcome back (worker_reply.h); a window that let go
// of the login never hears of it, and the transfer it abandoned stops at
// once.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/secret_text.h"
#include "dialog/worker_reply.h"
#include "platform/transfer_abort.h"

// RequestLogin's contract: 0 and the OTP, or a non-zero result. The password
// is a view of the hand-over's own wiped buffer, valid for the call only: a
// login must not keep a copy of it. The transfer ends early once `abort` is
// requested.
using LoginFunction = std::function<int(const std::string& login_url, const std::string& id,
                                        std::string_view password, std::int64_t& otp, const TransferAbort& abort)>;

// What the start command hands to the worker; the texts are narrow, in the
// ANSI code page.
struct LoginRequest {
  std::string login_url;
  std::string id;
  platform::SecretText password;
};

struct LoginOutcome {
  int result = 0;
  std::int64_t otp = 0;
};

class LoginHandOver {
 public:
  // `notify` runs on the worker, at most once, once the outcome is there,
  // and never after Abandon() returned; none tells nobody.
  LoginHandOver(LoginRequest request, std::function<void()> notify);
  LoginHandOver(const LoginHandOver&) = delete;
  LoginHandOver& operator=(const LoginHandOver&) = delete;

  // The worker's part: the login, with the password wiped as soon as it
  // returns, then the outcome handed over. A login that throws is not
  // caught here: the failure goes to the crash reporter as any other.
  void Run(const LoginFunction& login);

  // The UI thread's part: the outcome, once, after the notice came.
  std::optional<LoginOutcome> Take();
  // The window no longer wants the reply: the transfer is told to stop and
  // nothing is told any more.
  void Abandon();
  bool Abandoned() const;

 private:
  LoginRequest request_;  // the worker's alone once Run began
  WorkerReply<LoginOutcome> reply_;
  TransferAbort abort_;
};

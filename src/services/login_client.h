// The login service client: one HTTP(S) POST of the player's ID and password
// as a form body, and the reading of the service's XML reply into a result
// code and a one-time password (OTP).
#pragma once

#include <chrono>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/secret_text.h"
#include "platform/transfer_abort.h"
#include "settings.h"

// Results of RequestLogin besides the service's own error codes.
inline constexpr int kLoginAccepted = 0;
// The reply does not parse as XML.
inline constexpr int kLoginReplyNotXml = -1;
// The transfer itself failed: no connection, time-out, TLS verification.
// The start command shows "Network Error" for it.
inline constexpr int kLoginTransferFailed = 4;
// `errorcode` absent, empty, not a number or beyond the 32-bit range.
inline constexpr int kLoginCodeUnreadable = INT_MIN;

struct LoginTransferOptions {
  std::chrono::milliseconds connect_timeout{std::chrono::seconds(settings::kLoginConnectTimeoutSeconds)};
  std::chrono::milliseconds transfer_timeout{std::chrono::seconds(settings::kLoginTransferTimeoutSeconds)};
  // A PEM file of further certificate authorities to trust. Only the tests
  // set it, to reach a server with a certificate of their own; the launcher
  // always leaves it empty and trusts the system's authorities.
  std::string trusted_ca_file;
  // Set from another thread, it ends the transfer at once: the request then
  // counts as failed and nothing is logged (the player closed the launcher).
  const TransferAbort* abort = nullptr;
};

// Posts "id=<id>&pw=<password>" (both form-encoded) to `login_url` and reads
// the reply. `id` and `password` are narrow texts in the ANSI code page.
// Returns kLoginAccepted and stores the OTP, or one of the other results
// above, or the service's error code; `otp` is written only on acceptance.
// The password is read from `password` into the form body, a buffer wiped
// once the request has been sent, and goes to the transfer library without a
// copy of the library's own; the library's buffers are wiped as it frees them.
int RequestLogin(const std::string& login_url, const std::string& id, std::string_view password,
                 std::int64_t& otp);
int RequestLogin(const std::string& login_url, const std::string& id, std::string_view password,
                 std::int64_t& otp, const LoginTransferOptions& options);

// The form body "id=<id>&pw=<password>", both form-encoded (letters, digits
// and "-._~" as they are, every other byte as %XX), in a wiped buffer.
platform::SecretText LoginFormBody(std::string_view id, std::string_view password);

// Reads a reply body, up to its first NUL byte, as the service's XML answer.
// Same results as RequestLogin apart from kLoginTransferFailed.
int ParseLoginReply(std::string_view reply, std::int64_t& otp);

// The longest reply the launcher reads. A real answer is a few dozen bytes;
// a longer one (an endless or huge body) stops the transfer, which then
// counts as failed, and never grows the reply until memory runs out.
inline constexpr std::size_t kMaxLoginReplyBytes = 64 * 1024;

// The reply as it arrives.
struct LoginReply {
  std::string body;
  bool too_large = false;  // the service sent more than kMaxLoginReplyBytes
};

// The transfer's write function: appends size * count bytes of `data` to the
// LoginReply at `reply` and returns that product; returns 0 (which stops the
// transfer) when either pointer is null, the product is 0, the body would
// grow past kMaxLoginReplyBytes (too_large is set then) or it cannot be
// stored.
std::size_t AppendReplyData(char* data, std::size_t size, std::size_t count, void* reply);

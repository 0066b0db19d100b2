// The login reply reader on arbitrary service replies: it must never crash,
// and it may write the OTP only when it accepts the login.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "services/login_client.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  constexpr std::int64_t kUntouched = 0x5A5A5A5A5A5A5A5A;
  std::int64_t otp = kUntouched;
  int result = ParseLoginReply(std::string_view(reinterpret_cast<const char*>(data), size), otp);
  if (result != kLoginAccepted && otp != kUntouched) __builtin_trap();
  return 0;
}

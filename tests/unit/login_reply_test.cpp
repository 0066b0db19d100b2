// The login reply reader on its own, without a transfer: what a reply text
// gives as result and one-time password. The transfer's own cases, over a
// local service, are in login_client_test.cpp.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "services/login_client.h"

namespace {

constexpr std::int64_t kUntouched = 777;

struct ParseCase {
  const char* name;
  std::string reply;
  int result;
  std::int64_t otp;
};
void PrintTo(const ParseCase& c, std::ostream* out) { *out << c.name; }

// The OTP whose 64 bits read unsigned are `value`, as the client gets it.
std::int64_t Unsigned(std::uint64_t value) { return static_cast<std::int64_t>(value); }

std::string Accepted(const std::string& otp) { return "<errorcode>0</errorcode><otp>" + otp + "</otp>"; }

const ParseCase kParses[] = {
    {"Accepted", Accepted("123456789"), kLoginAccepted, 123456789},
    {"FailureCodeLeavesTheOtp", "<errorcode>2</errorcode><otp>5</otp>", 2, kUntouched},
    // Bodies without any element: nothing at all is an absent code; any
    // other text does not parse as XML.
    {"EmptyBody", "", kLoginCodeUnreadable, kUntouched},
    {"BlankBody", " \r\n\t \n", kLoginCodeUnreadable, kUntouched},
    {"PlainTextPage", "Service temporarily unavailable", kLoginReplyNotXml, kUntouched},
    {"PlainTextAfterBlankLines", "\r\n\r\nService temporarily unavailable\r\n", kLoginReplyNotXml, kUntouched},
    {"DeclarationAlone", "<?xml version=\"1.0\"?>\n", kLoginReplyNotXml, kUntouched},
    {"CommentAlone", "<!-- maintenance -->", kLoginReplyNotXml, kUntouched},
    {"BlankUpToTheFirstNul", std::string(" \0Service", 9), kLoginCodeUnreadable, kUntouched},
    {"BrokenElement", "<errorcode>0</errorcod>", kLoginReplyNotXml, kUntouched},
    {"ElementWithoutCode", "<html><body>Busy</body></html>", kLoginCodeUnreadable, kUntouched},
    // One-time passwords: digits that fit in 64 bits unsigned are that
    // value; beyond 2^64-1 there is no usable password (0).
    {"OtpAboveTheSignedRange", Accepted("9223372036854775808"), kLoginAccepted, Unsigned(9223372036854775808u)},
    {"LargestOtp", Accepted("18446744073709551615"), kLoginAccepted, Unsigned(UINT64_MAX)},
    {"OtpJustBeyond64Bits", Accepted("18446744073709551616"), kLoginAccepted, 0},
    {"OtpFarBeyond64Bits", Accepted("99999999999999999999"), kLoginAccepted, 0},
    {"OtpWithSpaceAndLeadingZeros", Accepted(" 0042"), kLoginAccepted, 42},
    {"OtpWithLeadingZerosBeforeTheLargest", Accepted("00018446744073709551615"), kLoginAccepted,
     Unsigned(UINT64_MAX)},
    {"NegativeOtp", Accepted("-5"), kLoginAccepted, -5},
    {"NegativeOtpBeyond64Bits", Accepted("-18446744073709551616"), kLoginAccepted, 0},
    {"OtpStopsAtTheFirstOtherCharacter", Accepted("12ab34"), kLoginAccepted, 12},
    {"OtpOfLetters", Accepted("abc"), kLoginAccepted, 0},
    // The text is cut to 99 bytes before it is read: 97 zeros and 42.
    {"OtpOf120Digits", Accepted(std::string(97, '0') + "42" + std::string(21, '9')), kLoginAccepted, 42},
    // Codes: an XPath number truncated toward zero, 32-bit.
    {"CodeWithFraction", "<errorcode>1.9</errorcode>", 1, kUntouched},
    {"NegativeHalfIsAccepted", "<errorcode>-0.5</errorcode><otp>55</otp>", kLoginAccepted, 55},
    {"LowestCode", "<errorcode>-2147483648</errorcode>", kLoginCodeUnreadable, kUntouched},
    {"HighestCode", "<errorcode>2147483647</errorcode>", 2147483647, kUntouched},
    {"CodeBeyond32Bits", "<errorcode>2147483648</errorcode>", kLoginCodeUnreadable, kUntouched},
};

class LoginReplyParse : public ::testing::TestWithParam<ParseCase> {};

TEST_P(LoginReplyParse, GivesItsResultAndOtp) {
  std::int64_t otp = kUntouched;
  EXPECT_EQ(ParseLoginReply(GetParam().reply, otp), GetParam().result);
  EXPECT_EQ(otp, GetParam().otp);
}

INSTANTIATE_TEST_SUITE_P(Replies, LoginReplyParse, ::testing::ValuesIn(kParses),
                         [](const ::testing::TestParamInfo<ParseCase>& info) { return std::string(info.param.name); });

}  // namespace

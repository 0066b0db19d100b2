/*
 * Checks the tests a user ID and a one-time password must pass before a launch begins, each case
 * pairing the returned verdict with the exact log text.
 */
#include "services/game_launch.h"

#include <gtest/gtest.h>

#include "config_test_support.h"
#include "support/log_capture.h"

namespace {

struct LaunchCheckCase {
  const char* name;
  std::string id;
  std::int64_t otp;
  bool accepted;
  std::string log;
};

// GoogleTest finds this overload by argument type and prints the case's name instead of its raw
// bytes.
void PrintTo(const LaunchCheckCase& check, std::ostream* out) { *out << check.name; }

const LaunchCheckCase kChecks[] = {
    {"EmptyIdIsRefusedBeforeTheOtpIsLookedAt", "", 0, false, "[error] User ID is empty\r\n"},
    {"EmptyIdWithAnOtp", "", 123, false, "[error] User ID is empty\r\n"},
    {"OtpZero", "player", 0, false, "[error] Invalid OTP (0)\r\n"},
    {"Accepted", "player", 123456789, true, "[info] ExcuteApplication Start.\r\n"},
    {"NegativeOtpIsNoZero", "player", -5, true, "[info] ExcuteApplication Start.\r\n"},
};

class GameLaunchChecks : public ::testing::TestWithParam<LaunchCheckCase> {};

TEST_P(GameLaunchChecks, RefuseOrStartWithTheirLogEntry) {
  const LaunchCheckCase& check = GetParam();
  TempFolder folder;
  // Declared after folder and so destroyed before it, which ends the capture while the folder
  // object still exists.
  LogCapture log(folder / "log.txt");
  EXPECT_EQ(BeginGameClientLaunch(check.id, check.otp), check.accepted);
  EXPECT_EQ(log.Text(), check.log);
}

INSTANTIATE_TEST_SUITE_P(Launches, GameLaunchChecks, ::testing::ValuesIn(kChecks),
                         [](const ::testing::TestParamInfo<LaunchCheckCase>& info) { return std::string(info.param.name); });

}  // namespace

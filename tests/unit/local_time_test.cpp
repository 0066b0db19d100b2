// The platform's local time: its calendar fields name the present second (on
// Windows they come from GetLocalTime's record, whose year and month count
// differently), and an instant's fields make that instant again.
#include "platform/local_time.h"

#include <gtest/gtest.h>

#include <ctime>

namespace {

// The instant that `fields` name in the C library's zone, with its weekday.
std::time_t InstantOf(std::tm fields, int& weekday) {
  fields.tm_isdst = -1;
  const std::time_t instant = std::mktime(&fields);
  weekday = fields.tm_wday;
  return instant;
}

TEST(LocalTime, NamesThePresentSecond) {
  const std::time_t before = std::time(nullptr);
  const std::tm now = platform::LocalTime();
  const std::time_t after = std::time(nullptr);

  int weekday = -1;
  const std::time_t instant = InstantOf(now, weekday);
  EXPECT_GE(instant, before - 1);
  EXPECT_LE(instant, after + 1);
  EXPECT_EQ(now.tm_wday, weekday);
}

TEST(LocalTime, FieldsOfAnInstantMakeItAgain) {
  for (std::time_t instant : {std::time_t{2 * 86400}, std::time_t{951782400}, std::time_t{1700000000}}) {
    const std::tm fields = platform::LocalTimeOf(instant);
    int weekday = -1;
    EXPECT_EQ(InstantOf(fields, weekday), instant) << instant;
    EXPECT_EQ(fields.tm_wday, weekday) << instant;
  }
}

}  // namespace

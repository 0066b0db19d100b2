/*
 * Fills std::tm from GetLocalTime for the present and from localtime_s for a given time.
 */
#include <windows.h>

#include "platform/local_time.h"

namespace platform {

std::tm LocalTime() {
  SYSTEMTIME now;
  GetLocalTime(&now);
  std::tm local{};
  // std::tm counts years from 1900 and months from 0, so year 2000, month 3 becomes 100 and 2.
  local.tm_year = now.wYear - 1900;
  local.tm_mon = now.wMonth - 1;
  local.tm_mday = now.wDay;
  local.tm_hour = now.wHour;
  local.tm_min = now.wMinute;
  local.tm_sec = now.wSecond;
  local.tm_wday = now.wDayOfWeek;
  // Negative means unknown: SYSTEMTIME does not say whether daylight saving applies.
  local.tm_isdst = -1;
  return local;
}

std::tm LocalTimeOf(std::time_t seconds) {
  std::tm local{};
  if (localtime_s(&local, &seconds) != 0) return std::tm{};
  return local;
}

}  // namespace platform

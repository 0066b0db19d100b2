/*
 * Converts the clock's seconds with localtime_r, which fills a local tm instead of static storage
 * shared between threads.
 */
#include "platform/local_time.h"

namespace platform {

std::tm LocalTime() { return LocalTimeOf(std::time(nullptr)); }

std::tm LocalTimeOf(std::time_t seconds) {
  std::tm local{};
  if (localtime_r(&seconds, &local) == nullptr) return std::tm{};
  return local;
}

}  // namespace platform

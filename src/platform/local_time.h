// The local time, as the calendar fields of std::tm.
#pragma once

#include <ctime>

namespace platform {

// Now, to the second, in the system's time zone: the date, the time of day
// and the weekday. On Windows it is GetLocalTime, which allocates nothing
// and takes no lock of the C runtime's, so the crash reporter calls it on a
// failing thread; natively it is LocalTimeOf(now).
std::tm LocalTime();

// The calendar fields of `seconds` since the epoch in the C library's time
// zone; all fields 0 when they cannot be made.
std::tm LocalTimeOf(std::time_t seconds);

}  // namespace platform

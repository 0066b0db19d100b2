// The one-line description of a failure that the report window shows and the
// report carries.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace crash_reporter {

// A structured exception, e.g. "Access violation (0xC0000005) writing address
// 0x00000010 at 0x00401A2B in VeRadOvazezev.exe". `information` holds the
// exception record's parameters; `module` may be empty when unknown.
std::wstring DescribeStructuredException(std::uint32_t code, std::uintptr_t address, const std::wstring& module,
                                         const std::vector<std::uintptr_t>& information);

// The terminate routine was called: names the exception in flight, if any.
// Call it from the terminate handler.
std::wstring DescribeTerminate();

}  // namespace crash_reporter

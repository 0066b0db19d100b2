// The system information report, "info.txt": a short description of the
// machine that the crash reporter attaches to its report. This half turns a
// record of facts into the report's 8-bit text; system_info_writer reads the
// facts from the platform's half and writes the file.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The version record (extended form) and the basic memory status.
struct OsFacts {
  std::uint32_t major_version = 0;
  std::uint32_t minor_version = 0;
  std::uint32_t build_number = 0;
  std::wstring service_pack;  // empty when no service pack is installed
  std::uint8_t product_type = 0;  // 1 workstation, 2 domain controller, 3 server
  std::uint32_t total_physical_bytes = 0;
};

constexpr std::uint8_t kWorkstationProductType = 1;

// CPUID leaves 0 and 1 and the measured clock rate.
struct CpuFacts {
  std::string vendor;  // 12 characters, e.g. "GenuineIntel"
  int family = 0;
  int model = 0;
  int stepping = 0;
  std::int64_t mhz = 0;
};

// Adapter 0's identifier from Direct3D 9.
struct DisplayFacts {
  std::wstring description;
  std::uint64_t driver_version = 0;
};

struct HostFacts {
  std::string computer_name;  // 8-bit, as the system gives it
  // The rows of the IP address table, each address in dotted order; empty
  // when the table could not be read.
  std::vector<std::array<std::uint8_t, 4>> addresses;
};

struct SystemFacts {
  OsFacts os;
  CpuFacts cpu;
  std::optional<DisplayFacts> display;  // absent when Direct3D 9 is missing
  HostFacts host;
};

// Each line, or each group of lines written in one piece, fits a 512-byte
// buffer (511 characters); text that would overflow it is cut at a character
// boundary so the line still ends where it should.
constexpr size_t kReportLineLimit = 511;

std::string OsSectionText(const OsFacts& os);
// The name line alone, chosen by major and minor version and product type.
std::string OsNameLine(const OsFacts& os);
std::string CpuSectionText(const CpuFacts& cpu);
std::string DisplaySectionText(const DisplayFacts& display);
std::string HostSectionText(const HostFacts& host);
// All four sections in their order; the display section only when present.
std::string SystemInfoReportText(const SystemFacts& facts);

// Helpers for the side that reads the facts.
// The vendor text from CPUID leaf 0: EBX, EDX, ECX, each lowest byte first,
// up to the first NUL.
std::string CpuVendorFromRegisters(std::uint32_t ebx, std::uint32_t edx, std::uint32_t ecx);
// Stepping, model and family from CPUID leaf 1's signature (EAX), without the
// extended fields.
void DecodeCpuSignature(std::uint32_t signature, CpuFacts& cpu);
// Time-stamp counter ticks over the measured second, in MHz.
std::int64_t MegahertzFromTimeStamps(std::uint64_t first, std::uint64_t second);

#include "diagnostics/system_info_report.h"

#include <cstdarg>
#include <cstdio>
#include <string_view>

#include "platform/text_encoding.h"

namespace {

// Formats numbers-only lines; they cannot come near the limit, but the
// buffer is bounded all the same.
std::string FormatLine(const char* format, ...) {
  char buffer[kReportLineLimit + 1] = {};
  va_list args;
  va_start(args, format);
  std::vsnprintf(buffer, sizeof buffer, format, args);
  va_end(args);
  return buffer;
}

// Text ends at its first NUL, as it would in the system's buffers.
template <typename Char>
std::basic_string_view<Char> UpToNul(const std::basic_string<Char>& text) {
  std::basic_string_view<Char> view(text);
  return view.substr(0, view.find(Char(0)));
}

bool IsHighSurrogate(wchar_t c) { return c >= 0xD800 && c <= 0xDBFF; }

// The first `count` characters, one fewer when that would split a surrogate
// pair.
std::wstring_view Prefix(std::wstring_view text, size_t count) {
  if (count > 0 && count < text.size() && IsHighSurrogate(text[count - 1])) --count;
  return text.substr(0, count);
}

// `text` in the ANSI code page, cut at a character boundary to at most
// `max_bytes` bytes. The converted length grows with the prefix, so the
// longest prefix that fits is found by bisection.
std::string FitAnsi(std::wstring_view text, size_t max_bytes) {
  std::string whole = platform::WideToAnsi(text);
  if (whole.size() <= max_bytes) return whole;
  size_t fits = 0;
  size_t too_long = text.size();
  while (too_long - fits > 1) {
    size_t middle = fits + (too_long - fits) / 2;
    if (platform::WideToAnsi(Prefix(text, middle)).size() <= max_bytes) fits = middle;
    else too_long = middle;
  }
  return platform::WideToAnsi(Prefix(text, fits));
}

// One line that carries a text: the text is cut so the whole line, its
// ending included, fits the line buffer.
std::string TextLine(std::string_view prefix, std::wstring_view text, std::string_view suffix) {
  size_t room = kReportLineLimit - prefix.size() - suffix.size();
  std::string line(prefix);
  line += FitAnsi(text, room);
  line += suffix;
  return line;
}

}  // namespace

std::string OsNameLine(const OsFacts& os) {
  bool workstation = os.product_type == kWorkstationProductType;
  const char* name = "";
  switch (os.major_version) {
    case 6:
      if (os.minor_version == 0) name = workstation ? "Windows Vista" : "Windows Server 2008";
      else if (os.minor_version == 1) name = workstation ? "Windows 7" : "Windows Server 2008 R2";
      else name = "Over than Windows 7";
      break;
    case 5:
      if (os.minor_version == 0) name = "Windows 2000";
      else if (os.minor_version == 1) name = "Windows xp";
      else if (os.minor_version == 2) name = "Windows 2003";
      break;
    case 4:
      if (os.minor_version == 0) name = "Windows 95";
      else if (os.minor_version == 10) name = "Windows 98";
      else if (os.minor_version == 90) name = "Windows Me";
      break;
    case 3:
      if (os.minor_version == 51) name = "Windows NT 3.51";
      break;
    default:
      break;
  }
  return std::string("\t") + name + "..\n\n\n";
}

std::string OsSectionText(const OsFacts& os) {
  std::string text = "== Operating System Information ======================\n\n";
  text += FormatLine("\tVersion = %d.%d\n", static_cast<int>(os.major_version), static_cast<int>(os.minor_version));
  text += FormatLine("\tBuild = %d\n", static_cast<int>(os.build_number));
  std::wstring_view service_pack = UpToNul(os.service_pack);
  if (!service_pack.empty()) text += TextLine("\tServicepack = ", service_pack, "\n");
  text += FormatLine("\tMemory = %dKB\n", static_cast<int>(os.total_physical_bytes >> 10));
  text += OsNameLine(os);
  return text;
}

std::string CpuSectionText(const CpuFacts& cpu) {
  // The vendor text has room for 12 characters.
  std::string vendor(UpToNul(cpu.vendor).substr(0, 12));
  std::string text = "== CPU Information ===================================\n\n";
  text += FormatLine("CPU ID = %s ( family = %d , model = %d , stepping = %d ) @ %d MHz\n\n\n", vendor.c_str(),
                     cpu.family, cpu.model, cpu.stepping,
                     static_cast<int>(static_cast<std::uint32_t>(cpu.mhz)));  // the low 32 bits
  return text;
}

std::string DisplaySectionText(const DisplayFacts& display) {
  std::uint32_t high = static_cast<std::uint32_t>(display.driver_version >> 32);
  std::uint32_t low = static_cast<std::uint32_t>(display.driver_version);
  std::string text = "== Display Information ===============================\n\n";
  text += TextLine("\tDisplay Device = ", UpToNul(display.description), "\n");
  text += FormatLine("\tDisplay Driver Version = %d.%d.%04d.%04d\n\n\n", static_cast<int>(high >> 16),
                     static_cast<int>(high & 0xFFFF), static_cast<int>(low >> 16), static_cast<int>(low & 0xFFFF));
  return text;
}

std::string HostSectionText(const HostFacts& host) {
  std::string text = "ComputerName:";
  text += UpToNul(host.computer_name);
  text += "\n";
  for (const auto& address : host.addresses) {
    char dotted[16];
    std::snprintf(dotted, sizeof dotted, "%u.%u.%u.%u", address[0], address[1], address[2], address[3]);
    // Any address whose text contains the loopback address is left out.
    if (std::string_view(dotted).find("127.0.0.1") != std::string_view::npos) continue;
    char line[100];
    std::snprintf(line, sizeof line, "( ip : %s )\n", dotted);
    text += line;
  }
  return text;
}

std::string SystemInfoReportText(const SystemFacts& facts) {
  std::string text = OsSectionText(facts.os);
  text += CpuSectionText(facts.cpu);
  if (facts.display) text += DisplaySectionText(*facts.display);
  text += HostSectionText(facts.host);
  return text;
}

std::string CpuVendorFromRegisters(std::uint32_t ebx, std::uint32_t edx, std::uint32_t ecx) {
  char vendor[13] = {};
  const std::uint32_t registers[] = {ebx, edx, ecx};
  for (int r = 0; r < 3; ++r) {
    for (int b = 0; b < 4; ++b) vendor[r * 4 + b] = static_cast<char>((registers[r] >> (8 * b)) & 0xFF);
  }
  return vendor;
}

void DecodeCpuSignature(std::uint32_t signature, CpuFacts& cpu) {
  cpu.stepping = static_cast<int>(signature & 0xF);
  cpu.model = static_cast<int>((signature >> 4) & 0xF);
  cpu.family = static_cast<int>((signature >> 8) & 0xF);
}

std::int64_t MegahertzFromTimeStamps(std::uint64_t first, std::uint64_t second) {
  return static_cast<std::int64_t>(second - first) / 1000000;
}

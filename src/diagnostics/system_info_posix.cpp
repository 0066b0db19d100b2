// The system information report on the native build, from what a POSIX
// system offers: no Windows version (the name line reads "\t..") and no
// Direct3D; the processor is identified but its clock rate is not measured.
#include <ifaddrs.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>

#if defined(__i386__) || defined(__x86_64__)
#include <cpuid.h>
#endif

#include "diagnostics/system_info_report.h"
#include "diagnostics/system_info_writer.h"

namespace {

OsFacts ReadOsFacts() {
  OsFacts os;
  long pages = sysconf(_SC_PHYS_PAGES);
  long page_size = sysconf(_SC_PAGE_SIZE);
  if (pages > 0 && page_size > 0) {
    unsigned long long bytes = static_cast<unsigned long long>(pages) * static_cast<unsigned long long>(page_size);
    os.total_physical_bytes = bytes > 0xFFFFFFFFull ? 0xFFFFFFFFu : static_cast<std::uint32_t>(bytes);
  }
  return os;
}

CpuFacts ReadCpuFacts() {
  CpuFacts cpu;
#if defined(__i386__) || defined(__x86_64__)
  unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
  if (__get_cpuid(0, &eax, &ebx, &ecx, &edx)) cpu.vendor = CpuVendorFromRegisters(ebx, edx, ecx);
  if (__get_cpuid(1, &eax, &ebx, &ecx, &edx)) DecodeCpuSignature(eax, cpu);
#endif
  return cpu;
}

std::optional<DisplayFacts> ReadDisplayFacts() { return std::nullopt; }

HostFacts ReadHostFacts() {
  HostFacts host;
  char name[260] = {};
  if (gethostname(name, sizeof name - 1) == 0) host.computer_name = name;
  ifaddrs* addresses = nullptr;
  if (getifaddrs(&addresses) == 0) {
    for (ifaddrs* entry = addresses; entry; entry = entry->ifa_next) {
      if (!entry->ifa_addr || entry->ifa_addr->sa_family != AF_INET) continue;
      in_addr address = reinterpret_cast<const sockaddr_in*>(entry->ifa_addr)->sin_addr;
      std::array<std::uint8_t, 4> octets;
      std::memcpy(octets.data(), &address.s_addr, 4);  // network order: first octet first
      host.addresses.push_back(octets);
    }
    freeifaddrs(addresses);
  }
  return host;
}

}  // namespace

SystemFactReaders PlatformSystemFacts() { return {ReadOsFacts, ReadCpuFacts, ReadDisplayFacts, ReadHostFacts}; }

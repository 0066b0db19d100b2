// The system information report's facts on Windows: the extended version
// record, the memory status, CPUID and the clock rate, Direct3D 9's adapter
// identifier, the computer name and the IP address table.
#include <winsock2.h>
#include <windows.h>
#include <iphlpapi.h>
#include <d3d9.h>

#include <cpuid.h>
#include <x86intrin.h>

#include <cstring>
#include <vector>

#include "diagnostics/system_info_report.h"
#include "diagnostics/system_info_writer.h"
#include "platform/dynamic_library.h"
#include "platform/system_library_win.h"
#include "platform/text_encoding.h"

namespace {

constexpr UINT kDirect3DSdkVersion = 32;

OsFacts ReadOsFacts() {
  OsFacts os;
  OSVERSIONINFOEXW version{};
  version.dwOSVersionInfoSize = sizeof version;
  if (GetVersionExW(reinterpret_cast<OSVERSIONINFOW*>(&version))) {
    os.major_version = version.dwMajorVersion;
    os.minor_version = version.dwMinorVersion;
    os.build_number = version.dwBuildNumber;
    os.service_pack.assign(version.szCSDVersion, wcsnlen(version.szCSDVersion, ARRAYSIZE(version.szCSDVersion)));
    os.product_type = version.wProductType;
  }
  MEMORYSTATUS memory{};
  memory.dwLength = sizeof memory;
  GlobalMemoryStatus(&memory);
  // A 32-bit count of bytes, as the basic memory status gives it to a 32-bit
  // program.
  os.total_physical_bytes = memory.dwTotalPhys > 0xFFFFFFFFu ? 0xFFFFFFFFu : static_cast<std::uint32_t>(memory.dwTotalPhys);
  return os;
}

// Time-stamp counter ticks over just over one second of the performance
// counter. Busy-waits: no timer and no sleep.
std::int64_t MeasureMegahertz() {
  LARGE_INTEGER frequency{}, start{}, now{};
  QueryPerformanceFrequency(&frequency);
  QueryPerformanceCounter(&start);
  std::uint64_t first = __rdtsc();
  do {
    QueryPerformanceCounter(&now);
  } while (now.QuadPart <= start.QuadPart + frequency.QuadPart);
  std::uint64_t second = __rdtsc();
  return MegahertzFromTimeStamps(first, second);
}

CpuFacts ReadCpuFacts() {
  CpuFacts cpu;
  cpu.mhz = MeasureMegahertz();
  unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
  __cpuid(0, eax, ebx, ecx, edx);
  cpu.vendor = CpuVendorFromRegisters(ebx, edx, ecx);
  __cpuid(1, eax, ebx, ecx, edx);
  DecodeCpuSignature(eax, cpu);
  return cpu;
}

std::optional<DisplayFacts> ReadDisplayFacts() {
  // Zeroed, so a failed query shows an empty description and 0.0.0000.0000.
  D3DADAPTER_IDENTIFIER9 identifier;
  std::memset(&identifier, 0, sizeof identifier);
  {
    // The system's own library only: the report runs while the launcher is
    // failing, and a d3d9.dll beside it must not run then.
    platform::DynamicLibrary d3d9;
    if (!d3d9.Open(platform::SystemLibraryPath(L"d3d9.dll"))) return std::nullopt;
    using CreateFunction = IDirect3D9*(WINAPI*)(UINT);
    auto create = reinterpret_cast<CreateFunction>(d3d9.Symbol("Direct3DCreate9"));
    if (!create) return std::nullopt;
    IDirect3D9* direct3d = create(kDirect3DSdkVersion);
    if (!direct3d) return std::nullopt;
    direct3d->GetAdapterIdentifier(D3DADAPTER_DEFAULT, 0, &identifier);
    direct3d->Release();
  }
  DisplayFacts display;
  display.description = platform::AnsiToWide(
      std::string_view(identifier.Description, strnlen(identifier.Description, sizeof identifier.Description)));
  display.driver_version = static_cast<std::uint64_t>(identifier.DriverVersion.QuadPart);
  return display;
}

HostFacts ReadHostFacts() {
  HostFacts host;
  char name[260] = {};
  DWORD length = sizeof name;
  if (GetComputerNameA(name, &length)) host.computer_name.assign(name, length < sizeof name ? length : sizeof name - 1);

  // The address table's library is loaded when first called: without it the
  // report has no addresses.
  if (!platform::LoadSystemLibrary(L"iphlpapi.dll")) return host;
  // The first read asks for the table's size.
  std::vector<BYTE> table(28);
  ULONG size = 0;
  if (GetIpAddrTable(reinterpret_cast<MIB_IPADDRTABLE*>(table.data()), &size, FALSE) == ERROR_INSUFFICIENT_BUFFER &&
      size > table.size()) {
    table.resize(size);
  }

  size = static_cast<ULONG>(table.size());
  if (GetIpAddrTable(reinterpret_cast<MIB_IPADDRTABLE*>(table.data()), &size, FALSE) == NO_ERROR) {
    const auto* rows = reinterpret_cast<const MIB_IPADDRTABLE*>(table.data());
    // Never past the buffer, whatever the count says.
    size_t fits = (table.size() - offsetof(MIB_IPADDRTABLE, table)) / sizeof(MIB_IPADDRROW);
    for (DWORD i = 0; i < rows->dwNumEntries && i < fits; ++i) {
      std::array<std::uint8_t, 4> octets;
      std::memcpy(octets.data(), &rows->table[i].dwAddr, 4);  // network order: first octet first
      host.addresses.push_back(octets);
    }
  }
  return host;
}

}  // namespace

SystemFactReaders PlatformSystemFacts() { return {ReadOsFacts, ReadCpuFacts, ReadDisplayFacts, ReadHostFacts}; }

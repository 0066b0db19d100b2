// Counting a process's kernel handles and GDI objects where the system's own
// counts say nothing, for the Windows tests and the benchmarks' probe: Wine's
// GetProcessHandleCount and GetGuiResources answer 0.
#pragma once

#include <windows.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace test_support {

// The open handles of the process with id `process_id`, counted in the
// system's handle table (there on Windows and Wine alike); -1 when the table
// cannot be read.
inline long KernelHandlesOf(DWORD process_id) {
  // SystemHandleInformation (16): a count, then one entry per open handle of
  // every process.
  struct HandleEntry {  // SYSTEM_HANDLE_TABLE_ENTRY_INFO
    ULONG processId;
    UCHAR objectType;
    UCHAR flags;
    USHORT handle;
    void* object;
    ACCESS_MASK access;
  };
  using QuerySystemInformation = LONG(WINAPI*)(ULONG, void*, ULONG, ULONG*);
  constexpr ULONG kSystemHandleInformation = 16;
  constexpr LONG kInfoLengthMismatch = static_cast<LONG>(0xC0000004);
  const auto query = reinterpret_cast<QuerySystemInformation>(
      reinterpret_cast<void*>(::GetProcAddress(::GetModuleHandleW(L"ntdll.dll"), "NtQuerySystemInformation")));
  if (query == nullptr) return -1;
  std::vector<uint8_t> buffer(1 << 16);
  LONG status = 0;
  while ((status = query(kSystemHandleInformation, buffer.data(), static_cast<ULONG>(buffer.size()), nullptr)) ==
         kInfoLengthMismatch) {
    buffer.resize(buffer.size() * 2);
  }
  if (status != 0) return -1;
  ULONG entries = 0;
  std::memcpy(&entries, buffer.data(), sizeof(entries));
  const auto* entry = reinterpret_cast<const HandleEntry*>(buffer.data() + sizeof(void*));
  long count = 0;
  for (ULONG i = 0; i < entries; ++i) {
    if (entry[i].processId == process_id) ++count;
  }
  return count;
}

// The live GDI objects of this process: GetGuiResources where it answers.
// Wine's handle table answers GetObjectType for a bare table index, so the
// live objects are counted by index there. GDI handles belong to their
// process: only code running in it can test them.
inline DWORD GdiObjectsOfThisProcess() {
  if (DWORD count = ::GetGuiResources(::GetCurrentProcess(), GR_GDIOBJECTS)) return count;
  DWORD count = 0;
  for (UINT_PTR index = 1; index <= 0xFFFF; ++index) {
    if (::GetObjectType(reinterpret_cast<HGDIOBJ>(index)) != 0) ++count;
  }
  return count;
}

}  // namespace test_support

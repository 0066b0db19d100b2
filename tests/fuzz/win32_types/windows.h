// The few Win32 types and constants that the framework's template and
// dialog-initialisation readers use, so that the native fuzz build compiles
// those readers unchanged. Nothing here is a working Win32 call: the
// resource lookups find nothing.
#pragma once

#include <cstdint>

using BYTE = std::uint8_t;
using WORD = std::uint16_t;
using DWORD = std::uint32_t;
using HINSTANCE = void*;
using HRSRC = void*;
using HGLOBAL = void*;

struct DLGTEMPLATE {
  DWORD style;
  DWORD dwExtendedStyle;
  WORD cdit;
  short x, y, cx, cy;
};

constexpr DWORD WS_CHILD = 0x40000000;
constexpr DWORD WS_VISIBLE = 0x10000000;
constexpr DWORD WS_POPUP = 0x80000000;
constexpr DWORD WS_CAPTION = 0x00C00000;
constexpr DWORD WS_SYSMENU = 0x00080000;
constexpr DWORD DS_SETFONT = 0x40;
constexpr DWORD DS_MODALFRAME = 0x80;
constexpr WORD FW_NORMAL = 400;
constexpr BYTE DEFAULT_CHARSET = 1;

inline const wchar_t* MAKEINTRESOURCEW(WORD id) { return reinterpret_cast<const wchar_t*>(static_cast<std::uintptr_t>(id)); }
inline HRSRC FindResourceW(HINSTANCE, const wchar_t*, const wchar_t*) { return nullptr; }
inline DWORD SizeofResource(HINSTANCE, HRSRC) { return 0; }
inline HGLOBAL LoadResource(HINSTANCE, HRSRC) { return nullptr; }
inline void* LockResource(HGLOBAL) { return nullptr; }

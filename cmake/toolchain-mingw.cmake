# Cross-compiles for Windows with Debian's mingw-w64 compilers.
#
#   cmake -DCMAKE_TOOLCHAIN_FILE=cmake/toolchain-mingw.cmake \
#         -DMINGW_TARGET=x86_64-w64-mingw32 -DCMAKE_PREFIX_PATH=<deps prefix> ...
#
# MINGW_TARGET picks the target triple (i686-w64-mingw32 or x86_64-w64-mingw32).
# The posix thread-model compilers are used because std::thread and std::mutex
# need them; executables should link with -static so that libwinpthread and
# libstdc++ end up inside the program instead of beside it.

set(MINGW_TARGET "i686-w64-mingw32" CACHE STRING
    "mingw-w64 target triple: i686-w64-mingw32 or x86_64-w64-mingw32")
set_property(CACHE MINGW_TARGET PROPERTY STRINGS i686-w64-mingw32 x86_64-w64-mingw32)

# try_compile projects re-read this file without the cache; hand the triple on
# so that their checks use the same compilers.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES MINGW_TARGET)

if(MINGW_TARGET MATCHES "^x86_64-")
  set(CMAKE_SYSTEM_PROCESSOR x86_64)
elseif(MINGW_TARGET MATCHES "^i[3-6]86-")
  set(CMAKE_SYSTEM_PROCESSOR i686)
else()
  message(FATAL_ERROR "MINGW_TARGET '${MINGW_TARGET}' is not a mingw-w64 x86 triple")
endif()

set(CMAKE_SYSTEM_NAME Windows)

# The 32-bit build computes float and double arithmetic in SSE2 registers, as
# the x86-64 build and the native tests do. Left to its default, i686 GCC
# keeps intermediate results in x87 registers at 80-bit precision, so a
# quotient meant to be rounded to a 32-bit float is not, and truncations come
# out one higher (7/10 as a float times 100 gives 70 instead of 69). Every
# processor that runs a supported Windows has SSE2. The dependencies built
# with this file get the same flags.
if(CMAKE_SYSTEM_PROCESSOR STREQUAL "i686")
  set(CMAKE_C_FLAGS_INIT "-msse2 -mfpmath=sse")
  set(CMAKE_CXX_FLAGS_INIT "-msse2 -mfpmath=sse")
endif()

set(CMAKE_C_COMPILER   ${MINGW_TARGET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${MINGW_TARGET}-g++-posix)
set(CMAKE_RC_COMPILER  ${MINGW_TARGET}-windres)

# Libraries, headers and packages come only from the mingw sysroot and from the
# prefixes given in CMAKE_PREFIX_PATH (such as the cross-built dependencies);
# the host's /usr/include and /usr/lib must never leak into a Windows build.
# Programs (code generators, wine) are host programs.
set(CMAKE_FIND_ROOT_PATH /usr/${MINGW_TARGET})
foreach(mingw_prefix IN LISTS CMAKE_PREFIX_PATH)
  list(APPEND CMAKE_FIND_ROOT_PATH "${mingw_prefix}")
endforeach()
if(DEFINED ENV{CMAKE_PREFIX_PATH})
  string(REPLACE ":" ";" mingw_env_prefixes "$ENV{CMAKE_PREFIX_PATH}")
  list(APPEND CMAKE_FIND_ROOT_PATH ${mingw_env_prefixes})
endif()
list(REMOVE_DUPLICATES CMAKE_FIND_ROOT_PATH)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# CMAKE_FIND_LIBRARY_SUFFIXES set here is overwritten by the Windows-GNU
# platform file, so FindZLIB would pick the import library libz.dll.a.
# This makes FindZLIB (used by libpng, curl and their consumers) take libz.a.
set(ZLIB_USE_STATIC_LIBS ON)

# Lets ctest and add_custom_command run the cross-built programs. Debian's
# /usr/bin/wine starts 32-bit and 64-bit programs alike (64-bit ones need a
# 64-bit WINEPREFIX); other distributions name the 64-bit loader wine64.
if(CMAKE_SYSTEM_PROCESSOR STREQUAL "x86_64")
  find_program(MINGW_WINE_PROGRAM NAMES wine64 wine)
else()
  find_program(MINGW_WINE_PROGRAM NAMES wine)
endif()
if(MINGW_WINE_PROGRAM)
  set(CMAKE_CROSSCOMPILING_EMULATOR "${MINGW_WINE_PROGRAM}")
endif()

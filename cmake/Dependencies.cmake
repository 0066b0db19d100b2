# Third-party libraries. Natively they come from Debian's -dev packages (the
# fuzz build's parsers from the instrumented prefix of
# scripts/build-fuzz-deps.sh); for the Windows build from the prefix that
# scripts/build-win-deps.sh makes (passed in CMAKE_PREFIX_PATH), with Boost
# taken from that prefix's include-boost folder.

# A build folder configured against another prefix (a new revision of the
# dependency build, or the fuzz tier's instrumented parsers in place of the
# system's) forgets every path it found before and finds them anew.
if(DEFINED CACHE{pugixml_DIR} AND NOT "${MARROWKICK_DEPS_FOUND_IN}" STREQUAL "${CMAKE_PREFIX_PATH}")
  get_property(cached_names DIRECTORY PROPERTY CACHE_VARIABLES)
  foreach(name IN LISTS cached_names)
    get_property(type CACHE ${name} PROPERTY TYPE)
    if(type MATCHES "^(FILE)?PATH$" AND NOT name MATCHES "^CMAKE_")
      unset(${name} CACHE)
    endif()
  endforeach()
endif()
set(MARROWKICK_DEPS_FOUND_IN "${CMAKE_PREFIX_PATH}" CACHE INTERNAL "The prefix the cached paths were found in")

find_package(pugixml CONFIG REQUIRED)
find_package(CURL REQUIRED)
find_package(PNG REQUIRED)
find_package(GIF REQUIRED)
find_package(Threads REQUIRED)

if(WIN32)
  find_path(MARROWKICK_BOOST_INCLUDE boost/format.hpp PATH_SUFFIXES include-boost REQUIRED)
else()
  find_path(MARROWKICK_BOOST_INCLUDE boost/format.hpp REQUIRED)
endif()

# The fuzzers must see inside the parsers they feed: pugixml, libpng and
# giflib come from the prefix of instrumented builds that
# scripts/build-fuzz-deps.sh makes (`make fuzz` passes it), never from the
# system's uninstrumented shared libraries.
if(MARROWKICK_FUZZ)
  foreach(found IN ITEMS "${pugixml_DIR}" "${PNG_LIBRARY_RELEASE}" "${GIF_LIBRARY}")
    string(FIND "${found}" "${CMAKE_PREFIX_PATH}/" at)
    if(CMAKE_PREFIX_PATH STREQUAL "" OR NOT at EQUAL 0)
      message(FATAL_ERROR "The fuzz build takes pugixml, libpng and giflib from the prefix of "
        "scripts/build-fuzz-deps.sh (CMAKE_PREFIX_PATH, from MARROWKICK_DEPS_FUZZ), but found ${found}")
    endif()
  endforeach()
endif()

add_library(marrowkick_thirdparty INTERFACE)
if(TARGET pugixml::static AND WIN32)
  target_link_libraries(marrowkick_thirdparty INTERFACE pugixml::static)
elseif(TARGET pugixml::pugixml)
  target_link_libraries(marrowkick_thirdparty INTERFACE pugixml::pugixml)
else()
  target_link_libraries(marrowkick_thirdparty INTERFACE pugixml)
endif()
target_link_libraries(marrowkick_thirdparty INTERFACE CURL::libcurl PNG::PNG GIF::GIF Threads::Threads)
target_include_directories(marrowkick_thirdparty SYSTEM INTERFACE ${MARROWKICK_BOOST_INCLUDE})

if(WIN32)
  # One self-contained executable: no C++ runtime, libgcc or winpthread DLLs.
  set(MARROWKICK_STATIC_LINK -static -static-libgcc -static-libstdc++)
endif()

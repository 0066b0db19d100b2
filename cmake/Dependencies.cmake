# Third-party libraries. Natively they come from Debian's -dev packages; for the
# Windows build from the prefix that scripts/build-win-deps.sh makes (passed in
# CMAKE_PREFIX_PATH), with Boost taken from that prefix's include-boost folder.

# A build folder configured against another prefix (a new revision of the
# dependency build) forgets every path it found before and finds them anew.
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

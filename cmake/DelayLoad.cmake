# Delay-loaded system libraries for a Windows executable.
#
#   marrowkick_delay_load(<target> <library>...)   e.g. ws2_32 crypt32
#
# Each library named is loaded when the program first calls one of its
# functions instead of before the program's first line runs. For each, a
# delay-import library is made from mingw-w64's import library (see
# make_delay_library.cmake) under the same name, lib<library>.a, in a folder
# that the target's link searches first: every "-l<library>" of the link, the
# target's own, its dependencies' (libcurl's ws2_32 and crypt32) and the
# compiler driver's defaults, then takes the delay-import library.
# mingw-w64's runtime has the loader (__delayLoadHelper2); a library that
# cannot be loaded then raises an exception in the caller, so code that must
# fail cleanly checks the library first (platform::DelayLoadedLibraryAvailable).
function(marrowkick_delay_load target)
  set(folder ${CMAKE_BINARY_DIR}/delay-load/${target})
  set(underscore OFF)
  if(CMAKE_SIZEOF_VOID_P EQUAL 4)
    set(underscore ON)
  endif()
  set(outputs)
  foreach(library IN LISTS ARGN)
    find_library(MARROWKICK_IMPORT_LIBRARY_${library} NAMES lib${library}.a NO_CACHE REQUIRED)
    set(import_library ${MARROWKICK_IMPORT_LIBRARY_${library}})
    set(output ${folder}/lib${library}.a)
    add_custom_command(OUTPUT ${output}
      COMMAND ${CMAKE_COMMAND} -DNM=${CMAKE_NM} -DDLLTOOL=${CMAKE_DLLTOOL} -DOBJCOPY=${CMAKE_OBJCOPY} -DAR=${CMAKE_AR} -DIMPORT_LIBRARY=${import_library}
              -DOUTPUT=${output} -DUNDERSCORE=${underscore} -P ${CMAKE_SOURCE_DIR}/cmake/make_delay_library.cmake
      DEPENDS ${import_library} ${CMAKE_SOURCE_DIR}/cmake/make_delay_library.cmake
      COMMENT "Delay-import library for ${library}" VERBATIM)
    list(APPEND outputs ${output})
  endforeach()
  add_custom_target(${target}_delay_load DEPENDS ${outputs})
  add_dependencies(${target} ${target}_delay_load)
  target_link_directories(${target} BEFORE PRIVATE ${folder})
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${outputs})
endfunction()

# Run as a script (cmake -P): writes a delay-import library for one system
# DLL from mingw-w64's ordinary import library of it.
#   -DNM=... -DDLLTOOL=... -DOBJCOPY=... -DAR=...   the target's binutils
#   -DIMPORT_LIBRARY=libws2_32.a   the ordinary import library
#   -DOUTPUT=.../libws2_32.a       the delay-import library to write
#   -DUNDERSCORE=ON|OFF            whether C symbols carry a leading underscore (i686)
# The import library names the DLL; each function it exports becomes an
# entry of a module-definition file (stdcall names keep their @N, which
# --kill-at strips from the name looked up in the DLL). Data exports have no
# code stub in the import library, or carry an id's name, and are left out:
# they cannot be delay-loaded.
#
# GNU ld up to at least 2.40 lays dlltool's delay-import tables out wrongly:
# they sit in the .idata$4/$5/$6 sections of the ordinary imports, and the
# linked program finds a null where the address of the library's first
# function should be. Each member's tables are therefore moved into data
# sections of this library's own (.data$dl_<name>_5a/b/c for the address
# table, .rdata$dl_<name>_4a/b/c for the names), which the linker sorts by
# name: the descriptor's start (a), the functions (b), the end (c).
foreach(variable NM DLLTOOL OBJCOPY AR IMPORT_LIBRARY OUTPUT UNDERSCORE)
  if(NOT DEFINED ${variable})
    message(FATAL_ERROR "make_delay_library.cmake: ${variable} is not set")
  endif()
endforeach()

execute_process(COMMAND ${DLLTOOL} --identify ${IMPORT_LIBRARY} OUTPUT_VARIABLE dll
                RESULT_VARIABLE identified OUTPUT_STRIP_TRAILING_WHITESPACE)
if(NOT identified EQUAL 0 OR dll STREQUAL "")
  message(FATAL_ERROR "${IMPORT_LIBRARY} names no DLL")
endif()
string(REGEX REPLACE "[\r\n].*" "" dll "${dll}")

execute_process(COMMAND ${NM} -g --defined-only ${IMPORT_LIBRARY} OUTPUT_VARIABLE symbols
                RESULT_VARIABLE listed ERROR_QUIET)
if(NOT listed EQUAL 0)
  message(FATAL_ERROR "${NM} could not read ${IMPORT_LIBRARY}")
endif()
string(REPLACE "\n" ";" lines "${symbols}")
set(exports)
foreach(line IN LISTS lines)
  # "00000000 T _WSAStartup@8": the code stub of one function.
  if(line MATCHES "^[0-9a-fA-F]+ T (.+)$")
    set(symbol "${CMAKE_MATCH_1}")
    if(symbol MATCHES "^__imp_")
      continue()
    endif()
    if(UNDERSCORE)
      if(NOT symbol MATCHES "^_(.+)$")
        continue()
      endif()
      set(symbol "${CMAKE_MATCH_1}")
    endif()
    # An interface or library id is data (the x86-64 oleacc library gives
    # IID_IAccessible a code stub all the same); the program takes it from
    # libuuid.
    if(symbol MATCHES "^(IID|CLSID|LIBID|DIID)_")
      continue()
    endif()
    list(APPEND exports "${symbol}")
  endif()
endforeach()
list(REMOVE_DUPLICATES exports)
list(LENGTH exports count)
if(count EQUAL 0)
  message(FATAL_ERROR "${IMPORT_LIBRARY} exports no function")
endif()
list(JOIN exports "\n" body)
get_filename_component(folder ${OUTPUT} DIRECTORY)
get_filename_component(stem ${OUTPUT} NAME_WE)
set(definitions ${folder}/${stem}.def)
file(WRITE ${definitions} "LIBRARY \"${dll}\"\nEXPORTS\n${body}\n")
# Run from the library's folder with relative names: dlltool names the
# library's symbols after its output path (__DLL_HANDLE_<path>), and a build
# path in the program's symbols would make two folders' builds differ.
get_filename_component(output_name ${OUTPUT} NAME)
execute_process(COMMAND ${DLLTOOL} --input-def ${stem}.def --dllname ${dll} --output-delaylib ${output_name} --kill-at
                WORKING_DIRECTORY ${folder} RESULT_VARIABLE made)
if(NOT made EQUAL 0)
  message(FATAL_ERROR "${DLLTOOL} could not write ${OUTPUT}")
endif()

get_filename_component(name ${IMPORT_LIBRARY} NAME_WE)
string(REGEX REPLACE "^lib" "" name "${name}")
set(members ${folder}/${stem}-members)
file(REMOVE_RECURSE ${members})
file(MAKE_DIRECTORY ${members})
execute_process(COMMAND ${AR} x ${OUTPUT} WORKING_DIRECTORY ${members} RESULT_VARIABLE extracted)
if(NOT extracted EQUAL 0)
  message(FATAL_ERROR "${AR} could not read ${OUTPUT}")
endif()
file(GLOB objects RELATIVE ${members} ${members}/*.o)
list(SORT objects)
foreach(object IN LISTS objects)
  if(object MATCHES "_h\\.o$")
    set(part a)
  elseif(object MATCHES "_t\\.o$")
    set(part c)
  else()
    set(part b)
  endif()
  execute_process(COMMAND ${OBJCOPY}
      "--rename-section=.idata$5=.data$dl_${name}_5${part}"
      "--rename-section=.idata$4=.rdata$dl_${name}_4${part}"
      "--rename-section=.idata$6=.rdata$dl_${name}_6"
      "--rename-section=.idata$7=.rdata$dl_${name}_7"
      ${object}
    WORKING_DIRECTORY ${members} RESULT_VARIABLE moved)
  if(NOT moved EQUAL 0)
    message(FATAL_ERROR "${OBJCOPY} could not rewrite ${object}")
  endif()
endforeach()
file(REMOVE ${OUTPUT})
execute_process(COMMAND ${AR} rcs ${OUTPUT} ${objects} WORKING_DIRECTORY ${members} RESULT_VARIABLE archived)
if(NOT archived EQUAL 0)
  message(FATAL_ERROR "${AR} could not write ${OUTPUT}")
endif()
file(REMOVE_RECURSE ${members})

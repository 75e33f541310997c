# Build script: the list of what asyncify leaves as it is in the browser's link
# (-sASYNCIFY_REMOVE=@OUT, one name or pattern a line): the PATTERNS, then every function
# defined in the object file of one of the SOURCES that the optimised game still has when
# asyncify runs, as the FIRST link of the same objects names them (asyncify warns of a name it
# does not find, and the optimiser inlines many functions before it runs).
#   cmake -DNM=llvm-nm -DWASM_OPT=wasm-opt -DFIRST=keno.wasm -DOBJECTS=a.cpp.o;b.cpp.o;...
#         -DSOURCES=src/a.cpp;... -DPATTERNS=nlohmann::*;... -DOUT=never_wait.txt -P never_wait.cmake
# OBJECTS are all the objects of the link's own code, SOURCES the files among them whose code
# never waits. A name is written as the linker demangles it; the square brackets that some
# names hold are written \5b and \5d, as binaryen writes them, while the names are CMake list
# items.

cmake_minimum_required(VERSION 3.25)

# The functions of the first link (-q: no output is wanted, only the map).
execute_process(COMMAND ${WASM_OPT} -q --print-function-map ${FIRST} OUTPUT_VARIABLE map COMMAND_ERROR_IS_FATAL ANY)
# binaryen writes the characters that the wasm text format does not allow in a name as \hh.
string(REGEX MATCHALL "\\\\[0-9a-f][0-9a-f]" escapes "${map}")
list(REMOVE_DUPLICATES escapes)
list(REMOVE_ITEM escapes "\\5b" "\\5d" "\\5c" "\\3b")
foreach(escape IN LISTS escapes)
  string(SUBSTRING "${escape}" 1 2 hex)
  math(EXPR code "0x${hex}")
  string(ASCII ${code} character)
  string(REPLACE "${escape}" "${character}" map "${map}")
endforeach()
string(REGEX REPLACE "(^|\n)[0-9]+:" "\\1" map "${map}")
string(REPLACE "\n" ";" linked "${map}")

# The functions each object defines, a line "OBJECT: ADDRESS TYPE NAME" each.
execute_process(COMMAND ${NM} -A -C --defined-only ${OBJECTS} OUTPUT_VARIABLE symbols COMMAND_ERROR_IS_FATAL ANY)
string(REPLACE "[" "\\5b" symbols "${symbols}")
string(REPLACE "]" "\\5d" symbols "${symbols}")
string(REPLACE "\n" ";" symbols "${symbols}")
set(object "")
set(found "")
set(candidates "")
set(seen "")
set(repeated "")
foreach(line IN LISTS symbols)
  # A file's own code is T and t; its W are the headers' inline functions and templates.
  if(NOT line MATCHES "^(.+\\.o): [0-9a-f]+ [Tt] (.+)$")
    continue()
  endif()
  set(name "${CMAKE_MATCH_2}")
  if(NOT CMAKE_MATCH_1 STREQUAL object)
    set(object "${CMAKE_MATCH_1}")
    set(object_names "")
    set(never_waits FALSE)
    foreach(source IN LISTS SOURCES)
      if(object MATCHES "/${source}\\.o$")
        set(never_waits TRUE)
        list(APPEND found "${source}")
      endif()
    endforeach()
  endif()
  # A constructor or destructor is defined twice over in its object, under one name.
  if(name IN_LIST object_names)
    continue()
  endif()
  list(APPEND object_names "${name}")
  if(name IN_LIST seen)
    list(APPEND repeated "${name}")
  endif()
  list(APPEND seen "${name}")
  if(never_waits)
    list(APPEND candidates "${name}")
  endif()
endforeach()
foreach(source IN LISTS SOURCES)
  if(NOT source IN_LIST found)
    message(FATAL_ERROR "never_wait.cmake: no object of the link defines a function of ${source}")
  endif()
endforeach()

set(names "")
foreach(name IN LISTS candidates)
  # A name that two objects define (a helper in an anonymous namespace of each) could be the
  # other's function in the link; binaryen tells two functions of one name apart as NAME and
  # NAME.1 (a destructor's two forms), and the list could not say which.
  if(NOT name IN_LIST linked OR "${name}.1" IN_LIST linked OR name IN_LIST repeated)
    continue()
  endif()
  # asyncify parses a list by its brackets: the name of an operator < or > would break it.
  string(REGEX MATCHALL "<" opens "${name}")
  string(REGEX MATCHALL ">" closes "${name}")
  list(LENGTH opens opens)
  list(LENGTH closes closes)
  if(opens EQUAL closes)
    list(APPEND names "${name}")
  endif()
endforeach()
list(REMOVE_DUPLICATES names)

list(JOIN PATTERNS "\n" text)
list(JOIN names "\n" listed)
string(APPEND text "\n${listed}\n")
string(REPLACE "\\5b" "[" text "${text}")
string(REPLACE "\\5d" "]" text "${text}")
# emscripten hands the list to binaryen as one argument of a command.
string(LENGTH "${text}" length)
if(length GREATER 100000)
  message(FATAL_ERROR "never_wait.cmake: the list is ${length} characters, too long for one argument")
endif()
file(WRITE ${OUT} "${text}")

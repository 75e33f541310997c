# Build script: writes OUT, the header of the window module's handshake tag, a hash of KIND (the
# version and the kind of build) and of the headers of the core and the host layer in SRC: the
# interface that the module shares with the game binary which loads it.
#   cmake -DSRC=src -DKIND="1.0 RelWithDebInfo" -DOUT=window_tag.h -P window_tag.cmake
file(GLOB headers ${SRC}/platform/*.h ${SRC}/platform/host/*.h)
list(SORT headers)
set(text "${KIND}")
foreach(header IN LISTS headers)
  file(SHA256 ${header} hash)
  string(APPEND text " ${hash}")
endforeach()
string(SHA256 tag "${text}")
string(SUBSTRING "${tag}" 0 16 tag)
file(WRITE ${OUT}.new "// The window module's handshake tag, made by desktop/window_tag.cmake.\n#pragma once\n"
                      "#define KENO_WINDOW_TAG \"${tag}\"\n")
# Written only when it changes, so that nothing is rebuilt for nothing.
execute_process(COMMAND ${CMAKE_COMMAND} -E copy_if_different ${OUT}.new ${OUT})
file(REMOVE ${OUT}.new)

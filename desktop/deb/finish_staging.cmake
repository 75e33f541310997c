# Run by CPack on the staged tree before it is packed, to make it a Debian game's: the binary
# in /usr/games, the manual page compressed, the copyright (with the licence's text from
# LICENSE) and the changelog in the package's doc folder. gzip -9n leaves out the time stamp,
# so that two builds give the same bytes.
set(root "${CPACK_TEMPORARY_INSTALL_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX}")
if(NOT EXISTS "${root}/bin/keno")
  message(FATAL_ERROR "the staged tree has no ${root}/bin/keno")
endif()
file(MAKE_DIRECTORY "${root}/games" "${root}/share/doc/keno")
file(RENAME "${root}/bin/keno" "${root}/games/keno")
file(GLOB left "${root}/bin/*")
if(NOT left)
  file(REMOVE_RECURSE "${root}/bin")
endif()
file(READ "${CPACK_KENO_DEB_DIR}/copyright" copyright)
file(READ "${CPACK_KENO_LICENSE}" license)
file(WRITE "${root}/share/doc/keno/copyright" "${copyright}${license}")
file(COPY_FILE "${CPACK_KENO_DEB_DIR}/changelog" "${root}/share/doc/keno/changelog")
# Read by everyone, written by root, whatever the checkout's files allow (a group-writable
# checkout would make them 0664).
file(CHMOD "${root}/share/doc/keno/copyright" "${root}/share/doc/keno/changelog"
     PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
foreach(file IN ITEMS "${root}/share/man/man6/keno.6" "${root}/share/doc/keno/changelog")
  execute_process(COMMAND gzip -9nf "${file}" RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "cannot compress ${file}")
  endif()
endforeach()

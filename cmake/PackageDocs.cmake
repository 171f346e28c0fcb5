# SPDX-License-Identifier: GPL-3.0-or-later
# Run by CPack before it builds the packages: puts the copyright and the compressed changelog into
# each package's documentation folder, in the folder where CPack staged that component. gzip -n
# leaves out the name and time stamp, so the same changelog gives the same bytes.
foreach(pair ${CPACK_SONALTO_PACKAGE_NAMES})
  string(REPLACE "=" ";" pair "${pair}")
  list(GET pair 0 component)
  list(GET pair 1 package)
  set(staged ${CPACK_TEMPORARY_INSTALL_DIRECTORY}/${component})
  if(NOT IS_DIRECTORY ${staged})
    continue()
  endif()
  set(docs ${staged}${CPACK_PACKAGING_INSTALL_PREFIX}/share/doc/${package})
  file(MAKE_DIRECTORY ${docs})
  file(COPY ${CPACK_SONALTO_COPYRIGHT} DESTINATION ${docs}
       FILE_PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
  execute_process(COMMAND gzip -9nc ${CPACK_SONALTO_CHANGELOG}
                  OUTPUT_FILE ${docs}/changelog.Debian.gz COMMAND_ERROR_IS_FATAL ANY)
endforeach()

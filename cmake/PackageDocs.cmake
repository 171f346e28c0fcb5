# Run by CPack before it builds the package: puts the copyright and the compressed changelog into
# the package's documentation folder. gzip -n leaves out the name and time stamp, so the same
# changelog gives the same bytes.
set(docs ${CPACK_TEMPORARY_INSTALL_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX}/share/doc/${CPACK_PACKAGE_NAME})
file(MAKE_DIRECTORY ${docs})
file(COPY ${CPACK_SONALTO_COPYRIGHT} DESTINATION ${docs}
     FILE_PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
execute_process(COMMAND gzip -9nc ${CPACK_SONALTO_CHANGELOG}
                OUTPUT_FILE ${docs}/changelog.Debian.gz COMMAND_ERROR_IS_FATAL ANY)

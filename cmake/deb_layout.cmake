# Run by cpack on each package's staged files before it is made (CPACK_PRE_BUILD_SCRIPTS).
# The .deb gets what Debian's rules ask of a package: the manual pages compressed, and the
# copyright file and lintian's overrides in their folders. The archives stay as installed.
if(NOT CPACK_GENERATOR STREQUAL "DEB")
  return()
endif()

set(root ${CPACK_TEMPORARY_INSTALL_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX})
set(here ${CMAKE_CURRENT_LIST_DIR}/deb)

find_program(GZIP gzip REQUIRED)
file(GLOB pages ${root}/share/man/man*/*.[0-9])
if(NOT pages)
  message(FATAL_ERROR "no manual pages staged under ${root}/share/man")
endif()
# -n leaves out the name and time, so that the same page always compresses to the same bytes.
execute_process(COMMAND ${GZIP} -9nf ${pages} RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "gzip of the manual pages failed: ${status}")
endif()

# Copied, not installed: an install would put the files under the DESTDIR cpack staged with.
set(readable OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
file(COPY ${here}/copyright DESTINATION ${root}/share/doc/${CPACK_PACKAGE_NAME}
     FILE_PERMISSIONS ${readable})
set(overrides ${root}/share/lintian/overrides)
file(COPY ${here}/lintian-overrides DESTINATION ${overrides} FILE_PERMISSIONS ${readable})
file(RENAME ${overrides}/lintian-overrides ${overrides}/${CPACK_PACKAGE_NAME})

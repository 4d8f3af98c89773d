# Installs the build into a scratch prefix and checks that the programs and manual pages land.
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD} --prefix ${PREFIX}
                RESULT_VARIABLE result OUTPUT_QUIET)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "cmake --install failed: ${result}")
endif()
file(GLOB examples RELATIVE ${CMAKE_CURRENT_LIST_DIR}/../.. ${CMAKE_CURRENT_LIST_DIR}/../../examples/*.wd)
list(TRANSFORM examples PREPEND share/doc/wdc/)
foreach(file bin/wdc${EXE} bin/wdr${EXE} share/man/man1/wdc.1 share/man/man1/wdr.1 share/man/man5/wd.5
             share/man/man5/wdr.5 share/doc/wdc/language.md share/doc/wdc/format.md ${examples})
  if(NOT EXISTS ${PREFIX}/${file})
    message(FATAL_ERROR "not installed: ${file}")
  endif()
endforeach()
file(READ ${PREFIX}/share/man/man1/wdc.1 page)
if(NOT page MATCHES "\\.TH \"?wdc\"? \"?1\"?")
  message(FATAL_ERROR "share/man/man1/wdc.1 is no manual page")
endif()

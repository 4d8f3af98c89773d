# Makes the packages, each in the folder packages/ of its build:
#   cmake -P cmake/make_packages.cmake               (the Linux packages)
#   cmake -DWINDOWS=ON -P cmake/make_packages.cmake  (and the Windows one)
# build/default/packages: wdc_<version>_amd64.deb and wdc-<version>-linux-x86_64.tar.gz;
# build/windows/packages: wdc-<version>-windows-x86_64.zip, when WINDOWS is ON: it takes a
# cross build of its own and its tools.
get_filename_component(source ${CMAKE_CURRENT_LIST_DIR}/.. ABSOLUTE)
set(presets default)
if(WINDOWS)
  list(APPEND presets windows)
endif()
foreach(preset ${presets})
  execute_process(COMMAND ${CMAKE_COMMAND} --preset ${preset}
                  WORKING_DIRECTORY ${source} COMMAND_ERROR_IS_FATAL ANY)
  execute_process(COMMAND ${CMAKE_COMMAND} --build --preset ${preset} --target package
                  WORKING_DIRECTORY ${source} COMMAND_ERROR_IS_FATAL ANY)
endforeach()

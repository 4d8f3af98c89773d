# Makes the packages of both systems, each in the folder packages/ of its build:
#   cmake -P cmake/make_packages.cmake
#   cmake -DWINDOWS=OFF -P cmake/make_packages.cmake   (the Linux packages alone)
# build/default/packages: wdc_<version>_amd64.deb and wdc-<version>-linux-x86_64.tar.gz;
# build/windows/packages: wdc-<version>-windows-x86_64.zip, unless WINDOWS is OFF, which
# spares the cross build and its tools.
get_filename_component(source ${CMAKE_CURRENT_LIST_DIR}/.. ABSOLUTE)
set(presets default)
if(NOT DEFINED WINDOWS OR WINDOWS)
  list(APPEND presets windows)
endif()
foreach(preset ${presets})
  execute_process(COMMAND ${CMAKE_COMMAND} --preset ${preset}
                  WORKING_DIRECTORY ${source} COMMAND_ERROR_IS_FATAL ANY)
  execute_process(COMMAND ${CMAKE_COMMAND} --build --preset ${preset} --target package
                  WORKING_DIRECTORY ${source} COMMAND_ERROR_IS_FATAL ANY)
endforeach()

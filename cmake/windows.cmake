# Packages of the build machine in a build for Windows: GoogleTest built from Debian's sources
# for the target, and the header-only libraries from a folder that holds their headers alone,
# so that no header of the build machine's C library comes before MinGW's.
include(FetchContent)

set(BUILD_GMOCK OFF CACHE BOOL "GoogleTest without GoogleMock" FORCE)
set(INSTALL_GTEST OFF CACHE BOOL "GoogleTest is not installed with the programs" FORCE)
FetchContent_Declare(GTest SOURCE_DIR /usr/src/googletest OVERRIDE_FIND_PACKAGE)
FetchContent_MakeAvailable(GTest)

set(WDC_HOST_HEADERS ${PROJECT_BINARY_DIR}/host-headers)
file(MAKE_DIRECTORY ${WDC_HOST_HEADERS})

# Makes find_package(<package>) give the target <target> over the headers in /usr/include/<folder>.
function(wdc_header_only_package package target folder version_file)
  string(TOLOWER ${package} file)
  if(NOT EXISTS ${WDC_HOST_HEADERS}/${folder})
    file(CREATE_LINK /usr/include/${folder} ${WDC_HOST_HEADERS}/${folder} SYMBOLIC)
  endif()
  file(WRITE ${CMAKE_FIND_PACKAGE_REDIRECTS_DIR}/${file}-config.cmake
       "if(NOT TARGET ${target})\n"
       "  add_library(${target} INTERFACE IMPORTED)\n"
       "  set_target_properties(${target} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES ${WDC_HOST_HEADERS})\n"
       "endif()\n")
  file(WRITE ${CMAKE_FIND_PACKAGE_REDIRECTS_DIR}/${file}-config-version.cmake
       "include(${version_file})\n")
endfunction()

wdc_header_only_package(nlohmann_json nlohmann_json::nlohmann_json nlohmann
                        /usr/share/cmake/nlohmann_json/nlohmann_jsonConfigVersion.cmake)
if(EXISTS /usr/share/cmake/CLI11/CLI11ConfigVersion.cmake)
  wdc_header_only_package(CLI11 CLI11::CLI11 CLI
                          /usr/share/cmake/CLI11/CLI11ConfigVersion.cmake)
endif()

# Programs and tests of the build run under Wine, whose loader lives in Wine's own library
# folder, not on the PATH, through a script that keeps Wine's Windows in the build tree.
if(NOT CMAKE_CROSSCOMPILING_EMULATOR)
  find_program(WDC_WINE64 NAMES wine64 wine
               PATHS /usr/lib/wine /usr/lib/x86_64-linux-gnu/wine /usr/lib64/wine
               NO_DEFAULT_PATH)
  if(NOT WDC_WINE64)
    find_program(WDC_WINE64 NAMES wine64 wine)
  endif()
  if(WDC_WINE64)
    set(WDC_WINEPREFIX ${PROJECT_BINARY_DIR}/wine)
    configure_file(${CMAKE_CURRENT_LIST_DIR}/wine-run.sh.in ${PROJECT_BINARY_DIR}/wine-run @ONLY
                   FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ
                                    GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
    set(CMAKE_CROSSCOMPILING_EMULATOR ${PROJECT_BINARY_DIR}/wine-run)
    # The second drive of the tests' Windows, for tests/windows.
    set(WDC_WINE_TEST_DRIVE W:)
  endif()
endif()
# Tests are listed when ctest runs, under the one Wine server that the run keeps alive, and not
# by a start of Wine after each link.
set(CMAKE_GTEST_DISCOVER_TESTS_DISCOVERY_MODE PRE_TEST)

# Scripts that start the programs in the emulator, for tests that run them from a shell.
if(CMAKE_CROSSCOMPILING_EMULATOR)
  set(WDC_EMULATED_PROGRAMS ${PROJECT_BINARY_DIR}/emulated)
  foreach(program wdc wdr)
    file(GENERATE OUTPUT ${WDC_EMULATED_PROGRAMS}/${program}
         CONTENT "#!/bin/sh\nexec '${CMAKE_CROSSCOMPILING_EMULATOR}' '$<TARGET_FILE:${program}>' \"$@\"\n"
         FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
                          WORLD_READ WORLD_EXECUTE)
  endforeach()
endif()

# The documentation that wdc(1) and wd(5) point to, installed with the programs, and the
# packages that cpack makes of an installed build: the target `package` of a build for Linux
# gives a .deb and a .tar.gz, that of a build for Windows a .zip, in <build>/packages.
# cmake/make_packages.cmake makes them.
include(GNUInstallDirs)

install(FILES docs/language.md docs/format.md DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(DIRECTORY examples/ DESTINATION ${CMAKE_INSTALL_DOCDIR}/examples
        FILES_MATCHING PATTERN "*.wd")

set(CPACK_PACKAGE_NAME wdc)
set(CPACK_PACKAGE_VENDOR "The wdc authors")
set(CPACK_PACKAGE_CONTACT "The wdc authors")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "compiler of printer driver sources, and its toolbox")
# Lines of at most 80 characters, as the .deb's description wants them.
set(CPACK_PACKAGE_DESCRIPTION
    "wdc compiles a printer driver source (.WD) into a compiled driver (.WDR),
byte for byte as the drivers of this format have always been compiled. wdr
lists, checks, decompiles and compares compiled drivers, and lints and formats
driver sources.")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_RESOURCE_FILE_README ${PROJECT_SOURCE_DIR}/README.md)
set(CPACK_OUTPUT_FILE_PREFIX ${PROJECT_BINARY_DIR}/packages)
set(CPACK_STRIP_FILES ON)
# The install rules of the build tree alone: no test library is installed.
set(CPACK_INSTALL_CMAKE_PROJECTS "${PROJECT_BINARY_DIR};${PROJECT_NAME};ALL;/")

if(WIN32)
  set(CPACK_GENERATOR ZIP)
  set(CPACK_SYSTEM_NAME windows-x86_64)
else()
  set(CPACK_GENERATOR DEB TGZ)
  set(CPACK_SYSTEM_NAME linux-${CMAKE_SYSTEM_PROCESSOR})
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
  set(CPACK_DEBIAN_PACKAGE_SECTION devel)
  set(CPACK_DEBIAN_PACKAGE_MAINTAINER "The wdc authors")
  # wdc and wdr are linked statically; what a program needs is read from its own
  # dependencies, should one ever be linked otherwise.
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  # The manual pages compressed, the copyright file and lintian's overrides.
  set(CPACK_PRE_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/cmake/deb_layout.cmake)
endif()

include(CPack)

# Cross-builds for 64-bit Windows with Debian's MinGW-w64 toolchain; programs and tests run
# under Wine.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(WDC_MINGW_TRIPLET x86_64-w64-mingw32)
# The posix flavour of the compiler has std::thread and the rest of the threads library.
set(CMAKE_C_COMPILER ${WDC_MINGW_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${WDC_MINGW_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${WDC_MINGW_TRIPLET}-windres)

# Libraries for the target only; header-only packages of the build machine stay reachable
# through the default include path of the compiler's own search.
set(CMAKE_FIND_ROOT_PATH /usr/${WDC_MINGW_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Every program carries its runtime, so that it starts under Wine without the toolchain's
# DLLs beside it; standard streams and files are binary, as on POSIX, so that the bytes
# written are the same on both systems.
set(CMAKE_EXE_LINKER_FLAGS_INIT
    "-static -static-libgcc -static-libstdc++ /usr/${WDC_MINGW_TRIPLET}/lib/binmode.o")

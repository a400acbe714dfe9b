# Hoopforge: the toolchain file of the Windows build
# Cross-compiles for 64-bit Windows with Debian's MinGW-w64 (g++-mingw-w64-x86-64):
#   cmake -S . -B build-windows --toolchain cmake/mingw-w64-x86_64.cmake
# Tests run under Wine (Debian packages wine and wine64) when it is installed.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
# The POSIX thread model: std::thread and std::mutex need it with GCC 12.
set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix) # GoogleTest's project asks for C too
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)

set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
# CLI11, nlohmann-json and PCG (for the tests) are header-only Debian packages
# in the host's /usr/include. It is searched after MinGW's own headers, so the
# host's C library never stands in for Windows's; their CMake packages are the host's.
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE BOTH)
set(CMAKE_CXX_FLAGS_INIT "-idirafter /usr/include")
# One self-contained executable each, with no MinGW runtime DLLs to find.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")

find_program(HOOPFORGE_WINE NAMES wine64 wine)
if(HOOPFORGE_WINE)
    # In a Wine prefix of the build's own, in the environment scripts/wine.sh sets.
    set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/../scripts/wine.sh ${CMAKE_BINARY_DIR}/wine
        ${HOOPFORGE_WINE})
endif()

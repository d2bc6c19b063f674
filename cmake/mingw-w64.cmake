# Cross-builds for 64-bit Windows with Debian's mingw-w64 (the POSIX thread model, whose
# libstdc++ has std::thread and std::mutex). Programs are linked statically, so that one .exe runs
# without the compiler's DLLs beside it.
#
#   cmake -S . -B build-windows -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake -DNAVISAZ_WITH_QT=OFF

set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(NAVISAZ_MINGW_TARGET x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${NAVISAZ_MINGW_TARGET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${NAVISAZ_MINGW_TARGET}-g++-posix)
set(CMAKE_RC_COMPILER ${NAVISAZ_MINGW_TARGET}-windres)

# Libraries, headers and CMake packages come from the target's tree only; programs run here.
set(CMAKE_FIND_ROOT_PATH /usr/${NAVISAZ_MINGW_TARGET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# CMake's platform rules for MinGW link every program with the system's usual libraries, COM's
# among them (-lole32 -loleaut32 -luuid, and -lshell32 for the command line in UTF-16).
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")

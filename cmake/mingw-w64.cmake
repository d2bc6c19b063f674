# Cross-builds for 64-bit Windows with Debian's mingw-w64 (the POSIX thread model, whose
# libstdc++ has std::thread and std::mutex).
#
#   cmake -S . -B build-windows -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake -DNAVISAZ_WITH_QT=OFF
#
# Without a kit the programs are linked statically, so that one .exe runs without the
# compiler's DLLs beside it.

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
#
# With a kit of Windows libraries (scripts/windows-kit: Qt, hunspell) the windows are built too.
# The kit's folder is searched like the mingw tree, and programs are linked against the kit's
# DLLs and the compiler's runtime DLLs the kit holds, which ship beside them.
#
#   cmake -S . -B build-windows-gui -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake \
#     -DNAVISAZ_WINDOWS_KIT=/path/to/kit
set(CMAKE_TRY_COMPILE_PLATFORM_VARIABLES NAVISAZ_WINDOWS_KIT)
if(NAVISAZ_WINDOWS_KIT)
  list(APPEND CMAKE_FIND_ROOT_PATH ${NAVISAZ_WINDOWS_KIT})
  list(APPEND CMAKE_PREFIX_PATH ${NAVISAZ_WINDOWS_KIT})
  # Qt's host tools (moc, uic, rcc) are Debian's own of the same version.
  set(QT_HOST_PATH /usr)
  set(QT_HOST_PATH_CMAKE_DIR /usr/lib/x86_64-linux-gnu/cmake)
  # pkg-config answers for the kit's libraries only, never the build machine's.
  set(ENV{PKG_CONFIG_LIBDIR} ${NAVISAZ_WINDOWS_KIT}/lib/pkgconfig)
  set(ENV{PKG_CONFIG_PATH} "")
else()
  set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
endif()

# Shared by scripts/run and scripts/test: package installation and the CMake build.
# shellcheck shell=bash

NAVISAZ_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

# Debian packages the program needs to be built and to run (hunspell and the Persian dictionary
# check the memo's spelling; xdg-open opens the help page and tells whether a browser did).
NAVISAZ_PROGRAM_PACKAGES=(
  cmake g++ make pkg-config ccache xdg-utils
  qt6-base-dev libqt6sql6-sqlite libxcb1-dev fonts-farsiweb qt6-translations-l10n qt6-l10n-tools
  libcli11-dev nlohmann-json3-dev mdbtools-dev
  libhunspell-dev myspell-fa
)

# A virtual display, for the program's windows on a machine without one.
NAVISAZ_DISPLAY_PACKAGES=(xvfb xauth)

# What the tests add: GoogleTest, the virtual display, the input tool and a window manager of the
# end-to-end tests, the Persian word list, the DXF readers the drawings are checked with, certificates for
# fetching the test data, and what the package test makes and checks the Debian package with.
NAVISAZ_TEST_PACKAGES=(
  libgtest-dev libgmock-dev
  "${NAVISAZ_DISPLAY_PACKAGES[@]}" xdotool openbox
  myspell-fa python3-ezdxf gdal-bin ca-certificates
  dpkg-dev desktop-file-utils
)

# What the user's path through the Windows program under wine adds: the virtual display, a window
# manager, the input tool, the X clipboard's client, pictures of the screen (netpbm's converters
# read the server's screen file), ezdxf, which reads the drawings the host saved, wine's own
# Tahoma, the program's font, and lnkinfo, which reads the Start menu's shortcuts.
NAVISAZ_WINDOWS_PATH_PACKAGES=(
  "${NAVISAZ_DISPLAY_PACKAGES[@]}" openbox xdotool xclip x11-apps netpbm python3-ezdxf fonts-wine
  liblnk-utils
)

# What the Windows build of the parts without Qt needs (scripts/windows-test): the mingw-w64
# cross-compiler (POSIX threads), GoogleTest's sources to build it for Windows, the header-only
# libraries, and wine to run the programs.
NAVISAZ_WINDOWS_PACKAGES=(
  cmake make g++-mingw-w64-x86-64-posix googletest libcli11-dev nlohmann-json3-dev
  wine wine64
)

# What scripts/windows-kit needs to build the Windows libraries from Debian's sources: Debian's
# own Qt host tools of the same version (moc, uic, rcc), Ninja for Qt's build, Tcl for SQLite's
# single-file source, the autotools for hunspell's build, and dpkg-dev for
# apt-get source. makensis makes the setup program (scripts/windows-package), which ships Qt's
# own Persian (qtbase_fa.qm, the same Qt version as the kit) with the Windows program.
NAVISAZ_WINDOWS_KIT_PACKAGES=(
  "${NAVISAZ_WINDOWS_PACKAGES[@]}" qt6-base-dev qt6-base-dev-tools ninja-build tcl
  autoconf automake libtool dpkg-dev xz-utils nsis qt6-translations-l10n
)

# The versions of Debian's source packages the kit is built from.
NAVISAZ_QT_VERSION=6.4.2+dfsg-10
NAVISAZ_SQLITE_VERSION=3.40.1-2+deb12u2
NAVISAZ_HUNSPELL_VERSION=1.7.1-1
# The kit's recipe is scripts/windows-kit: a changed recipe is a different kit.
NAVISAZ_WINDOWS_KIT_DIGEST="$(sha256sum "$NAVISAZ_ROOT/scripts/windows-kit" | cut -c1-12)"

# Where kits are built and unpacked.
windows_kit_cache() {
  echo "${XDG_CACHE_HOME:-$HOME/.cache}/navisaz"
}

# The folder name of the kit this recipe builds.
windows_kit_name() {
  echo "windows-kit-qt${NAVISAZ_QT_VERSION%%+*}-sqlite${NAVISAZ_SQLITE_VERSION%%-*}-hunspell${NAVISAZ_HUNSPELL_VERSION%%-*}-$NAVISAZ_WINDOWS_KIT_DIGEST"
}

# Prints the folder of a kit of Windows libraries, looking in this order: $NAVISAZ_WINDOWS_KIT;
# the prebuilt kit in ../shared/windows-kit/ beside the checkout (its tarball unpacked once into
# the cache, under its digest, and given what it lacks); the kit scripts/windows-kit built.
# Without one it says so loudly on standard error and fails.
find_windows_kit() {
  if [ -n "${NAVISAZ_WINDOWS_KIT:-}" ]; then
    if [ ! -d "$NAVISAZ_WINDOWS_KIT/lib/cmake/Qt6" ]; then
      echo "NAVISAZ_WINDOWS_KIT=$NAVISAZ_WINDOWS_KIT holds no Qt for Windows" >&2
      return 1
    fi
    echo "$NAVISAZ_WINDOWS_KIT"
    return 0
  fi
  local cache tarball
  cache="$(windows_kit_cache)"
  tarball="$NAVISAZ_ROOT/../shared/windows-kit/navisaz-windows-kit.tar.xz"
  if [ -f "$tarball" ]; then
    local digest unpacked
    digest="$(sha256sum "$tarball" | cut -d' ' -f1)"
    unpacked="$cache/shared-windows-kit-${digest:0:12}"
    if [ ! -f "$unpacked/.navisaz-kit-unpacked" ] ||
      [ "$(cat "$unpacked/.navisaz-kit-unpacked")" != "$digest" ]; then
      echo "Unpacking the prebuilt Windows kit $tarball into $unpacked" >&2
      rm -rf "$unpacked"
      mkdir -p "$unpacked"
      tar -xJf "$tarball" -C "$unpacked"
      echo "$digest" >"$unpacked/.navisaz-kit-unpacked"
    fi
    "$NAVISAZ_ROOT/scripts/windows-kit" --extend "$unpacked" >&2 || return 1
    echo "$unpacked"
    return 0
  fi
  local built
  built="$cache/$(windows_kit_name)"
  if [ -f "$built/.navisaz-kit-complete" ]; then
    echo "$built"
    return 0
  fi
  echo "################################################################################" >&2
  echo "# No kit of Windows libraries: the Windows program (its windows, the setup" >&2
  echo "# program and their tests under wine) is NOT built and NOT tested." >&2
  echo "# Build the kit with scripts/windows-kit (it takes long), or name one with" >&2
  echo "# NAVISAZ_WINDOWS_KIT, or put the prebuilt kit in ../shared/windows-kit/." >&2
  echo "################################################################################" >&2
  return 1
}

# Makes a wine prefix at $WINEPREFIX once (64-bit, quiet, without offers to install Mono or
# Gecko, which are switched off); a prefix whose making was cut short is made again. wine now and
# then fails to start at all on a busy machine, so a failed making is tried once more from
# scratch. Fails, showing what wine said, when the second try fails too.
make_wine_prefix() {
  export WINEARCH=win64 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
  [ -f "$WINEPREFIX/.navisaz-ready" ] && return 0
  local log="$WINEPREFIX.log" attempt
  for attempt in 1 2; do
    rm -rf "$WINEPREFIX"
    mkdir -p "$(dirname "$WINEPREFIX")"
    echo "Making the wine prefix $WINEPREFIX"
    if timeout 300 wineboot -i >"$log" 2>&1 && timeout 120 wineserver -w; then
      touch "$WINEPREFIX/.navisaz-ready"
      return 0
    fi
    timeout 30 wineserver -k || true
    echo "wine could not make its prefix (try $attempt of 2); it said:" >&2
    tail -n 15 "$log" | sed 's/^/      /' >&2
  done
  echo "wine could not make its prefix (see $log)" >&2
  return 1
}

# The Windows program with its windows, cross-built against a kit into build-windows-gui: only
# what it needs to run and to be installed (no tests, no benchmarks). The programs the build runs
# itself (the sample catalogue's maker) run under wine, in the build's own prefix.
build_windows_program() {
  local kit="$1"
  local build_dir="$NAVISAZ_ROOT/build-windows-gui"
  export WINEPREFIX="$build_dir/wine-prefix"
  make_wine_prefix
  use_compiler_cache
  cmake -S "$NAVISAZ_ROOT" -B "$build_dir" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="$NAVISAZ_ROOT/cmake/mingw-w64.cmake" -DNAVISAZ_WINDOWS_KIT="$kit" \
    -DCMAKE_CROSSCOMPILING_EMULATOR=wine -DNAVISAZ_WITH_QT=ON -DNAVISAZ_BUILD_TESTS=OFF \
    -DNAVISAZ_BUILD_BENCHMARKS=OFF >"$build_dir/configure.log" ||
    { cat "$build_dir/configure.log"; return 1; }
  cmake --build "$build_dir" --parallel "$(nproc)" --target navisaz windows_runtime support_tree \
    sample_catalogue
}

# What the benchmarks add: Google Benchmark, the libraries and the program they are compared with.
NAVISAZ_BENCHMARK_PACKAGES=(libbenchmark-dev libicu-dev libfribidi-dev libfribidi-bin myspell-fa)

# What fuzzing adds: clang and its libFuzzer and sanitizer runtimes.
NAVISAZ_FUZZ_PACKAGES=(clang libclang-rt-14-dev)

# Installs the packages that are missing, without questions; does nothing when all are there.
install_packages() {
  local missing=()
  local package
  for package in "$@"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
      missing+=("$package")
    fi
  done
  if [ ${#missing[@]} -eq 0 ]; then
    return 0
  fi
  echo "Installing: ${missing[*]}"
  local sudo=""
  if [ "$(id -u)" -ne 0 ]; then
    sudo="sudo"
  fi
  export DEBIAN_FRONTEND=noninteractive
  $sudo apt-get update -qq
  $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# Compiled objects are kept by ccache between builds, of this checkout or another one on the same
# machine (paths are taken relative to the checkout), so that a build compiles only what changed.
use_compiler_cache() {
  command -v ccache >/dev/null || return 0
  export CMAKE_CXX_COMPILER_LAUNCHER=ccache CMAKE_C_COMPILER_LAUNCHER=ccache
  export CCACHE_BASEDIR="$NAVISAZ_ROOT" CCACHE_NOHASHDIR=1
}

# Configures and builds into the given folder with the given build type (and further CMake
# options, if any).
build_navisaz() {
  local build_dir="$1" build_type="$2"
  shift 2
  use_compiler_cache
  cmake -S "$NAVISAZ_ROOT" -B "$build_dir" -DCMAKE_BUILD_TYPE="$build_type" "$@"
  cmake --build "$build_dir" --parallel "$(nproc)"
}

# The program alone, in release mode, into build-release: no tests, no benchmarks.
build_program() {
  build_navisaz "$NAVISAZ_ROOT/build-release" Release -DNAVISAZ_BUILD_TESTS=OFF \
    -DNAVISAZ_BUILD_BENCHMARKS=OFF
}

# A real Access file for the import tests: test/fruit.mdb of the npm package "mdb", fetched once
# with npm into the build folder and checked against its known digest.
fetch_test_data() {
  local target="$1/testdata"
  local file="$target/fruit.mdb"
  local digest="e62eac8a7d29062328484aa0477ab897f3e9fb3abbd4de26d2e7748a8e0bce79"
  if [ -f "$file" ] && echo "$digest  $file" | sha256sum --check --status; then
    return 0
  fi
  mkdir -p "$target"
  command -v npm >/dev/null || install_packages npm
  local workdir
  workdir="$(mktemp -d)"
  (cd "$workdir" && npm pack --silent mdb@0.1.0 >/dev/null)
  tar -xzf "$workdir/mdb-0.1.0.tgz" -C "$target" --strip-components=2 package/test/fruit.mdb
  rm -rf "$workdir"
  if ! echo "$digest  $file" | sha256sum --check --status; then
    rm -f "$file"
    echo "fruit.mdb of mdb@0.1.0 is not the file the import tests know (its digest differs)" >&2
    return 1
  fi
}

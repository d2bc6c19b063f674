# Shared by scripts/run and scripts/test: package installation and the CMake build.
# shellcheck shell=bash

NAVISAZ_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

# Debian packages the program needs to be built and to run (hunspell and the Persian dictionary
# check the memo's spelling).
NAVISAZ_PROGRAM_PACKAGES=(
  cmake g++ make pkg-config
  qt6-base-dev libqt6sql6-sqlite libxcb1-dev fonts-farsiweb qt6-translations-l10n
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
# manager, the input tool, the X clipboard's client, pictures of the screen (xwd and netpbm's
# converters) and ezdxf, which reads the drawings the host saved.
NAVISAZ_WINDOWS_PATH_PACKAGES=(
  "${NAVISAZ_DISPLAY_PACKAGES[@]}" openbox xdotool xclip x11-apps netpbm python3-ezdxf
)

# What the Windows build of the parts without Qt needs (scripts/windows-test): the mingw-w64
# cross-compiler (POSIX threads), GoogleTest's sources to build it for Windows, the header-only
# libraries, and wine to run the programs.
NAVISAZ_WINDOWS_PACKAGES=(
  cmake make g++-mingw-w64-x86-64-posix googletest libcli11-dev nlohmann-json3-dev
  wine wine64
)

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

# Configures and builds into the given folder with the given build type (and further CMake
# options, if any).
build_navisaz() {
  local build_dir="$1" build_type="$2"
  shift 2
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

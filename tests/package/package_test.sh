#!/bin/bash
# The Debian package as a user gets it: made by CPack from the build, unpacked into a scratch
# root, its contents and desktop entry checked, and the installed program started there, headless,
# from another folder: it has to find its support tree from where it is installed.
#
#   package_test.sh BUILD_FOLDER
set -euo pipefail

build="$1"
for tool in cpack dpkg-deb dpkg-shlibdeps; do
  if ! command -v "$tool" >/dev/null; then
    echo "skipped: $tool is missing (Debian: cmake, dpkg-dev)"
    exit 77
  fi
done

scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
failures=0
fail() {
  echo "FAILED: $*"
  failures=$((failures + 1))
}

if ! cpack --config "$build/CPackConfig.cmake" -B "$scratch/package" >"$scratch/cpack.log" 2>&1; then
  cat "$scratch/cpack.log"
  exit 1
fi
packages=("$scratch"/package/navisaz_*.deb)
[ -f "${packages[0]}" ] || { cat "$scratch/cpack.log"; echo "FAILED: no package made"; exit 1; }
deb="${packages[0]}"
echo "package: $(basename "$deb"), $(du -k "$deb" | cut -f1) KiB"

# What it depends on: the libraries found by dpkg-shlibdeps and what the program loads itself.
depends="$(dpkg-deb -f "$deb" Depends)"
echo "Depends: $depends"
for needed in libqt6widgets6 libqt6sql6 libqt6sql6-sqlite libqt6gui6 libhunspell libmdb libc6; do
  [[ "$depends" == *"$needed"* ]] || fail "Depends lacks $needed"
done
for recommended in myspell-fa xdg-utils; do
  [[ "$(dpkg-deb -f "$deb" Recommends)" == *"$recommended"* ]] || fail "Recommends lacks $recommended"
done

root="$scratch/root"
dpkg-deb -x "$deb" "$root"
folder="$root/usr/lib/navisaz"
for file in navisaz navisaz-text navisaz-run navisaz-convert HELP/index.htm CADSupport/LineTypes/ncc.lin \
  CADSupport/Lisps/Kateb.lsp CADSupport/standard_ZAMINI.sqlite CADSupport/BRMT2000-3.dxf \
  samples/survey_map.dxf; do
  [ -f "$folder/$file" ] || fail "the package lacks usr/lib/navisaz/$file"
done
compgen -G "$folder/CADSupport/Blocks/*.dxf" >/dev/null || fail "the package has no block drawings"
for program in navisaz navisaz-text navisaz-run navisaz-convert; do
  [ "$(readlink -f "$root/usr/bin/$program")" = "$(readlink -f "$folder/$program")" ] ||
    fail "usr/bin/$program does not lead to usr/lib/navisaz/$program"
done

# The desktop entry: valid, in Persian and English, its command and icon in the package.
entry="$root/usr/share/applications/navisaz.desktop"
if [ ! -f "$entry" ]; then
  fail "the package has no desktop entry"
else
  if command -v desktop-file-validate >/dev/null; then
    desktop-file-validate "$entry" || fail "desktop-file-validate rejects the desktop entry"
  else
    echo "desktop-file-validate is missing (Debian: desktop-file-utils): only the fields are read"
  fi
  for field in "Name=Navisaz" "Name\[fa\]=" "Comment=" "Comment\[fa\]=" "Exec=navisaz" \
    "Icon=navisaz" "Categories=.*Graphics"; do
    grep -q "^$field" "$entry" || fail "the desktop entry lacks $field"
  done
  exec_program="$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$entry")"
  [ -x "$root/usr/bin/$exec_program" ] || fail "the desktop entry starts $exec_program, not packaged"
fi
grep -q "<svg" "$root/usr/share/icons/hicolor/scalable/apps/navisaz.svg" ||
  fail "the package has no icon"

# The installed program, started from a folder of the user's, with a settings and data folder of
# its own: it opens the sample drawing and the catalogue, saves a picture and ends.
home="$scratch/home"
mkdir -p "$home/drawings"
status=0
(cd "$home/drawings" &&
  HOME="$home" XDG_CONFIG_HOME="$home/config" XDG_DATA_HOME="$home/data" QT_QPA_PLATFORM=offscreen \
    timeout 60 "$root/usr/bin/navisaz" --catalogue --drawing "$folder/samples/survey_map.dxf" \
    --screenshot "$home/shot.png") >"$scratch/run.log" 2>&1 || status=$?
cat "$scratch/run.log"
[ "$status" -eq 0 ] || fail "the installed program ended with status $status"
[ "$(head -c 4 "$home/shot.png" 2>/dev/null | tail -c 3)" = "PNG" ] || fail "no picture was saved"
# It knows its install folder (help and support files are found from it) ...
grep -q "RUNPATH=$(readlink -f "$folder")/" "$home/config/Navisaz.conf" ||
  fail "the program's folder is not $folder: $(cat "$home/config/Navisaz.conf" 2>/dev/null)"
# ... and found the installed catalogue, which it works on in the user's own copy.
[ -f "$home/data/Navisaz/standard_ZAMINI.sqlite" ] ||
  fail "the installed catalogue was not found (no copy in the user's data folder)"
cmp -s "$home/data/Navisaz/standard_ZAMINI.sqlite" "$folder/CADSupport/standard_ZAMINI.sqlite" ||
  fail "the user's catalogue is not the installed one"

if [ "$failures" -ne 0 ]; then
  echo "$failures failed"
  exit 1
fi
echo "the package installs and its program starts from the install folder"

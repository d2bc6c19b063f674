#!/bin/bash
# The setup program as a user runs it, under wine on the X server of $DISPLAY, in a fresh wine
# prefix: installed silently (/S) into Program Files with its Start menu entry and its entry in
# Windows' list of programs; the installed navisaz.exe, started from another folder, shows its
# window and names its install folder in RUNPATH; uninstalled silently, the program's files,
# entries and setting are gone and a file the user put into the install folder is kept.
#
#   setup_under_wine.sh SETUP.exe WORK_FOLDER
#
# Prints "ok" or "FAIL" for each check; exits non-zero when any failed.
set -uo pipefail

setup="$(readlink -f "$1")"
work="$2"
source "$(dirname "$0")/../../scripts/lib.sh"
source "$(dirname "$0")/wine_windows.sh"

rm -rf "$work"
mkdir -p "$work/elsewhere"
export WINEPREFIX="$work/wine-prefix"
make_wine_prefix || exit 1
start_window_manager
trap 'kill "$window_manager" 2>/dev/null; wineserver -k 2>/dev/null' EXIT

install="$WINEPREFIX/drive_c/Program Files/Navisaz"
menu="$WINEPREFIX/drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/Navisaz"
uninstall_key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Navisaz'

timeout 300 wine "$setup" /S
wineserver -w
check "the program is installed into Program Files" [ -f "$install/navisaz.exe" ]
for file in Qt6Core.dll Qt6Widgets.dll libhunspell-1.7-0.dll platforms/qwindows.dll \
  sqldrivers/qsqlite.dll dictionaries/fa_IR.dic HELP/index.htm CADSupport/standard_ZAMINI.sqlite \
  uninstall.exe; do
  check "the install folder holds $file" [ -f "$install/$file" ]
done
check "the Start menu has Navisaz" [ -f "$menu/Navisaz.lnk" ]
uninstaller="$(wine reg query "$uninstall_key" /v QuietUninstallString /reg:64 2>/dev/null | tr -d '\r' |
  sed -n 's/^ *QuietUninstallString *REG_SZ *//p')"
check "Windows' list of programs has Navisaz's uninstaller ($uninstaller)" \
  [ "$uninstaller" = '"C:\Program Files\Navisaz\uninstall.exe" /S' ]

# The installed program, started from another folder as a Start menu entry would.
(cd "$work/elsewhere" && exec wine "C:\\Program Files\\Navisaz\\navisaz.exe") >"$work/navisaz.log" 2>&1 &
program=$!
window="$(wait_for_window "نويساز  401" 90)"
check "the installed program shows its main window" [ -n "$window" ]
runpath="$(registry_value 'HKEY_CURRENT_USER\Navisaz' RUNPATH)"
check "RUNPATH names the install folder (found $runpath)" [ "$runpath" = 'C:\Program Files\Navisaz\' ]
[ -z "$window" ] || xdotool windowactivate --sync "$window" key --clearmodifiers alt+F4
wait_for_exit "$program" 30 || kill "$program"

# A block of the user's own in the install folder's block folder.
mkdir -p "$install/CADSupport/Blocks"
printf '0\nEOF\n' >"$install/CADSupport/Blocks/user block.dxf"

timeout 300 wine "C:\\Program Files\\Navisaz\\uninstall.exe" /S
wineserver -w
# The uninstaller works from a copy of itself, which may still be ending.
for _ in $(seq 1 20); do
  [ -f "$install/navisaz.exe" ] || break
  sleep 0.5
done
check "the uninstaller removes the program" [ ! -e "$install/navisaz.exe" ]
left="$(cd "$install" 2>/dev/null && find . -type f | sort | tr '\n' ' ')"
check "only the user's file is left in the install folder (left: $left)" \
  [ "$left" = "./CADSupport/Blocks/user block.dxf " ]
check "the Start menu entry is gone" [ ! -e "$menu" ]
check "Windows' list of programs has no Navisaz" \
  bash -c "! wine reg query '$uninstall_key' /reg:64 >/dev/null 2>&1"
check "the RUNPATH setting is gone" [ -z "$(registry_value 'HKEY_CURRENT_USER\Navisaz' RUNPATH)" ]
finish

#!/bin/bash
# The setup program as a user runs it, under wine on the X server of $DISPLAY, in a fresh wine
# prefix: installed silently (/S) into Program Files with its Start menu entries, which start in
# the user's Documents (read from the shortcuts by lnkinfo), and its entry in Windows' list of
# programs; the installed navisaz.exe, started from another folder, shows its window, names its
# install folder in RUNPATH and speaks Persian on the standard buttons of its message boxes (as a
# user copies a box with Ctrl+C); started without AutoCAD it keeps its settings under
# HKEY_CURRENT_USER\Software\Navisaz and its data under %APPDATA%\navisaz; uninstalled silently,
# the program's files, entries and settings are gone, and a file the user put into the install
# folder, the data under %APPDATA%\navisaz and Qt's own settings are kept.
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
# Where the Naskh writer's button is in the main window's client area (it connects to AutoCAD
# first).
naskh_writer_button=(266 292)

# A folder of the user's as Windows names it, from its environment variable.
windows_folder() {
  wine cmd /c "echo %$1%" 2>/dev/null | tr -d '\r' | tail -n 1
}

timeout 300 wine "$setup" /S
wineserver -w
check "the program is installed into Program Files" [ -f "$install/navisaz.exe" ]
for file in Qt6Core.dll Qt6Widgets.dll libhunspell-1.7-0.dll platforms/qwindows.dll \
  sqldrivers/qsqlite.dll dictionaries/fa_IR.dic translations/qtbase_fa.qm HELP/index.htm \
  CADSupport/standard_ZAMINI.sqlite uninstall.exe; do
  check "the install folder holds $file" [ -f "$install/$file" ]
done
# Both shortcuts start where a user may save: a new drawing's Save As opens in the folder the
# program started in.
documents="$(windows_folder USERPROFILE)\\Documents"
for shortcut in "Navisaz" "Navisaz without AutoCAD"; do
  check "the Start menu has $shortcut" [ -f "$menu/$shortcut.lnk" ]
  start_in="$(lnkinfo "$menu/$shortcut.lnk" 2>/dev/null | sed -n 's/^[[:space:]]*Working directory[[:space:]]*: //p')"
  check "\"$shortcut\" starts in the user's Documents ($documents; found $start_in)" \
    [ "${start_in,,}" = "${documents,,}" ]
done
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
# A command without AutoCAD says so in a message box; its standard button is Qt's, in Persian
# from the translation installed beside the program. The user copies the box with Ctrl+C.
if [ -n "$window" ]; then
  printf '' | xclip -selection clipboard
  click_in "$window" "${naskh_writer_button[@]}"
  box="$(wait_for_window "Navisaz" 30)"
  check "a command without AutoCAD shows a message box" [ -n "$box" ]
  if [ -n "$box" ]; then
    sleep 1
    xdotool windowactivate --sync "$box" key --clearmodifiers ctrl+c
    copied="$(wait_for_output 10 xclip -selection clipboard -o)"
    # Windows' layout of a copied box: its caption, text and buttons between lines of dashes.
    shown="$(tr -s -- '-\n' ' ' <<<"$copied")"
    [ -z "${NAVISAZ_SCREEN_FILE:-}" ] || take_screenshot "$work/message-box.png"
    check "the message box says AutoCAD was not found (copied: $shown)" \
      grep -q "اتوکد يافت نشد" <<<"$copied"
    check "its OK button reads \"تأیید\", Qt's Persian (copied: $shown)" \
      bash -c '[[ "$1" == *"تأیید"* && "$1" != *OK* ]]' - "$copied"
  fi
  # The box, and any that follows it, are answered with Enter.
  for _ in 1 2 3; do
    box="$(wait_for_window "Navisaz" 3)" || break
    xdotool windowactivate --sync "$box" key --clearmodifiers Return
    sleep 1
  done
fi
[ -z "$window" ] || xdotool windowactivate --sync "$window" key --clearmodifiers alt+F4
wait_for_exit "$program" 30 || kill "$program"

# The program without AutoCAD, as its second shortcut starts it: its drawing window's settings go
# into the registry, its support folder into the user's application data.
(cd "$work/elsewhere" && exec wine "C:\\Program Files\\Navisaz\\navisaz.exe" --embedded-host) \
  >"$work/navisaz-embedded.log" 2>&1 &
program=$!
window="$(wait_for_window "نويساز  401" 90)"
drawing="$(wait_for_output 30 xdotool search --onlyvisible --name '^نقشه نویساز - ')"
check "without AutoCAD the installed program opens its drawing window" [ -n "$drawing" ]
[ -z "$window" ] || xdotool windowactivate --sync "$window" key --clearmodifiers alt+F4
wait_for_exit "$program" 30 || kill "$program"
timeout 60 wineserver -w
check "the program's settings are in HKEY_CURRENT_USER\\Software\\Navisaz" \
  bash -c "wine reg query 'HKCU\Software\Navisaz' /s >/dev/null 2>&1"
app_data="$(winepath -u "$(windows_folder APPDATA)\\navisaz" 2>/dev/null)"
check "the program made its support folder in %APPDATA%\\navisaz ($app_data)" \
  [ -d "$app_data/support" ]
# The user's own data beside it: a catalogue they edited, and Qt's own settings.
[ ! -d "$app_data/support" ] || printf 'edited\n' >"$app_data/edited catalogue.sqlite"
wine reg add 'HKCU\Software\QtProject\OrganizationDefaults' /v navisaz-test /d kept /f >/dev/null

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
check "the program's settings are gone (HKEY_CURRENT_USER\\Software\\Navisaz)" \
  bash -c "! wine reg query 'HKCU\Software\Navisaz' >/dev/null 2>&1"
check "the user's data in %APPDATA%\\navisaz is kept" \
  bash -c '[ -d "$1/support" ] && [ -f "$1/edited catalogue.sqlite" ]' - "$app_data"
check "Qt's own settings are kept (HKEY_CURRENT_USER\\Software\\QtProject)" \
  [ "$(registry_value 'HKCU\Software\QtProject\OrganizationDefaults' navisaz-test)" = kept ]
finish

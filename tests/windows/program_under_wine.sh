#!/bin/bash
# The Windows program as a user starts it, under wine on the X server of $DISPLAY: navisaz.exe
# started from another folder shows its main window with its Persian caption, writes the folder it
# was started from into the registry (HKEY_CURRENT_USER\Navisaz, RUNPATH, with a trailing
# backslash), puts a number in words on the clipboard when its button is clicked (the X server's
# clipboard, read back with xclip), and ends when its window is closed with Alt+F4. It serves the
# host running beside it: only with --embedded-host does it open a drawing window of its own.
#
#   program_under_wine.sh PROGRAM_FOLDER WORK_FOLDER [SCREENSHOT.png]
#
# WINEPREFIX names a made prefix. Prints "ok" or "FAIL" for each check; exits non-zero when any
# failed.
set -uo pipefail

bin="$(cd "$1" && pwd)"
work="$2"
screenshot="${3:-}"
mkdir -p "$work"
source "$(dirname "$0")/wine_windows.sh"

caption="نويساز  401"
# Where the number field and its button ("در کليبورد TTF") are in the main window's client area,
# on the command surface's first page (the window keeps its size).
number_field=(251 395)
number_button=(265 339)

start_window_manager
cd "$work" || exit 1
wine "$bin/navisaz.exe" >"$work/navisaz.log" 2>&1 &
program=$!
trap 'kill "$program" "$window_manager" 2>/dev/null; wineserver -k 2>/dev/null' EXIT

window="$(wait_for_window "$caption" 90)"
check "the main window appears with its caption \"$caption\"" [ -n "$window" ]
if [ -z "$window" ]; then
  tail -n 20 "$work/navisaz.log"
  exit 1
fi
check "its caption is exactly \"$caption\"" [ "$(xdotool getwindowname "$window")" = "$caption" ]
check "it opens no drawing window of its own" \
  [ -z "$(xdotool search --onlyvisible --name '^Navisaz drawing' 2>/dev/null)" ]

# The registry as another program reads it.
expected="$(winepath -w "$bin")\\"
runpath="$(registry_value 'HKEY_CURRENT_USER\Navisaz' RUNPATH)"
check "RUNPATH is the program's folder with a backslash ($expected; found $runpath)" \
  [ "$runpath" = "$expected" ]

# The number in words, through the number field and its button, clicked where they are on the
# first page of the command surface.
printf '' | xclip -selection clipboard
click_in "$window" "${number_field[@]}"
xdotool key --clearmodifiers ctrl+a
xdotool type --delay 50 1402
click_in "$window" "${number_button[@]}"
words="$(wait_for_output 10 xclip -selection clipboard -o)"
check "the number in words reaches the clipboard (found \"$words\")" \
  [ "$words" = "يک هزار و چهارصد و دو" ]

[ -z "$screenshot" ] || take_screenshot "$screenshot"

xdotool windowactivate --sync "$window" key --clearmodifiers alt+F4
status=0
if wait_for_exit "$program" 30; then
  wait "$program" || status=$?
  check "closing the main window ends the program (exit status $status)" [ "$status" -eq 0 ]
else
  check "closing the main window ends the program" false
fi

# With the substitute host: its drawing window beside the main window.
wine "$bin/navisaz.exe" --embedded-host >"$work/navisaz-embedded.log" 2>&1 &
program=$!
window="$(wait_for_window "$caption" 90)"
# Its caption in the program's language, Persian unless told otherwise.
drawing="$(wait_for_output 20 xdotool search --onlyvisible --name '^نقشه نویساز - ')"
check "with --embedded-host the substitute host's drawing window opens" [ -n "$drawing" ]
[ -z "$window" ] || xdotool windowactivate --sync "$window" key --clearmodifiers alt+F4
wait_for_exit "$program" 30 || kill "$program"
finish

# shellcheck shell=bash
# What the tests of the Windows program under wine share: checks that print "ok" or "FAIL",
# windows found and clicked through the X server, the registry read by wine's own reg.exe.

passes=0
failures=0

# check DESCRIPTION COMMAND...: runs the command, prints the outcome.
check() {
  local description="$1"
  shift
  if "$@"; then
    echo "ok    $description"
    passes=$((passes + 1))
  else
    echo "FAIL  $description"
    failures=$((failures + 1))
  fi
}

# The test's summary line; fails when a check failed.
finish() {
  echo "$passes passed, $failures failed"
  [ "$failures" -eq 0 ]
}

# Prints the X window whose name is exactly NAME once it is mapped, waiting up to SECONDS.
wait_for_window() {
  local name="$1" seconds="$2" id
  for _ in $(seq 1 $((seconds * 2))); do
    for id in $(xdotool search --onlyvisible --name "$name" 2>/dev/null); do
      if [ "$(xdotool getwindowname "$id" 2>/dev/null)" = "$name" ]; then
        echo "$id"
        return 0
      fi
    done
    sleep 0.5
  done
  return 1
}

# Prints what a command prints once it prints something, trying for up to SECONDS.
wait_for_output() {
  local seconds="$1" output
  shift
  for _ in $(seq 1 $((seconds * 2))); do
    output="$("$@" 2>/dev/null)"
    if [ -n "$output" ]; then
      echo "$output"
      return 0
    fi
    sleep 0.5
  done
  return 1
}

# Whether the process ends within SECONDS.
wait_for_exit() {
  local pid="$1" seconds="$2"
  for _ in $(seq 1 $((seconds * 2))); do
    kill -0 "$pid" 2>/dev/null || return 0
    sleep 0.5
  done
  return 1
}

# A string value of the registry, as reg.exe of the prefix prints it; empty when missing.
registry_value() {
  local key="$1" value="$2"
  wine reg query "$key" /v "$value" 2>/dev/null | tr -d '\r' |
    sed -n "s/^ *$value *REG_SZ *//p"
}

# Clicks at a point of a window's client area, given from its top-left corner; a negative
# coordinate counts from the right or the bottom edge.
click_in() {
  local window="$1" x="$2" y="$3" width height
  read -r width height < <(xdotool getwindowgeometry --shell "$window" |
    sed -n 's/^WIDTH=//p; s/^HEIGHT=//p' | tr '\n' ' ')
  [ "$x" -ge 0 ] || x=$((width + x))
  [ "$y" -ge 0 ] || y=$((height + y))
  xdotool windowactivate --sync "$window" 2>/dev/null || true
  xdotool mousemove --window "$window" --sync "$x" "$y" click 1
  sleep 0.5
}

# The whole screen as a PNG, from Xvfb's own screen file ($NAVISAZ_SCREEN_FILE, kept with
# -fbdir) as wine_user_path.py reads it: the X server's GetImage answers black where a wine
# window lies inside another window.
take_screenshot() {
  local screen="${NAVISAZ_SCREEN_FILE:?Xvfb started with -fbdir names its screen file here}"
  xwdtopnm <"$screen" 2>/dev/null | pnmtopng >"$1" 2>/dev/null
}

# A window manager on the X server, as a desktop has: windows are framed, raised and given the
# keyboard when activated. Its process is $window_manager.
# shellcheck disable=SC2034
start_window_manager() {
  openbox >/dev/null 2>&1 &
  window_manager=$!
  sleep 1
}

#!/bin/sh
# wine-session.sh start|stop WINE64: ctest runs this before and after the
# tests of the x86_64 Windows build, in the emulator's environment
# (WINEPREFIX and the rest, see mingw-x86_64.cmake).
#
# start: creates or updates the wine prefix and starts one wine server that
# serves every test program of the run. Without it each test program starts
# a server of its own; that server inherits the program's output pipe and
# keeps ctest waiting until it exits, seconds after the program ended.
# The server, and the prefix's services started by wineboot, get no part of
# ctest's pipes. It exits by itself a minute after its last client if the
# stop step never runs.
# stop: ends the server and every wine process of the prefix.
set -eu
wine=$2
server=$(dirname "$wine")/wineserver
log=$WINEPREFIX.log
case $1 in
  start)
    mkdir -p "$WINEPREFIX"
    "$server" -k >/dev/null 2>&1 || true  # one left from an interrupted run
    "$server" -w >/dev/null 2>&1 || true
    # Returns once the server is ready for clients.
    "$server" -p60 </dev/null >"$log" 2>&1
    if ! "$wine" wineboot --init </dev/null >>"$log" 2>&1; then
      cat "$log" >&2
      exit 1
    fi ;;
  stop)
    "$server" -k >/dev/null 2>&1 || true ;;
  *)
    echo "usage: $0 start|stop WINE64" >&2
    exit 2 ;;
esac

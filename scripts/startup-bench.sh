#!/usr/bin/env bash
# Times the built ZARNO from exec to the first paint of its window on an X
# display of its own (Xvfb), beside a bare Qt main window with a toolbar and a
# status bar and a program that opens the database with the programs' key
# and settings and reads one row. Alternating runs; prints the medians, the
# ratio against the two references together, and each one's peak memory.
# Not a test.
#
#   scripts/startup-bench.sh [runs]     (9 at least; default 11)
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build="${ZARNO_BUILD_DIR:-$here/build}"
runs="${1:-11}"
((runs >= 9)) || { echo "at least 9 runs" >&2; exit 2; }
probe="$build/tests/startup_probe"
for f in "$probe" "$build/tests/startup_bare" "$build/tests/startup_key" "$build/bin/ZARNO"; do
  [ -x "$f" ] || { echo "missing $f: build first" >&2; exit 2; }
done

work=$(mktemp -d)
display=""
cleanup() {
  [ -n "${xvfb:-}" ] && kill "$xvfb" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
for n in $(seq 90 120); do
  if [ ! -e "/tmp/.X11-unix/X$n" ] && [ ! -e "/tmp/.X$n-lock" ]; then display=":$n"; break; fi
done
[ -n "$display" ] || { echo "no free X display" >&2; exit 2; }
Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
for _ in $(seq 100); do [ -e "/tmp/.X11-unix/X${display#:}" ] && break; sleep 0.05; done

export DISPLAY="$display" QT_QPA_PLATFORM=xcb QT_ACCESSIBILITY=0 ZARNO_HOME="$work/home"
unset QT_LINUX_ACCESSIBILITY_ALWAYS_ON
# The first start makes the data folder and its database; the runs time
# later starts on it.
"$probe" "$build/bin/ZARNO" >/dev/null
[ -f "$ZARNO_HOME/ZARNO.mdb" ] || { echo "the first start made no database" >&2; exit 1; }

: >"$work/zarno" ; : >"$work/bare" ; : >"$work/key"
for _ in $(seq "$runs"); do
  "$probe" "$build/bin/ZARNO" >>"$work/zarno"
  "$probe" "$build/tests/startup_bare" >>"$work/bare"
  "$probe" -n "$build/tests/startup_key" "$ZARNO_HOME/ZARNO.mdb" >>"$work/key"
done

calc() { awk "BEGIN {print $1}"; }
median() { sort -n -k"$2" "$1" | awk -v c="$2" '{v[NR]=$c} END {print v[int((NR+1)/2)]}'; }
spread() { sort -n -k"$2" "$1" | awk -v c="$2" 'NR==1{lo=$c} {hi=$c} END {printf "%s-%s", lo, hi}'; }
zt=$(median "$work/zarno" 1); bt=$(median "$work/bare" 1); kt=$(median "$work/key" 1)
zm=$(median "$work/zarno" 2); bm=$(median "$work/bare" 2); km=$(median "$work/key" 2)
printf '%-34s %10s %14s %12s\n' "program ($runs runs)" "median ms" "range ms" "peak MB"
printf '%-34s %10s %14s %12.1f\n' "ZARNO, exec to first paint" "$zt" "$(spread "$work/zarno" 1)" "$(calc "$zm/1024")"
printf '%-34s %10s %14s %12.1f\n' "bare QMainWindow, to first paint" "$bt" "$(spread "$work/bare" 1)" "$(calc "$bm/1024")"
printf '%-34s %10s %14s %12.1f\n' "key derivation and one row" "$kt" "$(spread "$work/key" 1)" "$(calc "$km/1024")"
printf 'start-up ratio ZARNO / (bare + key): %.2fx\n' "$(calc "$zt/($bt+$kt)")"
printf 'memory ratio ZARNO / bare:           %.2fx\n' "$(calc "$zm/$bm")"

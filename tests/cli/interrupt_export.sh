#!/bin/sh
# SPDX-License-Identifier: Apache-2.0
# interrupt_export.sh PRELOAD SIGNAL POINTS command...: writes a levelling
# file big.txt of a chain of POINTS benchmarks, starts the command with
# PRELOAD (park_at_rename) preloaded, so that an export stops before it
# replaces its file, sends the command SIGNAL once an export has stopped
# there, and ends with the command's exit status. (A command started in the
# background by a script has SIGINT ignored, and rightly keeps it so:
# SIGTERM and SIGHUP can be sent.)
preload=$1
signal=$2
points=$3
shift 3
awk -v n="$points" 'BEGIN { print "BM0,100.0"; for (i = 1; i < n; i++) printf "P%d,P%d,0.5,1.0\n", i - 1, i }' > big.txt
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
marker="$scratch/parked"
# AddressSanitizer wants its runtime first among the libraries; the
# preloaded one goes before it.
LD_PRELOAD="$preload" VARO_PARKED_MARKER="$marker" \
  ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0" "$@" > /dev/null &
pid=$!
# The command either stops at the rename for good or ends without getting
# there (a zombie until it is waited for).
running() { kill -0 "$pid" 2> /dev/null && ! grep -q '^State:[[:space:]]*Z' "/proc/$pid/status" 2> /dev/null; }
until [ -e "$marker" ]; do
  if ! running; then
    wait "$pid"
    echo "the command ended (status $?) without an export reaching its rename" >&2
    exit 98
  fi
  sleep 0.01
done
kill -s "$signal" "$pid"
wait "$pid"

#!/bin/sh
# SPDX-License-Identifier: Apache-2.0
# Writes the levelling file $1, a chain of $2 benchmarks between two known
# heights, then runs the command: with_levelling_chain.sh NAME POINTS command...
awk -v n="$2" 'BEGIN {
  print "P0,100.0"; printf "P%d,%.1f\n", n - 1, 100.0 + 0.5 * (n - 1)
  for (i = 1; i < n; i++) printf "P%d,P%d,0.5,1.0\n", i - 1, i
}' > "$1" || exit 99
shift 2
exec "$@"

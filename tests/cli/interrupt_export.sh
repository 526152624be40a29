#!/bin/sh
# interrupt_export.sh SIGNAL POINTS command...: writes a levelling file
# big.txt of a chain of POINTS benchmarks, starts the command, sends it
# SIGNAL as soon as an export's temporary file appears in the folder, and
# ends with the command's exit status. (A command started in the background
# by a script has SIGINT ignored, and rightly keeps it so: SIGTERM and SIGHUP
# can be sent.)
signal=$1
points=$2
shift 2
awk -v n="$points" 'BEGIN { print "BM0,100.0"; for (i = 1; i < n; i++) printf "P%d,P%d,0.5,1.0\n", i - 1, i }' > big.txt
"$@" > /dev/null &
pid=$!
tries=0
until ls -A | grep -q '^\.varo-export-'; do
  tries=$((tries + 1))
  if [ "$tries" -gt 6000 ] || ! kill -0 "$pid" 2> /dev/null; then
    echo "no temporary file appeared" >&2
    kill "$pid" 2> /dev/null
    exit 98
  fi
  sleep 0.01
done
kill -s "$signal" "$pid"
wait "$pid"

#!/bin/sh
# SPDX-License-Identifier: Apache-2.0
# plot_under_memory_limits.sh GENERATOR CLI: generates a planar network of
# 5,000 points and runs varo-cli on it, asking for the workbook's text table
# and the plot as SVG and PDF, under address-space limits from the least
# under which it loads at all (its libraries take their share first) up in
# steps until it passes. Under every limit it must end by itself (no abort,
# no signal); where memory runs out while a plot is drawn, the plot file is
# named, left unwritten, with no temporary file beside it, and the table is
# written all the same. Fails when no limit ran out within a plot.
generator=$1
cli=$2
"$generator" planar 5000 7 net.txt > /dev/null || exit 99
seen=0
limit=100000
while ! (ulimit -v "$limit" && exec "$cli" --version) > /dev/null 2>&1; do
  limit=$((limit + 10000))
  [ "$limit" -le 2000000 ] || exit 99
done
last=$((limit + 500000))
while [ "$limit" -le "$last" ]; do
  rm -f t.xls p.svg p.pdf err.txt
  (ulimit -v "$limit" && exec "$cli" --planar net.txt --excel t.xls --plot-svg p.svg --plot-pdf p.pdf) > /dev/null 2> err.txt
  code=$?
  if [ "$code" -gt 2 ]; then
    echo "exit status $code under a limit of $limit KiB:" >&2
    cat err.txt >&2
    exit 1
  fi
  if [ -n "$(ls -A | grep '^\.varo-export-')" ]; then
    echo "a temporary file was left under a limit of $limit KiB" >&2
    exit 1
  fi
  for plot in p.svg p.pdf; do
    if grep -q "无法写入文件“$plot”：Cannot allocate memory" err.txt; then
      if [ -e "$plot" ] || [ ! -s t.xls ]; then
        echo "under a limit of $limit KiB $plot failed, but the files are not as they should be:" >&2
        ls -la >&2
        exit 1
      fi
      seen=1
    fi
  done
  [ "$code" -eq 0 ] && break
  limit=$((limit + 10000))
done
if [ "$seen" -eq 0 ]; then
  echo "no limit up to $limit KiB ran out of memory while a plot was drawn" >&2
  exit 1
fi

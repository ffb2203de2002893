#!/bin/sh
# Runs the desktop crawl benchmark RUNS times (default 5): each run generates the site, serves
# it on loopback nginx, crawls it with wget --spider -r -l inf and with the desktop program,
# and prints both times and their ratio; the last line is the median ratio. The machine's
# load moves single runs a lot, so the median of paired runs is the figure to quote.
#   bench/crawl/compare_with_wget.sh <release build folder> [RUNS]
set -eu
build=$1
runs=${2:-5}
bench="$build/bench/crawl/crawl_desktop_bench"
ratios=""
i=1
while [ "$i" -le "$runs" ]; do
    out=$("$bench" 2>/dev/null)
    wget=$(printf '%s\n' "$out" | awk '/^BM_WgetSpider/ {print $2}')
    desktop=$(printf '%s\n' "$out" | awk '/^BM_DesktopCrawl/ {print $2}')
    ratio=$(awk -v d="$desktop" -v w="$wget" 'BEGIN {printf "%.2f", d / w}')
    echo "run $i: wget ${wget} s, desktop ${desktop} s, desktop/wget ${ratio}"
    ratios="$ratios $ratio"
    i=$((i + 1))
done
printf '%s\n' $ratios | sort -n | awk '{r[NR] = $1} END {print "median desktop/wget: " r[int((NR + 1) / 2)]}'

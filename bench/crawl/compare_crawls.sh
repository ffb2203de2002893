#!/bin/sh
# Runs the crawl benchmarks of a release build and prints each crawl's time beside its
# yardsticks' in the same run, with their ratios and the requests per page nginx answered:
#   loopback   crawl_desktop_bench: the 10,000-page site, desktop program beside wget and
#              the batch program (brindlewick-cli http)
#   tls        crawl_core_bench: the same site over TLS beside plain HTTP (crawl driver alone)
#   delayed    crawl_delay_bench: a 2,000-page site behind a relay of 25 ms each way, the
#              desktop program with its default options and with 8 connections, each run
#              beside httrack (8 sockets) and wget
# The machine's load moves single runs, so the median of RUNS paired runs (default 3) is
# the figure to quote. httrack is needed for the delayed runs (apt-get install httrack).
#   bench/crawl/compare_crawls.sh <release build folder> [RUNS] [loopback tls delayed]
set -eu
build=$1
runs=${2:-3}
shift $(($# < 2 ? $# : 2))
kinds=${*:-loopback tls delayed}

# time_of <output> <benchmark name>: the first time column of that benchmark, in seconds.
time_of() { printf '%s\n' "$1" | awk -v name="$2" '$1 ~ "^"name"(/|$)" {print $2; exit}'; }
counter_of() {
    printf '%s\n' "$1" | awk -v name="$2" -v counter="$3" '$1 ~ "^"name"(/|$)" {
        for (i = 1; i <= NF; ++i) if ($i ~ "^"counter"=") {sub(counter"=", "", $i); print $i; exit}}'
}
ratio() { awk -v a="$1" -v b="$2" 'BEGIN {printf "%.3f", a / b}'; }
median() { printf '%s\n' $1 | sort -n | awk '{r[NR] = $1} END {print r[int((NR + 1) / 2)]}'; }

for kind in $kinds; do
    i=1
    first=""
    second=""
    while [ "$i" -le "$runs" ]; do
        case $kind in
        loopback)
            out=$("$build/bench/crawl/crawl_desktop_bench" 2>/dev/null)
            wget=$(time_of "$out" BM_WgetSpider)
            desktop=$(time_of "$out" BM_DesktopCrawl)
            batch=$(time_of "$out" BM_BatchHttp)
            r=$(ratio "$desktop" "$wget")
            rb=$(ratio "$batch" "$desktop")
            echo "loopback run $i: wget $wget s, desktop $desktop s, desktop/wget $r," \
                "requests/page $(counter_of "$out" BM_DesktopCrawl requests_per_page)," \
                "batch $batch s, batch/desktop $rb"
            first="$first $r"
            second="$second $rb"
            ;;
        tls)
            out=$("$build/bench/crawl/crawl_core_bench" 2>/dev/null)
            plain=$(time_of "$out" BM_CrawlHttpSiteCore)
            secure=$(time_of "$out" BM_CrawlHttpsSiteCore)
            r=$(ratio "$secure" "$plain")
            echo "tls run $i: http $plain s, https $secure s, https/http $r," \
                "requests/page $(counter_of "$out" BM_CrawlHttpsSiteCore requests_per_page)"
            first="$first $r"
            ;;
        delayed)
            for connections in default 8; do
                if [ "$connections" = default ]; then
                    out=$("$build/bench/crawl/crawl_delay_bench" 2>/dev/null)
                else
                    out=$(BW_BENCH_CONNECTIONS=8 "$build/bench/crawl/crawl_delay_bench" 2>/dev/null)
                fi
                wget=$(time_of "$out" BM_WgetSpider)
                httrack=$(time_of "$out" BM_Httrack)
                desktop=$(time_of "$out" BM_DesktopCrawl)
                rw=$(ratio "$desktop" "$wget")
                rh=$(ratio "$desktop" "$httrack")
                echo "delayed run $i ($connections connections): wget $wget s, httrack $httrack s," \
                    "desktop $desktop s, desktop/wget $rw, desktop/httrack $rh," \
                    "requests/page $(counter_of "$out" BM_DesktopCrawl requests_per_page)"
                if [ "$connections" = default ]; then first="$first $rw"; else second="$second $rw $rh"; fi
            done
            ;;
        esac
        i=$((i + 1))
    done
    case $kind in
    loopback)
        echo "median desktop/wget on loopback: $(median "$first")"
        echo "median batch/desktop on loopback: $(median "$second")"
        ;;
    tls) echo "median https/http: $(median "$first")" ;;
    delayed)
        echo "median desktop/wget delayed, default options: $(median "$first")"
        echo "delayed, 8 connections (desktop/wget desktop/httrack per run):$second"
        ;;
    esac
done

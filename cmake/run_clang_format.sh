#!/usr/bin/env bash
# Runs clang-format over the project's C++ files, listed one a line in LIST_FILE, and says
# in one line what it found instead of echoing the files:
#   run_clang_format.sh check CLANG_FORMAT LIST_FILE   fails when a file differs from its
#                                                      formatted form, naming those files
#   run_clang_format.sh fix   CLANG_FORMAT LIST_FILE   rewrites the files that differ
set -uo pipefail
mode="$1" clang_format="$2" list="$3"
mapfile -t files <"$list"
count=${#files[@]}

# One run over every file; its complaints name the files that differ.
output="$("$clang_format" --dry-run --Werror "${files[@]}" 2>&1)"
status=$?
mapfile -t differing < <(printf '%s\n' "$output" |
  sed -nE 's/^(.+):[0-9]+:[0-9]+: (warning|error): code should be clang-formatted.*$/\1/p' | sort -u)
if [ "$status" -ne 0 ] && [ ${#differing[@]} -eq 0 ]; then
  printf '%s\n' "$output" >&2
  echo "format-check: clang-format failed (status $status)" >&2
  exit 1
fi

relative() { printf '  %s\n' "${@#"$PWD"/}"; }
case "$mode" in
  check)
    if [ ${#differing[@]} -eq 0 ]; then
      echo "format-check: $count files, all formatted"
      exit 0
    fi
    {
      echo "format-check: ${#differing[@]} of $count files differ from their formatted form" \
        "(the target format rewrites them):"
      relative "${differing[@]}"
    } >&2
    exit 1
    ;;
  fix)
    if [ ${#differing[@]} -eq 0 ]; then
      echo "format: $count files, all formatted already"
      exit 0
    fi
    "$clang_format" -i "${differing[@]}" || exit 1
    echo "format: $count files, ${#differing[@]} rewritten:"
    relative "${differing[@]}"
    ;;
  *)
    echo "usage: $0 check|fix CLANG_FORMAT LIST_FILE" >&2
    exit 2
    ;;
esac

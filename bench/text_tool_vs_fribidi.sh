#!/usr/bin/env bash
# Whole-process time of navisaz-text against GNU FriBidi's command-line program on the dictionary
# corpus: the words of Debian's Persian word list, eight to a line, as UTF-8 (the lines the engine
# benchmarks use, see corpus.cpp). navisaz-text turns each line into Naskh glyph codes, fribidi
# reorders and shapes it; both read the file from standard input and write their output to a
# file beside it.
#
#   bench/text_tool_vs_fribidi.sh [BUILD_FOLDER] [RUNS]
#
# BUILD_FOLDER holds bin/navisaz-text (default: build); each program runs RUNS times (default 5)
# and the fastest and the median wall-clock times are printed. Needs the packages myspell-fa and
# libfribidi-bin (scripts/lib.sh lists them with the benchmarks' packages).
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$root/build}"
runs="${2:-5}"
tool="$build/bin/navisaz-text"
words=/usr/share/hunspell/fa_IR.dic

for needed in "$tool" "$words" "$(command -v fribidi || echo fribidi)"; do
  if [ ! -e "$needed" ]; then
    echo "missing: $needed (build Navisaz; install myspell-fa and libfribidi-bin)" >&2
    exit 1
  fi
done

corpus="$build/bench-corpus.txt"
output="$build/bench-corpus.out"
# The first line of the word list holds the word count; a word's flags follow a '/'.
awk 'NR > 1 { sub(/\/.*/, ""); if ($0 != "") { line = line (n ? " " : "") $0; n++ }
              if (n == 8) { print line; line = ""; n = 0 } }
     END { if (n) print line }' "$words" >"$corpus"
echo "corpus: $(wc -l <"$corpus") lines, $(wc -c <"$corpus") bytes"

# Seconds of wall-clock time of one run of the given command, input from the corpus.
seconds() {
  local start end
  start=$(date +%s.%N)
  "$@" <"$corpus" >"$output"
  end=$(date +%s.%N)
  awk -v s="$start" -v e="$end" 'BEGIN { print e - s }'
}

# Prints "fastest median" over the runs of the given command.
measure() {
  local times=() i
  for ((i = 0; i < runs; i++)); do
    times+=("$(seconds "$@")")
  done
  printf '%s\n' "${times[@]}" | sort -g | awk '{ t[NR] = $1 }
    END { printf "%.3f %.3f\n", t[1], t[int((NR + 1) / 2)] }'
}

read -r tool_best tool_median < <(measure "$tool" encode --font naskh)
read -r fribidi_best fribidi_median < <(measure fribidi --nopad --nobreak --charset UTF-8)
printf '%-40s %8s %8s\n' program "fastest" median
printf '%-40s %7ss %7ss\n' "navisaz-text encode --font naskh" "$tool_best" "$tool_median"
printf '%-40s %7ss %7ss\n' "fribidi --nopad --nobreak --charset UTF-8" "$fribidi_best" \
  "$fribidi_median"
# On a busy machine the fastest runs say more than the medians.
awk -v a="$tool_best" -v b="$fribidi_best" -v c="$tool_median" -v d="$fribidi_median" \
  'BEGIN { printf "navisaz-text takes %.2f of the time fribidi takes (fastest), %.2f (medians)\n",
           a / b, c / d }'

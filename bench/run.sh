#!/usr/bin/env bash
# Runs the benchmark programs of a Release build and prints one table: figure,
# ours, reference, ratio, goal. Every ratio compares two measurements of the same
# run (the fastest of several repetitions; CPU time of the calling thread, or wall
# time for the page builds and the style.json load, whose parse spreads over
# threads; relayout times both sides inside the same iterations), so a busy machine
# moves both sides alike. Figures that miss their goal are marked MISSED, figures
# whose benchmark stopped with an error FAILED (and the script then exits 1).
#
#   bench/run.sh [BUILD_DIR]     (default build-release; ./dev bench builds it)
#
# The full console output of each program is kept in BUILD_DIR/bench/*.log.
set -uo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
cd "$ROOT"
BUILD="${1:-build-release}"
BIN="$BUILD/bench"
PROGRAMS=(bench_skin bench_page bench_paint bench_relayout bench_memory)

if [ ! -d "$BIN" ]; then
  echo "run.sh: $BIN does not exist; configure with -DMRV_BENCH=ON (./dev bench does)" >&2
  exit 2
fi
cmake --build "$BUILD" -j2 --target mrv_benchmarks >/dev/null || { echo "run.sh: build failed" >&2; exit 2; }

export QT_QPA_PLATFORM=offscreen
ROWS="$BIN/rows"
mkdir -p "$ROWS"
: > "$ROWS/all.tsv"
status=0
for p in "${PROGRAMS[@]}"; do
  exe="$BIN/$p"
  if [ ! -x "$exe" ]; then
    printf '%s\tnot built\t-\t-\t-\tn/a\n' "$p" >> "$ROWS/all.tsv"
    continue
  fi
  echo "run.sh: running $p ..." >&2
  # Repetitions of the benchmarks of one program are interleaved in random order,
  # so that a slow spell of the machine does not fall on one side of a ratio.
  if "$exe" --benchmark_enable_random_interleaving=true --rows="$ROWS/$p.tsv" > "$BIN/$p.log" 2>&1; then
    cat "$ROWS/$p.tsv" >> "$ROWS/all.tsv"
  else
    rc=$?
    status=1
    echo "run.sh: $p failed (exit $rc); last lines of $BIN/$p.log:" >&2
    tail -n 5 "$BIN/$p.log" >&2
    printf '%s\tfailed (exit %s)\t-\t-\t-\tn/a\n' "$p" "$rc" >> "$ROWS/all.tsv"
  fi
done

echo
echo "MrvPageKit benchmarks ($(nproc) cores; ours and reference are the fastest repetition: CPU time; wall time for page builds and style.json; relayout sides timed together)"
awk -F'\t' '
  BEGIN { w1 = length("figure"); w2 = length("ours"); w3 = length("reference") }
  { n++; f[n] = $1; o[n] = $2; r[n] = $3; q[n] = $4; g[n] = $5; s[n] = $6
    if (length($1) > w1) w1 = length($1); if (length($2) > w2) w2 = length($2); if (length($3) > w3) w3 = length($3) }
  END {
    fmt = "%-" w1 "s  %" w2 "s  %" w3 "s  %7s  %-13s  %s\n"
    printf fmt, "figure", "ours", "reference", "ratio", "goal", ""
    line = ""; for (i = 0; i < w1 + w2 + w3 + 40; i++) line = line "-"; print line
    missed = 0
    for (i = 1; i <= n; i++) {
      mark = s[i] == "MISSED" ? "<< MISSED" : (s[i] == "FAILED" ? "<< FAILED" : s[i])
      if (s[i] == "MISSED") missed++
      if (s[i] == "FAILED") failed++
      printf fmt, f[i], o[i], r[i], q[i], g[i], mark
    }
    print line
    printf "%d figure(s) missed their goal\n", missed
    if (failed) printf "%d figure(s) failed: a benchmark stopped with an error (see the logs)\n", failed
    exit failed ? 1 : 0
  }' "$ROWS/all.tsv" || status=1
exit $status

#!/usr/bin/env bash
# Builds the fuzz targets (clang, libFuzzer, ASan + UBSan) into build-fuzz and runs
# each for SECONDS (default 60) on its seed corpus plus the corpus kept from earlier
# runs. A crash, sanitizer report, leak, timeout or oversized allocation fails the
# run; the input that caused it is left in build-fuzz/artifacts/TARGET/.
#   fuzz/run.sh [SECONDS] [TARGET...]
# MRV_FUZZ_NO_BUILD=1 runs the targets as last built (while the sources are mid-edit).
# MRV_FUZZ_JOBS=N runs up to N targets at once (default 1).
# Prints, per target, the executions, the coverage (libFuzzer's edge count "cov" and
# feature count "ft") and the corpus size.
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
BUILD="$ROOT/build-fuzz"
SECS="${1:-60}"
[ $# -gt 0 ] && shift
ALL=(fuzz_zipreader fuzz_skinarchive fuzz_stylejson fuzz_page fuzz_window fuzz_image)
TARGETS=("$@")
[ ${#TARGETS[@]} -gt 0 ] || TARGETS=("${ALL[@]}")

seeds_of() {
  case "$1" in
    fuzz_zipreader|fuzz_skinarchive) echo zip ;;
    fuzz_stylejson) echo style ;;
    fuzz_page|fuzz_window) echo page ;;
    fuzz_image) echo image ;;
  esac
}
dict_of() {
  case "$1" in
    fuzz_zipreader|fuzz_skinarchive) echo zip.dict ;;
    fuzz_stylejson|fuzz_page|fuzz_window) echo json.dict ;;
    fuzz_image) echo image.dict ;;
  esac
}
max_len_of() {
  case "$1" in
    fuzz_zipreader|fuzz_skinarchive) echo 65536 ;;
    fuzz_page|fuzz_window) echo 32768 ;;
    *) echo 16384 ;;
  esac
}

if [ -z "${MRV_FUZZ_NO_BUILD:-}" ]; then
  if [ ! -f "$BUILD/build.ninja" ]; then
    CC=clang CXX=clang++ cmake -S "$ROOT/fuzz" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
      -DCMAKE_CXX_FLAGS_DEBUG="-g -O1" >/dev/null
  fi
  cmake --build "$BUILD" -j2
fi
rm -rf "$BUILD/seeds"
QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=detect_leaks=0 "$BUILD/make_seeds" "$BUILD/seeds"

export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0:allocator_may_return_null=0
export LSAN_OPTIONS="suppressions=$ROOT/tests/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

JOBS="${MRV_FUZZ_JOBS:-1}"

run_target() { # target -> exit code of the fuzzer, log in $BUILD/TARGET.log
  local t="$1"
  local corpus="$BUILD/corpus/$t"
  local artifacts="$BUILD/artifacts/$t"
  mkdir -p "$corpus" "$artifacts"
  "$BUILD/$t" -max_total_time="$SECS" -timeout=30 -rss_limit_mb=2560 -malloc_limit_mb=2048 \
    -max_len="$(max_len_of "$t")" -dict="$ROOT/fuzz/$(dict_of "$t")" -print_final_stats=1 \
    -artifact_prefix="$artifacts/" "$corpus" "$BUILD/seeds/$(seeds_of "$t")" >"$BUILD/$t.log" 2>&1
}

declare -A pids
for t in "${TARGETS[@]}"; do
  while [ "$(jobs -rp | wc -l)" -ge "$JOBS" ]; do sleep 1; done
  echo "fuzz: $t for ${SECS}s"
  run_target "$t" &
  pids[$t]=$!
done

failed=0
summary=()
for t in "${TARGETS[@]}"; do
  rc=0
  wait "${pids[$t]}" || rc=$?
  log="$BUILD/$t.log"
  artifacts="$BUILD/artifacts/$t"
  runs="$(grep -oE 'stat::number_of_executed_units: *[0-9]+' "$log" | grep -oE '[0-9]+$' | tail -1 || true)"
  cov="$(grep -oE 'cov: [0-9]+ ft: [0-9]+' "$log" | tail -1 | awk '{print $2 " edges, " $4 " features"}' || true)"
  size="$(find "$BUILD/corpus/$t" -type f | wc -l)"
  if [ "$rc" -ne 0 ]; then
    failed=1
    echo "fuzz: $t FAILED (exit $rc); see $log and $artifacts/"
    grep -E 'ERROR:|SUMMARY:|runtime error|Test unit written' "$log" | head -8 || true
  fi
  summary+=("$(printf '%-18s %12s executions  coverage %-28s %6s corpus files  %s' "$t" "${runs:-?}" \
    "${cov:-?}" "$size" "$([ "$rc" -eq 0 ] && echo ok || echo FAILED)")")
done
printf '%s\n' "${summary[@]}"
exit "$failed"

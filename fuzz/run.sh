#!/usr/bin/env bash
# Builds the fuzz targets (clang, libFuzzer, ASan + UBSan) into build-fuzz and runs
# each for SECONDS (default 60) on its seed corpus plus the corpus kept from earlier
# runs. A crash, sanitizer report, leak, timeout or oversized allocation fails the
# run; the input that caused it is left in build-fuzz/artifacts/TARGET/.
#   fuzz/run.sh [SECONDS] [TARGET...]
# MRV_FUZZ_NO_BUILD=1 runs the targets as last built (while the sources are mid-edit).
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
BUILD="$ROOT/build-fuzz"
SECS="${1:-60}"
[ $# -gt 0 ] && shift
ALL=(fuzz_zipreader fuzz_skinarchive fuzz_stylejson fuzz_page fuzz_image)
TARGETS=("$@")
[ ${#TARGETS[@]} -gt 0 ] || TARGETS=("${ALL[@]}")

seeds_of() {
  case "$1" in
    fuzz_zipreader|fuzz_skinarchive) echo zip ;;
    fuzz_stylejson) echo style ;;
    fuzz_page) echo page ;;
    fuzz_image) echo image ;;
  esac
}
dict_of() {
  case "$1" in
    fuzz_zipreader|fuzz_skinarchive) echo zip.dict ;;
    fuzz_stylejson|fuzz_page) echo json.dict ;;
    fuzz_image) echo image.dict ;;
  esac
}
max_len_of() {
  case "$1" in
    fuzz_zipreader|fuzz_skinarchive) echo 65536 ;;
    fuzz_page) echo 32768 ;;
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

failed=0
summary=()
for t in "${TARGETS[@]}"; do
  corpus="$BUILD/corpus/$t"
  artifacts="$BUILD/artifacts/$t"
  log="$BUILD/$t.log"
  mkdir -p "$corpus" "$artifacts"
  echo "fuzz: $t for ${SECS}s"
  rc=0
  "$BUILD/$t" -max_total_time="$SECS" -timeout=30 -rss_limit_mb=2560 -malloc_limit_mb=2048 \
    -max_len="$(max_len_of "$t")" -dict="$ROOT/fuzz/$(dict_of "$t")" -print_final_stats=1 \
    -artifact_prefix="$artifacts/" "$corpus" "$BUILD/seeds/$(seeds_of "$t")" >"$log" 2>&1 || rc=$?
  runs="$(grep -oE 'stat::number_of_executed_units: *[0-9]+' "$log" | grep -oE '[0-9]+$' | tail -1 || true)"
  size="$(find "$corpus" -type f | wc -l)"
  if [ "$rc" -ne 0 ]; then
    failed=1
    echo "fuzz: $t FAILED (exit $rc); see $log and $artifacts/"
    grep -E 'ERROR:|SUMMARY:|runtime error|Test unit written' "$log" | head -8 || true
  fi
  summary+=("$(printf '%-18s %12s executions  %6s corpus files  %s' "$t" "${runs:-?}" "$size" \
    "$([ "$rc" -eq 0 ] && echo ok || echo FAILED)")")
done
printf '%s\n' "${summary[@]}"
exit "$failed"

#!/usr/bin/env bash
# Builds the decoders' fuzz targets with clang, libFuzzer, AddressSanitizer
# and UndefinedBehaviorSanitizer in a build directory of their own, and runs
# each for a number of executions (or a time), a few targets at a time.
#   bash scripts/fuzz.sh                          # every target, 100000 runs
#   RUNS=10000000 MAX_TIME=3600 JOBS=3 bash scripts/fuzz.sh fuzz_signalpayload
#   BUILD_ONLY=1 bash scripts/fuzz.sh
#   FORK=1 MAX_TIME=3600 bash scripts/fuzz.sh fuzz_layoutfile
# FORK=1 runs the inputs in child processes that libFuzzer replaces every
# few minutes (its -fork mode; it stops at MAX_TIME, not at RUNS): under
# AddressSanitizer the JSON targets' resident memory creeps up by about
# 50 bytes per input (the same targets without sanitizers stay flat), which
# would reach the 256 MB limit after two or three million inputs.
# Inputs found to fail land in <build>/findings/<target>/; a fixed one
# belongs in tests/fuzz/regressions/<target>/, where CTest replays it. The
# corpus a run grows stays in <build>/corpus/<target>/ for the next run.
set -euo pipefail
cd "$(dirname "$0")/.."

build=${FUZZ_BUILD_DIR:-build-fuzz}
runs=${RUNS:-100000}
max_time=${MAX_TIME:-0}     # seconds per target; 0: no limit
jobs=${JOBS:-3}             # targets run at once, one core each
build_jobs=${BUILD_JOBS:-$(nproc)}

all=(fuzz_qtstreamhelpers fuzz_slicereaders fuzz_signalpayload fuzz_layoutfile fuzz_catalogarchive fuzz_seedfiles)
if [ $# -gt 0 ]; then targets=("$@"); else targets=("${all[@]}"); fi

if [ ! -f "$build/build.ninja" ]; then
  CC=clang-14 CXX=clang++-14 cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -gline-tables-only -DNDEBUG" -DCAPRONA_FUZZ=ON
fi
cmake --build "$build" -j "$build_jobs" --target "${targets[@]}"
[ -n "${BUILD_ONLY:-}" ] && exit 0

export QT_QPA_PLATFORM=offscreen TZ=UTC LC_ALL=C.UTF-8
# The file targets write a file per input: in memory they run several times
# faster.
if [ -z "${TMPDIR:-}" ] && [ -d /dev/shm ] && [ -w /dev/shm ]; then export TMPDIR=/dev/shm; fi
# AddressSanitizer keeps 256 MB of freed memory in quarantine by default,
# which alone would reach the 256 MB limit: 16 MB still catches a use after
# free of a recent block. It also keeps the stack of every allocation made
# at a new place; the JSON parser's recursion makes new ones for millions
# of inputs, and 8 frames of each are enough to find the caller.
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:quarantine_size_mb=16:malloc_context_size=8}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}

run_one() {
  local t=$1
  mkdir -p "$build/corpus/$t" "$build/findings/$t" "$build/logs"
  local start=$SECONDS status=0 inputs=("tests/fuzz/corpus/$t")
  [ -d "tests/fuzz/regressions/$t" ] && inputs+=("tests/fuzz/regressions/$t")
  local mode=(-runs="$runs")
  [ -n "${FORK:-}" ] && mode=(-fork=1)
  "$build/tests/fuzz/$t" "${mode[@]}" -max_total_time="$max_time" -rss_limit_mb=256 -malloc_limit_mb=256 \
    -max_len=4096 -print_final_stats=1 -artifact_prefix="$build/findings/$t/" \
    "$build/corpus/$t" "${inputs[@]}" >"$build/logs/$t.log" 2>&1 || status=$?
  local done_line execs
  done_line=$(grep -aE '^#[0-9]+(:|[[:space:]]+(DONE|INITED))' "$build/logs/$t.log" | tail -1 || true)
  execs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$build/logs/$t.log" | tail -1)
  [ -n "${FORK:-}" ] && execs=$(sed -E 's/^#([0-9]+).*/\1/' <<<"$done_line")
  printf '%-22s status %d  executions %s  %s  %ds\n' "$t" "$status" "${execs:-?}" \
    "$(grep -oE 'cov: [0-9]+ ft: [0-9]+' <<<"$done_line" || true)" $((SECONDS - start))
}
export -f run_one
export build runs max_time FORK
printf '%s\n' "${targets[@]}" | xargs -P "$jobs" -I{} bash -c 'run_one "$@"' _ {}

#!/usr/bin/env bash
# Builds the tree with AddressSanitizer and UndefinedBehaviorSanitizer in a
# build directory of its own and runs every test offscreen. Not part of CI:
# run it by hand before calling a memory or lifetime fault fixed.
#   bash scripts/sanitize.sh                 # build dir: ./build-asan
#   BUILD_DIR=/tmp/asan JOBS=4 bash scripts/sanitize.sh
#   bash scripts/sanitize.sh -R tst_topology # extra arguments go to ctest
#   LEAKS=0 bash scripts/sanitize.sh         # without the leak checker
# The packages come from scripts/install-deps.sh.
#
# Every process a test starts (the tests themselves, caprona, the local
# master, the node daemon) writes its AddressSanitizer reports to
# <build>/sanitizer-logs/asan.<program>.<pid> instead of its stderr, so a
# report from a daemon that the test does not read is not lost. Undefined
# behaviour is reported on standard error and ends the process, so it fails
# its test; the run lists those found in ctest's output. The run fails if
# any test fails or if any report was written.
#
# The leak checker looks at every process as it ends (LEAKS=0 turns it
# off); scripts/sanitize-lsan.supp names the libraries whose own leaks are
# not ours to fix.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)

build=${BUILD_DIR:-build-asan}
jobs=${JOBS:-$(nproc)}
leaks=${LEAKS:-1}
flags="-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer"

start=$(date +%s)
# -O1 keeps the instrumented code reasonably fast and the stacks exact.
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_FLAGS="$flags" \
  -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g1 -DNDEBUG" \
  -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" \
  -DCMAKE_SHARED_LINKER_FLAGS="-fsanitize=address,undefined" \
  -DCAPRONA_TEST_TIMEOUT=600
cmake --build "$build" -j "$jobs"
built=$(date +%s)

logs=$(cd "$build" && pwd)/sanitizer-logs
rm -rf "$logs"
mkdir -p "$logs"

export QT_QPA_PLATFORM=offscreen
export TZ=UTC
export LC_ALL=C.UTF-8
# glib's slice allocator hides its blocks from the leak checker.
export G_SLICE=always-malloc
# A size no allocator can give fails as it does without the sanitizer (a
# null pointer, which Qt turns into std::bad_alloc) instead of ending the
# process: the payload decoders count on that for announced sizes.
# Allocation stacks are taken with the frame-pointer unwinder: the slow one
# makes every allocation about ten times dearer, enough for the end-to-end
# tests' bounded waits to expire. Its stacks stop at the first library built
# without frame pointers, which the suppressions allow for.
export ASAN_OPTIONS="allocator_may_return_null=1:log_path=$logs/asan:log_exe_name=1:detect_leaks=$leaks:strict_string_checks=1:detect_stack_use_after_return=1:check_initialization_order=1:abort_on_error=1:fast_unwind_on_malloc=1"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
export LSAN_OPTIONS="suppressions=$root/scripts/sanitize-lsan.supp:print_suppressions=0"

status=0
output=$logs/ctest.out
ctest --test-dir "$build" --output-on-failure -j "$jobs" "$@" 2>&1 | tee "$output" || true
if ! grep -q '100% tests passed' "$output"; then
  status=1
fi
end=$(date +%s)

# Undefined behaviour in a test process is reported on its standard error,
# which ctest shows for failing tests only: with halt_on_error each one ends
# its test.
ub=$(grep -E 'runtime error:' "$output" | sed 's/0x[0-9a-f]*//g' | sort -u || true)
if [ -n "$ub" ]; then
  echo
  echo "sanitize: undefined behaviour reported:"
  echo "$ub"
  status=1
fi

# A log without an error holds warnings only (a failed allocation that the
# program was given a null pointer for): listed, not counted.
reports=$(grep -l -E 'ERROR: |runtime error:' -r "$logs" --exclude=ctest.out | sort || true)
warnings=$(grep -L -E 'ERROR: |runtime error:' -r "$logs" --exclude=ctest.out | sort || true)
for f in $warnings; do
  echo "sanitize: warning in $(basename "$f"): $(head -1 "$f" | sed 's/^==[^=]*==[0-9]*==//')"
done
if [ -n "$reports" ]; then
  echo
  echo "sanitize: $(echo "$reports" | wc -l) sanitizer report(s) in $logs:"
  for f in $reports; do
    echo "== $(basename "$f"): $(grep -m1 -E 'ERROR: |runtime error:' "$f" | sed 's/^==[^=]*==[0-9]*==//')"
    grep -m1 'SUMMARY:' "$f" || true
  done
  status=1
fi
echo "sanitize: build $((built - start)) s, tests $((end - built)) s"
exit $status

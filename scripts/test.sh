#!/usr/bin/env bash
# Installs what is missing, then builds and runs every test three times: a plain build with
# warnings as errors, an AddressSanitizer + UndefinedBehaviorSanitizer build, and a
# ThreadSanitizer build (every test but the window tests, whose toolkit is not instrumented);
# then the coverage-guided fuzz targets, built with clang, each for a short run.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh

jobs=$(nproc)
export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export LSAN_OPTIONS=suppressions=$PWD/scripts/lsan.supp:print_suppressions=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1

# The fuzz loops draw a fresh seed on every run; CI runs them on a fixed one, so that a
# submission's result does not depend on the draw (set VEXO_FUZZ_SEED to choose another).
if [ -n "${CI:-}" ]; then
  export VEXO_FUZZ_SEED=${VEXO_FUZZ_SEED:-20261231}
fi

status=0
run() {
  local dir=$1; shift
  local filter=$1; shift
  echo "== $dir"
  ./scripts/build.sh "$dir" "$@"
  (cd "$dir" && ctest --output-on-failure --parallel "$jobs" $filter) || status=1
}

run build ""
# Release builds at -O3, where the compiler warns of things the other builds do not see.
run build-release "-L unit|gui|driver" -DCMAKE_BUILD_TYPE=Release
run build-asan "" -DVEXO_SANITIZE=address,undefined
run build-tsan "-LE gui" -DVEXO_SANITIZE=thread
run build-fuzz "-L libfuzzer" -DVEXO_FUZZ=ON -DVEXO_SANITIZE=address,undefined -DVEXO_WERROR=OFF \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++
exit $status

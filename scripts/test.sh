#!/usr/bin/env bash
# Installs what the project needs, builds it, and runs every test twice: in a normal build and
# in an AddressSanitizer + UndefinedBehaviorSanitizer build; lints every QML file; then fuzzes
# every reader of outside input for a few seconds each.
set -euo pipefail
cd "$(dirname "$0")/.."

./scripts/install-deps.sh

jobs=$(nproc)
export QT_QPA_PLATFORM=offscreen

run_suite() {
  local dir=$1; shift
  cmake -S . -B "$dir" -G Ninja "$@" >/dev/null
  cmake --build "$dir" -j "$jobs"
  (cd "$dir" && ctest --output-on-failure -j "$jobs")
}

echo "== build and test =="
run_suite build -DCMAKE_BUILD_TYPE=RelWithDebInfo
echo "== QML lint (any warning fails) =="
cmake --build build --target all_qmllint -j "$jobs"
echo "== sanitizer build (ASan + UBSan) and test =="
run_suite build-asan -DCMAKE_BUILD_TYPE=Debug -DBRINDLE_SANITIZE=ON -DBRINDLE_BUILD_BENCH=OFF -DBRINDLE_BUILD_PACKAGING=OFF
echo "== fuzzing (a few seconds per reader) =="
FUZZ_JOBS=$jobs ./scripts/fuzz.sh "${BRINDLE_FUZZ_SECONDS:-5}"

#!/usr/bin/env bash
# Runs a fuzzing campaign over the libFuzzer targets of tests/fuzz.
#   scripts/fuzz.sh [SECONDS] [TARGET...]
# SECONDS per target (default 60); TARGET names such as "ini" or "fuzz_ini" (default all).
# Builds the targets with clang (AddressSanitizer and UndefinedBehaviorSanitizer) in
# build-fuzz, runs each on every core, merges what it found into the minimised corpus
# tests/fuzz/corpus/<name>/ (which ./test replays) and prints executions, speed, coverage
# and findings per target. Findings are kept in build-fuzz/findings/ and make the script
# fail; they are not added to the corpus until the fault is fixed.
set -euo pipefail
cd "$(dirname "$0")/.."
export CCACHE_DIR="${CCACHE_DIR:-$HOME/.cache/ccache}" CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=1

seconds=60
if [ $# -gt 0 ] && [[ $1 =~ ^[0-9]+$ ]]; then
  seconds=$1
  shift
fi

scripts/install-deps.sh
all=()
for f in tests/fuzz/fuzz_*.cpp; do
  all+=("$(basename "$f" .cpp)")
done
targets=()
if [ $# -eq 0 ]; then
  targets=("${all[@]}")
else
  for t in "$@"; do
    t=fuzz_${t#fuzz_}
    [ -f "tests/fuzz/$t.cpp" ] || { echo "fuzz: no target $t (have: ${all[*]})" >&2; exit 2; }
    targets+=("$t")
  done
fi

echo "== build (clang, libFuzzer, ASan + UBSan)"
CC=clang CXX=clang++ scripts/build.sh build-fuzz -DKIVO_CORE_ONLY=ON -DKIVO_FUZZ=ON \
  -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g1" -- "${targets[@]}"

jobs=$(nproc)
# AddressSanitizer keeps freed memory aside (256 MB by default) to catch late uses; a
# smaller quarantine keeps each fuzzing process near 100 MB instead of growing to 700 MB.
export ASAN_OPTIONS="${ASAN_OPTIONS:-quarantine_size_mb=64}"
work=build-fuzz/campaign
findings=build-fuzz/findings
mkdir -p "$findings"
status=0
printf '%-28s %12s %10s %8s %8s %s\n' target executions exec/s cov corpus findings
for t in "${targets[@]}"; do
  name=${t#fuzz_}
  corpus=tests/fuzz/corpus/$name
  mkdir -p "$corpus"
  rm -rf "$work/$name"
  mkdir -p "$work/$name/new"
  log=$work/$name/fuzz.log
  # Fork mode spreads the runs over every core and survives a crashing input, so one
  # finding does not end the target's time.
  "build-fuzz/tests/fuzz/$t" -fork="$jobs" -ignore_crashes=1 -ignore_ooms=1 -ignore_timeouts=1 \
    -max_total_time="$seconds" -rss_limit_mb=2048 -timeout=10 -print_final_stats=1 \
    -artifact_prefix="$findings/$name-" "$work/$name/new" "$corpus" >"$log" 2>&1 || true
  # Adds to the kept corpus only the new inputs that reach something it does not, so the
  # named seeds and regression cases stay as they are.
  "build-fuzz/tests/fuzz/$t" -merge=1 "$corpus" "$work/$name/new" \
    >"$work/$name/merge.log" 2>&1 || { tail -20 "$work/$name/merge.log" >&2; status=1; continue; }

  # The last status line of fork mode: "#EXECS: cov: C ft: F corp: N exec/s S ... time: Ts".
  last=$(grep -E '^#[0-9]+: cov:' "$log" | tail -1 || true)
  execs=$(sed -nE 's/^#([0-9]+):.*/\1/p' <<<"$last")
  cov=$(sed -nE 's/.* cov: ([0-9]+).*/\1/p' <<<"$last")
  elapsed=$(sed -nE 's/.* time: ([0-9]+)s.*/\1/p' <<<"$last")
  speed=?
  [ -n "$execs" ] && [ "${elapsed:-0}" -gt 0 ] && speed=$((execs / elapsed))
  found=$(find "$findings" -name "$name-*" | wc -l)
  printf '%-28s %12s %10s %8s %8s %s\n' "$t" "${execs:-?}" "$speed" "${cov:-?}" \
    "$(find "$corpus" -type f | wc -l)" "$found"
  [ "$found" -eq 0 ] || status=1
done
[ $status -eq 0 ] || echo "findings are in $findings (logs in $work)" >&2
exit $status

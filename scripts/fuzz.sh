#!/usr/bin/env bash
# Runs every fuzzer of the fuzz preset for the given number of seconds each, from a fixed
# seed (TONKURA_FUZZ_SEED) so that a run can be repeated; longer runs go elsewhere.
# Usage: scripts/fuzz.sh SECONDS [FUZZER-NAME...]
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
seconds="${1:-30}"; shift || true
bin="$root/build/fuzz/fuzz"
names=("$@")
if [ ${#names[@]} -eq 0 ]; then
  mapfile -t names < <(find "$bin" -maxdepth 1 -type f -name '*_fuzzer' -printf '%f\n' | sort)
fi
for name in "${names[@]}"; do
  corpus="$root/build/fuzz/corpus/$name"
  mkdir -p "$corpus"
  seeds=()
  [ -d "$root/fuzz/seeds/$name" ] && seeds+=("$root/fuzz/seeds/$name")
  dict=()
  [ -f "$root/fuzz/$name.dict" ] && dict+=("-dict=$root/fuzz/$name.dict")
  echo "fuzz: $name for ${seconds}s"
  "$bin/$name" -max_total_time="$seconds" -seed="${TONKURA_FUZZ_SEED:-1}" -print_final_stats=1 -artifact_prefix="$root/build/fuzz/$name-" "${dict[@]}" "$corpus" "${seeds[@]}" \
    2>"$root/build/fuzz/$name.log" || { tail -n 60 "$root/build/fuzz/$name.log"; exit 1; }
  grep -E '^stat::number_of_executed_units' "$root/build/fuzz/$name.log" || true
done

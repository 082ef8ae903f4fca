#!/usr/bin/env bash
# Installs what is missing, builds with AddressSanitizer and UndefinedBehaviorSanitizer,
# runs every test, then gives each fuzzer a short run.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"
bash scripts/setup.sh
if [ "${CI:-}" = "true" ]; then export TONKURA_WERROR=ON; fi

cmake --preset dev >/dev/null
cmake --build --preset dev
ctest --preset dev

# The player, its thread and the guide-sound timers also run under ThreadSanitizer.
cmake --preset tsan >/dev/null
cmake --build --preset tsan --target player_tests speech_tests engine_thread_tests
ctest --preset tsan -R '^(CPlayerCore|CPlayControl|CMidiOut|GuideSounds|TimerThread|SharedText|EngineThread)Test\.'

fuzz_seconds="${TONKURA_FUZZ_SECONDS:-30}"
if [ "$fuzz_seconds" -gt 0 ]; then
  cmake --preset fuzz >/dev/null
  cmake --build --preset fuzz
  bash scripts/fuzz.sh "$fuzz_seconds"
fi

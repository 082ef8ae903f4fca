#!/usr/bin/env bash
# Installs what is missing, builds with AddressSanitizer and UndefinedBehaviorSanitizer,
# runs every test, builds and checks the Debian package, then gives each fuzzer a short run.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"
bash scripts/setup.sh test
if [ "${CI:-}" = "true" ]; then export TONKURA_WERROR=ON; fi

cmake --preset dev >/dev/null
cmake --build --preset dev
ctest --preset dev
# The window beside the real screen reader (about a minute).
# Exit status 77: skipped, a program it needs is missing (the message says which).
/usr/bin/python3 tests/screenreader/screen_reader_test.py build/dev/frontends/tonkura || [ $? -eq 77 ]

# The Debian package, linted and run from an unpacked root.
bash scripts/package.sh

# The player, its thread, the synth's message queue, the guide-sound timers, two MIDI jobs
# and two arrangements side by side, the play keys' arrangement worker and the keys answering
# during an export, an arrangement and the start-up also run under
# ThreadSanitizer.
cmake --preset tsan >/dev/null
cmake --build --preset tsan --target player_tests speech_tests midi_tests common_tests app_tests engine_thread_tests keys_tests
ctest --preset tsan -R '^(CPlayerCore|CPlayControl|CMidiOut|CTimedMessageQueue|GuideSounds|TimerThread|SharedText|TwoJobs|Report|Playback|EngineThread|KeysDuringWork|KeysAtStartUp)Test\.'

fuzz_seconds="${TONKURA_FUZZ_SECONDS:-30}"
if [ "$fuzz_seconds" -gt 0 ]; then
  cmake --preset fuzz >/dev/null
  cmake --build --preset fuzz
  bash scripts/fuzz.sh "$fuzz_seconds"
fi

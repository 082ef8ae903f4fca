#!/usr/bin/env bash
# Installs what is missing, builds the program (the package preset: release, no tests) and
# runs it with the given arguments.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
bash "$root/scripts/setup.sh"
cmake --preset package -S "$root" >/dev/null
cmake --build "$root/build/package" --target tonkura >/dev/null
exec "$root/build/package/frontends/tonkura" "$@"

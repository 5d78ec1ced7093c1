#!/usr/bin/env bash
# Drawing objects through the bus beside the service's bare calls (bench/automation/objects.py):
# a walk of model space per entity beside Application.Version, AddLine beside GetVariable, on a
# private session bus with the offscreen platform.
# Usage: bench/automation/objects.sh [BUILD_DIR] [ENTITIES] [ADDS]
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
. "$root/bench/automation/common.sh"
build="${1:-$root/build}"
entities="${2:-100000}"
adds="${3:-10000}"
program="$build/bin/vexil"
[ -x "$program" ] || { echo "objects.sh: build vexil first" >&2; exit 1; }
fresh_home
dbus-run-session -- /usr/bin/python3 "$root/bench/automation/objects.py" "$program" "$work" "$entities" "$adds"

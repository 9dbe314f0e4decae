#!/usr/bin/env bash
# The demo: installs what is needed, builds, starts the local platform master
# (seeded with sample catalogs, topologies and nodes) and the Glacier2 router
# on loopback with a fresh database, prints the administrator's password,
# then runs caprona. Log in with the defaults of
# the connection dialog (127.0.0.1, port 4063) as "admin" and that password.
# Closing caprona stops the master and the router; should either of them
# end first, the demo says which, keeps the logs and closes caprona.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh

build=${BUILD_DIR:-build}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$build" -j "$(nproc)" --target caprona localmaster korrin-schema

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "demo: no display; run it from a desktop session (or under xvfb-run)" >&2
  exit 1
fi

info=$(mktemp)
BUILD_DIR="$build" ROUTER_PORT="${ROUTER_PORT:-4063}" bash scripts/run-framework.sh > "$info" 2>&1 &
framework=$!
caprona=""
stop() {
  if [ -n "$caprona" ]; then
    kill -TERM "$caprona" 2>/dev/null || true
  fi
  kill -TERM "$framework" 2>/dev/null || true
  wait "$framework" 2>/dev/null || true
  rm -f "$info"
}
trap stop EXIT

for _ in $(seq 300); do
  grep -q "Press Ctrl-C" "$info" && break
  if ! kill -0 "$framework" 2>/dev/null; then
    cat "$info" >&2
    exit 1
  fi
  sleep 0.1
done
if ! grep -q "Press Ctrl-C" "$info"; then
  echo "demo: the platform did not start in time" >&2
  cat "$info" >&2
  exit 1
fi
grep -v "Press Ctrl-C" "$info"

"$build/gui/caprona/caprona" &
caprona=$!
status=0
wait -n "$caprona" "$framework" || status=$?
if kill -0 "$caprona" 2>/dev/null; then
  # The platform went first: say which daemon ended and where its log is,
  # then close caprona, which has nothing left to talk to.
  sed -n '/Press Ctrl-C/,$p' "$info" | tail -n +2 >&2
  echo "demo: the platform stopped; closing caprona" >&2
  kill -TERM "$caprona" 2>/dev/null || true
  wait "$caprona" 2>/dev/null || true
  caprona=""
  exit 1
fi
caprona=""
exit "$status"

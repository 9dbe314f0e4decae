#!/usr/bin/env bash
# Runs the platform on loopback for a try by hand: a fresh database made by
# korrin-schema in a temporary directory, the local platform master (the
# framework's master with every platform service, seeded from
# localmaster/seed), and Debian's glacier2router in front of it. Prints the administrator's password and
# the router's endpoint; Ctrl-C (or any exit) stops both and removes the
# directory. When one daemon ends by itself, the script says which, stops
# the other, keeps both logs in a directory of their own and exits with 1.
# Stopping is bounded: each daemon gets SIGTERM, and SIGKILL when it has not
# ended 5 seconds later (the script then says which one needed it); the
# master's consoles end with it.
#
#   BUILD_DIR=build ROUTER_PORT=4062 scripts/run-framework.sh
#
# Ports come from ROUTER_PORT, ROUTER_SERVER_PORT, MASTER_PORT and LOGIN_PORT,
# each a free one when unset.
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
build="${BUILD_DIR:-$root/build}"
schema="$build/tools/korrin-schema/korrin-schema"
master="$build/localmaster/daemon/localmaster"
router="$(command -v glacier2router || true)"
admin="${ADMIN_NAME:-admin}"

for tool in "$schema" "$master" "$router"; do
  if [ -z "$tool" ] || [ ! -x "$tool" ]; then
    echo "run-framework: missing ${tool:-glacier2router}; build first (cmake --build $build)" >&2
    exit 1
  fi
done

free_port() {
  python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'
}
router_port="${ROUTER_PORT:-$(free_port)}"
router_server_port="${ROUTER_SERVER_PORT:-$(free_port)}"
master_port="${MASTER_PORT:-$(free_port)}"
login_port="${LOGIN_PORT:-$(free_port)}"

dir="$(mktemp -d -t korrin-framework.XXXXXX)"
pids=()
names=()
cleanup() {
  trap - EXIT INT TERM
  for pid in "${pids[@]}"; do
    kill -TERM "$pid" 2>/dev/null || true
  done
  for i in "${!pids[@]}"; do
    pid="${pids[$i]}"
    for _ in $(seq 50); do
      kill -0 "$pid" 2>/dev/null || break
      sleep 0.1
    done
    if kill -0 "$pid" 2>/dev/null; then
      echo "run-framework: the ${names[$i]:-daemon} (pid $pid) did not end within 5 s of SIGTERM; killing it" >&2
      kill -KILL "$pid" 2>/dev/null || true
      wait "$pid" 2>/dev/null || true
    fi
  done
  rm -rf "$dir"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

wait_for_port() { # port pid name
  for _ in $(seq 200); do
    if ! kill -0 "$2" 2>/dev/null; then
      echo "run-framework: $3 stopped; its log:" >&2
      cat "$dir/$3.log" >&2
      exit 1
    fi
    if python3 -c "import socket,sys; socket.create_connection(('127.0.0.1', $1), 0.2)" 2>/dev/null; then
      return 0
    fi
    sleep 0.1
  done
  echo "run-framework: $3 does not listen on port $1" >&2
  exit 1
}

# The router reaches the master's login objects under identities carrying
# this secret; it is written to the two configurations (mode 0600) only.
login_secret="$(python3 -c 'import secrets; print(secrets.token_hex(24))')"
# Address rules refusing every port but the master's, whatever the host.
other_ports=""
[ "$master_port" -gt 0 ] && other_ports="*:[0-$((master_port - 1))]"
[ "$master_port" -lt 65535 ] && other_ports="$other_ports *:[$((master_port + 1))-65535]"

db="$dir/korrin.db"
password="$("$schema" --db "$db" --admin "$admin" | sed -n 's/^Password of .*: //p')"

umask 077
cat > "$dir/localmaster.ini" <<INI
[Ice]
Master.Endpoints=tcp -h 127.0.0.1 -p $master_port
Login.Endpoints=tcp -h 127.0.0.1 -p $login_port
Ice.Default.Host=127.0.0.1
Ice.Default.InvocationTimeout=30000
Ice.ThreadPool.Server.SizeMax=16

[Korrin]
defaultDb=$db
masterName=Master
loginSecret=$login_secret
LogMethod=stderr
LogFilter=korrin.*.debug=false

[LocalMaster]
dataDirectory=$dir/data
seedDirectory=$root/localmaster/seed
control=false
INI

cat > "$dir/glacier2router.cfg" <<CFG
Glacier2.InstanceName=Glacier2
Glacier2.Client.Endpoints=tcp -h 127.0.0.1 -p $router_port
Glacier2.Server.Endpoints=tcp -h 127.0.0.1 -p $router_server_port
Glacier2.PermissionsVerifier=$login_secret/PermissionsVerifier:tcp -h 127.0.0.1 -p $login_port
Glacier2.SessionManager=$login_secret/SessionManager:tcp -h 127.0.0.1 -p $login_port
Glacier2.Client.ForwardContext=0
Glacier2.AddConnectionContext=1
Glacier2.Filter.Address.Accept=127.0.0.1:$master_port
Glacier2.Filter.Address.Reject=$other_ports
# One thread per pool: the router forwards asynchronously, so one thread
# serves every client without blocking and keeps each connection's messages
# in their order. Several serialized threads hand each connection from thread
# to thread at every message, which made a 10,000-entry session load twice
# as slow.
Ice.ThreadPool.Server.Size=1
Ice.ThreadPool.Server.SizeMax=1
Ice.ThreadPool.Client.Size=1
Ice.ThreadPool.Client.SizeMax=1
CFG

"$master" "$dir/localmaster.ini" > "$dir/master.log" 2>&1 &
pids+=($!)
names+=(master)
wait_for_port "$login_port" "${pids[-1]}" master
"$router" --Ice.Config="$dir/glacier2router.cfg" > "$dir/router.log" 2>&1 &
pids+=($!)
names+=(router)
wait_for_port "$router_port" "${pids[-1]}" router

cat <<INFO
Platform running on loopback (logs in $dir).
  router:    Glacier2/router:tcp -h 127.0.0.1 -p $router_port
  master:    master:tcp -h 127.0.0.1 -p $master_port (node daemons)
  user:      $admin
  password:  $password
Press Ctrl-C to stop.
INFO

status=0
wait -n "${pids[@]}" || status=$?
ended=daemon
for i in "${!pids[@]}"; do
  if ! kill -0 "${pids[$i]}" 2>/dev/null; then
    ended="${names[$i]}"
    break
  fi
done
# The logs outlive the temporary directory, for the user to read.
logs="$(mktemp -d -t caprona-platform-logs.XXXXXX)"
cp "$dir/master.log" "$dir/router.log" "$logs/" 2>/dev/null || true
{
  echo "run-framework: the $ended ended (exit status $status); the other daemon is stopped."
  echo "run-framework: logs kept in $logs (master.log, router.log); the last lines of $ended.log:"
  tail -n 20 "$logs/$ended.log"
} >&2
exit 1

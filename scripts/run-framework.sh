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
#   scripts/run-framework.sh --tls HOST
#
# Ports come from ROUTER_PORT, ROUTER_SERVER_PORT, MASTER_PORT and LOGIN_PORT,
# each a free one when unset.
#
# With --tls HOST the router serves clients over TLS only, on HOST (an IP
# address or a host name that clients use and that resolves to this
# machine; of a name, the one address the consoles listen on), port
# ROUTER_PORT or 4063: a throw-away certificate authority and
# a server certificate naming HOST are made with openssl, and the script
# prints the authority's file that clients must trust. The master and the
# router's server side stay on loopback. The master serves the consoles of
# started domains over TLS on HOST too (a second certificate of the same
# authority, ports 5900-5999), never plain.
set -euo pipefail

tls_host=""
while [ $# -gt 0 ]; do
  case "$1" in
    --tls)
      [ $# -ge 2 ] || { echo "run-framework: --tls needs a host name or address" >&2; exit 2; }
      tls_host="$2"
      shift 2
      ;;
    *)
      echo "run-framework: unknown argument $1 (usage: run-framework.sh [--tls HOST])" >&2
      exit 2
      ;;
  esac
done
if [ -n "$tls_host" ] && ! [[ "$tls_host" =~ ^[A-Za-z0-9_.:-]+$ ]]; then
  echo "run-framework: $tls_host is not a host name or an address" >&2
  exit 2
fi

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
if [ -n "$tls_host" ]; then
  router_port="${ROUTER_PORT:-4063}"
else
  router_port="${ROUTER_PORT:-$(free_port)}"
fi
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

wait_for_port() { # port pid name [host]
  for _ in $(seq 200); do
    if ! kill -0 "$2" 2>/dev/null; then
      echo "run-framework: $3 stopped; its log:" >&2
      cat "$dir/$3.log" >&2
      exit 1
    fi
    if python3 -c "import socket,sys; socket.create_connection(('${4:-127.0.0.1}', $1), 0.2)" 2>/dev/null; then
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
client_endpoint="tcp -h 127.0.0.1 -p $router_port"
tls_config=""
console_config=""
if [ -n "$tls_host" ]; then
  # A throw-away authority and a certificate for the host clients type: the
  # name or the address goes into the subject alternative names, which is
  # what the client checks.
  tls="$dir/tls"
  mkdir -p "$tls"
  listen_host="$tls_host"
  if [[ "$tls_host" =~ ^[0-9.]+$ || "$tls_host" == *:* ]]; then
    san="IP:$tls_host"
  else
    san="DNS:$tls_host"
    # The router listens where the consoles do. qemu serves a console on
    # one address of a name, the master's choice: its first IPv4 address,
    # else its first one, as Ice clients try a name's addresses. A client
    # opens a console at the address of its router connection, so a router
    # on every address of a name with IPv4 and IPv6 ones would log in
    # clients whose consoles listen elsewhere.
    listen_host="$(python3 -c '
import socket, sys
found = [a[4][0] for a in socket.getaddrinfo(sys.argv[1], None, type=socket.SOCK_STREAM, flags=socket.AI_ADDRCONFIG)]
print(([a for a in found if ":" not in a] or found)[0])' "$tls_host" 2>/dev/null)" || {
      echo "run-framework: $tls_host does not resolve to an address of this machine" >&2
      exit 1
    }
  fi
  openssl req -x509 -newkey rsa:2048 -nodes -days 30 -subj "/CN=Veslora test authority" \
    -keyout "$tls/ca.key" -out "$tls/ca.pem" 2> "$dir/openssl.log"
  printf 'subjectAltName=%s\nextendedKeyUsage=serverAuth\n' "$san" > "$tls/server.ext"
  # A certificate of the authority for HOST, and its key: <name>.pem, <name>.key.
  certify() {
    openssl req -newkey rsa:2048 -nodes -subj "/CN=$tls_host" \
      -keyout "$tls/$1.key" -out "$tls/$1.csr" 2>> "$dir/openssl.log"
    openssl x509 -req -in "$tls/$1.csr" -CA "$tls/ca.pem" -CAkey "$tls/ca.key" -CAcreateserial \
      -days 30 -extfile "$tls/server.ext" -out "$tls/$1.pem" 2>> "$dir/openssl.log"
    rm -f "$tls/$1.csr"
  }
  certify server
  # The consoles' own certificate for the same host, with a key of the
  # master's: qemu serves each console over TLS on HOST with it.
  certify console
  rm -f "$tls/ca.key"
  chmod 644 "$tls/ca.pem"
  # Quoted: an IPv6 address holds colons, which otherwise end the endpoint.
  client_endpoint="ssl -h \"$listen_host\" -p $router_port"
  tls_config="Ice.Plugin.IceSSL=IceSSL:createIceSSL
IceSSL.DefaultDir=$tls
IceSSL.CertFile=server.pem
IceSSL.KeyFile=server.key
IceSSL.VerifyPeer=0"
  console_config="consoleHost=$tls_host
consoleCaFile=$tls/ca.pem
consoleCertFile=$tls/console.pem
consoleKeyFile=$tls/console.key"
fi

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
$console_config
INI

cat > "$dir/glacier2router.cfg" <<CFG
Glacier2.InstanceName=Glacier2
Glacier2.Client.Endpoints=$client_endpoint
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
$tls_config
CFG

"$master" "$dir/localmaster.ini" > "$dir/master.log" 2>&1 &
pids+=($!)
names+=(master)
wait_for_port "$login_port" "${pids[-1]}" master
"$router" --Ice.Config="$dir/glacier2router.cfg" > "$dir/router.log" 2>&1 &
pids+=($!)
names+=(router)
if [ -n "$tls_host" ]; then
  wait_for_port "$router_port" "${pids[-1]}" router "$listen_host"
else
  wait_for_port "$router_port" "${pids[-1]}" router
fi

if [ -n "$tls_host" ]; then
  where="for clients over TLS at $tls_host"
else
  where="on loopback"
fi
cat <<INFO
Platform running $where (logs in $dir).
  router:    Glacier2/router:$client_endpoint
  master:    master:tcp -h 127.0.0.1 -p $master_port (node daemons)
  user:      $admin
  password:  $password
Press Ctrl-C to stop.
INFO
if [ -n "$tls_host" ]; then
  cat <<INFO
Consoles are served over TLS on $tls_host, ports 5900-5999 (TCP), with a
certificate of the same authority.$([ "$listen_host" = "$tls_host" ] || printf '\nThe router and the consoles listen on %s, the address of %s that\nclients try first.' "$listen_host" "$tls_host")
Clients must trust the throw-away authority $tls/ca.pem. For caprona,
either start it with OpenSSL's variable for trusted authorities:
  SSL_CERT_FILE=$tls/ca.pem $build/gui/caprona/caprona
or add it to the system's trusted authorities (as root):
  cp $tls/ca.pem /usr/local/share/ca-certificates/veslora-test.crt && update-ca-certificates
and connect to $tls_host$([ "$router_port" = 4063 ] || echo " port $router_port").
INFO
fi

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

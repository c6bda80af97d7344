#!/usr/bin/env bash
# Request rate of ZelqServer beside the floor (../shared/bench/floor.cpp, the cheapest server
# of the same framing) and redis-server when it is installed, all driven by the same load
# generator (../shared/bench/loadgen.cpp: a new connection per request), in one run.
#   bench/request_rate.sh                 # 5 s a case, 60 s memory run
#   SECS=3 MEMORY_SECS=20 bench/request_rate.sh
# Prints one table: rate, p50, p99 per case, the peers' rates and the ratios; then the PING
# flood (ordinary requests beside 1,000 clients sending PING, and the server's threads) and
# the memory run (resident size at 500 clients, sampled every 10 s).
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$PWD
SECS=${SECS:-5}
MEMORY_SECS=${MEMORY_SECS:-60}
SHARED=${SHARED_BENCH:-}
for candidate in "$SHARED" "$ROOT/../shared/bench" "$ROOT/../../shared/bench" /work/shared/bench; do
  if [[ -n "$candidate" && -f "$candidate/loadgen.cpp" ]]; then SHARED=$candidate; break; fi
done
[[ -f "$SHARED/loadgen.cpp" ]] || { echo "loadgen.cpp not found (set SHARED_BENCH)" >&2; exit 1; }

echo "building the release server..." >&2
cmake --preset release >/dev/null
cmake --build --preset release --target ZelqServer >/dev/null
SERVER=$ROOT/build/release/server/app/ZelqServer

WORK=$(mktemp -d /tmp/zelq-rate-XXXXXX)
PIDS=()
cleanup() {
  for pid in "${PIDS[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${PIDS[@]}"; do wait "$pid" 2>/dev/null || true; done
  rm -rf "$WORK"
}
trap cleanup EXIT

g++ -O2 -pthread -o "$WORK/loadgen" "$SHARED/loadgen.cpp"
g++ -O2 -pthread -o "$WORK/floor" "$SHARED/floor.cpp"
g++ -O2 -pthread -o "$WORK/RequestLoad" "$ROOT/bench/RequestLoad.cpp" -lssl -lcrypto
openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -days 2 -subj /CN=localhost \
  -keyout "$WORK/key.pem" -out "$WORK/cert.pem" 2>/dev/null

free_port() { python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1])'; }

# start_zelq NAME CONTROL-LINES...: starts a server in its own folder; sets ZPID, ZPORT, ZHTTP.
start_zelq() {
  local name=$1; shift
  local folder=$WORK/$name
  mkdir -p "$folder/db/Files"
  printf 'Database=Bench\r\nOffsetMonth=1\r\nVersion=11\r\n' >"$folder/db/Control.txt"
  {
    printf 'TCPPort=0\r\nTCPIP=IPv4:127.0.0.1\r\nDirectory=%s\r\n' "$folder/db"
    for line in "$@"; do printf '%s\r\n' "$line"; done
  } >"$folder/Control.txt"
  chmod 600 "$folder/Control.txt"
  XDG_DATA_HOME=$folder HOME=$folder "$SERVER" /PROCESS "/CONTROLFILE=$folder/Control.txt" >"$folder/console.txt" 2>&1 &
  ZPID=$!
  PIDS+=("$ZPID")
  for _ in $(seq 100); do grep -q '^Listening on' "$folder/console.txt" && break; sleep 0.1; done
  ZPORT=$(grep '^Listening on' "$folder/console.txt" | head -1 | sed 's/.* port \([0-9]*\).*/\1/')
  ZHTTP=$(grep '^HTTP listening on' "$folder/console.txt" | head -1 | sed 's/.* port \([0-9]*\).*/\1/' || true)
  [[ -n "$ZPORT" ]] || { cat "$folder/console.txt" >&2; exit 1; }
}

connect_uid() {
  python3 - "$1" <<'PY'
import re, socket, struct, sys
lines = ["CONNECT", "USER=SYS", "PASSWORD=mork", "DATABASE=Bench"]
s = socket.create_connection(("127.0.0.1", int(sys.argv[1])))
s.sendall(struct.pack(">I", len(lines)) + "".join(l + "\r\n" for l in lines).encode())
data = b""
while True:
    chunk = s.recv(65536)
    if not chunk: break
    data += chunk
print(re.search(rb"[0-9A-F]{64,}", data).group().decode())
PY
}

field() { sed -n "s/.*$1 \([0-9]*\).*/\1/p" <<<"$2"; }   # field p50 "<loadgen line>"
rate() { sed 's/^\([0-9]*\) req\/s.*/\1/' <<<"$1"; }
errors() { sed 's/.* \([0-9]*\) errors.*/\1/' <<<"$1"; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (b > 0 && a != "") printf "%.2f", a / b; else printf "-" }'; }

start_zelq plain JSONEnabled=True JSONPort=0 JSONIP=IPv4:127.0.0.1
PLAIN_PID=$ZPID PLAIN=$ZPORT HTTP=$ZHTTP
start_zelq tls TCPTLS=True "TLSCertFile=$WORK/cert.pem" "TLSKeyFile=$WORK/key.pem"
TLS=$ZPORT
FLOOR=$(free_port)
"$WORK/floor" "$FLOOR" 8 &
PIDS+=($!)
REDIS=""
if command -v redis-server >/dev/null && command -v redis-benchmark >/dev/null; then
  REDIS=$(free_port)
  redis-server --port "$REDIS" --bind 127.0.0.1 --save "" --appendonly no >"$WORK/redis.log" 2>&1 &
  PIDS+=($!)
else
  echo "redis-server or redis-benchmark is not installed: the redis column stays empty" >&2
fi
sleep 0.5
UID_LINE="UID=$(connect_uid "$PLAIN")"

redis_rate() {  # CLIENTS
  [[ -n "$REDIS" ]] || return 0
  redis-benchmark -p "$REDIS" -k 0 -c "$1" -n $(( 15000 * SECS )) -t ping -q 2>/dev/null | tr '\r' '\n' |
    sed -n 's/^ *PING_INLINE: \([0-9.]*\) requests per second.*/\1/p' | tail -1 | cut -d. -f1
}

printf '%-22s %7s %9s %8s %8s %9s %9s %9s %9s %9s %6s\n' case clients zelq/s p50_us p99_us floor/s floor_p99 redis/s \
  zelq/floor zelq/redis errors
row() {  # NAME CLIENTS ZELQ-LINE FLOOR-LINE REDIS-RATE
  local z f
  z=$(rate "$3")
  f=$([[ -n "$4" ]] && rate "$4" || true)
  printf '%-22s %7s %9s %8s %8s %9s %9s %9s %9s %9s %6s\n' "$1" "$2" "$z" "$(field p50 "$3")" "$(field p99 "$3")" \
    "${f:--}" "$([[ -n "$4" ]] && field p99 "$4" || echo -)" "${5:--}" "$(ratio "$z" "$f")" "$(ratio "$z" "$5")" \
    "$(errors "$3")"
}

for clients in 50 200 500; do
  zelq=$("$WORK/loadgen" "$PLAIN" "$clients" "$SECS" TEST DO=1)
  floor=$("$WORK/loadgen" "$FLOOR" "$clients" "$SECS" TEST DO=1)
  row "TEST DO=1" "$clients" "$zelq" "$floor" "$(redis_rate "$clients")"
done
for clients in 50 200; do
  zelq=$("$WORK/loadgen" "$PLAIN" "$clients" "$SECS" ALIVE "$UID_LINE")
  floor=$("$WORK/loadgen" "$FLOOR" "$clients" "$SECS" ALIVE "$UID_LINE")
  row "ALIVE with session" "$clients" "$zelq" "$floor" "$(redis_rate "$clients")"
done
row "TLS TEST DO=1" 50 "$("$WORK/RequestLoad" tls "$TLS" 50 "$SECS" TEST DO=1)" "" ""
row "HTTP GET ?TEST&DO=1" 50 "$("$WORK/RequestLoad" http "$HTTP" 50 "$SECS" '/?TEST&DO=1')" "" ""

echo
echo "PING flood: 1,000 clients sending PING, 10 clients sending TEST DO=1 beside them"
threads_max=0
"$WORK/loadgen" "$PLAIN" 1000 "$((SECS + 2))" PING >"$WORK/ping.txt" &
FLOOD=$!
sleep 1
"$WORK/loadgen" "$PLAIN" 10 "$SECS" TEST DO=1 >"$WORK/beside.txt" &
BESIDE=$!
while kill -0 "$BESIDE" 2>/dev/null; do
  t=$(sed -n 's/^Threads:\s*//p' "/proc/$PLAIN_PID/status")
  (( t > threads_max )) && threads_max=$t
  sleep 0.2
done
wait "$BESIDE" "$FLOOD"
echo "  PING:      $(cat "$WORK/ping.txt")"
echo "  TEST:      $(cat "$WORK/beside.txt")"
echo "  threads:   at most $threads_max in the server (bound: MaxThreads=64 workers + I/O threads + a few)"

echo
echo "Memory: TEST DO=1 from 500 clients for $MEMORY_SECS s (resident MiB every 10 s)"
"$WORK/loadgen" "$PLAIN" 500 "$MEMORY_SECS" TEST DO=1 >"$WORK/memory.txt" &
MEM=$!
samples=""
for _ in $(seq $(( MEMORY_SECS / 10 ))); do
  sleep 10
  samples+=" $(( $(sed -n 's/^VmRSS:\s*\([0-9]*\).*/\1/p' "/proc/$PLAIN_PID/status") / 1024 ))"
done
wait "$MEM"
echo "  RSS MiB:  $samples"
echo "  load:      $(cat "$WORK/memory.txt")"

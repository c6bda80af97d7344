#!/usr/bin/env bash
# Request rate of ZelqServer beside the floor (../shared/bench/floor.cpp, the cheapest server
# of the same framing) and redis-server when it is installed, all driven by the same load
# generator (../shared/bench/loadgen.cpp: a new connection per request), in one run.
#   bench/request_rate.sh                 # 5 s a case, 3 rounds, 60 s memory run
#   bench/request_rate.sh --quick         # 2 s a case, 1 round, no memory run
#   SECS=3 ROUNDS=5 MEMORY_SECS=20 bench/request_rate.sh
#   SERVER_CPUS=0-6 CLIENT_CPUS=7-14 bench/request_rate.sh
# Every server runs on the same cores (SERVER_CPUS, default the lower half of the machine),
# every load generator on the others (CLIENT_CPUS), so that the ratios compare the servers and
# not how the scheduler happened to mix them with their clients. Each case is measured in
# ROUNDS rounds, the servers taking turns within a round, and the median round is shown, so a
# burst of load from elsewhere on a shared machine moves a figure less.
# Prints one table: rate, p50, p99 for each server and the ratios; then how the rate holds
# from 50 to 500 clients, the PING flood (ordinary requests beside 1,000 clients sending
# PING, and the server's threads) and the memory run (resident size at 500 clients).
set -euo pipefail
QUICK=false
for arg in "$@"; do
  case $arg in
    --quick) QUICK=true ;;
    *) echo "usage: $0 [--quick]" >&2; exit 2 ;;
  esac
done
cd "$(dirname "$0")/.."
ROOT=$PWD
if $QUICK; then
  SECS=${SECS:-2} ROUNDS=${ROUNDS:-1} MEMORY_SECS=${MEMORY_SECS:-0}
else
  SECS=${SECS:-5} ROUNDS=${ROUNDS:-3} MEMORY_SECS=${MEMORY_SECS:-60}
fi
CORES=$(nproc)
HALF=$(( CORES / 2 > 0 ? CORES / 2 : 1 ))
SERVER_CPUS=${SERVER_CPUS:-0-$(( HALF - 1 ))}
CLIENT_CPUS=${CLIENT_CPUS:-$(( CORES > 1 ? HALF : 0 ))-$(( CORES - 1 ))}
# The floor gets a thread per server core, as ZelqServer does.
SERVER_CORES=$(taskset -c "$SERVER_CPUS" nproc)
SHARED=${SHARED_BENCH:-}
for candidate in "$SHARED" "$ROOT/../shared/bench" "$ROOT/../../shared/bench" /work/shared/bench; do
  if [[ -n "$candidate" && -f "$candidate/loadgen.cpp" ]]; then SHARED=$candidate; break; fi
done
[[ -f "$SHARED/loadgen.cpp" ]] || { echo "loadgen.cpp not found (set SHARED_BENCH)" >&2; exit 1; }
on_client() { taskset -c "$CLIENT_CPUS" "$@"; }

echo "building the release server..." >&2
cmake --preset release >/dev/null
cmake --build --preset release --target ZelqServer -j "${JOBS:-3}" >/dev/null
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
  XDG_DATA_HOME=$folder HOME=$folder taskset -c "$SERVER_CPUS" "$SERVER" /PROCESS "/CONTROLFILE=$folder/Control.txt" >"$folder/console.txt" 2>&1 &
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
taskset -c "$SERVER_CPUS" "$WORK/floor" "$FLOOR" "$SERVER_CORES" &
PIDS+=($!)
REDIS=""
if command -v redis-server >/dev/null && command -v redis-benchmark >/dev/null; then
  REDIS=$(free_port)
  taskset -c "$SERVER_CPUS" redis-server --port "$REDIS" --bind 127.0.0.1 --save "" --appendonly no >"$WORK/redis.log" 2>&1 &
  PIDS+=($!)
else
  echo "redis-server or redis-benchmark is not installed: the redis column stays empty" >&2
fi
sleep 0.5
UID_LINE="UID=$(connect_uid "$PLAIN")"

# redis_line CLIENTS: redis-benchmark's PING, reconnecting per request, in the load
# generator's words ("<rate> req/s, ..., p50 <us> us, p99 <us> us"); empty without redis.
redis_line() {
  [[ -n "$REDIS" ]] || return 0
  on_client redis-benchmark -p "$REDIS" -k 0 -c "$1" -n $(( 15000 * SECS )) -t ping --csv 2>/dev/null |
    awk -F, '/PING_INLINE/ { gsub(/"/, ""); printf "%d req/s, 0 requests, 0 errors, p50 %d us, p99 %d us\n", $2, $5 * 1000, $7 * 1000 }'
}

field() { sed -n "s/.*$1 \([0-9]*\) us.*/\1/p" <<<"$2"; }   # field p50 "<loadgen line>"
rate() { sed -n 's/^\([0-9]*\) req\/s.*/\1/p' <<<"$1"; }
errors() { sed -n 's/.* \([0-9]*\) errors.*/\1/p' <<<"$1"; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (b > 0 && a != "") printf "%.2f", a / b; else printf "-" }'; }
# The median of the lines given by their rate (the middle round).
median() { [[ $# -gt 0 ]] || return 0; printf '%s\n' "$@" | sort -n | awk '{ l[NR] = $0 } END { print l[int((NR + 1) / 2)] }'; }

echo "server cores $SERVER_CPUS, client cores $CLIENT_CPUS, $SECS s a case, median of $ROUNDS rounds"
format='%-20s %7s %8s %7s %7s %8s %7s %7s %8s %7s %7s %6s %6s %6s\n'
printf "$format" case clients zelq/s p50_us p99_us floor/s p50_us p99_us redis/s p50_us p99_us z/flr z/rds errors
row() {  # NAME CLIENTS ZELQ-LINE FLOOR-LINE REDIS-LINE
  local z f r
  z=$(rate "$3") f=$(rate "$4") r=$(rate "$5")
  printf "$format" "$1" "$2" "$z" "$(field p50 "$3")" "$(field p99 "$3")" "${f:--}" "$(field p50 "$4")" \
    "$(field p99 "$4")" "${r:--}" "$(field p50 "$5")" "$(field p99 "$5")" "$(ratio "$z" "$f")" "$(ratio "$z" "$r")" \
    "$(errors "$3")"
}

# measure NAME CLIENTS LINE...: ROUNDS rounds of ZelqServer, the floor and redis in turn.
declare -A RATE
measure() {
  local name=$1 clients=$2; shift 2
  local zs=() fs=() rs=()
  for _ in $(seq "$ROUNDS"); do
    zs+=("$(on_client "$WORK/loadgen" "$PLAIN" "$clients" "$SECS" "$@")")
    fs+=("$(on_client "$WORK/loadgen" "$FLOOR" "$clients" "$SECS" "$@")")
    [[ -z "$REDIS" ]] || rs+=("$(redis_line "$clients")")
  done
  local z f
  z=$(median "${zs[@]}") f=$(median "${fs[@]}")
  RATE[$name,$clients]="$(rate "$z") $(rate "$f")"
  row "$name" "$clients" "$z" "$f" "$(median "${rs[@]+"${rs[@]}"}")"
}
# measure_alone NAME CLIENTS COMMAND...: a road only ZelqServer has.
measure_alone() {
  local name=$1 clients=$2; shift 2
  local zs=()
  for _ in $(seq "$ROUNDS"); do zs+=("$(on_client "$@")"); done
  row "$name" "$clients" "$(median "${zs[@]}")" "" ""
}

for clients in 50 200 500; do
  $QUICK && [[ $clients == 200 ]] && continue
  measure "TEST DO=1" "$clients" TEST DO=1
done
for clients in 50 200; do
  $QUICK && [[ $clients == 200 ]] && continue
  measure "ALIVE with session" "$clients" ALIVE "$UID_LINE"
done
measure_alone "TLS TEST DO=1" 50 "$WORK/RequestLoad" tls "$TLS" 50 "$SECS" TEST DO=1
measure_alone "HTTP GET ?TEST&DO=1" 50 "$WORK/RequestLoad" http "$HTTP" 50 "$SECS" '/?TEST&DO=1'

echo
read -r z50 f50 <<<"${RATE[TEST DO=1,50]}"
read -r z500 f500 <<<"${RATE[TEST DO=1,500]}"
echo "TEST DO=1 from 50 to 500 clients: zelq $(ratio "$z500" "$z50") x, floor $(ratio "$f500" "$f50") x"

echo
echo "PING flood: 1,000 clients sending PING, 10 clients sending TEST DO=1 beside them"
threads_max=0
taskset -c "$CLIENT_CPUS" "$WORK/loadgen" "$PLAIN" 1000 "$((SECS + 2))" PING >"$WORK/ping.txt" &
FLOOD=$!
sleep 1
taskset -c "$CLIENT_CPUS" "$WORK/loadgen" "$PLAIN" 10 "$SECS" TEST DO=1 >"$WORK/beside.txt" &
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

(( MEMORY_SECS >= 10 )) || exit 0
echo
echo "Memory: TEST DO=1 from 500 clients for $MEMORY_SECS s (resident MiB every 10 s)"
taskset -c "$CLIENT_CPUS" "$WORK/loadgen" "$PLAIN" 500 "$MEMORY_SECS" TEST DO=1 >"$WORK/memory.txt" &
MEM=$!
samples=""
for _ in $(seq $(( MEMORY_SECS / 10 ))); do
  sleep 10
  samples+=" $(( $(sed -n 's/^VmRSS:\s*\([0-9]*\).*/\1/p' "/proc/$PLAIN_PID/status") / 1024 ))"
done
wait "$MEM"
echo "  RSS MiB:  $samples"
echo "  load:      $(cat "$WORK/memory.txt")"

#!/usr/bin/env bash
# SAVE DATABASE and LOAD DATABASE of 10M records over the wire (bench/RecordsWire.cpp --large)
# beside redis-server saving 10M keys (SAVE) and starting again with them, in one run, with
# the machine's load. Usage: bench/storage_vs_redis.sh [build dir] [rounds, default 3]
set -euo pipefail
build=${1:-build/release}
rounds=${2:-3}
records=${ZELQ_BENCH_RECORDS:-10000000}
dir=$(mktemp -d /tmp/zelq-redis-bench-XXXX)
port=$((20000 + RANDOM % 20000))
redis_pid=
cleanup() {
  [ -n "$redis_pid" ] && kill "$redis_pid" 2>/dev/null && wait "$redis_pid" 2>/dev/null
  rm -rf "$dir"
}
trap cleanup EXIT
now() { date +%s.%N; }
start_redis() {
  redis-server --port "$port" --bind 127.0.0.1 --dir "$dir" --save '' --appendonly no \
    --enable-debug-command yes >/dev/null 2>&1 &
  redis_pid=$!
  until redis-cli -p "$port" PING 2>/dev/null | grep -q PONG; do sleep 0.01; done
}
# redis: populate, SAVE, shut down, start again until the keys are loaded.
redis_round() {
  start_redis
  redis-cli -p "$port" DEBUG POPULATE "$records" >/dev/null
  local t0 t1 t2 t3
  t0=$(now); redis-cli -p "$port" SAVE >/dev/null; t1=$(now)
  redis-cli -p "$port" SHUTDOWN NOSAVE >/dev/null 2>&1 || true
  wait "$redis_pid" 2>/dev/null || true
  redis_pid=
  t2=$(now); start_redis
  until redis-cli -p "$port" INFO persistence | grep -q 'loading:0'; do sleep 0.01; done
  t3=$(now)
  redis-cli -p "$port" SHUTDOWN NOSAVE >/dev/null 2>&1 || true
  wait "$redis_pid" 2>/dev/null || true
  redis_pid=
  rm -f "$dir"/dump.rdb
  echo "$(echo "($t1 - $t0) * 1000" | bc) $(echo "($t3 - $t2) * 1000" | bc)"
}

printf '| round | zelq SAVE ms | redis SAVE ms | ratio | zelq LOAD ms | redis restart ms | ratio | zelq resident bytes a record after LOAD | load average |\n'
printf '|---|---|---|---|---|---|---|---|---|\n'
for round in $(seq 1 "$rounds"); do
  read -r redis_save redis_load < <(redis_round)
  out=$("$build/bench/zelq_bench_records_wire" --large "$records" 0 0)
  save_ms=$(echo "$out" | awk -F'|' '/SAVE DATABASE/ {gsub(/ /, "", $3); print $3}')
  load_ms=$(echo "$out" | awk -F'|' '/LOAD DATABASE/ {gsub(/ /, "", $3); print $3}')
  rss=$(echo "$out" | awk -F'|' '/LOAD DATABASE/ {split($5, a, " "); print a[1]}')
  load=$(cut -d' ' -f1 /proc/loadavg)
  printf '| %d | %.0f | %.0f | %.2f | %.0f | %.0f | %.2f | %s | %s |\n' "$round" "$save_ms" "$redis_save" \
    "$(echo "$save_ms / $redis_save" | bc -l)" "$load_ms" "$redis_load" "$(echo "$load_ms / $redis_load" | bc -l)" \
    "$rss" "$load"
done

#!/usr/bin/env bash
# Saving and loading 10M records of the record store beside redis-server saving 10M keys
# (SAVE) and loading them at start, in one run. Usage: bench/storage_vs_redis.sh [build dir]
set -euo pipefail
build=${1:-build/release}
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

start_redis
redis-cli -p "$port" DEBUG POPULATE "$records" >/dev/null
t0=$(now); redis-cli -p "$port" SAVE >/dev/null; t1=$(now)
redis-cli -p "$port" SHUTDOWN NOSAVE >/dev/null 2>&1 || true
wait "$redis_pid" 2>/dev/null || true
redis_pid=
t2=$(now); start_redis
until redis-cli -p "$port" INFO persistence | grep -q 'loading:0'; do sleep 0.01; done
t3=$(now)
keys=$(redis-cli -p "$port" DBSIZE)

out=$(ZELQ_BENCH_RECORDS=$records "$build/bench/zelq_bench_storage" --benchmark_filter='(Save|Load)File_Storage' 2>/dev/null)
save_ms=$(echo "$out" | awk '/SaveFile_Storage/ {print $2}')
load_ms=$(echo "$out" | awk '/LoadFile_Storage/ {print $2}')
redis_save_ms=$(echo "($t1 - $t0) * 1000" | bc)
redis_load_ms=$(echo "($t3 - $t2) * 1000" | bc)
printf '%-28s %12s %12s %8s\n' "" "zelq ms" "redis ms" "ratio"
printf '%-28s %12.0f %12.0f %8.2f\n' "save ($records records)" "$save_ms" "$redis_save_ms" "$(echo "$save_ms / $redis_save_ms" | bc -l)"
printf '%-28s %12.0f %12.0f %8.2f\n' "load ($keys keys)" "$load_ms" "$redis_load_ms" "$(echo "$load_ms / $redis_load_ms" | bc -l)"

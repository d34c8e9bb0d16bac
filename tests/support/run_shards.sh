#!/usr/bin/env bash
# usage: run_shards.sh COUNT COMMAND [ARGS...]
# Runs a Google Test program as COUNT shards at once (GTEST_TOTAL_SHARDS, GTEST_SHARD_INDEX), for a
# test whose time goes into waiting for devices that answer late or never: its cases then wait side by
# side. COMMAND is what one shard runs (for a network test, the program inside a namespace and on a bus
# of its own, so that the shards never see each other). Each shard's output is printed whole, in
# order, once all have ended; the run fails when any shard fails.
set -u
[ $# -ge 2 ] || { echo "usage: run_shards.sh COUNT COMMAND [ARGS...]" >&2; exit 2; }
count=$1
shift
logs=$(mktemp -d)
trap 'rm -rf "$logs"' EXIT
# ctest ends a test that overruns its time-out with SIGTERM; the shards go with it.
trap 'kill "${pids[@]}" 2>/dev/null; exit 143' TERM INT

pids=()
for ((index = 0; index < count; index++)); do
  GTEST_TOTAL_SHARDS=$count GTEST_SHARD_INDEX=$index "$@" >"$logs/$index" 2>&1 &
  pids+=($!)
done

status=0
for ((index = 0; index < count; index++)); do
  wait "${pids[$index]}"
  code=$?
  echo "=== shard $((index + 1)) of $count: exit $code ==="
  cat "$logs/$index"
  [ "$code" -eq 0 ] || status=1
done
exit $status

#!/bin/sh
# Crash tests of loans and returns across the table files.
#
#   bench/crash_sweep.sh HELPER [WORK_FOLDER] [RANDOM_KILLS]
#
# HELPER is the built bench/circulation_helper. First a deterministic sweep:
# one loan, then one return, each run once per write, sync, truncate and
# unlink that it makes, killed (SIGKILL, through strace) at that call. Then a
# child that lends and returns in a loop, killed at RANDOM_KILLS (default
# 200) random moments, half of them in a run that only lends. After every
# kill the folder is checked (see circulation_helper check). Prints each
# inconsistent point and a summary; exits 1 if there was one.
set -eu

helper=$(realpath "$1")
work=${2:-/tmp/tomaril-crash}
kills=${3:-200}
syscalls="pwrite64 write fdatasync fsync ftruncate unlink"

rm -rf "$work"
mkdir -p "$work"
"$helper" make "$work/pristine" 100 50
"$helper" lend "$work/pristine" 3 1

points=0
killed=0
failures=0

check() { # folder, label, check options
    if ! out=$("$helper" check "$1" $3); then
        failures=$((failures + 1))
        echo "INCONSISTENT after $2: $out"
    fi
}

for operation in lend return; do
    options=""
    [ "$operation" = lend ] && options="--lend-only"
    for call in $syscalls; do
        rm -rf "$work/run"
        cp -r "$work/pristine" "$work/run"
        strace -f -qq -e trace="$call" -o "$work/trace" "$helper" "$operation" "$work/run" 1 7
        count=$(grep -c "^[0-9]* *$call(" "$work/trace" || true)
        echo "$operation: $count $call calls"
        n=1
        while [ "$n" -le "$count" ]; do
            rm -rf "$work/run"
            cp -r "$work/pristine" "$work/run"
            status=0
            strace -f -qq -o /dev/null -e trace="$call" -e inject="$call:signal=KILL:when=$n" \
                "$helper" "$operation" "$work/run" 1 7 2>/dev/null || status=$?
            points=$((points + 1))
            [ "$status" -ne 0 ] && killed=$((killed + 1))
            check "$work/run" "$operation killed at $call #$n" "$options"
            n=$((n + 1))
        done
    done
done
echo "sweep: $points points, $killed killed, $failures inconsistent"

sweepFailures=$failures
rm -rf "$work/loop"
"$helper" make "$work/loop" 2000 200
rm -rf "$work/lendonly"
"$helper" make "$work/lendonly" 2000 200
i=1
while [ "$i" -le "$kills" ]; do
    if [ $((i % 2)) -eq 0 ]; then folder="$work/lendonly"; options="--lend-only"; else folder="$work/loop"; options=""; fi
    "$helper" loop "$folder" "$i" $options 2>/dev/null &
    child=$!
    sleep "$(awk -v seed="$i" 'BEGIN { srand(seed); printf "%.3f", 0.03 + rand() * 0.3 }')"
    kill -KILL "$child" 2>/dev/null || true
    wait "$child" 2>/dev/null || true
    check "$folder" "random kill #$i" "$options"
    i=$((i + 1))
done
echo "random kills: $kills, $((failures - sweepFailures)) inconsistent; lend-only folder: $("$helper" check "$work/lendonly" --lend-only || true), mixed folder: $("$helper" check "$work/loop" || true)"
[ "$failures" -eq 0 ]

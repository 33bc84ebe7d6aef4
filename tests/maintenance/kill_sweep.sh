#!/bin/sh
# Kills a backup and a restore at each write, sync, truncate, rename and
# unlink that they make, and checks what the kill left:
#   after a backup: the table files are as they were, and BACKUP.ZIP is the
#   old archive or a whole new one;
#   after a restore: every table file is whole and opens, each either as it
#   was or as the archive holds it (a kill among the renames may leave a mix
#   of the two, each file whole: accepted).
#
#   kill_sweep.sh HELPER TOOL [WORK_FOLDER]
#
# HELPER is maintenance_helper, TOOL tomaril-tabelas. Runs the points side by
# side; exits 1 on any inconsistent point.
set -eu

helper=$(realpath "$1")
tool=$(realpath "$2")
work=${3:-$(mktemp -d "${TMPDIR:-/tmp}/tomaril-kill.XXXXXX")}
syscalls="write pwrite64 fsync fdatasync ftruncate rename unlink"
tables="Biblioteca.db Cliente.DB Livro.DB Autor.db Estilo.db Retirada.DB"
export XDG_RUNTIME_DIR="$work/runtime"
# LeakSanitizer can't run under ptrace, and a killed process leaks by design.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
mkdir -p "$work/runtime"
chmod 700 "$work/runtime"

# Sets the scene of a run in FOLDER: its data folder, its drive holding
# BACKUP.ZIP, and the tomaril.INI that names the drive.
scene() { # folder operation
    rm -rf "$1"
    mkdir -p "$1/drive" "$1/config"
    printf '[Drives]\nA=%s\n' "$1/drive" > "$1/config/tomaril.INI"
    if [ "$2" = backup ]; then
        cp -r "$work/sample" "$1/data"
        cp "$work/empty.zip" "$1/drive/BACKUP.ZIP"
    elif [ "$2" = restore ]; then
        cp -r "$work/empty" "$1/data"
        cp "$work/sample.zip" "$1/drive/BACKUP.ZIP"
    fi
}

# One point: OPERATION killed at the Nth CALL; prints what is wrong.
point() { # operation call n
    run="$work/points/$1-$2-$3"
    scene "$run" "$1"
    status=0
    XDG_CONFIG_HOME="$run/config" strace -f -qq -o /dev/null -e trace="$2" -e inject="$2:signal=KILL:when=$3" \
        "$helper" "$1" "$run/data" >/dev/null 2>&1 || status=$?
    [ "$status" -eq 137 ] && echo "killed"
    label="$1 killed at $2 #$3"
    if ! problems=$(XDG_CONFIG_HOME="$run/config" "$helper" check "$run/data" 2>/dev/null); then
        echo "INCONSISTENT after $label: $problems"
    fi
    if [ "$1" = backup ]; then
        (cd "$run/data" && sha256sum $tables) | cmp -s - "$work/sample.sums" || echo "INCONSISTENT after $label: a table file changed"
        if ! cmp -s "$run/drive/BACKUP.ZIP" "$work/empty.zip" && ! unzip -tqq "$run/drive/BACKUP.ZIP" >/dev/null 2>&1; then
            echo "INCONSISTENT after $label: BACKUP.ZIP is neither the old archive nor a whole new one"
        fi
    else
        for table in $tables; do
            cmp -s "$run/data/$table" "$work/empty/$table" || cmp -s "$run/data/$table" "$work/members/$table" \
                || echo "INCONSISTENT after $label: $table is neither as it was nor as the archive holds it"
        done
    fi
    rm -rf "$run"
}

if [ "${SWEEP_POINT:-}" ]; then
    point $SWEEP_POINT
    exit 0
fi

# An empty set and the sample library, and an archive of each.
"$tool" "$work/empty" >/dev/null
"$tool" --exemplo "$work/sample" >/dev/null
for set in empty sample; do
    scene "$work/make" none
    cp -r "$work/$set" "$work/make/data"
    XDG_CONFIG_HOME="$work/make/config" "$helper" backup "$work/make/data" >/dev/null \
        || { echo "the backup of the $set set failed"; exit 1; }
    cp "$work/make/drive/BACKUP.ZIP" "$work/$set.zip"
done
(cd "$work/sample" && sha256sum $tables) > "$work/sample.sums"
mkdir -p "$work/members" "$work/points"
(cd "$work/members" && unzip -qo "$work/sample.zip")

# Every point: each call of each operation, counted in a run left alone.
: > "$work/list"
for operation in backup restore; do
    for call in $syscalls; do
        scene "$work/count" "$operation"
        XDG_CONFIG_HOME="$work/count/config" strace -f -qq -e trace="$call" -o "$work/trace" \
            "$helper" "$operation" "$work/count/data" >/dev/null \
            || { echo "the $operation failed under strace"; exit 1; }
        count=$(grep -c "$call(" "$work/trace" || true)
        n=1
        while [ "$n" -le "$count" ]; do
            echo "$operation $call $n" >> "$work/list"
            n=$((n + 1))
        done
    done
done

export work helper tables
xargs -P "$(nproc)" -I{} env SWEEP_POINT="{}" sh "$0" "$1" "$2" "$work" < "$work/list" > "$work/found"
points=$(wc -l < "$work/list")
failures=$(grep -c INCONSISTENT "$work/found" || true)
killed=$(grep -c '^killed$' "$work/found" || true)
grep INCONSISTENT "$work/found" || true
echo "kill sweep: $points points, $killed killed, $failures inconsistent"
[ "$failures" -eq 0 ]

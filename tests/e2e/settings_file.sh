# Shell functions that read the settings file the program writes, and make one it cannot
# write. Source it after e2e.sh.

# The thirteen keys a save writes, as section/key.
SETTINGS_KEYS=(Position/Left Position/Top Position/Width Position/Height Position/ColSplit
    Font/Name Font/Size Font/Color Font/Bold Font/Italic Options/Toolbar Options/Hints
    Options/Sorted)

# The value of key $3 in section [$2] of settings file $1, without a carriage return; fails when
# the key is not there.
ini_value() {
    awk -v section="[$2]" -v key="$3" '
        { sub(/\r$/, "") }
        /^\[/ { inside = ($0 == section); next }
        inside && index($0, key "=") == 1 { print substr($0, length(key) + 2); found = 1; exit }
        END { exit !found }
    ' "$1"
}

# Prints the keys of SETTINGS_KEYS that settings file $1 lacks, one a line.
missing_keys() {
    local key
    for key in "${SETTINGS_KEYS[@]}"; do
        ini_value "$1" "${key%/*}" "${key#*/}" >/dev/null || echo "$key"
    done
}

# Prints the temporary files that a save leaves beside settings file $1 (".NAME.N.tmp").
leftover_temporaries() {
    local folder name
    folder=$(dirname "$1")
    name=$(basename "$1")
    find "$folder" -maxdepth 1 -name ".$name.*.tmp" -printf '%f\n'
}

# Prints a settings file of about $1 MiB that holds none of the program's keys: a section of
# notes, as another tool might keep beside them. Large, so that each save takes a while.
large_settings_file() {
    awk -v lines=$(($1 * 1024 * 1024 / 64)) 'BEGIN {
        printf "[Notes]\r\n"
        for (i = 0; i < lines; i++) printf "Note%06d=%052d\r\n", i, i
    }'
}

# Makes settings file $1 one that no save can replace: immutable, or where the file system or
# the process cannot set that flag, a folder in its place. Sets SAVES_REFUSED_BY to "immutable"
# or "folder".
refuse_saves() {
    if make_immutable "$1"; then
        SAVES_REFUSED_BY=immutable
    else
        rm -f "$1"
        mkdir "$1"
        SAVES_REFUSED_BY=folder
    fi
}

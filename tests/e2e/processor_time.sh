# Whether a process idles. Source it after e2e.sh.

# The processor time that process $1 has taken, in clock ticks.
cpu_ticks() {
    local stat fields
    stat=$(<"/proc/$1/stat")
    read -r -a fields <<<"${stat##*) }"
    echo $((fields[11] + fields[12]))
}

# A program that waits for nothing takes next to no processor time, one that reads a broken
# connection at every turn of its loop all it can get: fails when process $1 takes half of two
# seconds; "$2" says after what.
expect_idle() {
    local before after tick
    tick=$(getconf CLK_TCK)
    before=$(cpu_ticks "$1")
    sleep 2
    after=$(cpu_ticks "$1")
    [ $((after - before)) -lt "$tick" ] ||
        fail "$2: the program took $(((after - before) * 500 / tick)) ms of processor time a second"
}

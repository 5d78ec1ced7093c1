# Sourced by the whole-program script benchmarks.
#
# new_home WORK: makes a fresh home folder under WORK (with a runtime folder of its own, so that
# no other instance of the user hands the program a drawing) and prints its path.
# run_in_home PROGRAM HOME SCRIPT: runs "PROGRAM -nologo -b SCRIPT" offscreen with HOME as the
# user's home and prints "WALL CPU": the milliseconds from its start to its end (start-up
# included) and the processor time it took (user and system, milliseconds), which a loaded
# machine disturbs less; fails, with the end of its output, when the program fails.
# write_command_script N FILE: writes a script of N commands, SETVAR and LINE taking turns, that
# ends with QUIT (the commands the script benchmarks time).
new_home() {
  local home
  home="$(mktemp -d "$1/home.XXXX")"
  mkdir -m 700 "$home/run"
  echo "$home"
}

run_in_home() {
  local program="$1" home="$2" script="$3" log cpu
  log="$home/output.txt"
  cpu="$home/cpu.txt"
  if ! /usr/bin/time -o "$cpu" -f "%e %U %S" env -u KVT_EXAMPLE_LOG HOME="$home" XDG_CONFIG_HOME="$home/.config" \
      XDG_DATA_HOME="$home/.local/share" XDG_RUNTIME_DIR="$home/run" QT_QPA_PLATFORM=offscreen \
      "$program" -nologo -b "$script" >"$log" 2>&1; then
    echo "the program failed on $script:" >&2
    tail -20 "$log" >&2
    return 1
  fi
  awk '{ printf "%d %d\n", $1 * 1000, ($2 + $3) * 1000 }' "$cpu"
}

write_command_script() {
  awk -v n="$1" 'BEGIN {
    for (i = 0; i < n; i++) {
      if (i % 2 == 0) printf "SETVAR LTSCALE %d\n", 1 + i % 7;
      else printf "LINE %d,%d @1,1\n\n", i % 1000, int(i / 1000);
    }
    print "QUIT"; print "N";
  }' > "$2"
}

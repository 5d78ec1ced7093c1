# What the automation benchmarks share (sourced).

# Writes the command script of $1 commands to $2, as bench/commands/script.sh makes it: SETVAR
# and LINE of one segment mixed (the empty line ends each LINE), then QUIT declines to save the
# changed drawing.
write_script() {
  awk -v n="$1" 'BEGIN {
    for (i = 0; i < n; i++) {
      if (i % 2 == 0) printf "SETVAR USERI2 %d\n", i % 30000;
      else printf "LINE %d,%d @1,1\n\n", i % 1000, int(i / 1000);
    }
    print "QUIT"; print "N";
  }' > "$2"
}

# On a private session bus, starts the listener $1 (a command line: bench_dbus_listen or
# listen.py) for the signals of the bus name $2 until it has heard $3 of the script's, waits until
# it listens, runs the rest of the arguments, then waits for the listener; the listener's line is
# left in the file $4.
listened() {
  local listener="$1" name="$2" expected="$3" heard="$4"
  shift 4
  dbus-run-session -- bash -c "
    $listener '$name' '$expected' > '$heard' 2> '$heard.ready' &
    listener=\$!
    until grep -q listening '$heard.ready' 2>/dev/null; do sleep 0.1; done
    \"\$@\"
    wait \$listener" listened "$@"
}

# A fresh home in a folder of its own ($work, removed at the end), with a runtime folder and the
# offscreen platform, for the program the benchmark runs.
fresh_home() {
  work="$(mktemp -d)"
  trap 'rm -rf "$work"' EXIT
  export HOME="$work" XDG_CONFIG_HOME="$work/.config" XDG_DATA_HOME="$work/.local/share" XDG_RUNTIME_DIR="$work/run"
  export QT_QPA_PLATFORM=offscreen
  mkdir -m 700 "$work/run"
}

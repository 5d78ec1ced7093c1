# Sourced by the whole-program script benchmarks.
#
# new_home WORK: makes a fresh home folder under WORK (with a runtime folder of its own, so that
# no other instance of the user hands the program a drawing) and prints its path.
# run_in_home PROGRAM HOME SCRIPT: runs "PROGRAM -nologo -b SCRIPT" offscreen with HOME as the
# user's home and prints the milliseconds from its start to its end (start-up included); fails,
# with the end of its output, when the program fails.
new_home() {
  local home
  home="$(mktemp -d "$1/home.XXXX")"
  mkdir -m 700 "$home/run"
  echo "$home"
}

run_in_home() {
  local program="$1" home="$2" script="$3" start end log
  log="$home/output.txt"
  start=$(date +%s%N)
  if ! env -u KVT_EXAMPLE_LOG HOME="$home" XDG_CONFIG_HOME="$home/.config" XDG_DATA_HOME="$home/.local/share" \
      XDG_RUNTIME_DIR="$home/run" QT_QPA_PLATFORM=offscreen "$program" -nologo -b "$script" >"$log" 2>&1; then
    echo "the program failed on $script:" >&2
    tail -20 "$log" >&2
    return 1
  fi
  end=$(date +%s%N)
  echo $(( (end - start) / 1000000 ))
}

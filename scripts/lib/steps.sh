# Quiet steps for the scripts: each step says what it does in one line and
# keeps its output in a log under build/logs/, shown only when it fails.
# Builds show a percentage (one updating line on a terminal, a line every
# quarter otherwise). What a failed step printed goes to standard output,
# beside the progress lines, so a log that keeps only standard output (CI)
# still says what failed.

steps_logs=build/logs
mkdir -p "$steps_logs"

# mawk (Debian's default awk) reads a pipe in blocks unless told to read it
# line by line; without that the percentage would arrive all at once.
steps_awk=(awk)
if awk -W version 2>&1 | grep -q mawk; then steps_awk=(awk -W interactive); fi

# step NAME COMMAND...: runs COMMAND with its output in build/logs/NAME.log.
step() {
  local name=$1
  shift
  local log="$steps_logs/$name.log"
  if ! "$@" >"$log" 2>&1; then
    echo "$name failed; its output ($log):"
    cat "$log"
    return 1
  fi
}

# build_step NAME CMAKE-BUILD-ARGS...: cmake --build with a percentage.
build_step() {
  local name=$1
  shift
  local log="$steps_logs/$name.log"
  local tty=0
  [ -t 1 ] && tty=1
  { cmake --build "$@" 2>&1; echo $? >"$log.status"; } | tee "$log" | "${steps_awk[@]}" -v name="$name" -v tty="$tty" -v status_file="$log.status" '
    match($0, /^\[[0-9]+\/[0-9]+\]/) {
      split(substr($0, 2, RLENGTH - 2), nm, "/")
      pct = int(100 * nm[1] / nm[2])
      if (tty == 1) { printf "\r\033[K%s: building %3d%%", name, pct; fflush() }
      else if (pct >= next_mark && nm[2] > 2) { printf "%s: building %d%%\n", name, pct; fflush(); next_mark = pct - pct % 25 + 25 }
    }
    END {
      getline status < status_file
      if (status != 0) { if (tty == 1) printf "\r\033[K"; exit }
      if (pct == "" || pct == 0 && nm[2] <= 2) { if (tty == 1) printf "\r\033[K"; printf "%s: up to date\n", name }
      else if (tty == 1) printf "\r\033[K%s: building 100%%\n", name
      else if (pct < 100) printf "%s: building 100%%\n", name
    }
  '
  local status
  status=$(cat "$log.status")
  rm -f "$log.status"
  if [ "$status" -ne 0 ]; then
    echo "$name: the build failed; its output ($log):"
    grep -v '^\[[0-9]*/[0-9]*\] ' "$log" || true
    return "$status"
  fi
}

# test_step NAME CTEST-ARGS...: runs ctest, says how many passed; on a
# failure shows the failed tests' output.
test_step() {
  local name=$1
  shift
  local log="$steps_logs/$name.log"
  local status=0
  ctest --output-on-failure "$@" >"$log" 2>&1 || status=$?
  local summary
  summary=$(grep -E '^[0-9]+% tests passed' "$log" | tail -1 || true)
  echo "$name: ${summary:-no summary from ctest (see $log)}"
  if [ "$status" -ne 0 ]; then
    echo "$name: failed; the failing tests' output ($log):"
    # The passing tests' one-line entries are left out.
    grep -vE '^ *[0-9]+/[0-9]+ Test +#[0-9]+: .* Passed|^ +Start +[0-9]+: ' "$log" || true
    return "$status"
  fi
}

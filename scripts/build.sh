# Sourced by scripts/play and scripts/test: configures and builds a build folder quietly.
#   JOBS       parallel compile and test jobs (default: every core this process may use)
#   ccache     used when installed, with the project root as its base folder, so that clones at
#              different paths share cached objects; CCACHE_DISABLE=1 turns it off
# The full configure and build output goes to DIR/configure.log and DIR/build.log; the terminal
# gets one progress line, and the log's tail when something fails.

jobs=${JOBS:-$(nproc 2>/dev/null || echo 2)}
case "$jobs" in
  ''|*[!0-9]*|0) echo "${0##*/}: JOBS must be a positive number, not '$jobs'" >&2; exit 2 ;;
esac

launcher=()
if command -v ccache >/dev/null; then
  export CCACHE_BASEDIR=${CCACHE_BASEDIR:-$PWD}
  launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi

# fail_with_log LOG WHAT: prints the end of LOG and stops.
fail_with_log() {
  echo "${0##*/}: $2 failed; the last lines of $1:" >&2
  tail -n 40 "$1" >&2
  exit 1
}

# configure DIR cmake-options...
configure() {
  local dir=$1; shift
  mkdir -p "$dir"
  cmake -S . -B "$dir" -G Ninja "${launcher[@]}" "$@" >"$dir/configure.log" 2>&1 ||
    fail_with_log "$dir/configure.log" "configuring $dir"
}

# build DIR [cmake --build options...]: one progress line on a terminal, nothing more elsewhere.
build() {
  local dir=$1; shift
  local log=$dir/build.log start=$SECONDS line
  local tty=0
  : >"$log"
  [ -t 1 ] && tty=1
  if ! cmake --build "$dir" -j "$jobs" "$@" 2>&1 | while IFS= read -r line; do
        printf '%s\n' "$line" >>"$log"
        if [ "$tty" -eq 1 ] && [[ "$line" =~ ^\[([0-9]+/[0-9]+)\] ]]; then
          printf '\rbuilding %s: %s' "$dir" "${BASH_REMATCH[1]}"
        fi
      done; then
    [ "$tty" -eq 1 ] && printf '\n'
    fail_with_log "$log" "building $dir"
  fi
  [ "$tty" -eq 1 ] && printf '\r\033[K'
  echo "built $dir in $((SECONDS - start)) s with $jobs jobs (log: $log)"
}

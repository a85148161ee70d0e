# Shared by scripts/run and scripts/test. Source it; it sets ROOT to the repository.
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="${TC_BUILD_DIR:-$ROOT/build}"  # another build folder for side-by-side builds

PACKAGES=(build-essential cmake pkg-config libsdl2-dev libsdl2-ttf-dev libsdl2-image-dev
  libcurl4-openssl-dev libpng-dev libjpeg62-turbo-dev libgif-dev libfontconfig-dev
  libgtest-dev googletest fonts-dejavu-core python3
  clang-14 libclang-rt-14-dev libbenchmark-dev chromium)

say() { echo "== $*" >&2; }

# Installs the Debian packages that are not installed yet.
ensure_packages() {
  local missing=() p
  for p in "${PACKAGES[@]}"; do
    dpkg -s "$p" >/dev/null 2>&1 || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  say "installing ${missing[*]}"
  local sudo=()
  [ "$(id -u)" -ne 0 ] && sudo=(sudo)
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -q
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q "${missing[@]}"
}

# Configures and builds everything into build/.
build_all() {
  say "building into $BUILD"
  cmake -S "$ROOT" -B "$BUILD" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  cmake --build "$BUILD" -j "$(nproc)"
}

# True when there is no display to open a window on.
headless_machine() { [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; }

SERVER_PID=""

# Starts the feed server on a free loopback port serving folder $1; sets SERVER_PORT.
start_feed_server() {
  local fifo
  fifo="$(mktemp -u)"
  mkfifo "$fifo"
  python3 "$ROOT/tools/feed_server/feed_server.py" --root "$1" >"$fifo" &
  SERVER_PID=$!
  trap stop_feed_server EXIT
  read -r SERVER_PORT <"$fifo" || true
  rm -f "$fifo"
  if ! [[ "${SERVER_PORT:-}" =~ ^[0-9]+$ ]]; then
    echo "feed server did not start" >&2
    exit 1
  fi
  say "feed server on http://127.0.0.1:$SERVER_PORT serving $1"
}

stop_feed_server() {
  if [ -n "$SERVER_PID" ]; then
    kill "$SERVER_PID" 2>/dev/null || true
    wait "$SERVER_PID" 2>/dev/null || true
    SERVER_PID=""
  fi
}

ASAN_BUILD="${TC_ASAN_BUILD_DIR:-$ROOT/build-asan}"
FUZZ_SECONDS_CI=20  # each fuzz target's time in CI

# Leaks of the system libraries that the app cannot free: fontconfig's and the video and
# sound drivers' caches live until the process ends.
LSAN_SUPPRESSIONS="leak:libfontconfig.so
leak:libSDL2-2.0.so
leak:libdbus-1.so
leak:libX11.so
leak:libEGL
leak:libGLX"

# Builds the whole suite with the address and undefined-behaviour sanitizers (same compiler)
# into $ASAN_BUILD and runs it, leak detection on; the children the tests start inherit it.
run_sanitizer_suite() {
  say "sanitizer build into $ASAN_BUILD"
  cmake -S "$ROOT" -B "$ASAN_BUILD" -DTC_SANITIZE=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    >/dev/null || return 1
  cmake --build "$ASAN_BUILD" -j "$(nproc)" || return 1
  local supp
  supp="$(mktemp)"
  printf '%s\n' "$LSAN_SUPPRESSIONS" >"$supp"
  (cd "$ASAN_BUILD" &&
    ASAN_OPTIONS=detect_leaks=1:abort_on_error=0:strict_string_checks=1 \
      LSAN_OPTIONS="suppressions=$supp:print_suppressions=0" \
      UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
      ctest --output-on-failure -j "$(nproc)")
  local status=$?
  rm -f "$supp"
  return $status
}

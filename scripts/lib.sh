# Shared by scripts/run and scripts/test. Source it; it sets ROOT to the repository.
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="${TC_BUILD_DIR:-$ROOT/build}"  # another build folder for side-by-side builds

# What building and running the app needs (scripts/run), then what the tests need besides.
PACKAGES=(build-essential cmake pkg-config libsdl2-dev libsdl2-ttf-dev libsdl2-image-dev
  libcurl4-openssl-dev libpng-dev libjpeg62-turbo-dev libgif-dev libfontconfig-dev
  fonts-dejavu-core python3 gettext)
TEST_PACKAGES=(libgtest-dev googletest nlohmann-json3-dev clang-14 libclang-rt-14-dev libbenchmark-dev
  xvfb openbox xdotool wmctrl x11-utils x11-apps help2man desktop-file-utils appstream chromium
  openssl nginx locales)
# What the browser build needs besides (scripts/web); its tests use chromium and nginx above.
WEB_PACKAGES=(emscripten dpkg-dev nodejs python3-fonttools)

say() { echo "== $*" >&2; }

# Installs the Debian packages given (all of both lists when none are) that are not
# installed yet.
ensure_packages() {
  local missing=() p wanted=("$@")
  [ ${#wanted[@]} -eq 0 ] && wanted=("${PACKAGES[@]}" "${TEST_PACKAGES[@]}")
  for p in "${wanted[@]}"; do
    dpkg -s "$p" >/dev/null 2>&1 || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  say "installing ${missing[*]}"
  local sudo=()
  [ "$(id -u)" -ne 0 ] && sudo=(sudo)
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -q
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q "${missing[@]}"
}

# Configures and builds everything, tests included, into build/.
build_all() {
  say "building into $BUILD"
  cmake -S "$ROOT" -B "$BUILD" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=ON >/dev/null
  cmake --build "$BUILD" -j "$(nproc)"
}

# Builds only the app into build/. A new build folder is configured without the tests, so
# that GoogleTest need not be installed; one that scripts/test made keeps them.
build_app() {
  say "building the app into $BUILD"
  local testing=()
  [ -f "$BUILD/CMakeCache.txt" ] || testing=(-DBUILD_TESTING=OFF)
  cmake -S "$ROOT" -B "$BUILD" -DCMAKE_BUILD_TYPE=RelWithDebInfo "${testing[@]}" >/dev/null
  cmake --build "$BUILD" -j "$(nproc)" --target tarvik-clima
}

# Folders made with temp_dir, removed when the script ends however it ends.
TEMP_DIRS=()
temp_dir() {
  local dir
  dir="$(mktemp -d)"
  TEMP_DIRS+=("$dir")
  REPLY="$dir"
}

cleanup() {
  stop_feed_server
  if [ ${#TEMP_DIRS[@]} -gt 0 ]; then rm -rf "${TEMP_DIRS[@]}"; fi
}
trap cleanup EXIT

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

# Installs the npm packages that drive the browser (package-lock.json) when missing or older.
ensure_node_packages() {
  if [ ! -f "$ROOT/node_modules/.package-lock.json" ] ||
    [ "$ROOT/package-lock.json" -nt "$ROOT/node_modules/.package-lock.json" ]; then
    (cd "$ROOT" && npm ci --no-audit --no-fund --loglevel=error)
  fi
}

# Runs the page's browser tests (tests/web) on the site that scripts/web built.
run_web_tests() {
  say "browser tests of the page"
  ensure_node_packages && (cd "$ROOT" && node --test tests/web/)
}

ASAN_BUILD="${TC_ASAN_BUILD_DIR:-$ROOT/build-asan}"
FUZZ_SECONDS_CI=20  # each fuzz target's time in CI

# Leaks of the system libraries that the app cannot free: fontconfig's and the video and
# sound drivers' caches live until the process ends, and so does the C library's record of
# the locale's name that setlocale() makes when the messages' language is chosen.
LSAN_SUPPRESSIONS="leak:libfontconfig.so
leak:libSDL2-2.0.so
leak:libdbus-1.so
leak:libX11.so
leak:libEGL
leak:libGLX
leak:__argz_add_sep"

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

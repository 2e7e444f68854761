# Shared by the scripts in this folder: makes sure the Debian packages the build needs are
# installed, and configures and builds a preset. Each phase prints one line; the tools' own
# output goes to a log file under build/, shown when the phase fails. Sourced, not run.

SLINGBALL_PACKAGES=(
  cmake ninja-build g++ pkg-config python3
  libbox2d-dev libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev
  libglm-dev nlohmann-json3-dev libpugixml-dev zlib1g-dev libsqlite3-dev
  libcurl4-openssl-dev libgif-dev libssl-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  # The Java host bridge: JNI headers, the JVM its tests start, javac for the Java sources.
  default-jdk-headless
  xvfb xauth fonts-dejavu-core clang-format
  # Chinese text: the fallback font for every character of the Chinese string table.
  fonts-wqy-microhei
)

# Clang with its sanitizer and libFuzzer runtimes, for the fuzz preset (scripts/fuzz).
SLINGBALL_FUZZ_PACKAGES=(clang libclang-rt-14-dev)

SLINGBALL_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

# The packages of the arguments that are not installed.
slingball_missing_packages() {
  local missing=()
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  echo "${missing[@]}"
}

# Runs a command with its output going to the log file; on failure shows the log's end and exits.
slingball_logged() {
  local log=$1; shift
  mkdir -p "$(dirname "$log")"
  if ! "$@" >>"$log" 2>&1; then
    echo "Failed: $* (the last lines of $log follow)" >&2
    tail -n 60 "$log" >&2
    exit 1
  fi
}

# Installs the packages given (default: the build's) that are missing; as another user than root
# prints the line that installs them and stops.
slingball_ensure_packages() {
  local wanted=("$@")
  [ ${#wanted[@]} -eq 0 ] && wanted=("${SLINGBALL_PACKAGES[@]}")
  local missing
  missing=$(slingball_missing_packages "${wanted[@]}")
  [ -z "$missing" ] && return 0
  if [ "$(id -u)" -eq 0 ]; then
    echo "Installing packages: $missing"
    local log="$SLINGBALL_ROOT/build/packages.log"
    mkdir -p "$SLINGBALL_ROOT/build"
    : >"$log"
    export DEBIAN_FRONTEND=noninteractive
    slingball_logged "$log" apt-get update -q
    # shellcheck disable=SC2086
    slingball_logged "$log" apt-get install -y -q --no-install-recommends $missing
  else
    echo "Some packages are missing. Install them with (as root, or with sudo where installed):"
    echo "  sudo apt-get install -y $missing"
    exit 1
  fi
}

# Configures (once) and builds the given preset with Ninja; CMAKE_BUILD_PARALLEL_LEVEL sets the
# number of parallel jobs (default: one per core).
slingball_build() {
  local preset=$1; shift
  cd "$SLINGBALL_ROOT" || exit 1
  local log="build/$preset.log"
  mkdir -p build
  : >"$log"
  if [ ! -f "build/$preset/build.ninja" ]; then
    echo "Configuring build/$preset…"
    slingball_logged "$log" cmake --preset "$preset"
  fi
  echo "Building build/$preset…"
  slingball_logged "$log" cmake --build "build/$preset" -j "${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}" "$@"
}

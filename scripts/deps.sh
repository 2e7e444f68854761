# Shared by scripts/play and scripts/test: makes sure the Debian packages the build needs are
# installed. Sourced, not run.

SLINGBALL_PACKAGES=(
  cmake ninja-build g++ pkg-config python3
  libbox2d-dev libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev
  libglm-dev nlohmann-json3-dev libpugixml-dev zlib1g-dev libsqlite3-dev
  libcurl4-openssl-dev libgif-dev libssl-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth fonts-dejavu-core
)

# Clang and its sanitizer and libFuzzer runtimes, for the fuzz preset (scripts/fuzz).
SLINGBALL_FUZZ_PACKAGES=(clang libclang-rt-14-dev)

# Prints the packages of the given list (default: SLINGBALL_PACKAGES) that are not installed.
slingball_missing_packages() {
  local missing=()
  local wanted=("$@")
  [ ${#wanted[@]} -eq 0 ] && wanted=("${SLINGBALL_PACKAGES[@]}")
  for p in "${wanted[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  echo "${missing[@]}"
}

# Installs the packages of the given list (default: SLINGBALL_PACKAGES) that are missing.
slingball_ensure_packages() {
  local missing
  missing=$(slingball_missing_packages "$@")
  [ -z "$missing" ] && return 0
  if [ "$(id -u)" -eq 0 ]; then
    echo "Installing: $missing"
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -q >/dev/null
    # shellcheck disable=SC2086
    apt-get install -y -q --no-install-recommends $missing >/dev/null
  else
    echo "Some packages are missing. Install them with:"
    echo "  sudo apt-get install -y $missing"
    exit 1
  fi
}

# Configures (once) and builds the given preset with Ninja, SLINGBALL_JOBS jobs at a time
# (default: one per core).
slingball_build() {
  local preset=$1; shift
  local root
  root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
  cd "$root" || exit 1
  if [ ! -f "build/$preset/build.ninja" ]; then
    cmake --preset "$preset" >/dev/null || exit 1
  fi
  cmake --build "build/$preset" -j "${SLINGBALL_JOBS:-$(nproc)}" "$@" || exit 1
}

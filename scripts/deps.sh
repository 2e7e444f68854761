# Shared by scripts/play and scripts/test: makes sure the Debian packages the build needs are
# installed. Sourced, not run.

SLINGBALL_PACKAGES=(
  cmake ninja-build g++ pkg-config python3
  libbox2d-dev libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev
  libglm-dev nlohmann-json3-dev libpugixml-dev zlib1g-dev libsqlite3-dev
  libcurl4-openssl-dev libgif-dev libssl-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth fonts-dejavu-core clang-format
)

slingball_missing_packages() {
  local missing=()
  for p in "${SLINGBALL_PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  echo "${missing[@]}"
}

slingball_ensure_packages() {
  local missing
  missing=$(slingball_missing_packages)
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

# Configures (once) and builds the given preset with Ninja.
slingball_build() {
  local preset=$1; shift
  local root
  root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
  cd "$root" || exit 1
  if [ ! -f "build/$preset/build.ninja" ]; then
    cmake --preset "$preset" >/dev/null || exit 1
  fi
  cmake --build "build/$preset" -j "$(nproc)" "$@" || exit 1
}

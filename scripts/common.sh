# Shared by scripts/test and scripts/run: installs what is missing and builds.
# Sourced, not run.

ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
BUILD_DIR=${BUILD_DIR:-$ROOT/build}

# Everything the build, the tests and the default dictionary need.
PACKAGES=(
  cmake ninja-build g++ clang pkg-config
  libgtest-dev libgmock-dev libbenchmark-dev
  qt6-base-dev qt6-translations-l10n libsqlite3-dev sqlite3 zlib1g-dev libx11-dev libxtst-dev libxfixes-dev
  xvfb xauth openbox xdotool xclip imagemagick x11-utils fonts-dejavu-core dbus-x11
  nodejs npm
  dictd dict hyperfine
  dict-freedict-fin-eng dict-freedict-fin-swe dict-freedict-fin-deu
  dict-freedict-swe-fin dict-freedict-deu-fin dict-freedict-swe-deu
  dict-freedict-deu-swe dict-freedict-deu-rus dict-freedict-swe-rus
  dict-freedict-eng-fin
  dict-freedict-fin-pol dict-freedict-pol-rus dict-freedict-fin-fra dict-freedict-fra-rus
  dict-freedict-fin-ita dict-freedict-ita-rus dict-freedict-fin-nld dict-freedict-nld-rus
  wordnet-base liblzma-dev xz-utils hunspell hunspell-en-us
  libvoikko1 voikko-fi python3-libvoikko libhunspell-1.7-0 hunspell-sv hunspell-de-de hunspell-ru myspell-et
  desktop-file-utils appstream wmctrl
  libwayland-dev libwayland-bin wayland-protocols sway qt6-wayland dbus-daemon
)

# Only the benchmarks need these: a real GTK text program for the Glance
# benchmark (bench/glance/run).
BENCH_PACKAGES=(yad)

as_root() {
  if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo -n "$@"; fi
}

# Installs what is missing of the packages named, or of PACKAGES.
ensure_packages() {
  local wanted=("$@")
  [ ${#wanted[@]} -eq 0 ] && wanted=("${PACKAGES[@]}")
  local missing=()
  local p
  for p in "${wanted[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  # nodejs may come from elsewhere than Debian; a working node and npm are enough.
  if command -v node >/dev/null && command -v npm >/dev/null; then
    local kept=()
    for p in "${missing[@]}"; do [ "$p" = nodejs ] || [ "$p" = npm ] || kept+=("$p"); done
    missing=("${kept[@]}")
  fi
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}"
  as_root env DEBIAN_FRONTEND=noninteractive apt-get update -qq
  as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}" </dev/null
}

build() {
  local type=${1:-Debug}
  cmake -S "$ROOT" -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE="$type" >/dev/null
  cmake --build "$BUILD_DIR" -j "${JOBS:-$(nproc)}"
}

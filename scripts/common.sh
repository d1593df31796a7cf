# SPDX-License-Identifier: GPL-3.0-or-later
# Shared by scripts/test and scripts/run: installs what is missing and builds.
# Sourced, not run.

ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
BUILD_DIR=${BUILD_DIR:-$ROOT/build}

# Everything the build, the tests and the default dictionary need.
PACKAGES=(
  cmake ninja-build g++ clang clang-format clang-tidy pkg-config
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
  # apt-get update does not wait for the lists' lock: another package manager
  # that took it in between is waited for, and the update tried again.
  apt_get update -qq || apt_get update -qq
  apt_get install -y -qq --no-install-recommends "${missing[@]}"
}

# The files dpkg and apt lock (with fcntl) while they change the system or its
# package lists.
APT_LOCKS=(/var/lib/dpkg/lock-frontend /var/lib/dpkg/lock /var/lib/apt/lists/lock /var/cache/apt/archives/lock)

# Prints "PID FILE NAME" of a process that holds one of APT_LOCKS, or nothing.
# /proc/locks names a locked file by its inode; any user may read it.
apt_lock_holder() {
  local file inode pid
  for file in "${APT_LOCKS[@]}"; do
    inode=$(stat -c %i "$file" 2>/dev/null) || continue
    # A line with "->" is a process waiting for the lock, not its holder.
    pid=$(awk -v ino="$inode" '$3 != "->" { n = split($6, f, ":"); if (f[n] == ino) { print $5; exit } }' \
      /proc/locks 2>/dev/null)
    if [ -n "$pid" ]; then
      echo "$pid $file $(cat "/proc/$pid/comm" 2>/dev/null || echo unknown)"
      return
    fi
  done
}

# Waits while another package manager (often the automatic updater of a fresh
# system) holds the locks, saying so; gives up after APT_LOCK_WAIT seconds.
wait_for_apt() {
  local limit=${APT_LOCK_WAIT:-1800} waited=0 holder pid file name
  while holder=$(apt_lock_holder) && [ -n "$holder" ]; do
    read -r pid file name <<<"$holder"
    if [ "$waited" -ge "$limit" ]; then
      echo "Gave up after $((waited / 60)) min: $file is still held by process $pid ($name)." >&2
      return 1
    fi
    if [ "$waited" = 0 ]; then
      echo "Waiting for another package manager to finish: process $pid ($name) holds $file..." >&2
    elif [ $((waited % 60)) = 0 ]; then
      echo "  still waiting for process $pid ($name), $((waited / 60)) min so far" >&2
    fi
    sleep 2
    waited=$((waited + 2))
  done
}

# apt-get as root, without questions, once the locks are free. The lock
# timeout covers another package manager that starts in between.
apt_get() {
  wait_for_apt
  as_root env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout="${APT_LOCK_WAIT:-1800}" "$@" </dev/null
}

build() {
  local type=${1:-Debug}
  cmake -S "$ROOT" -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE="$type" >/dev/null
  cmake --build "$BUILD_DIR" -j "${JOBS:-$(nproc)}"
}

# Shared by run.sh and test.sh: installs what a fresh Debian machine lacks and
# builds the project. Sourced, not run.

WRENLET_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

# What building and running the program needs.
wrenlet_build_packages=(cmake g++ make pkg-config qt6-base-dev qt6-svg-dev libqt6svg6 libx11-dev libacl1-dev
  libgl-dev fonts-dejavu-core fonts-liberation
  # The word lists of growing size: ENGLISH.DCT is built from the large one, and
  # together they say how common each of its words is (ENGLISH.TIR).
  wamerican-small wamerican wamerican-large wamerican-huge)
# What the tests and benchmarks need on top.
wrenlet_test_packages=(python3 libgtest-dev libgmock-dev libbenchmark-dev poppler-utils desktop-file-utils xauth xvfb
  xdotool weston qt6-wayland)
# What building and checking the Debian package needs (dpkg-shlibdeps, file
# for CPack, and the checkers of the package test).
wrenlet_package_packages=(dpkg-dev file lintian desktop-file-utils appstream man-db xvfb xauth xdotool imagemagick)

# True when the package is installed.
wrenlet_installed() {
  dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q 'install ok installed'
}

# Installs every named package that is not installed yet; does nothing (and
# needs no network) when all are present. Without root it goes through sudo,
# which must not ask for a password (so CI never hangs at a prompt).
wrenlet_ensure_packages() {
  local missing=() pkg
  for pkg in "$@"; do
    wrenlet_installed "$pkg" || missing+=("$pkg")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  local as_root=()
  if [ "$(id -u)" -ne 0 ]; then
    if ! command -v sudo >/dev/null 2>&1 || ! sudo -n true 2>/dev/null; then
      echo "These packages are missing: ${missing[*]}" >&2
      echo "Installing them needs root, or sudo without a password prompt. Install them as root" >&2
      echo "(apt-get install ${missing[*]}) and run this again." >&2
      return 1
    fi
    as_root=(sudo -n)
  fi
  echo "Installing: ${missing[*]}"
  # sudo drops the environment, so the variable goes through env; the lock
  # timeout waits for another apt or an unattended upgrade to finish.
  local apt=("${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=120)
  "${apt[@]}" update -qq
  "${apt[@]}" install -y -qq --no-install-recommends "${missing[@]}"
}

# The fuzz targets' compiler and the sanitizer runtime that goes with the
# clang installed (libclang-rt-<major>-dev).
wrenlet_ensure_clang() {
  wrenlet_ensure_packages clang
  local major
  major=$(clang --version | sed -n 's/.*clang version \([0-9][0-9]*\).*/\1/p' | head -1)
  if [ -z "$major" ]; then
    echo "Cannot tell the version of the installed clang" >&2
    return 1
  fi
  wrenlet_ensure_packages "libclang-rt-$major-dev"
}

# Configures and builds one build folder with all cores (WRENLET_JOBS sets
# another number, for several builds side by side).
#   wrenlet_build FOLDER [cmake options...] [-- build targets...]
wrenlet_build() {
  local dir=$1; shift
  local options=() targets=()
  while [ $# -gt 0 ]; do
    if [ "$1" = "--" ]; then shift; targets=("$@"); break; fi
    options+=("$1"); shift
  done
  cmake -S "$WRENLET_ROOT" -B "$dir" "${options[@]}" >/dev/null
  if [ ${#targets[@]} -gt 0 ]; then
    cmake --build "$dir" --parallel "${WRENLET_JOBS:-$(nproc)}" --target "${targets[@]}"
  else
    cmake --build "$dir" --parallel "${WRENLET_JOBS:-$(nproc)}"
  fi
}

# What the program needs in its folder.
wrenlet_program_targets=(wrenlet wrenlet-spell wrenlet_program_files english_dictionary)

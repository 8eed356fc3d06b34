# Shared by run.sh and test.sh: installs what a fresh Debian machine lacks and
# builds the project. Sourced, not run.

WRENLET_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

wrenlet_build_packages=(cmake g++ make pkg-config qt6-base-dev qt6-svg-dev libqt6svg6 libx11-dev
  libgl-dev libgtest-dev libgmock-dev libbenchmark-dev wamerican
  fonts-dejavu-core fonts-liberation)
wrenlet_test_packages=(poppler-utils desktop-file-utils xauth xvfb xdotool weston qt6-wayland)
# What building and checking the Debian package needs (dpkg-shlibdeps, file
# for CPack, and the checkers of the package test).
wrenlet_package_packages=(dpkg-dev file lintian desktop-file-utils appstream man-db xvfb xauth xdotool)

# Installs every named package that is not installed yet; does nothing (and
# needs no network) when all are present.
wrenlet_ensure_packages() {
  local missing=() pkg
  for pkg in "$@"; do
    if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed'; then
      missing+=("$pkg")
    fi
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}"
  local sudo=()
  if [ "$(id -u)" -ne 0 ]; then
    if command -v sudo >/dev/null 2>&1; then
      sudo=(sudo)
    else
      echo "These packages are missing and this user cannot install them: ${missing[*]}" >&2
      return 1
    fi
  fi
  "${sudo[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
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

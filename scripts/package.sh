#!/usr/bin/env bash
# Builds the Debian package of Wrenlet+ in build-package/ (a release build,
# stripped, with Debian's hardening flags) and checks it with lintian.
#   scripts/package.sh [BUILD_FOLDER]
# Prints the path of the package on its last line.
set -euo pipefail
source "$(dirname "$0")/common.sh"

folder=${1:-$WRENLET_ROOT/build-package}
wrenlet_ensure_packages "${wrenlet_build_packages[@]}" "${wrenlet_package_packages[@]}"

# Debian's compiler and linker flags (hardening among them); CMake reads
# CXXFLAGS and LDFLAGS when the folder is first configured, but not CPPFLAGS.
export DEB_BUILD_MAINT_OPTIONS=${DEB_BUILD_MAINT_OPTIONS:-hardening=+all}
eval "$(dpkg-buildflags --export=sh)"
export CXXFLAGS="$CXXFLAGS $CPPFLAGS"
wrenlet_build "$folder" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr \
  -DWRENLET_BUILD_TESTS=OFF -DWRENLET_BUILD_BENCH=OFF -DWRENLET_SANITIZE=OFF

rm -rf "$folder/package"
(cd "$folder" && cpack -G DEB >/dev/null)
package=$(ls "$folder"/package/wrenlet_*.deb)
echo "Installed size: $(dpkg-deb -f "$package" Installed-Size) KiB"
echo "Depends: $(dpkg-deb -f "$package" Depends)"
if command -v lintian >/dev/null 2>&1; then
  # Errors fail the build of the package; warnings are listed.
  report=$(lintian --no-tag-display-limit "$package" || true)
  [ -n "$report" ] && echo "$report"
  if grep -q '^E:' <<<"$report"; then
    echo "lintian reports errors" >&2
    exit 1
  fi
fi
echo "$package"

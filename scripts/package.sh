#!/usr/bin/env bash
# Hoopforge: the script that builds the Debian packages
# Builds the Debian packages, FOLDER/hoopforge_<version>_<arch>.deb and the
# Python module's FOLDER/python3-hoopforge_<version>_<arch>.deb, with
# Debian's hardened packaging flags: package.sh [FOLDER] (default build-package).
# The programs go to /usr/games and their logos to /usr/share/games/hoopforge.
set -euo pipefail
cd "$(dirname "$0")/.."
folder=${1:-build-package}
scripts/setup.sh --package

# dpkg-buildflags gives what Debian builds its own packages with: -O2,
# -fstack-protector-strong, -Wformat -Werror=format-security,
# -D_FORTIFY_SOURCE=2 and, with hardening=+all, -Wl,-z,relro -Wl,-z,now.
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
cmake -S . -B "$folder" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS_RELEASE=-DNDEBUG \
    -DCMAKE_CXX_FLAGS="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS)" \
    -DCMAKE_EXE_LINKER_FLAGS="$(dpkg-buildflags --get LDFLAGS)" \
    -DCMAKE_MODULE_LINKER_FLAGS="$(dpkg-buildflags --get LDFLAGS)" \
    -DHOOPFORGE_DEBIAN_PACKAGE=ON -DHOOPFORGE_PYTHON=ON -DHOOPFORGE_TESTS=OFF -DHOOPFORGE_BENCH=OFF >/dev/null
cmake --build "$folder" -j "$(nproc)" >/dev/null
(cd "$folder" && rm -f ./*.deb && cpack -G DEB >/dev/null)
ls "$folder"/*.deb

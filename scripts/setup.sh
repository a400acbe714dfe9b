#!/usr/bin/env bash
# Installs the Debian packages that building and running need, and with
# --tests those that only the tests need, only those that are missing.
# Uses sudo when not run as root.
set -euo pipefail

packages=(
    cmake ninja-build g++ pkg-config
    libpcg-cpp-dev libcli11-dev nlohmann-json3-dev
    qt6-base-dev fonts-liberation2
    libgtest-dev libgmock-dev libbenchmark-dev
)
if [ "${1:-}" = --tests ]; then
    # The Basketball GM schema check and the libFuzzer target. libclang-rt-dev
    # comes with clang from Debian's default LLVM and pulls in the runtime of
    # that same version, libFuzzer among it.
    packages+=(python3 python3-jsonschema clang libclang-rt-dev)
    # The window under a real window manager.
    packages+=(xvfb openbox xdotool x11-utils)
fi

missing=()
for package in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
        missing+=("$package")
    fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=()
[ "$(id -u)" -ne 0 ] && sudo=(sudo)
echo "Installing: ${missing[*]}" >&2
"${sudo[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >&2

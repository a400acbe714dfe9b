#!/usr/bin/env bash
# Hoopforge: the script that installs the Debian packages the build, the page and the tests need
# Installs the Debian packages that building and running need, with --package
# those that making the Debian package needs, with --web those that building
# the page needs, and with --tests those that only the tests need (the page's
# among them), only those that are missing.
# Uses sudo when not run as root.
set -euo pipefail

packages=(
    cmake ninja-build g++ pkg-config
    libcli11-dev nlohmann-json3-dev
    qt6-base-dev fonts-liberation2 scdoc
)
if [ "${1:-}" = --package ] || [ "${1:-}" = --tests ]; then
    # cpack's dependency list comes from dpkg-shlibdeps, which finds programs with file.
    packages+=(dpkg-dev file)
    # The Python package, which the Debian package carries and the tests test.
    packages+=(python3-dev pybind11-dev)
fi
# The page: Emscripten and the header-only libraries it compiles with (fmt for
# its number texts, fast_float to read them).
if [ "${1:-}" = --web ] || [ "${1:-}" = --tests ]; then
    packages+=(emscripten libfmt-dev libfast-float-dev)
fi
if [ "${1:-}" = --tests ]; then
    # The page's tests: headless Chromium and Firefox ESR driven from Node, the
    # tools from npm (Debian's Node and npm, unless a Node with its own npm is there).
    packages+=(chromium firefox-esr)
    command -v node >/dev/null || packages+=(nodejs)
    command -v npm >/dev/null || packages+=(npm)
    packages+=(libgtest-dev libgmock-dev libbenchmark-dev)
    # The reference PCG32, which the library's own engine is tested against.
    packages+=(libpcg-cpp-dev)
    # The Basketball GM schema check and the libFuzzer target. libclang-rt-dev
    # comes with clang from Debian's default LLVM and pulls in the runtime of
    # that same version, libFuzzer among it.
    packages+=(python3 python3-jsonschema clang libclang-rt-dev)
    # The layout check of the C++ (scripts/check-format.sh).
    packages+=(clang-format)
    # The Python package's tests: pip's install of it into a virtual
    # environment, offline, and mypy over its types.
    packages+=(python3-pytest python3-numpy python3-pandas python3-distributed)
    packages+=(python3-venv python3-setuptools python3-wheel python3-mypy)
    # The window under a real window manager; its start where Qt's Wayland
    # plugin is installed; its captions with DejaVu alone.
    packages+=(xvfb openbox xdotool x11-utils qt6-wayland fonts-dejavu-core)
    # The tool's completions, as fish and zsh take them.
    packages+=(fish zsh)
    # The desktop files' validators, and the package's check in a fresh Debian.
    packages+=(desktop-file-utils appstream lintian debootstrap)
    # The variant builds: clang++ with libc++ (GoogleTest from its sources,
    # fast_float as for the page above) and Windows with MinGW-w64, its tests
    # under Wine.
    packages+=(libc++-dev libc++abi-dev googletest g++-mingw-w64-x86-64 wine wine64)
    # The Windows window's icon (icoutils' icotool) and installer (nsis), and
    # its tests: Wine's own faces, screenshots with ImageMagick.
    packages+=(icoutils nsis fonts-wine imagemagick)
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

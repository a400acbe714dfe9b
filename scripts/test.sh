#!/usr/bin/env bash
# Hoopforge: the test command: every build and every test
# Builds everything and runs every test: once in a plain Release build, once with
# AddressSanitizer and UndefinedBehaviorSanitizer, then in the variants where
# faults of portability show: clang++ with libc++, and Windows (MinGW-w64) under
# Wine. Warnings are errors here.
# `scripts/test.sh --variants` builds Release, libc++ and Windows alone and runs
# their tests, without the sanitizer build, the soak and the package check.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh --tests
# The C++ as .clang-format lays it out, before anything is built.
scripts/check-format.sh
jobs=$(nproc)
werror=-DHOOPFORGE_WERROR=ON
quick=()
package_check=-DHOOPFORGE_PACKAGE_CHECK=ON
if [ "${1:-}" = --variants ]; then
    quick=(-LE soak)
    package_check=-DHOOPFORGE_PACKAGE_CHECK=OFF
fi

# The page, built with Emscripten; its tests run with the Release build's
# (label web), their tools installed from npm as the lockfile pins them.
scripts/build-web.sh build-web "$werror"
npm ci --prefix web/tests --no-audit --no-fund --loglevel=error

# Release, as most people build: GCC warns at -O3 where it does not at -O2.
scripts/build.sh build -DCMAKE_BUILD_TYPE=Release "$werror" -DHOOPFORGE_WEB_SITE="$PWD/build-web/site" "$package_check"
ctest --test-dir build --output-on-failure -j "$jobs" "${quick[@]}"

if [ ${#quick[@]} -eq 0 ]; then
    scripts/build.sh build-sanitize -DHOOPFORGE_SANITIZE=ON -DHOOPFORGE_BENCH=OFF "$werror"
    ctest --test-dir build-sanitize --output-on-failure -j "$jobs"
fi

# clang++ with libc++: the library, the tool and their tests (the window and the
# benchmarks need Debian's libstdc++ builds of Qt and Google Benchmark).
scripts/build.sh build-libcxx -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_CXX_FLAGS=-stdlib=libc++ "$werror"
ctest --test-dir build-libcxx --output-on-failure -j "$jobs"

if command -v x86_64-w64-mingw32-g++-posix >/dev/null && command -v wine >/dev/null; then
    scripts/build.sh build-windows --toolchain cmake/mingw-w64-x86_64.cmake "$werror"
    # One Wine server for the whole run: one that quits when idle can drop a
    # test program that connects just as it goes ("recvmsg: Connection reset").
    # Its services start here, away from CTest, which would otherwise wait for
    # them to close the output they inherit.
    wine_env=(scripts/wine.sh "$PWD/build-windows/wine")
    "${wine_env[@]}" wineserver -p
    trap '"${wine_env[@]}" wineserver -k 2>/dev/null || true' EXIT
    "${wine_env[@]}" wine wineboot </dev/null >/dev/null 2>&1
    ctest --test-dir build-windows --output-on-failure -j "$jobs"
else
    echo "test.sh: no MinGW-w64 or Wine, so no Windows build (scripts/setup.sh --tests installs them)" >&2
fi

#!/usr/bin/env bash
# Hoopforge: the Wine environment of the Windows build's tests
# Runs a command in the Wine environment of the Windows build's tests:
#   scripts/wine.sh PREFIX COMMAND [ARGUMENTS...]   (COMMAND: wine, wineserver, wineboot, ...)
# The one home of that environment: the toolchain file runs each test program
# through it, and scripts/test.sh starts the Wine server with it.
set -euo pipefail
export WINEPREFIX=$1
shift
# No debug messages; without .NET and HTML engines Wine never offers to download
# them; without its menu builder it puts no entry of a Start-menu shortcut
# outside the prefix.
export WINEDEBUG=-all WINEDLLOVERRIDES='mscoree,mshtml=;winemenubuilder.exe=d'
# Wine maps Unix file names through the locale's character set: in a UTF-8
# locale every Windows name (class-été.csv) has a Unix one. A fresh system may
# set no locale at all; C.UTF-8 is built into the C library.
export LC_ALL=C.UTF-8
exec "$@"

#!/usr/bin/env bash
# Hoopforge: the Windows installer and uninstaller in a fresh Wine prefix, both install modes
# Run by on_wine_display.sh --fresh, on a display of its own. For all users,
# silently: both programs, the logos and the licence in Program Files with the
# machine's Start-menu entry; the installed tool writes the golden rows of seed
# 42; the window starts from the Start menu; the zip holds the same files; /S
# removes it all. For the user alone: everything under the user's own folder
# and keys, nothing of the machine's touched, the tool on the user's PATH when
# asked; an install over the running window closes it; an uninstall while the
# tool runs fails and changes nothing; one while the window is open asks,
# closes it and removes everything. At the end the prefix is as it was.
#   windows_installer_check.sh PREFIX SETUP ZIP PROBE GOLDEN_CSV VERSION
set -uo pipefail
prefix=$1 setup=$2 zip=$3 probe=$4 golden=$5 version=$6
wine_env=("$(dirname "$0")/../scripts/wine.sh" "$prefix")
wine=("${wine_env[@]}" wine)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

entry='Software\Microsoft\Windows\CurrentVersion\Uninstall\Hoopforge'
machine_folder="$prefix/drive_c/Program Files/Hoopforge"
machine_shortcut="$prefix/drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/Hoopforge.lnk"
user_profile="$prefix/drive_c/users/$(id -un)"
user_folder="$user_profile/AppData/Local/Programs/Hoopforge"
user_shortcut="$user_profile/AppData/Roaming/Microsoft/Windows/Start Menu/Programs/Hoopforge.lnk"
user_windows_folder="C:\\users\\$(id -un)\\AppData\\Local\\Programs\\Hoopforge"
# What the prefix holds, but for what Wine itself changes as it runs.
contents() {
    (cd "$prefix" && find . -path ./drive_c/windows -prune -o -path ./dosdevices -prune -o -print | sort)
}
installed() { # FOLDER: the files of an install
    local file logos
    for file in hoopforge.exe hoopforge-cli.exe LICENSE.txt uninstall.exe; do
        [ -f "$1/$file" ] || fail "no $file in $1"
    done
    logos=$(find "$1/schools" -name '*.gif' 2>/dev/null | wc -l)
    [ "$logos" -eq 89 ] || fail "$logos logos in $1, not 89"
}
# The uninstaller's own file goes just after it ends (a running program's
# file cannot be deleted): its folder is given a moment.
gone() { # FOLDER
    for _ in $(seq 50); do [ -e "$1" ] || return 0; sleep 0.1; done
    fail "$1 is still there, holding: $(ls -A "$1" | tr '\n' ' ')"
}
# Starts the window from FOLDER\hoopforge.exe and waits until it shows a prospect; sets window.
start_window() {
    "${wine[@]}" "$1\\hoopforge.exe" >/dev/null 2>&1 &
    window=$!
    "${wine[@]}" "$probe" press 1 logo >/dev/null || fail "the window of $1 did not show a prospect"
}
"${wine[@]}" wineboot --init >/dev/null 2>&1
contents >"$work/before"

# For all users, silently.
"${wine[@]}" "$setup" /S || fail "the installer's /S ended with status $?"
installed "$machine_folder"
[ -f "$machine_shortcut" ] || fail "no Start-menu entry for all users"
"${wine[@]}" reg query "HKLM\\$entry" /v DisplayVersion 2>/dev/null | grep -q "$version" ||
    fail "the machine's uninstall entry does not name version $version"

# The zip: the same files, byte for byte, in one folder (all but the uninstaller).
mkdir "$work/zip"
(cd "$work/zip" && cmake -E tar xf "$zip") || fail "the zip does not unpack"
diff -r --exclude=uninstall.exe "$work/zip/hoopforge-$version" "$machine_folder" || fail "the zip does not hold the installed files"

# The installed tool: its records name c:\schools\, as on every Windows machine.
sed 's|{schools}/|c:\\schools\\|g' "$golden" >"$work/golden.csv"
"${wine[@]}" 'C:\Program Files\Hoopforge\hoopforge-cli.exe' --count 5 --seed 42 >"$work/seed42.csv" ||
    fail "the installed tool ended with status $?"
cmp "$work/seed42.csv" "$work/golden.csv" || { fail "the installed tool does not write the golden rows"; diff "$work/seed42.csv" "$work/golden.csv" | head; }

# The window, from its Start-menu entry.
"${wine[@]}" start 'C:\ProgramData\Microsoft\Windows\Start Menu\Programs\Hoopforge.lnk' || fail "the Start-menu entry does not start"
"${wine[@]}" "$probe" press 2 logo || fail "the installed window did not show a prospect and its logo"
"${wine[@]}" "$probe" close || fail "the installed window did not close"

"${wine[@]}" 'C:\Program Files\Hoopforge\uninstall.exe' /S || fail "the uninstaller's /S ended with status $?"
gone "$machine_folder"
[ -e "$machine_shortcut" ] && fail "the uninstaller left the Start-menu entry for all users"
"${wine[@]}" reg query "HKLM\\$entry" >/dev/null 2>&1 && fail "the machine's uninstall entry is still there"

# For the user alone, the tool on the PATH: nothing of the machine's changes.
"${wine[@]}" "$setup" /S /CurrentUser /AddToPath || fail "the installer's /S /CurrentUser ended with status $?"
installed "$user_folder"
[ -f "$user_shortcut" ] || fail "no Start-menu entry of the user's own"
[ -e "$machine_folder" ] && fail "the install for the user alone put files in Program Files"
"${wine[@]}" reg query "HKCU\\$entry" /v InstallLocation 2>/dev/null | grep -qF "$user_windows_folder" ||
    fail "the user's uninstall entry does not name $user_windows_folder"
"${wine[@]}" reg query "HKLM\\$entry" >/dev/null 2>&1 && fail "the install for the user alone made a machine's uninstall entry"
"${wine[@]}" reg query 'HKCU\Environment' /v Path 2>/dev/null | grep -qF "$user_windows_folder" ||
    fail "the user's PATH does not hold the tool's folder"
"${wine[@]}" cmd /c 'hoopforge-cli --count 1 --seed 42' >/dev/null 2>&1 || fail "hoopforge-cli is not found on the PATH"

# Over the running window: the installer closes it and installs.
start_window "$user_windows_folder"
"${wine[@]}" "$setup" /S /CurrentUser || fail "the install over the running window ended with status $?"
wait "$window" || fail "the window closed by the installer ended with status $?"
installed "$user_folder"

# While the tool runs from the folder: the uninstaller fails and changes nothing.
mkfifo "$work/rows"
"${wine[@]}" "$user_windows_folder\\hoopforge-cli.exe" --count 10000000 --seed 1 >"$work/rows" 2>/dev/null &
tool=$!
exec 5<"$work/rows"
head -c 1000 <&5 >/dev/null
"${wine[@]}" "$user_windows_folder\\uninstall.exe" /S
status=$?
[ "$status" -eq 2 ] || fail "the uninstaller's /S beside the running tool ended with status $status, not 2"
installed "$user_folder"
"${wine[@]}" reg query "HKCU\\$entry" >/dev/null 2>&1 || fail "the uninstaller beside the running tool removed the entry"
exec 5<&-
wait "$tool"

# Interactively while the window is open: it asks, closes the window and removes everything.
start_window "$user_windows_folder"
"${wine[@]}" "$user_windows_folder\\uninstall.exe" &
uninstaller=$!
"${wine[@]}" "$probe" answer OK | grep -q 'Remove Hoopforge' || fail "the uninstaller did not ask to remove Hoopforge"
"${wine[@]}" "$probe" answer OK | grep -q 'Hoopforge is open' || fail "the uninstaller did not ask to close the window"
wait "$window" || fail "the window closed by the uninstaller ended with status $?"
"${wine[@]}" "$probe" answer Close | grep -q 'was removed' || fail "the uninstaller did not say it removed Hoopforge"
wait "$uninstaller" || fail "the interactive uninstaller ended with status $?"
gone "$user_folder"
[ -e "$user_shortcut" ] && fail "the uninstaller left the user's Start-menu entry"
"${wine[@]}" reg query "HKCU\\$entry" >/dev/null 2>&1 && fail "the user's uninstall entry is still there"
"${wine[@]}" reg query 'HKCU\Environment' /v Path 2>/dev/null | grep -qiF hoopforge && fail "the user's PATH still holds the tool's folder"

# Each uninstaller leaves a copy of itself in the temporary folder, marked
# for deletion at the next start, as Windows lets a program delete itself;
# Wine's restart is that start.
"${wine[@]}" wineboot --restart >/dev/null 2>&1
# The user's folder of programs, which Windows has from the start, stays.
contents | grep -vx './drive_c/users/[^/]*/AppData/Local/Programs' >"$work/after"
diff "$work/before" "$work/after" || fail "the uninstallers left these behind (>) or took these (<)"
# The Wine server writes the registry out as it ends.
"${wine_env[@]}" wineserver -k
grep -il hoopforge "$prefix"/*.reg && fail "the registry still names Hoopforge"

[ "$failures" -eq 0 ] || exit 1
rm -rf "$prefix" # kept where something failed, to look into
echo "both install modes install, the programs run, no running program is orphaned, and the uninstallers leave nothing of ours"

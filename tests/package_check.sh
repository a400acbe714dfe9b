#!/usr/bin/env bash
# Hoopforge: the Debian packages' check, installed and run in a minimal Debian
# Makes the Debian packages, checks them with lintian, installs them into a
# fresh minimal Debian (debootstrap --variant=minbase, its packages from the
# archive) and runs both programs and the Python module there as an ordinary user.
# package_check.sh SOURCE BUILD PROBE_FOLDER APP_ID
#   BUILD: a scratch build folder for the package.
#   PROBE_FOLDER: holds generic/librandomize_probe.so, which presses Randomize.
#   APP_ID: the window's application id, HOOPFORGE_APP_ID.
# The minimal Debian is made once and kept as a tarball in
# ${HOOPFORGE_CACHE:-${XDG_CACHE_HOME:-~/.cache}/hoopforge}, with the archive's
# packages the check has downloaded, so that later runs are fast.
set -euo pipefail
source=$1
build=$2
probe=$3
id=$4
suite=bookworm
mirror=http://deb.debian.org/debian
cache=${HOOPFORGE_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/hoopforge}
base=$cache/$suite-minbase.tar.gz
archives=$cache/$suite-archives

[ "$(id -u)" -eq 0 ] || { echo "needs root for debootstrap and chroot; skipped"; exit 77; }
for tool in debootstrap lintian; do
    command -v "$tool" >/dev/null || { echo "needs $tool; skipped"; exit 77; }
done

"$source/scripts/package.sh" "$build" >"$build.log" 2>&1 || { cat "$build.log"; exit 1; }
package=$(ls "$build"/hoopforge_*.deb)
python_package=$(ls "$build"/python3-hoopforge_*.deb)
for made in "$package" "$python_package"; do
    echo "made $(basename "$made"): $(stat -c %s "$made") bytes"
done

# lintian may say what it likes at info level, but no warning and no error.
lintian --fail-on error,warning "$package" "$python_package" 2> >(grep -v 'running with root privileges' >&2)
echo "lintian: no errors, no warnings"
# No web address that leads nowhere, in the packages' fields or their files.
for made in "$package" "$python_package"; do
    if { dpkg-deb -f "$made" Homepage; dpkg-deb --fsys-tarfile "$made" | tar -xO --wildcards '*.xml' '*/copyright' 2>/dev/null || true; } |
        grep -Eo 'https?://[^ "<]*\.invalid[^ "<]*'; then
        echo "FAIL: $(basename "$made") sends its users to an address that does not exist"
        exit 1
    fi
done
# The captions' face: a fresh Debian has DejaVu alone.
dpkg-deb -f "$package" Depends | grep -Eq '(^|, )fonts-liberation2(,|$| )' \
    || { echo "FAIL: the package does not depend on fonts-liberation2: $(dpkg-deb -f "$package" Depends)"; exit 1; }

mkdir -p "$cache" "$archives"
if [ ! -f "$base" ]; then
    echo "making a minimal $suite in $base (once)"
    fresh=$(mktemp -d)
    partial=$(mktemp "$base.XXXXXX")
    debootstrap --variant=minbase "$suite" "$fresh" "$mirror" >/dev/null
    rm -f "$fresh"/var/cache/apt/archives/*.deb
    chmod 0755 "$fresh"
    tar -C "$fresh" -czf "$partial" . && mv "$partial" "$base"
    rm -rf --one-file-system "$fresh"
fi

root=$(mktemp -d)
cleanup() {
    if mountpoint -q "$root/proc" && ! umount "$root/proc"; then
        echo "could not unmount $root/proc; $root is left as it is" >&2
        return
    fi
    rm -rf --one-file-system "$root"
}
trap cleanup EXIT
trap 'exit 1' INT TERM HUP
tar -C "$root" -xzf "$base"
chmod 0755 "$root" # as a fresh system's root is: mktemp's 0700 would shut the ordinary user out
cp "$package" "$root/tmp/hoopforge.deb"
cp "$python_package" "$root/tmp/python3-hoopforge.deb"
mkdir -p "$root/tmp/probe/generic"
cp "$probe/generic/librandomize_probe.so" "$root/tmp/probe/generic/"
cp "$archives"/*.deb "$root/var/cache/apt/archives/" 2>/dev/null || true
# The programs find their logos through /proc/self/exe.
mount -t proc proc "$root/proc"

inside() {
    chroot "$root" /usr/bin/env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin LANG=C.UTF-8 DEBIAN_FRONTEND=noninteractive \
        "$@" >>"$root/tmp/apt.log" 2>&1 || { cat "$root/tmp/apt.log"; exit 1; }
}
inside apt-get update
# Depends alone must be enough: no recommended packages.
inside apt-get install -y --no-install-recommends /tmp/hoopforge.deb /tmp/python3-hoopforge.deb
echo "installed with $(grep -c '^Setting up' "$root/tmp/apt.log") packages from the archive"
cp -n "$root"/var/cache/apt/archives/*.deb "$archives/" 2>/dev/null || true

# As an ordinary user with a login shell's PATH, which has /usr/games.
as_user() {
    chroot --userspec=nobody:nogroup "$root" /usr/bin/env -i HOME=/tmp XDG_RUNTIME_DIR=/tmp/runtime \
        LANG=C.UTF-8 "$@" /bin/sh -lc "$command"
}
mkdir -p -m 0700 "$root/tmp/runtime" && chown nobody:nogroup "$root/tmp/runtime"
failures=0

head -n 4 "$source/tests/golden/seed42.csv" | sed 's|{schools}/|/usr/share/games/hoopforge/schools/|' >"$root/tmp/golden.csv"
# The rows `command` writes, as the ordinary user, against the golden ones.
writes_the_golden_rows() {
    as_user >"$root/tmp/rows.csv"
    if cmp -s "$root/tmp/rows.csv" "$root/tmp/golden.csv"; then
        echo "$command: the golden rows"
    else
        echo "FAIL: $command differs from the golden rows:"
        diff "$root/tmp/golden.csv" "$root/tmp/rows.csv" || true
        failures=$((failures + 1))
    fi
}

command='hoopforge-cli --seed 42 --count 3'
writes_the_golden_rows
# The Python module, with NumPy alone (pandas is only recommended).
command='python3 -c "import hoopforge; hoopforge.write(\"-\", 3, seed=42)"'
writes_the_golden_rows
command='python3 -c "
import os, hoopforge
c = hoopforge.draft_class(20000, seed=1)
logos = set(c[\"logo\"])
print(c[\"feet\"].dtype, c[\"ppg\"].dtype, len(logos), all(os.path.isfile(logo) for logo in logos))"'
said=$(as_user 2>&1)
if [ "$said" = "int64 float64 89 True" ]; then
    echo "python3: hoopforge.draft_class(20000, seed=1): NumPy columns naming all 89 installed logos"
else
    echo "FAIL: hoopforge.draft_class in python3 said: $said"
    failures=$((failures + 1))
fi

command='hoopforge --version'
[ "$(as_user)" = "hoopforge $(sed -n 's/^hoopforge (\([^)]*\)).*/\1/p;q' "$source/packaging/changelog")" ] \
    || { echo "FAIL: hoopforge --version says '$(as_user)'"; failures=$((failures + 1)); }

command='hoopforge 2>&1; echo "status $?"'
said=$(as_user)
case $said in
    "hoopforge: cannot open a display"*"status 1") echo "without a display: $(head -1 <<<"$said")" ;;
    *) echo "FAIL: without a display: $said"; failures=$((failures + 1)) ;;
esac

command='hoopforge 2>&1; echo "status $?"'
said=$(as_user QT_QPA_PLATFORM=offscreen QT_PLUGIN_PATH=/tmp/probe QT_QPA_GENERIC_PLUGINS=randomize_probe:30000)
if [ "$said" = "randomize probe: 30000 presses, 89 different logos, 0 blank"$'\n'"status 0" ]; then
    echo "hoopforge on the offscreen platform: 30000 presses, 89 different logos, 0 blank"
else
    echo "FAIL: hoopforge on the offscreen platform said:"
    head -20 <<<"$said"
    failures=$((failures + 1))
fi

for installed in usr/share/man/man6/hoopforge.6.gz usr/share/man/man6/hoopforge-cli.6.gz \
    usr/share/doc/hoopforge/copyright usr/share/applications/$id.desktop usr/share/metainfo/$id.metainfo.xml \
    usr/share/bash-completion/completions/hoopforge-cli usr/share/doc/python3-hoopforge/copyright; do
    [ -f "$root/$installed" ] || { echo "FAIL: /$installed is not installed"; failures=$((failures + 1)); }
done

[ "$failures" -eq 0 ] && echo "the package installs and runs in a fresh minimal $suite"
exit $((failures > 0))

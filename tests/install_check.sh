#!/usr/bin/env bash
# Hoopforge: the check that an installed build finds its logos
# Installs a build into a scratch prefix and checks that the installed tools
# find every logo beside themselves, and so does the Python package when the
# build has it: install_check.sh BUILD APP_ID [MAN_PAGE...]
#   APP_ID: the window's application id, HOOPFORGE_APP_ID.
#   MAN_PAGE: the manual pages the build made (none when scdoc was missing).
set -euo pipefail
build=$1
id=$2
shift 2
man_pages=("$@")
# The Python that imports the installed package, and the package's folder
# relative to the prefix; unset when the build has no Python package.
python=${INSTALL_CHECK_PYTHON:-}
python_dir=${INSTALL_CHECK_PYTHON_DIR:-}
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null

schools=$prefix/share/hoopforge/schools
[ ${#man_pages[@]} -gt 0 ] || echo "no manual pages in this build (scdoc was missing), so none are checked"
for installed in bin/hoopforge bin/hoopforge-cli share/applications/$id.desktop share/metainfo/$id.metainfo.xml \
    share/icons/hicolor/{16x16,24x24,32x32,48x48,64x64,128x128,256x256}/apps/$id.png \
    share/icons/hicolor/scalable/apps/$id.svg "${man_pages[@]/#/share/man/man6/}" \
    share/bash-completion/completions/hoopforge-cli share/zsh/vendor-completions/_hoopforge-cli \
    share/fish/vendor_completions.d/hoopforge-cli.fish; do
    [ -e "$prefix/$installed" ] || { echo "missing $installed"; exit 1; }
done
# As many logos as the build tree holds, which are the source's schools/.
logos=$(find "$build/share/hoopforge/schools" -name '*.gif' | wc -l)
count=$(find "$schools" -name '*.gif' | wc -l)
[ "$count" -eq "$logos" ] || { echo "$count logos installed, not $logos"; exit 1; }
for logo in "$schools"/*.gif; do
    [ "$(head -c 4 "$logo")" = GIF8 ] || { echo "$logo is not a GIF"; exit 1; }
done

# Every logo path the installed tool writes lies in the installed folder and exists.
"$prefix/bin/hoopforge-cli" --count 30000 --seed 1 | tail -n +2 | tr -d '\r' | awk -F, '{ print $NF }' | sort -u >"$prefix/logos"
distinct=$(wc -l <"$prefix/logos")
[ "$distinct" -eq "$logos" ] || { echo "the tool named $distinct logos, not $logos"; exit 1; }
while read -r logo; do
    case $logo in
        "$schools"/*) ;;
        *) echo "$logo lies outside $schools"; exit 1 ;;
    esac
    [ -f "$logo" ] || { echo "$logo does not exist"; exit 1; }
done <"$prefix/logos"

if [ -n "$python" ]; then
    # Imported from the prefix alone, with the source and build trees out of reach.
    said=$(cd / && PYTHONPATH=$prefix/$python_dir PYTHONDONTWRITEBYTECODE=1 "$python" -c '
import sys, hoopforge, os
row = hoopforge.prospect(1, 0)
print(hoopforge.__file__, hoopforge.installed_logo_folder(), os.path.isfile(row["logo"]), sep="\n")')
    [ "$said" = "$prefix/$python_dir/hoopforge/__init__.py"$'\n'"$schools/"$'\n'"True" ] \
        || { echo "the installed Python package said: $said"; exit 1; }
fi
echo "installed layout complete: $logos logos${python:+, and the Python package}"

#!/usr/bin/env bash
# Builds the Debian package (the package preset), checks it with lintian and the desktop
# validators, then unpacks it into a temporary root and runs the program from there, with
# no source or build tree on its paths. Prints the package's path.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"
started=$SECONDS

cmake --preset package >/dev/null
cmake --build --preset package
rm -rf build/package/deb
cpack --preset package >/dev/null
deb="$(ls build/package/deb/tonkura_*.deb)"
echo "package: $deb ($(du -k "$deb" | cut -f1) KB, built in $((SECONDS - started)) s)"
dpkg-deb -f "$deb" Depends

# Errors fail the run; warnings are printed.
lintian --fail-on error --tag-display-limit 0 "$deb"

scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
dpkg-deb -x "$deb" "$scratch/root"
usr="$scratch/root/usr"
desktop-file-validate "$usr/share/applications/org.tonkura.Tonkura.desktop"
appstreamcli validate --no-net --pedantic "$usr/share/metainfo/org.tonkura.Tonkura.metainfo.xml" >/dev/null
zcat "$usr/share/man/man1/tonkura.1.gz" >"$scratch/tonkura.1"
mandoc -Tlint -W warning "$scratch/tonkura.1"
xmllint --noout "$usr/share/mime/packages/tonkura.xml" "$usr/share/icons/hicolor/scalable/apps/org.tonkura.Tonkura.svg"
if grep -q -a -F "$root" "$usr/bin/tonkura"; then
  echo "package: the executable names the source tree" >&2
  exit 1
fi

# The unpacked program, from a folder of its own, with a home of its own and a bare path.
mkdir -p "$scratch/home"
cd "$scratch"
run=(env -i HOME="$scratch/home" PATH=/usr/bin:/bin LANG=C.UTF-8 "$usr/bin/tonkura")
# A song named on the command line opens, as a file manager names it; then two keys.
said="$(printf 'F1\nCtrl+Alt+A\n' | "${run[@]}" --console "$usr/share/tonkura/Archive/sakura-sakura.mwd" 2>"$scratch/console.err")"
for line in 'さくらさくらを読み込みました。' 'プログラムを終了します。'; do
  echo "$said" | grep -q -x "$line" || { echo "$said"; cat "$scratch/console.err"; exit 1; }
done
library="$scratch/home/.local/share/tonkura/Archive"
[ -f "$library/sakura-sakura.mwd" ] || { echo "package: the song library was not installed" >&2; exit 1; }
"${run[@]}" arrange "$library/sakura-sakura.mwd" sakura.mid --seed 1 2>"$scratch/arrange.err"
[ ! -s "$scratch/arrange.err" ] || { cat "$scratch/arrange.err"; exit 1; }
[ "$(head -c 4 sakura.mid)" = MThd ] || { echo "package: arrange wrote no MIDI file" >&2; exit 1; }
# A score written and read back: the MusicXML module is installed and found.
"${run[@]}" export "$library/sakura-sakura.mwd" sakura.musicxml
"${run[@]}" import sakura.musicxml sakura.mwd >/dev/null
"${run[@]}" styles --sheet >/dev/null 2>"$scratch/styles.err"
[ ! -s "$scratch/styles.err" ] || { cat "$scratch/styles.err"; exit 1; }
"${run[@]}" song dump "$scratch/root/usr/share/tonkura/Archive/jingle-bells.mwd" >/dev/null
echo "package: checked in $((SECONDS - started)) s"

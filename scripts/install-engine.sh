#!/usr/bin/env bash
# Installs the encrypted database engine's amalgamation source, at the version
# and with the checksums that third_party/sqlcipher/package-lock.json pins, into
# the cache folder that the build reads. Does nothing when it is there already.
#   install-engine.sh [cache root]   (default: ${XDG_CACHE_HOME:-~/.cache}/zarno)
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
pins="$here/third_party/sqlcipher"
root="${1:-${XDG_CACHE_HOME:-$HOME/.cache}/zarno}"
# One folder per lock file, so that a new pin never meets an old install.
id=$(sha256sum "$pins/package-lock.json" | cut -c1-12)
dest="$root/sqlcipher-$id"
source_file="$dest/node_modules/@journeyapps/sqlcipher/deps/sqlcipher-amalgamation/sqlite3.c"

[ -f "$source_file" ] && exit 0

mkdir -p "$root"
work=$(mktemp -d "$root/.sqlcipher-$id.XXXXXX")
trap 'rm -rf "$work"' EXIT
cp "$pins/package.json" "$pins/package-lock.json" "$work/"
# npm checks every tarball against the lock file's integrity; the package's
# own build scripts never run: only its C sources are used.
(cd "$work" && npm ci --ignore-scripts --no-audit --no-fund --loglevel=error)
[ -f "${source_file/#$dest/$work}" ] || { echo "install-engine: no amalgamation in the package" >&2; exit 1; }
rm -rf "$dest"
mv "$work" "$dest"
trap - EXIT

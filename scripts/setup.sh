#!/usr/bin/env bash
# Installs what this machine lacks (Debian 12), builds everything, then runs
# the main program ("run") or the whole test suite ("test").
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build="${ZARNO_BUILD_DIR:-$here/build}"
jobs=$(nproc)

packages=(
  g++ cmake ninja-build pkg-config
  qt6-base-dev libgl-dev
  libssl-dev # the database engine is built with OpenSSL
  libx11-dev libxcb1-dev libxdamage-dev # the start-up benchmark watches for the first paint
  xvfb xauth fonts-dejavu-core fonts-liberation
  qt6-webengine-dev openssl
  xdg-utils # tel:, mailto: and the screen saver go to the desktop
  libgmime-3.0-dev dovecot-pop3d
  python3-aiosmtpd postfix # the SMTP tests' capture server and the benchmark's sink
  adwaita-icon-theme
  poppler-utils
  pandoc # the rich-text tests compare its reading of files we saved
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
# The database engine's source comes from npm: Debian's, unless the machine
# already has one (a Node.js of its own brings its npm along).
command -v npm >/dev/null 2>&1 || missing+=(npm)
if ((${#missing[@]})); then
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  echo "Installing: ${missing[*]}"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# The mail tests start dovecot of their own; the system's service stays off.
if [ -e /etc/init.d/dovecot ] || [ -e /lib/systemd/system/dovecot.service ]; then
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  $sudo systemctl disable --now dovecot.service >/dev/null 2>&1 || true
  $sudo update-rc.d dovecot disable >/dev/null 2>&1 || true
  $sudo service dovecot stop >/dev/null 2>&1 || true
fi

# Only postfix's smtp-sink is used, by the mail benchmark; the mail system
# itself stays off.
if [ -e /etc/init.d/postfix ] || [ -e /lib/systemd/system/postfix.service ]; then
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  $sudo systemctl disable --now postfix.service >/dev/null 2>&1 || true
  $sudo update-rc.d postfix disable >/dev/null 2>&1 || true
  $sudo service postfix stop >/dev/null 2>&1 || true
fi

# The database engine's source, pinned and checked, into the cache folder
# that the build reads.
bash "$here/scripts/install-engine.sh"

cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j "$jobs"

case "${1:-run}" in
  run)
    exec "$build/bin/ZARNO"
    ;;
  test)
    exec ctest --test-dir "$build" --output-on-failure -j "$jobs"
    ;;
  *)
    echo "usage: $0 [run|test]" >&2
    exit 2
    ;;
esac

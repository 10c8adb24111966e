#!/usr/bin/env bash
# Installs whatever the build and the tests need that this machine lacks; quick when nothing is missing.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)

packages() { grep -v -e '^#' -e '^[[:space:]]*$' "$1"; }

missing() {
  local pkg
  for pkg in "$@"; do
    dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed' || echo "$pkg"
  done
}

as_root() { if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi; }

# The bullseye source reuses the archive address the machine's own Debian source already names.
add_bullseye_source() {
  local list=/etc/apt/sources.list.d/zubo-bullseye.sources pin=/etc/apt/preferences.d/zubo-bullseye
  [ -f "$list" ] && [ -f "$pin" ] && return 1
  local uri
  uri=$(grep -h -E '^URIs:' /etc/apt/sources.list.d/*.sources 2>/dev/null | awk '{print $2}' | grep -v security | head -n 1)
  [ -n "$uri" ] || uri=$(grep -h -E '^deb ' /etc/apt/sources.list 2>/dev/null | awk '{print $2}' | grep -v security | head -n 1)
  [ -n "$uri" ] || { echo "setup: no Debian archive source found to derive the bullseye source from" >&2; exit 1; }
  printf 'Types: deb\nURIs: %s\nSuites: bullseye\nComponents: main\nSigned-By: /usr/share/keyrings/debian-archive-keyring.gpg\n' "$uri" | as_root tee "$list" >/dev/null
  printf 'Package: *\nPin: release n=bullseye\nPin-Priority: 100\n' | as_root tee "$pin" >/dev/null
}

mapfile -t want_bookworm < <(missing $(packages "$here/packages-bookworm.txt"))
mapfile -t want_bullseye < <(missing $(packages "$here/packages-bullseye.txt"))
[ ${#want_bookworm[@]} -eq 0 ] && [ ${#want_bullseye[@]} -eq 0 ] && exit 0

export DEBIAN_FRONTEND=noninteractive
[ ${#want_bullseye[@]} -gt 0 ] && add_bullseye_source || true
as_root apt-get update -qq
[ ${#want_bookworm[@]} -gt 0 ] && as_root apt-get install -y -qq --no-install-recommends "${want_bookworm[@]}"
[ ${#want_bullseye[@]} -gt 0 ] && as_root apt-get install -y -qq --no-install-recommends "${want_bullseye[@]}"
exit 0

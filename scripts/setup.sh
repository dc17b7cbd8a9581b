#!/usr/bin/env bash
# Installs every Debian package that building, running and testing the shell need.
# Does nothing when all are present; as a non-root user it prints the command to run and stops.
set -euo pipefail

packages=(
  # build
  cmake g++ make pkg-config
  libgtk-3-dev libwebkit2gtk-4.1-dev libsoup-3.0-dev libsecret-1-dev
  libcurl4-openssl-dev nlohmann-json3-dev libbrotli-dev brotli libssl-dev openssl zlib1g-dev
  libicu-dev
  # unit tests and benchmarks
  libgtest-dev libgmock-dev libbenchmark-dev libcpp-httplib-dev
  # end-to-end tests: display, keys and clicks, session bus, Secret Service, namespaces, fonts
  xvfb xauth xdotool dbus dbus-x11 gnome-keyring libsecret-tools
  python3 python3-pytest iproute2 util-linux ca-certificates fonts-dejavu-core xdg-utils
  # the environment's own checks: process tools, a curl client, a bare web view from python
  procps curl python3-gi gir1.2-webkit2-4.1
)
# The node tests of the init script need any Node.js on PATH; Debian's serves when there is none.
command -v node >/dev/null 2>&1 || packages+=(nodejs)

missing=()
for p in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${db:Status-Status}' "$p" 2>/dev/null || true)
  [ "$status" = installed ] || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -ne 0 ]; then
  echo "Missing packages: ${missing[*]}" >&2
  echo "Run: sudo apt-get update && sudo apt-get install -y --no-install-recommends ${missing[*]}" >&2
  exit 1
fi
export DEBIAN_FRONTEND=noninteractive
apt-get update
apt-get install -y --no-install-recommends "${missing[@]}"

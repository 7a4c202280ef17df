#!/usr/bin/env bash
# Installs the Debian 12 packages that the build, the tests and the two programs need.
# Only missing packages are installed; apt-get runs as root, through sudo otherwise.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config make clang-format
  zlib1g-dev libminizip-dev libdeflate-dev
  libjpeg62-turbo-dev libpng-dev libgif-dev
  libsqlcipher-dev libssl-dev
  qt6-base-dev qt6-base-dev-tools libqt6opengl6-dev libgl-dev
  libespeak-ng-dev espeak-ng-data flite1-dev
  libsdl2-dev libsdl2-mixer-dev
  libx11-dev libxrandr-dev libxext-dev libxres-dev
  qt6-webengine-dev liblzma-dev
  libmp3lame-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  python3-pocketsphinx pocketsphinx-en-us
  xvfb xauth fonts-wqy-microhei
  unzip xdg-utils locales
)

# The SWF player's Ruffle comes from the npm registry at build time; any npm will do (Debian's when none).
if ! command -v npm >/dev/null 2>&1; then
  packages+=(npm)
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

# The tests read and write numbers under a comma-decimal locale, as Qt sets the user's locale at start-up.
ensure_test_locale() {
  if ! locale -a 2>/dev/null | grep -qi '^de_DE\.utf-\?8$'; then
    if [ "$(id -u)" -eq 0 ]; then
      localedef -i de_DE -f UTF-8 de_DE.UTF-8 || echo "install-deps: cannot build the de_DE.UTF-8 locale" >&2
    elif command -v sudo >/dev/null 2>&1; then
      sudo localedef -i de_DE -f UTF-8 de_DE.UTF-8 || echo "install-deps: cannot build the de_DE.UTF-8 locale" >&2
    fi
  fi
}

if [ ${#missing[@]} -eq 0 ]; then
  echo "install-deps: all packages present"
  ensure_test_locale
  exit 0
fi

echo "install-deps: installing ${missing[*]}"
if [ "$(id -u)" -eq 0 ]; then
  apt_get=(apt-get)
elif command -v sudo >/dev/null 2>&1; then
  apt_get=(sudo apt-get)
else
  echo "install-deps: need root or sudo to install: ${missing[*]}" >&2
  exit 1
fi
export DEBIAN_FRONTEND=noninteractive
"${apt_get[@]}" update -qq
"${apt_get[@]}" install -y -qq --no-install-recommends "${missing[@]}"
ensure_test_locale

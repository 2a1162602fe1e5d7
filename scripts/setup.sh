#!/usr/bin/env bash
# Installs the Debian packages the engine needs that are not yet present.
set -euo pipefail

PACKAGES=(build-essential cmake ninja-build pkg-config googletest libgtest-dev libgmock-dev
          libbenchmark-dev libsdl2-dev libglew-dev libgl-dev libgl1-mesa-dri libfreetype-dev
          libvpx-dev libwebm-dev liblodepng-dev fonts-dejavu-core xvfb xauth python3
          libbox2d-dev)

missing=()
for p in "${PACKAGES[@]}"; do
    dpkg -s "$p" >/dev/null 2>&1 || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing: ${missing[*]}"
    if [ "$(id -u)" -eq 0 ]; then SUDO=(); else SUDO=(sudo); fi
    "${SUDO[@]}" apt-get update -qq
    DEBIAN_FRONTEND=noninteractive "${SUDO[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

#!/usr/bin/env bash
# Installs the Debian packages the build needs, only those missing. With --fuzz, also what the fuzz
# preset needs: clang 16 (clang 14 has no std::source_location), its fuzzer runtime and symbolizer.
set -euo pipefail
PACKAGES=(cmake g++ make pkg-config libsdl2-dev libsdl2-ttf-dev libsdl2-image-dev libbox2d-dev
          nlohmann-json3-dev libcurl4-openssl-dev zlib1g-dev fonts-dejavu-core fonts-font-awesome
          googletest libgtest-dev libgmock-dev libbenchmark-dev libhiredis-dev redis-server)
if [ "${1:-}" = "--fuzz" ]; then
  PACKAGES+=(clang-16 libclang-rt-16-dev llvm-16)
fi
missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq "${missing[@]}"
fi

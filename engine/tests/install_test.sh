#!/usr/bin/env bash
# Installs the engine from a build tree into a scratch prefix, then builds and runs a small C
# program against it twice: through find_package(trov_qt) and through pkg-config.
# Arguments: build tree, consumer sources, scratch folder, C compiler, extra C flags.
set -euo pipefail
build=$1 consumer=$2 scratch=$3 cc=$4 cflags=${5:-}
rm -rf "$scratch"
prefix=$scratch/prefix
cmake --install "$build" --component trov_qt --prefix "$prefix" >/dev/null

cmake -S "$consumer" -B "$scratch/cmake-build" -G Ninja -DCMAKE_C_COMPILER="$cc" \
  -DCMAKE_C_FLAGS="$cflags" -DCMAKE_PREFIX_PATH="$prefix" >/dev/null
cmake --build "$scratch/cmake-build" >/dev/null
"$scratch/cmake-build/consumer"
echo "find_package: ok"

libdir=$(dirname "$(find "$prefix" -name trov_qt.pc)")
export PKG_CONFIG_PATH=$libdir
# shellcheck disable=SC2046,SC2086
"$cc" $cflags "$consumer/consumer.c" $(pkg-config --cflags --libs trov_qt) -o "$scratch/pc-consumer"
LD_LIBRARY_PATH=$(pkg-config --variable=libdir trov_qt) "$scratch/pc-consumer"
echo "pkg-config: ok"

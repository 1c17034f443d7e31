#!/usr/bin/env bash
# Builds the libraries the browser build links, from Debian's own source packages, with emscripten:
# SDL2, Bullet, libsodium and SQLite. Each goes into build-web/deps/prefix once; a rerun skips what
# is there. The source packages come through a private apt configuration under build-web/deps/apt,
# so the machine's own package sources stay as they are.
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
deps="${SMK_WEB_DEPS:-$root/build-web/deps}"
prefix="$deps/prefix"
jobs="${CMAKE_BUILD_PARALLEL_LEVEL:-4}"
suite="${SMK_WEB_DEBIAN_SUITE:-bookworm}"
mkdir -p "$deps/src" "$prefix/lib" "$prefix/include"

apt_private() {
  local a="$deps/apt"
  if [ ! -f "$a/apt.conf" ]; then
    mkdir -p "$a/lists/partial" "$a/cache/archives/partial" "$a/parts"
    echo "deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] http://deb.debian.org/debian $suite main" \
      > "$a/sources.list"
    cat > "$a/apt.conf" <<CONF
Dir::Etc::SourceList "$a/sources.list";
Dir::Etc::SourceParts "$a/parts";
Dir::State::Lists "$a/lists";
Dir::Cache "$a/cache";
CONF
  fi
  if [ ! -f "$a/updated" ]; then
    APT_CONFIG="$a/apt.conf" apt-get update -qq
    touch "$a/updated"
  fi
  echo "$a/apt.conf"
}

# Unpacks a Debian source package into build-web/deps/src/<name> (once) and prints that folder.
fetch_source() {
  local name="$1" dir="$deps/src/$1"
  if [ ! -d "$dir" ]; then
    local conf; conf="$(apt_private)"
    local tmp="$deps/src/.$name"
    rm -rf "$tmp" && mkdir -p "$tmp"
    (cd "$tmp" && APT_CONFIG="$conf" apt-get source -qq "$name" >/dev/null 2>&1)
    local unpacked; unpacked="$(find "$tmp" -mindepth 1 -maxdepth 1 -type d | head -n 1)"
    [ -n "$unpacked" ] || { echo "build-web: no source for $name" >&2; exit 1; }
    mv "$unpacked" "$dir" && rm -rf "$tmp"
  fi
  echo "$dir"
}

build_sdl2() {
  [ -f "$prefix/lib/libSDL2.a" ] && return
  local src; src="$(fetch_source libsdl2)"
  echo "build-web: SDL2 (a few minutes)"
  emcmake cmake -S "$src" -B "$deps/build/sdl2" -G Ninja -DCMAKE_BUILD_TYPE=Release -DSDL_STATIC=ON \
    -DSDL_SHARED=OFF -DSDL_THREADS=OFF -DSDL_TEST=OFF -DCMAKE_INSTALL_PREFIX="$prefix" >/dev/null
  cmake --build "$deps/build/sdl2" -j "$jobs" >/dev/null
  cmake --install "$deps/build/sdl2" >/dev/null
}

build_bullet() {
  [ -f "$prefix/lib/libBulletDynamics.a" ] && return
  local src; src="$(fetch_source bullet)"
  echo "build-web: Bullet"
  # Single precision, as Debian's native Bullet, so a car drives the same on both.
  emcmake cmake -S "$src" -B "$deps/build/bullet" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DBUILD_SHARED_LIBS=OFF -DUSE_DOUBLE_PRECISION=OFF -DBUILD_BULLET2_DEMOS=OFF -DBUILD_CPU_DEMOS=OFF \
    -DBUILD_OPENGL3_DEMOS=OFF -DBUILD_EXTRAS=OFF -DBUILD_UNIT_TESTS=OFF -DBUILD_PYBULLET=OFF \
    -DBUILD_ENET=OFF -DBUILD_CLSOCKET=OFF -DBUILD_BULLET3=OFF -DINSTALL_LIBS=ON \
    -DCMAKE_CXX_FLAGS="-ffp-contract=off" -DCMAKE_INSTALL_PREFIX="$prefix" >/dev/null
  cmake --build "$deps/build/bullet" -j "$jobs" --target BulletDynamics BulletCollision LinearMath >/dev/null
  mkdir -p "$prefix/include/bullet"
  (cd "$src/src" && find . -name '*.h' -exec cp --parents {} "$prefix/include/bullet/" \;)
  find "$deps/build/bullet" \( -name 'libBulletDynamics.a' -o -name 'libBulletCollision.a' -o -name 'libLinearMath.a' \) \
    -exec cp {} "$prefix/lib/" \;
}

build_sodium() {
  [ -f "$prefix/lib/libsodium.a" ] && return
  local src; src="$(fetch_source libsodium)"
  echo "build-web: libsodium"
  [ -x "$src/configure" ] || (cd "$src" && ./autogen.sh -s >/dev/null 2>&1)
  (cd "$src" && emconfigure ./configure --host=wasm32-unknown-emscripten --prefix="$prefix" --disable-shared --enable-static --without-pthreads \
     --disable-ssp --disable-asm --disable-pie >/dev/null && emmake make -j "$jobs" >/dev/null && emmake make install >/dev/null)
}

build_sqlite() {
  [ -f "$prefix/lib/libsqlite3.a" ] && return
  local src; src="$(fetch_source sqlite3)"
  echo "build-web: SQLite"
  local b="$deps/build/sqlite"
  mkdir -p "$b"
  # The one-file amalgamation is made from the source tree (it needs tclsh), then built by emcc.
  if [ ! -f "$b/sqlite3.c" ]; then
    (cd "$b" && "$src/configure" >/dev/null && make sqlite3.c >/dev/null)
  fi
  emcc -O2 -DSQLITE_OMIT_LOAD_EXTENSION -DSQLITE_THREADSAFE=0 -c "$b/sqlite3.c" -o "$b/sqlite3.o"
  emar rcs "$prefix/lib/libsqlite3.a" "$b/sqlite3.o"
  cp "$b/sqlite3.h" "$prefix/include/"
}

# Header-only libraries and headers the browser's own libraries lack come from the machine's Debian
# packages (the same versions the desktop build uses).
copy_headers() {
  [ -f "$prefix/include/.copied" ] && return
  cp -r /usr/include/nlohmann "$prefix/include/"
  cp /usr/include/tiny_gltf.h "$prefix/include/"
  mkdir -p "$prefix/include/stb" "$prefix/include/AL"
  cp /usr/include/stb/* "$prefix/include/stb/"
  # OpenAL's API headers as the desktop has them (emscripten's lack the extension headers the
  # sound code names; its OpenAL implements the same core calls).
  cp /usr/include/AL/al.h /usr/include/AL/alc.h /usr/include/AL/alext.h /usr/include/AL/efx.h "$prefix/include/AL/"
  cp -r /usr/include/enet "$prefix/include/"
  touch "$prefix/include/.copied"
}

for lib in ${SMK_WEB_ONLY:-headers sdl2 bullet sodium sqlite}; do
  if [ "$lib" = headers ]; then copy_headers; else "build_$lib"; fi
done
echo "build-web: libraries ready in $prefix"

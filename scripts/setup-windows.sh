#!/usr/bin/env bash
# scripts/setup-windows.sh: prepares this Debian 12 machine for the Windows
# builds. Installs the mingw-w64 cross compilers (the -posix thread model:
# the win32 model has no std::thread or std::mutex) and wine64, then
# cross-builds the static libraries the Windows builds link, for i686 and
# x86_64, into build/win-deps/<arch>:
#   libpng, libjpeg-turbo, lame     from Debian's source packages,
#     speex, giflib, liblzma (xz-utils)
#     and libzip
#   GoogleTest (x86_64 only, the      from the sources the googletest package installs,
#     build whose tests run)
#   zlib                            comes from libz-mingw-w64-dev.
# Everything already done is skipped, so a second run takes a second.
# Set TESSAPORT_WIN_DEPS to keep the libraries somewhere else; the CMake
# toolchain files read the same variable.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
jobs=${JOBS:-2}
. scripts/apt-get.sh

# Bump when a recipe below changes, so that prefixes built by the old one
# are rebuilt.
recipe=7

packages=(
  g++-mingw-w64-i686-posix g++-mingw-w64-x86-64-posix
  libz-mingw-w64-dev wine64
  googletest cmake make dpkg-dev xz-utils
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt_get update -q
  apt_get install -y -q --no-install-recommends "${missing[@]}"
fi

deps=${TESSAPORT_WIN_DEPS:-$root/build/win-deps}
mkdir -p "$deps"
deps=$(cd "$deps" && pwd)
archs=(i686 x86_64)

done_for_all() {
  local arch
  for arch in "${archs[@]}"; do
    [ -f "$deps/$arch/.done-$recipe" ] || return 1
  done
}
if done_for_all; then exit 0; fi

# step NAME COMMAND...: runs one step with its output in a log that is
# shown only when the step fails.
step() {
  local name=$1; shift
  local log=$deps/logs/$name.log start=$SECONDS
  mkdir -p "$deps/logs"
  # In the background so that "set -e" holds inside the step (it is off
  # in anything run as the condition of an "if").
  "$@" >"$log" 2>&1 &
  if ! wait $!; then
    echo "setup-windows: $name failed:" >&2
    tail -n 40 "$log" >&2
    exit 1
  fi
  echo "   $name $((SECONDS - start)) s"
}

# --- Debian source packages ------------------------------------------------
# A private apt configuration (sources list, package lists, cache) with a
# deb-src entry for the same mirror and release the machine already uses;
# the system's apt configuration stays untouched.
src=$deps/src
sources=(libpng1.6 libjpeg-turbo lame speex giflib xz-utils libzip)
fetch_sources() {
  local codename mirror keyring apt
  codename=$(. /etc/os-release && echo "${VERSION_CODENAME:-bookworm}")
  find_mirror() { apt-cache policy | awk -v s="$codename/main" '$3 == s { print $2; exit }'; }
  mirror=$(find_mirror)
  if [ -z "$mirror" ]; then  # no package lists yet
    apt_get update -q
    mirror=$(find_mirror)
  fi
  if [ -z "$mirror" ]; then
    echo "setup-windows: no apt source for $codename/main found" >&2
    exit 1
  fi
  keyring=/usr/share/keyrings/debian-archive-keyring.gpg
  apt=$deps/apt
  rm -rf "$apt"
  mkdir -p "$apt/lists/partial" "$apt/cache/archives/partial" "$apt/sources.list.d"
  if [ -f "$keyring" ]; then
    echo "deb-src [signed-by=$keyring] $mirror $codename main" >"$apt/sources.list"
  else
    echo "deb-src $mirror $codename main" >"$apt/sources.list"
  fi
  local opts=(
    -o "Dir::Etc::SourceList=$apt/sources.list"
    -o "Dir::Etc::SourceParts=$apt/sources.list.d"
    -o "Dir::State::Lists=$apt/lists"
    -o "Dir::Cache=$apt/cache"
    -o "APT::Sandbox::User=root"
  )
  apt-get "${opts[@]}" update -q
  rm -rf "$src"
  mkdir -p "$src"
  (cd "$src" && apt-get "${opts[@]}" source --download-only -q "${sources[@]}")
  local dsc
  for dsc in "$src"/*.dsc; do
    (cd "$src" && dpkg-source -q -x "$(basename "$dsc")")
  done
  rm -rf "$apt"
  echo "${sources[*]}" >"$src/.done"
}
# Fetched again when the list of packages changed.
[ "$(cat "$src/.done" 2>/dev/null)" = "${sources[*]}" ] || step sources fetch_sources

srcdir() {  # srcdir NAME: the unpacked tree of a source package
  local d
  for d in "$src/$1"-*/; do
    if [ -d "$d" ]; then echo "${d%/}"; return; fi
  done
  echo "setup-windows: no unpacked source for $1 in $src" >&2
  exit 1
}
png_src=$(srcdir libpng1.6)
jpeg_src=$(srcdir libjpeg-turbo)
lame_src=$(srcdir lame)
speex_src=$(srcdir speex)
gif_src=$(srcdir giflib)
xz_src=$(srcdir xz-utils)
zip_src=$(srcdir libzip)
gtest_src=/usr/src/googletest

# --- builds ----------------------------------------------------------------
build_png() {
  cmake -S "$png_src" -B "$work/png" "${cmake_common[@]}" \
    -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF
  cmake --build "$work/png" -j "$jobs"
  cmake --install "$work/png"
}

# Only the static library and its four headers; the command line tools
# that the project's install step wants are not needed.
build_jpeg() {
  cmake -S "$jpeg_src" -B "$work/jpeg" "${cmake_common[@]}" \
    -DENABLE_SHARED=OFF -DENABLE_STATIC=ON -DWITH_SIMD=OFF -DWITH_TURBOJPEG=OFF
  cmake --build "$work/jpeg" -j "$jobs" --target jpeg-static
  mkdir -p "$prefix/lib" "$prefix/include"
  cp "$work/jpeg/libjpeg.a" "$prefix/lib/"
  cp "$work/jpeg/jconfig.h" "$jpeg_src/jpeglib.h" "$jpeg_src/jmorecfg.h" "$jpeg_src/jerror.h" "$prefix/include/"
}

# lame builds out of tree; only the library (encoder and the mpglib
# decoder) and its header are needed.
build_lame() (
  mkdir -p "$work/lame" && cd "$work/lame"
  "$lame_src/configure" --host="$host" --prefix="$prefix" \
      --disable-shared --enable-static --disable-frontend --disable-gtktest \
      CC="$host-gcc-posix" CFLAGS="-O2"
  make -j "$jobs" -C mpglib
  make -j "$jobs" -C libmp3lame
  make -C libmp3lame install
  make -C include install
)

# Only the codec library (no Ogg tools) and its headers.
build_speex() (
  mkdir -p "$work/speex" && cd "$work/speex"
  "$speex_src/configure" --host="$host" --prefix="$prefix" \
      --disable-shared --enable-static --disable-binaries \
      CC="$host-gcc-posix" CFLAGS="-O2"
  make -j "$jobs" -C libspeex
  make -C libspeex install
  make -C include install
)
# giflib's Makefile also builds a shared library and tools; only the
# library's sources and its header are needed.
build_gif() {
  mkdir -p "$work/gif" "$prefix/lib" "$prefix/include"
  local f objs=()
  for f in dgif_lib egif_lib gifalloc gif_err gif_font gif_hash openbsd-reallocarray; do
    "$host-gcc-posix" -O2 -c "$gif_src/$f.c" -o "$work/gif/$f.o"
    objs+=("$work/gif/$f.o")
  done
  "$host-ar" rcs "$prefix/lib/libgif.a" "${objs[@]}"
  cp "$gif_src/gif_lib.h" "$prefix/include/"
}
# Only liblzma (for "ZWS" movies) and its headers, through xz's CMake
# build, which configures in a fraction of the time of its configure script.
build_xz() {
  cmake -S "$xz_src" -B "$work/xz" "${cmake_common[@]}"
  cmake --build "$work/xz" --target liblzma -j "$jobs"
  mkdir -p "$prefix/lib" "$prefix/include"
  cp "$work/xz/liblzma.a" "$prefix/lib/"
  cp -r "$xz_src/src/liblzma/api/lzma.h" "$xz_src/src/liblzma/api/lzma" "$prefix/include/"
}

# Only libzip itself (no tools, tests or examples), with deflate through
# the mingw zlib and none of its optional codecs or encryption: the .fla
# files need nothing else.
build_zip() {
  cmake -S "$zip_src" -B "$work/zip" "${cmake_common[@]}" \
    -DBUILD_TOOLS=OFF -DBUILD_REGRESS=OFF -DBUILD_EXAMPLES=OFF -DBUILD_DOC=OFF \
    -DENABLE_BZIP2=OFF -DENABLE_LZMA=OFF -DENABLE_ZSTD=OFF \
    -DENABLE_COMMONCRYPTO=OFF -DENABLE_GNUTLS=OFF -DENABLE_MBEDTLS=OFF -DENABLE_OPENSSL=OFF \
    -DENABLE_WINDOWS_CRYPTO=OFF
  cmake --build "$work/zip" --target zip -j "$jobs"
  mkdir -p "$prefix/lib" "$prefix/include"
  cp "$work/zip/lib/libzip.a" "$prefix/lib/"
  cp "$zip_src/lib/zip.h" "$work/zip/zipconf.h" "$prefix/include/"
}

build_gtest() {
  cmake -S "$gtest_src" -B "$work/gtest" "${cmake_common[@]}" \
    -Dgtest_disable_pthreads=ON -DINSTALL_GTEST=ON -DBUILD_GMOCK=ON
  cmake --build "$work/gtest" -j "$jobs"
  cmake --install "$work/gtest"
}

build_arch() (
  arch=$1
  prefix=$deps/$arch
  work=$deps/build/$arch
  host=$arch-w64-mingw32
  cmake_common=(
    -DCMAKE_TOOLCHAIN_FILE="$root/cmake/toolchains/mingw-$arch.cmake"
    -DCMAKE_BUILD_TYPE=Release
    -DCMAKE_C_FLAGS_RELEASE="-O2 -DNDEBUG" -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG"
    -DCMAKE_INSTALL_PREFIX="$prefix"
    -DBUILD_SHARED_LIBS=OFF
  )
  rm -rf "$prefix" "$work"
  mkdir -p "$prefix" "$work"
  echo "== Windows libraries for $arch"
  step "libpng-$arch" build_png
  step "libjpeg-turbo-$arch" build_jpeg
  step "lame-$arch" build_lame
  step "speex-$arch" build_speex
  step "giflib-$arch" build_gif
  step "xz-utils-$arch" build_xz
  step "libzip-$arch" build_zip
  # 32-bit programs cannot run here, so only the x86_64 build has tests.
  if [ "$arch" = x86_64 ]; then step "googletest-$arch" build_gtest; fi
  rm -rf "$work"
  touch "$prefix/.done-$recipe"
)

# The two architectures build side by side, one job each: configure
# scripts run on one core, so this keeps both busy.
todo=()
for arch in "${archs[@]}"; do
  [ -f "$deps/$arch/.done-$recipe" ] || todo+=("$arch")
done
if [ ${#todo[@]} -gt 1 ] && [ "$jobs" -gt 1 ]; then jobs=$(( (jobs + 1) / 2 )); fi
pids=()
for arch in "${todo[@]}"; do
  build_arch "$arch" &
  pids+=($!)
done
failed=0
for pid in "${pids[@]}"; do wait "$pid" || failed=1; done
[ "$failed" -eq 0 ] || exit 1
rm -rf "$deps/build" "$deps/logs"
echo "Windows libraries ready in $deps"

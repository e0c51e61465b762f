#!/usr/bin/env bash
# scripts/generate-media-movies.sh: makes the GIF and Speex movies of
# tests/movies/ again. ffmpeg (Debian's, installed here when missing)
# encodes test pictures and tones; make_media_movie (tests/movies/) packs
# them into movies with the SWF builder. For each movie it writes the facts
# the tests check into tests/movies/MANIFEST.tsv; for each picture the RGBA
# pixels ffmpeg decodes the GIF to (<movie>.rgba), which the import's own
# GIF decoding must give, and for each sound the samples ffmpeg decodes the
# packets to (<movie>.pcm, 16-bit little-endian), which the import's must
# come close to.
#
# The movies are committed: the tests and the fuzz seeds read them from
# there, with no ffmpeg needed. Run this when a recipe below changes, and
# commit what it writes.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/apt-get.sh
root=$PWD
out=$root/tests/movies

if ! command -v ffmpeg >/dev/null; then
  echo "Installing: ffmpeg"
  export DEBIAN_FRONTEND=noninteractive
  apt_get update -q
  apt_get install -y -q --no-install-recommends ffmpeg
fi
scripts/build.sh release make_media_movie >/dev/null
maker=$root/build/release/tests/movies/make_media_movie

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
ff() { ffmpeg -hide_banner -loglevel error -nostdin -y "$@"; }

manifest=$out/MANIFEST.tsv
printf 'movie\tcoding\tfacts\tmade by\n' >"$manifest"
# record MOVIE CODING FACTS RECIPE
record() { printf '%s\t%s\t%s\t%s\n' "$1" "$2" "$3" "$4" >>"$manifest"; }

# picture NAME ALPHA FILTER...: a GIF from ffmpeg's filters, in a movie,
# with the pixels ffmpeg decodes it to.
picture() {
  local name=$1 alpha=$2; shift 2
  ff "$@" -frames:v "${frames:-1}" "$work/$name.gif"
  ff -i "$work/$name.gif" -frames:v 1 -f rawvideo -pix_fmt rgba "$out/$name.rgba"
  local facts
  facts=$("$maker" "$out/$name.swf" picture "$work/$name.gif" ${alpha:+"$alpha"})
  record "$name.swf" gif "$facts" "ffmpeg $*"
}

# speex NAME KIND FRAMES_PER_PACKET OPTIONS...: Speex of ffmpeg's libspeex
# encoder in FLV packets, as a DefineSound or a stream sound.
speex() {
  local name=$1 kind=$2 fpp=$3; shift 3
  ff "$@" -c:a libspeex -ar 16000 -ac 1 -frames_per_packet "$fpp" -f flv "$work/$name.flv"
  ff -c:a libspeex -i "$work/$name.flv" -f s16le "$out/$name.pcm"
  local facts
  facts=$("$maker" "$out/$name.swf" "$kind" "$work/$name.flv" "$fpp")
  record "$name.swf" speex "$facts" "ffmpeg $* -c:a libspeex -frames_per_packet $fpp"
}

rm -f "$out"/*.swf "$out"/*.rgba "$out"/*.pcm

# A test pattern with ffmpeg's best 256-colour palette.
picture gif_pattern "" -f lavfi -i "testsrc2=size=48x32:rate=1:duration=1" \
  -vf "split[a][b];[a]palettegen=max_colors=64[p];[b][p]paletteuse=dither=none"
# Half the picture transparent, the rest in few colours.
picture gif_transparent "" -f lavfi -i "testsrc=size=40x24:rate=1:duration=1" \
  -vf "format=rgba,geq=r='r(X,Y)':g='g(X,Y)':b='b(X,Y)':a='if(lt(X,20),0,255)',split[a][b];[a]palettegen=reserve_transparent=1:max_colors=16[p];[b][p]paletteuse=alpha_threshold=128"
# Three frames of an animation (a movie shows the first) with ffmpeg's
# default palette, in a DefineBitsJPEG3 whose alpha plane is a constant 128.
frames=3 picture gif_animated_jpeg3 128 -f lavfi -i "testsrc2=size=32x32:rate=10:duration=0.3"

# One second of a 440 Hz tone, each 20 ms frame a packet of its own: how
# movies and FLV streams carry Speex.
speex speex_tone sound 1 -f lavfi -i "sine=frequency=440:sample_rate=16000:duration=1"
# Four frames a packet, at the lowest bit rate.
speex speex_low_rate sound 4 -f lavfi -i "sine=frequency=300:sample_rate=16000:duration=0.6" -cbr_quality 0
# Variable bit rate with silence detection: a tone, then silence in short
# frames.
speex speex_vbr_silence sound 2 -f lavfi -i "aevalsrc=exprs='if(lt(t,0.4),0.4*sin(2*PI*330*t),0)':s=16000:d=0.8" \
  -q:a 4 -vad 1 -dtx 1
# A timeline's stream sound: two one-frame packets in each block.
speex speex_stream stream 1 -f lavfi -i "sine=frequency=523:sample_rate=16000:duration=0.8" -cbr_quality 5

echo "generate-media-movies: $(($(wc -l <"$manifest") - 1)) movies in tests/movies/"

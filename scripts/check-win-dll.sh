#!/usr/bin/env bash
# scripts/check-win-dll.sh DLL...: checks a Windows build of the host
# extension, as the authoring tool will load it:
#   - it is a DLL;
#   - it exports MM_InitWrapper and MM_Terminate under exactly those names
#     (no stdcall "@N" suffix, no leading underscore), and nothing else;
#   - it imports only system DLLs (the allow-list below), so that no
#     compiler runtime or third-party DLL has to be shipped beside it.
# scripts/check-win-dll.sh --self-test: builds small DLLs with the i686
# cross compiler, one that passes and several that must fail, and checks
# that this script tells them apart.
set -euo pipefail

required_exports=(MM_InitWrapper MM_Terminate)
# Upper case; compared without regard to case.
allowed_imports=(
  KERNEL32.DLL USER32.DLL GDI32.DLL ADVAPI32.DLL
  COMCTL32.DLL COMDLG32.DLL SHELL32.DLL SHLWAPI.DLL
  OLE32.DLL OLEAUT32.DLL WS2_32.DLL VERSION.DLL MSVCRT.DLL
)

# dump DLL: objdump's view of the headers, from the i686 tools for 32-bit
# files and the x86_64 ones for 64-bit files.
dump() {
  local tool
  for tool in i686-w64-mingw32-objdump x86_64-w64-mingw32-objdump; do
    if "$tool" -p "$1" 2>/dev/null; then return 0; fi
  done
  return 1
}

check() {
  local dll=$1 out
  if ! out=$(dump "$dll"); then
    echo "$dll: not a Windows PE file" >&2
    return 1
  fi
  local ok=0
  if ! grep -qE '^[[:space:]]+DLL$' <<<"$out"; then
    echo "$dll: not a DLL" >&2
    ok=1
  fi
  # The names of the "[Ordinal/Name Pointer] Table", one per line.
  local exports
  exports=$(awk '/^\[Ordinal\/Name Pointer\] Table/ { on = 1; next }
                 on && /^[[:space:]]*$/ { exit }
                 on { sub(/^[[:space:]]*\[[[:space:]]*[0-9]+\][[:space:]]*/, ""); print }' <<<"$out")
  local name
  for name in "${required_exports[@]}"; do
    if ! grep -qxF "$name" <<<"$exports"; then
      local near
      near=$(grep -F "$name" <<<"$exports" | paste -sd ' ' || true)
      echo "$dll: does not export $name${near:+ undecorated (found: $near)}" >&2
      ok=1
    fi
  done
  # Nothing else: the extension's own functions and the libraries linked
  # into it stay inside.
  local extra
  extra=$(grep -vxF -e "${required_exports[0]}" -e "${required_exports[1]}" <<<"$exports" | paste -sd ' ' || true)
  if [ -n "$extra" ]; then
    echo "$dll: exports more than ${required_exports[*]}: $extra" >&2
    ok=1
  fi
  local imports dll_name allowed upper
  imports=$(sed -n 's/^[[:space:]]*DLL Name:[[:space:]]*//p' <<<"$out")
  while IFS= read -r dll_name; do
    [ -n "$dll_name" ] || continue
    upper=${dll_name^^}
    allowed=1
    for name in "${allowed_imports[@]}"; do
      if [ "$upper" = "$name" ]; then allowed=0; break; fi
    done
    if [ "$allowed" -ne 0 ]; then
      echo "$dll: imports $dll_name, which is not a system DLL" >&2
      ok=1
    fi
  done <<<"$imports"
  if [ "$ok" -eq 0 ]; then
    echo "$dll: OK (exports ${required_exports[*]}; imports $(paste -sd ' ' <<<"$imports"))"
  fi
  return "$ok"
}

self_test() {
  local root cxx windres deps
  root=$(cd "$(dirname "$0")/.." && pwd)
  cxx=i686-w64-mingw32-g++-posix
  windres=i686-w64-mingw32-windres
  deps=${TESSAPORT_WIN_DEPS:-$root/build/win-deps}/i686
  tmp=$(mktemp -d)  # global: the exit trap removes it
  trap 'rm -rf "$tmp"' EXIT

  # The two entry points with C linkage and the default (cdecl) convention,
  # a version resource, and a std::mutex to pull in the threads runtime.
  cat >"$tmp/entry.cpp" <<'EOF'
#include <mutex>
#define EXPORT extern "C" __declspec(dllexport)
#include <zlib.h>
#ifdef WITH_LIBRARIES
#include <png.h>
#include <stdio.h>
#include <jpeglib.h>
#include <lame/lame.h>
static int touchLibraries() {
  jpeg_error_mgr jerr;
  return zlibVersion()[0] + int(png_access_version_number()) + (jpeg_std_error(&jerr) != nullptr) +
         get_lame_version()[0];
}
#else
static int touchLibraries() { return zlibVersion()[0]; }
#endif
#ifdef STDCALL
#define CONV __stdcall
#else
#define CONV
#endif
static std::mutex lock;
EXPORT int CONV MM_InitWrapper(void* table, unsigned size) {
  std::lock_guard<std::mutex> hold(lock);
  return (table != nullptr && size > 0) + touchLibraries();
}
#ifndef NO_TERMINATE
EXPORT void CONV MM_Terminate() {}
#endif
#ifdef EXTRA_EXPORT
EXPORT int helper() { return 1; }
#endif
EOF
  cat >"$tmp/version.rc" <<'EOF'
1 VERSIONINFO
FILEVERSION 1,0,0,0
PRODUCTVERSION 1,0,0,0
BEGIN
  BLOCK "StringFileInfo"
  BEGIN
    BLOCK "040904b0"
    BEGIN
      VALUE "ProductName", "check-win-dll self-test"
      VALUE "FileVersion", "1.0.0.0"
    END
  END
  BLOCK "VarFileInfo"
  BEGIN
    VALUE "Translation", 0x409, 1200
  END
END
EOF
  "$windres" -O coff "$tmp/version.rc" "$tmp/version.o"

  # The good case links the libraries that the importer links, as the
  # host extension will: zlib from the mingw sysroot, the others from the
  # prefix that setup-windows.sh builds.
  local static=(-static -static-libgcc -static-libstdc++)
  local libs=(-lz)
  if [ -f "$deps/lib/libmp3lame.a" ]; then
    libs=(-DWITH_LIBRARIES -I"$deps/include" -L"$deps/lib" -lpng16 -ljpeg -lmp3lame -lz)
  else
    echo "(no libraries in $deps: run scripts/setup-windows.sh to check them too)"
  fi
  # build NAME FLAGS...: links entry.cpp and the resource into NAME.dll.
  build() {
    local name=$1; shift
    "$cxx" -std=c++20 -O1 -shared -o "$tmp/$name.dll" "$tmp/entry.cpp" "$tmp/version.o" "$@"
  }
  build good "${static[@]}" "${libs[@]}"
  build stdcall -DSTDCALL "${static[@]}" -lz
  build missing -DNO_TERMINATE "${static[@]}" -lz
  build extra -DEXTRA_EXPORT "${static[@]}" -lz
  build dynamic -lz  # needs the compiler's runtime DLLs
  build zlib-dll "${static[@]}" /usr/i686-w64-mingw32/lib/libz.dll.a  # needs zlib1.dll
  printf 'int main() { return 0; }\n' >"$tmp/program.cpp"
  "$cxx" -o "$tmp/program.dll" "$tmp/program.cpp" "${static[@]}"

  local failures=0
  expect() {  # expect pass|fail NAME
    local result=pass
    check "$tmp/$2.dll" >"$tmp/out" 2>&1 || result=fail
    if [ "$result" = "$1" ]; then
      echo "ok   $2: ${result}ed: $(head -n 1 "$tmp/out" | sed "s|$tmp/||")"
    else
      echo "FAIL $2: expected to $1, but ${result}ed:"
      sed "s|$tmp/||" "$tmp/out"
      failures=$((failures + 1))
    fi
  }
  expect pass good
  expect fail stdcall
  expect fail missing
  expect fail extra
  expect fail dynamic
  expect fail zlib-dll
  expect fail program
  if [ "$failures" -ne 0 ]; then
    echo "check-win-dll self-test: $failures case(s) wrong" >&2
    return 1
  fi
  echo "check-win-dll self-test: all cases right"
}

if [ $# -eq 0 ]; then
  echo "usage: $0 DLL... | --self-test" >&2
  exit 2
fi
if [ "$1" = --self-test ]; then
  self_test
  exit
fi
status=0
for dll in "$@"; do check "$dll" || status=1; done
exit "$status"

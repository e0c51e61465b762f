#!/usr/bin/env bash
# Holds the source folders to their layers: a file includes only from its
# own folder and from folders of lower layers; folders on the same layer do
# not include each other. Prints every include that points up or sideways
# and exits with 1 if there is one. The tests run it (include_layers).
set -euo pipefail
cd "$(dirname "$0")/.."

# folder, layer: lowest first, as the README's layout table shows them
layers='
resources 0
platform 1
base 2
stream 3
code 4
model 5
media/image 6
media/audio 6
html 6
geometry 6
as2 7
as3 7
swf 8
xfl 8
host 9
cli 10
'

git ls-files --cached --others --exclude-standard -- '*.h' '*.cpp' | xargs grep -n -E '^#include "[^"]+"' /dev/null | awk -v layers="$layers" '
  # The folder of a path: media/ holds one folder per kind of media.
  function folder(path,   parts, n) {
    n = split(path, parts, "/")
    if (n < 2) return ""
    if (parts[1] == "media" && n > 2) return parts[1] "/" parts[2]
    return parts[1]
  }
  BEGIN {
    n = split(layers, rows, "\n")
    for (i = 1; i <= n; i++) if (split(rows[i], f, " ") == 2) rank[f[1]] = f[2]
  }
  {
    split($0, p, ":")
    file = p[1]; line = p[2]
    target = $0; sub(/^[^"]*"/, "", target); sub(/".*$/, "", target)
    from = folder(file); to = folder(target)
    if (!(from in rank) || !(to in rank) || from == to) next
    if (rank[to] >= rank[from]) {
      printf "%s:%s: includes %s (%s is not below %s)\n", file, line, target, to, from
      bad = 1
    }
  }
  END {
    if (bad) { print "check-layers: the includes above point up or sideways" > "/dev/stderr"; exit 1 }
  }'

#!/usr/bin/env bash
# Writes changelog.gz, the package's changelog in Debian's format, from the version history: one
# entry for the version, an item for each commit (merges left out, oldest first), dated like the
# newest commit. Run at every build, so it follows the history; the file is only rewritten when
# it changes, and the same history always gives the same bytes.
#   changelog.sh VERSION MAINTAINER SOURCE_DIR OUTPUT
set -euo pipefail
version=$1 maintainer=$2 src=$3 out=$4

if subjects=$(git -C "$src" log --no-merges --reverse --format=%s 2>/dev/null) &&
  [ -n "$subjects" ]; then
  date=$(git -C "$src" log -1 --format=%cD)
else
  # A source tree without its history: the entry says so, dated now.
  subjects="Release $version, built from a source tree without its version history."
  date=$(date -uR)
fi

{
  printf 'korvalix (%s) unstable; urgency=medium\n\n' "$version"
  # Each subject an item of lines of at most 78 columns, going on under its first word.
  awk '{
    line = "  *"
    for (i = 1; i <= NF; i++) {
      if (length(line) + 1 + length($i) > 78 && line != "  *") {
        print line
        line = "   "
      }
      line = line " " $i
    }
    print line
  }' <<<"$subjects"
  printf '\n -- %s  %s\n' "$maintainer" "$date"
} | gzip -9n >"$out.new"
if cmp -s "$out.new" "$out"; then
  rm "$out.new"
else
  mv "$out.new" "$out"
fi

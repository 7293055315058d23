#!/usr/bin/env bash
# Checks a built package as Debian and the software centres do: lintian must report no error and
# no warning (informational tags are shown, see README's Installing), and the AppStream metadata
# it installs must validate, with the desktop entry it names. Each check runs when its tool is
# installed (scripts/package installs both); a missing one is said on stderr.
#   check_package.sh DEB
set -euo pipefail
deb=$1
fail() {
  echo "check_package: $*" >&2
  exit 1
}

if command -v lintian >/dev/null; then
  # lintian reports a clean package with no output at all.
  lintian --fail-on error,warning --display-info --tag-display-limit 0 "$deb" ||
    fail "lintian found errors or warnings in $deb"
else
  echo "check_package: lintian missing, the package is not checked" >&2
fi

if command -v appstreamcli >/dev/null; then
  tmp=$(mktemp -d "${TMPDIR:-/tmp}/korvalix-check-XXXXXX")
  trap 'rm -rf "$tmp"' EXIT
  dpkg-deb -x "$deb" "$tmp"
  # --no-net: the screenshots' host is not yet published (see the metainfo's screenshots), and
  # builds may run offline.
  appstreamcli validate-tree --no-net --pedantic "$tmp" || fail "invalid AppStream metadata"
else
  echo "check_package: appstreamcli missing, the AppStream metadata is not checked" >&2
fi

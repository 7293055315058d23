#!/usr/bin/env bash
# Installs the build into a temporary prefix as a player's machine gets it, checks the layout,
# and plays the installed binary headless; then moves the prefix and plays it again, since an
# install must not depend on where it was put. Also checks that --help, the man page and the
# README name every option the command line takes, that every installed program has a man
# page, and, when lintian and appstreamcli are installed, the package built from the same tree
# (check_package.sh).
#   install_and_run.sh BUILD_DIR SOURCE_DIR VERSION
set -euo pipefail
build=$1 src=$2 version=$3
tmp=$(mktemp -d "${TMPDIR:-/tmp}/korvalix-install-XXXXXX")
trap 'rm -rf "$tmp"' EXIT
fail() {
  echo "install_and_run: $*" >&2
  exit 1
}

cmake --install "$build" --prefix "$tmp/usr" >/dev/null
prefix=$tmp/usr
for f in games/korvalix games/korvalix-levelcheck games/korvalix-report \
  share/korvalix/Scene/Main.json share/korvalix-levelcheck/solutions/Level_01.json \
  share/applications/korvalix.desktop \
  share/metainfo/com.korvalix.korvalix.metainfo.xml share/doc/korvalix/copyright \
  share/doc/korvalix/changelog.gz; do
  [ -e "$prefix/$f" ] || fail "$f is not installed"
done
[ ! -e "$prefix/bin" ] || fail "programs in bin/: a game's programs belong in games/"
for program in "$prefix"/games/*; do
  name=$(basename "$program")
  [ -e "$prefix/share/man/man6/$name.6.gz" ] || fail "$name has no man page"
done
read -r entry < <(zcat "$prefix/share/doc/korvalix/changelog.gz")
[[ $entry == "korvalix ($version) "* ]] || fail "the changelog begins with $entry"
metainfo=$prefix/share/metainfo/com.korvalix.korvalix.metainfo.xml
grep -q "<release version=\"$version\"" "$metainfo" ||
  fail "the AppStream metadata has no release $version"
# Each screenshot it names is one of packaging/screenshots/, at the size it says, published
# with this release.
shots=$(grep -o '<image type="source" width="[0-9]*" height="[0-9]*">[^<]*' "$metainfo")
[ -n "$shots" ] || fail "the AppStream metadata shows no screenshot"
while read -r w h url; do
  [[ $url == */releases/$version/screenshots/* ]] || fail "$url is not of release $version"
  shot=$src/packaging/screenshots/${url##*/}
  [ -e "$shot" ] || fail "no $shot for $url"
  [ "$(od -An -tu4 --endian=big -j16 -N8 "$shot" | xargs)" = "$w $h" ] ||
    fail "$shot is not ${w}x${h}"
done < <(sed -E 's/.*width="([0-9]+)" height="([0-9]+)">(.*)/\1 \2 \3/' <<<"$shots")
diff -r "$src/content" "$prefix/share/korvalix" >/dev/null || fail "installed content differs"
for size in 16 24 32 48 64 128 256 512; do
  icon=$prefix/share/icons/hicolor/${size}x${size}/apps/korvalix.png
  [ -e "$icon" ] || fail "no ${size}x${size} icon"
  # A PNG's width and height are big-endian words at bytes 16 and 20.
  read -r w h < <(od -An -tu4 --endian=big -j16 -N8 "$icon")
  [ "$w $h" = "$size $size" ] || fail "the ${size}x${size} icon is ${w}x${h}"
done
# The package's checks below cover this too, but need dpkg-dev to build it.
if command -v appstreamcli >/dev/null; then
  report=$(appstreamcli validate-tree --no-net "$tmp") || fail "invalid AppStream metadata: $report"
fi
if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$prefix/share/applications/korvalix.desktop" || fail "bad desktop entry"
else
  echo "install_and_run: desktop-file-validate missing (scripts/deps installs it)" >&2
  exit 1
fi

# The player's folders, away from the real home.
export HOME=$tmp/home
unset XDG_DATA_HOME XDG_CONFIG_HOME XDG_STATE_HOME
mkdir -p "$HOME/.config/korvalix"
echo "language = zh_hant" >"$HOME/.config/korvalix/settings.conf"

# Plays 60 frames from `bin` and checks what the log file says it used.
play() {
  local bin=$1 content=$2 log=$tmp/play.log
  "$bin" --headless --frames 60 --log-file "$log" 2>/dev/null || fail "$bin exited with $?"
  grep -q "info    content $content, data $HOME/.local/share/korvalix, settings $HOME/.config/korvalix/settings.conf$" "$log" ||
    fail "$bin did not use $content: $(cat "$log")"
  # By level: some info lines quote the ad service's own words ("Initialize error: ...").
  ! grep -qE "^[^ ]+ [^ ]+ (warning|error) " "$log" || fail "$bin logged trouble: $(cat "$log")"
}
play "$prefix/games/korvalix" "$prefix/share/korvalix"
[ -e "$HOME/.local/share/korvalix" ] || fail "no data folder in \$XDG_DATA_HOME's default"
mv "$prefix" "$tmp/moved"
prefix=$tmp/moved
play "$prefix/games/korvalix" "$prefix/share/korvalix"

# The tools run from the moved tree: the level checker on the installed stages and solutions,
# the report reader on the data the plays left.
"$prefix/games/korvalix-levelcheck" verify 1 --jobs 1 --content "$prefix/share/korvalix" \
  --solutions "$prefix/share/korvalix-levelcheck/solutions" >/dev/null ||
  fail "the installed level checker cannot verify stage 1"
"$prefix/games/korvalix-report" "$HOME/.local/share/korvalix" >/dev/null ||
  fail "the installed report reader failed on the plays' data"

# With a window (SDL's dummy driver here) the log goes to $XDG_STATE_HOME by default; once
# it is there, the window is closed from outside, as a desktop session would.
export XDG_STATE_HOME=$tmp/state
SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy "$prefix/games/korvalix" 2>/dev/null &
window=$!
for _ in $(seq 100); do
  grep -q "info    content " "$tmp/state/korvalix/korvalix.log" 2>/dev/null && break
  sleep 0.1
done
kill -TERM "$window"
# 143: the signal came before SDL was there to turn it into a quit.
status=0
wait "$window" || status=$?
[ $status -eq 0 ] || [ $status -eq 143 ] || fail "the windowed run ended with $status"
grep -q "info    korvalix $version (" "$tmp/state/korvalix/korvalix.log" ||
  fail "no log file in \$XDG_STATE_HOME/korvalix"

"$prefix/games/korvalix" --version | grep -qx "korvalix $version (commit [0-9a-f]\{12\}\(-modified\)\?)" ||
  "$prefix/games/korvalix" --version | grep -qx "korvalix $version (commit unknown)" ||
  fail "--version says: $("$prefix/games/korvalix" --version)"

help=$("$prefix/games/korvalix" --help)
options=$(grep -o 'arg == "--[a-z-]*"' "$src/app/main.cpp" | grep -o -- '--[a-z-]*')
[ -n "$options" ] || fail "found no options in app/main.cpp"
for option in $options; do
  grep -q -- "^  $option\b" <<<"$help" || fail "--help does not list $option"
  grep -qF -- "${option//-/\\-}" "$src/packaging/korvalix.6" || fail "the man page lacks $option"
  grep -qF -- "\`$option" "$src/README.md" || fail "README.md lacks $option"
done
# The tools' man pages name every option their command lines take.
for tool in levelcheck report; do
  tool_options=$(grep -o 'arg == "--[a-z-]*"' "$src/tools/$tool/main.cpp" | grep -o -- '--[a-z-]*')
  [ -n "$tool_options" ] || fail "found no options in tools/$tool/main.cpp"
  for option in $tool_options; do
    grep -qF -- "${option//-/\\-}" "$src/packaging/korvalix-$tool.6" ||
      fail "the man page of korvalix-$tool lacks $option"
  done
done

# The package, built from the same tree, as Debian and the software centres check it.
if command -v dpkg-shlibdeps >/dev/null; then
  cpack -G DEB -B "$tmp/package" --config "$build/CPackConfig.cmake" >/dev/null ||
    fail "cpack failed"
  bash "$src/tests/install/check_package.sh" "$tmp"/package/korvalix_*.deb
else
  echo "install_and_run: dpkg-shlibdeps missing (dpkg-dev): the package is not built" >&2
fi
echo "install_and_run: installed, played and moved; $(wc -w <<<"$options") options documented"

#!/usr/bin/env bash
# Installs the build into a temporary prefix as a player's machine gets it, checks the layout,
# and plays the installed binary headless; then moves the prefix and plays it again, since an
# install must not depend on where it was put. Also checks that --help, the man page and the
# README name every option the command line takes.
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
for f in bin/korvalix bin/korvalix-levelcheck share/korvalix/Scene/Main.json \
  share/applications/korvalix.desktop share/man/man6/korvalix.6.gz; do
  [ -e "$prefix/$f" ] || fail "$f is not installed"
done
diff -r "$src/content" "$prefix/share/korvalix" >/dev/null || fail "installed content differs"
for size in 16 24 32 48 64 128 256 512; do
  icon=$prefix/share/icons/hicolor/${size}x${size}/apps/korvalix.png
  [ -e "$icon" ] || fail "no ${size}x${size} icon"
  # A PNG's width and height are big-endian words at bytes 16 and 20.
  read -r w h < <(od -An -tu4 --endian=big -j16 -N8 "$icon")
  [ "$w $h" = "$size $size" ] || fail "the ${size}x${size} icon is ${w}x${h}"
done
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
play "$prefix/bin/korvalix" "$prefix/share/korvalix"
[ -e "$HOME/.local/share/korvalix" ] || fail "no data folder in \$XDG_DATA_HOME's default"
mv "$prefix" "$tmp/moved"
prefix=$tmp/moved
play "$prefix/bin/korvalix" "$prefix/share/korvalix"

# With a window (SDL's dummy driver here) the log goes to $XDG_STATE_HOME by default; once
# it is there, the window is closed from outside, as a desktop session would.
export XDG_STATE_HOME=$tmp/state
SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy "$prefix/bin/korvalix" 2>/dev/null &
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

"$prefix/bin/korvalix" --version | grep -qx "korvalix $version (commit [0-9a-f]\{12\}\(-modified\)\?)" ||
  "$prefix/bin/korvalix" --version | grep -qx "korvalix $version (commit unknown)" ||
  fail "--version says: $("$prefix/bin/korvalix" --version)"

help=$("$prefix/bin/korvalix" --help)
options=$(grep -o 'arg == "--[a-z-]*"' "$src/app/main.cpp" | grep -o -- '--[a-z-]*')
[ -n "$options" ] || fail "found no options in app/main.cpp"
for option in $options; do
  grep -q -- "^  $option\b" <<<"$help" || fail "--help does not list $option"
  grep -qF -- "${option//-/\\-}" "$src/packaging/korvalix.6" || fail "the man page lacks $option"
  grep -qF -- "\`$option" "$src/README.md" || fail "README.md lacks $option"
done
echo "install_and_run: installed, played and moved; $(wc -w <<<"$options") options documented"

#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The installed tree as a user meets it.
#
#   install_test.sh BUILD_DIR SOURCES_TOOL
#
# Installs BUILD_DIR into a temporary DESTDIR, checks the menu entry, metainfo,
# icons and man pages, builds a small packaged dictionary with the installed
# builder from the test sources (SOURCES_TOOL writes them), and starts the
# installed launcher under Xvfb with openbox, with HOME and XDG_DATA_HOME in
# the temporary folder: the first start copies the dictionary, a second keeps
# an own word added in between, a start after the user's copy became an older
# edition updates it and keeps the own word and a changed explanation, and one
# without the builder's sources leaves the copy as it was.
# Exit 77 (skipped) when the X11 test programs are missing.
set -euo pipefail
build=$1
sources_tool=$2

for tool in Xvfb openbox xdotool wmctrl sqlite3 desktop-file-validate appstreamcli identify; do
  if ! command -v "$tool" >/dev/null; then
    echo "SKIP: $tool is not installed"
    exit 77
  fi
done

tmp=$(mktemp -d)
pids=()
program=
cleanup() {
  local p
  [ -z "$program" ] || kill "$program" 2>/dev/null || true
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  for p in "${pids[@]}"; do wait "$p" 2>/dev/null || true; done
  rm -rf "$tmp"
}
trap cleanup EXIT
fail() {
  echo "FAIL: $*" >&2
  exit 1
}
# Seconds given as tenths, waiting until the command succeeds.
wait_for() {
  local tenths=$1
  shift
  until "$@"; do
    tenths=$((tenths - 1))
    [ "$tenths" -gt 0 ] || return 1
    sleep 0.1
  done
}

# --- The install tree --------------------------------------------------------
root=$tmp/root
usr=$root/usr
DESTDIR=$root cmake --install "$build" --prefix /usr >"$tmp/install.log" 2>&1 ||
  { cat "$tmp/install.log"; fail "cmake --install failed (are all targets built?)"; }
desktop=$usr/share/applications/org.polyglotta.Polyglotta.desktop
metainfo=$usr/share/metainfo/org.polyglotta.Polyglotta.metainfo.xml
for f in bin/polyglotta bin/polyglotta-lookup bin/polyglotta-owncsv \
  libexec/polyglotta/polyglotta libexec/polyglotta/polyglotta-dictbuild \
  share/icons/hicolor/scalable/apps/polyglotta.svg share/doc/polyglotta/copyright; do
  [ -e "$usr/$f" ] || fail "not installed: /usr/$f"
done
[ -x "$usr/bin/polyglotta" ] || fail "the launcher is not executable"
for size in 16 22 24 32 48 64 128 256; do
  icon=$usr/share/icons/hicolor/${size}x${size}/apps/polyglotta.png
  [ "$(identify -format %wx%h "$icon" 2>/dev/null)" = "${size}x${size}" ] || fail "icon $icon is not ${size}x${size}"
done
for page in polyglotta polyglotta-lookup polyglotta-owncsv; do
  man=$usr/share/man/man1/$page.1.gz
  [ -f "$man" ] || fail "no man page $man"
  warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l "$man" 2>&1 >/dev/null) || fail "man $page failed"
  [ -z "$warnings" ] || fail "man $page: $warnings"
done
desktop-file-validate "$desktop" || fail "desktop-file-validate $desktop"
grep -qx 'Exec=polyglotta' "$desktop" || fail "the menu entry does not start the launcher"
appstreamcli validate --no-net "$metainfo" >"$tmp/appstream.log" 2>&1 ||
  { cat "$tmp/appstream.log"; fail "appstreamcli validate $metainfo"; }

# --- A small packaged dictionary, built by the installed builder ------------
# (A build with POLYGLOTTA_INSTALL_DICTIONARY installed the real one: replaced.)
share=$usr/share/polyglotta
rm -rf "$share" && mkdir -p "$share"
"$sources_tool" "$share/sources"
build_dictionary() {
  "$usr/libexec/polyglotta/polyglotta-dictbuild" --dictd-dir "$share/sources/dictd" \
    --cldr-dir "$share/sources/cldr" --omw-dir "$share/sources/omw-wikt" \
    --wordnet-dir "$share/sources/wordnet" --out "$1" >"$tmp/dictbuild.log" 2>&1 ||
    { cat "$tmp/dictbuild.log"; fail "the builder failed"; }
}
build_dictionary "$share"
packaged_edition=$(sqlite3 -readonly "$share/PRO.MDB" 'PRAGMA user_version')

# --- A private X display with a window manager -------------------------------
export HOME=$tmp/home
export XDG_DATA_HOME=$tmp/home/xdg-data
export XDG_RUNTIME_DIR=$tmp/run
export QT_QPA_PLATFORM=xcb
mkdir -p "$HOME" && mkdir -m 700 "$XDG_RUNTIME_DIR"
exec 3>"$tmp/display"
Xvfb -displayfd 3 -noreset -nolisten tcp -screen 0 1024x768x24 2>"$tmp/xvfb.log" &
pids+=($!)
exec 3>&-
wait_for 100 test -s "$tmp/display" || fail "Xvfb did not start: $(cat "$tmp/xvfb.log")"
export DISPLAY=:$(cat "$tmp/display")
openbox --sm-disable 2>"$tmp/openbox.log" &
pids+=($!)
wait_for 100 wmctrl -m >/dev/null 2>&1 || fail "openbox did not start"

user=$XDG_DATA_HOME/polyglotta
run=0
# Starts the installed launcher from another folder, waits for the main
# window, closes it through its frame and waits for the program to end; the
# launcher's messages are in $log.
start_and_close() {
  run=$((run + 1))
  log=$tmp/launcher.$run.log
  (cd "$tmp" && exec "$usr/bin/polyglotta") 2>"$log" &
  program=$!
  local window
  window=$(timeout 20 xdotool search --sync --name 'Polyglotta Pro' | head -n 1) ||
    { cat "$log"; fail "start $run: no main window"; }
  wmctrl -i -c "$window"
  local status=0
  wait "$program" || status=$?
  program=
  [ "$status" -eq 0 ] || { cat "$log"; fail "start $run: the program ended with $status"; }
}
own_words() { (cd "$tmp" && "$usr/bin/polyglotta-owncsv" export PRO.MDB -) 2>/dev/null; }
edition() { sqlite3 -readonly "$user/PRO.MDB" 'PRAGMA user_version'; }

# First start: the dictionary is copied, the settings written at the close.
start_and_close
grep -q "copied the dictionary to $user" "$log" || { cat "$log"; fail "start 1 does not say it copied the dictionary"; }
cmp -s "$share/SELITYs.MDB" "$user/SELITYs.MDB" || fail "SELITYs.MDB is not the packaged one"
[ "$(edition)" = "$packaged_edition" ] || fail "PRO.MDB is not of the packaged edition"
[ -f "$user/GLOSSA.INI" ] || fail "no GLOSSA.INI in $user"
grep -q '^CyrFontName=' "$user/GLOSSA.INI" || fail "GLOSSA.INI names no Cyrillic face"
[ "$(grep -c '=' "$user/GLOSSA.INI")" -gt 1 ] || fail "the program did not write its settings at the close"

# An own word, added with the installed tool from a folder without PRO.MDB.
printf 'ID,kieli1,kieli2,kieli3,kieli4,kieli5,kieli6\r\n,omaord,ownword,eget,eigen,oma,своё\r\n' >"$tmp/own.csv"
(cd "$tmp" && "$usr/bin/polyglotta-owncsv" import --append PRO.MDB own.csv) 2>"$tmp/owncsv.log" ||
  { cat "$tmp/owncsv.log"; fail "polyglotta-owncsv import"; }
grep -q "using the folder $user" "$tmp/owncsv.log" || fail "polyglotta-owncsv does not name the folder it uses"
(cd "$tmp" && "$usr/bin/polyglotta-lookup" omaord) >"$tmp/lookup.out" 2>"$tmp/lookup.log" ||
  { cat "$tmp/lookup.log"; fail "polyglotta-lookup"; }
grep -q "using the folder $user" "$tmp/lookup.log" || fail "polyglotta-lookup does not name the folder it uses"
grep -q ownword "$tmp/lookup.out" || fail "polyglotta-lookup does not find the own word"

# Second start: nothing copied over the user's files.
start_and_close
grep -q copied "$log" && fail "start 2 copied the dictionary again"
own_words | grep -q omaord || fail "start 2 lost the own word"

# The user's copy of an older (first) edition, with an explanation changed:
# the update keeps both.
sqlite3 "$user/PRO.MDB" 'DROP TABLE kirjoitetut; PRAGMA user_version = 2'
changed=$(sqlite3 "$user/SELITYs.MDB" "SELECT min(numero) FROM selitys")
[ -n "$changed" ] || fail "the test dictionary has no explanation"
sqlite3 "$user/SELITYs.MDB" "UPDATE selitys SET selitys = 'min egen förklaring' WHERE numero = $changed"
start_and_close
grep -q "updating the dictionary in $user from edition 2 to $packaged_edition" "$log" ||
  { cat "$log"; fail "start 3 does not say it updates"; }
grep -q "updated to edition $packaged_edition" "$log" || { cat "$log"; fail "start 3 did not update"; }
[ "$(edition)" = "$packaged_edition" ] || fail "the update left edition $(edition)"
own_words | grep -q omaord || fail "the update lost the own word"
kept=$(sqlite3 -readonly "$user/SELITYs.MDB" "SELECT count(*) FROM selitys WHERE selitys = 'min egen förklaring'")
[ "$kept" = 1 ] || grep -qs 'min egen förklaring' "$user"/unplaced-explanations*.csv ||
  fail "the update lost the changed explanation"

# Without the builder's sources the older copy stays as it is.
sqlite3 "$user/PRO.MDB" 'PRAGMA user_version = 2'
# The program may sort its word indexes again (an older word order); the rows
# and the edition stay.
rows() { sqlite3 -readonly "$user/PRO.MDB" 'SELECT * FROM kaikki UNION ALL SELECT * FROM omat' | cksum; }
before=$(rows)
mv "$share/sources" "$tmp/sources.away"
start_and_close
grep -q "builder's sources are not" "$log" || { cat "$log"; fail "start 4 does not say it cannot update"; }
[ "$(rows)" = "$before" ] || fail "start 4 changed the user's PRO.MDB"
[ "$(edition)" = 2 ] || fail "start 4 changed the edition to $(edition)"
own_words | grep -q omaord || fail "start 4 lost the own word"
echo "PASS: $run starts of the installed launcher"

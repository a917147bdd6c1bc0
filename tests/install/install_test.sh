#!/usr/bin/env bash
# Installs a build into a temporary prefix and uses what landed there, as a
# sysop would: the files in their places, the usage banners, the demo home's
# GaLmOr.cfg naming the installed screens, a request placed and listed through
# pipes, the manual pages rendered and linted without warnings, and the .deb's
# contents, judged by lintian and hardening-check where they are installed.
#
#   install_test.sh BUILD_DIR [CMAKE] [CPACK]
set -uo pipefail

build=$(cd "${1:?usage: install_test.sh BUILD_DIR [CMAKE] [CPACK]}" && pwd) || exit 1
cmake=${2:-cmake}
cpack=${3:-cpack}

work=$(mktemp -d -p "${TMPDIR:-/tmp}" vorinstall-XXXXXX) || exit 1
trap 'rm -rf "$work"' EXIT
prefix=$work/prefix

failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}
skip() { echo "SKIP: $*"; }
# A file's bytes for a message, CR and the like made visible.
shown() { sed -n l "$1" 2>&1 | head -c 600; }

# The install directories the build was configured with (GNUInstallDirs).
cache_value() {
  local value
  value=$(sed -n "s/^$1:[A-Z]*=//p" "$build/CMakeCache.txt")
  echo "${value:-$2}"
}
bindir=$prefix/$(cache_value CMAKE_INSTALL_BINDIR bin)
datadir=$prefix/$(cache_value CMAKE_INSTALL_DATADIR share)
mandir=$prefix/$(cache_value CMAKE_INSTALL_MANDIR share/man)
docdir=$prefix/$(cache_value CMAKE_INSTALL_DOCDIR share/doc/vorlinde)
demo=$datadir/vorlinde/demo-bbs

# A program of the installed tree, ended if it hangs; its standard output
# goes to a pipe, so it runs in plain mode.
run_installed() {
  timeout 30 "$@" | cat
  return "${PIPESTATUS[0]}"
}

# Compares a file with the bytes the printf format and arguments make.
expect_bytes() {
  local what=$1 file=$2
  shift 2
  # shellcheck disable=SC2059
  printf "$@" >"$work/expected"
  cmp -s "$work/expected" "$file" || {
    fail "$what: got $(shown "$file")"
    return 1
  }
}

# --- install ---------------------------------------------------------------
if ! "$cmake" --install "$build" --prefix "$prefix" >"$work/install.log" 2>&1; then
  cat "$work/install.log" >&2
  fail "cmake --install failed"
  exit 1
fi
if grep -q "CMake Warning" "$work/install.log"; then
  cat "$work/install.log" >&2
  fail "cmake --install warned"
fi

expected_files=(
  "$bindir/vorlinde" "$bindir/vorlesk"
  "$mandir/man1/vorlinde.1.gz" "$mandir/man1/vorlesk.1.gz"
  "$mandir/man5/GaLmOr.cfg.5.gz" "$mandir/man5/FILEREQ.BBS.5.gz" "$mandir/man5/bsv.5.gz"
  "$docdir/bbs-setup.md" "$docdir/terminals.md" "$docdir/copyright" "$docdir/changelog.gz"
)
# The tool, its page and the demo home come with the tool's build.
if [ -x "$build/vorscreen" ]; then
  expected_files+=(
    "$bindir/vorscreen" "$mandir/man1/vorscreen.1.gz"
    "$demo/GaLmOr.cfg" "$demo/screens/EntrFrNL.bsv" "$demo/screens/EntrFrUK.bsv" "$demo/screens/FileHead.bsv"
  )
fi
# The request desk comes with its own build.
if [ -x "$build/vordesk" ]; then
  expected_files+=("$bindir/vordesk" "$mandir/man1/vordesk.1.gz")
fi
# The door wrapper the BBS recipes name, and its page.
expected_files+=("$bindir/vordoor" "$mandir/man1/vordoor.1.gz")
for file in "${expected_files[@]}"; do
  [ -f "$file" ] || fail "not installed: ${file#"$prefix"/}"
done
for program in vorlinde vorlesk vorscreen vordesk vordoor; do
  [ ! -e "$bindir/$program" ] || [ -x "$bindir/$program" ] || fail "$program is installed without its execute bit"
done

# --- the programs without a language number: the usage screen, exit 0 -----
usage_lines='\r\nYou have to give up a language number (1=Dutch, 2=English)\r\nJe moet een taalnummer opgeven (1=Nederlands, 2=Engels)\r\n\r\n'
for program in "vorlinde:Vorlinde 1.0 - file request entry" "vorlesk:Vorlesk 1.0 - file request list"; do
  name=${program%%:*}
  banner=${program#*:}
  run_installed env -u RA "$bindir/$name" </dev/null >"$work/usage"
  status=$?
  [ "$status" -eq 0 ] || fail "$name without a language number: exit status $status"
  expect_bytes "$name usage screen" "$work/usage" "%s\r\n$usage_lines" "$banner"
done

# --- the demo home: its GaLmOr.cfg names the installed screens -------------
if [ -f "$demo/GaLmOr.cfg" ]; then
  printf ';VORLINDE\r\n%s\r\n' "$demo/screens" >"$work/expected-config-tail"
  tail -n 2 "$demo/GaLmOr.cfg" | cmp -s - "$work/expected-config-tail" ||
    fail "the demo GaLmOr.cfg does not name $demo/screens: $(shown "$demo/GaLmOr.cfg")"

  # A sysop's copy of the demo home: GaLmOr.cfg still points at the
  # installed, read-only screens; the requests land in the copy.
  home=$work/bbs
  cp -R "$demo" "$home"

  printf '\r' | run_installed env RA="$home" "$bindir/vorlesk" 2 >"$work/list-empty"
  status=$?
  [ "$status" -eq 0 ] || fail "vorlesk on the empty demo home: exit status $status"
  expect_bytes "vorlesk on the empty demo home" "$work/list-empty" ' There are no file-requests!\r\n\r\n Hit enter to continue\r\n'
  # The two programs spell the name differently (FileReq.bbs, FILEREQ.BBS)
  # and find it ignoring case: there must be one such file.
  request_files() { find "$home" -maxdepth 1 -type f -iname filereq.bbs; }
  if [ "$(request_files | wc -l)" -ne 1 ]; then
    fail "vorlesk did not create one request file in the home directory: $(ls "$home")"
  else
    [ ! -s "$(request_files)" ] || fail "vorlesk wrote into the request file"
  fi

  printf 'FOO.ZIP\rA foo\rJan\r' | run_installed env RA="$home" "$bindir/vorlinde" 1 >"$work/entry"
  status=$?
  [ "$status" -eq 0 ] || fail "vorlinde placing a request: exit status $status"
  grep -q ' Je file-request is geplaatst op het BBS' "$work/entry" ||
    fail "vorlinde did not say the request was placed: $(shown "$work/entry")"
  if [ "$(request_files | wc -l)" -ne 1 ]; then
    fail "not one request file after a request: $(ls "$home")"
  else
    expect_bytes "the request file after one request" "$(request_files)" 'Jan - FOO.ZIP -> A foo\r\n'
  fi

  printf '\r' | run_installed env RA="$home" "$bindir/vorlesk" 2 >"$work/list-one"
  expect_bytes "vorlesk listing one request" "$work/list-one" ' Jan - FOO.ZIP -> A foo\r\n\r\n Hit enter to continue\r\n'
  # The installed wrapper starts the door installed beside it.
  printf '\r' | run_installed env -u RA PATH=/nonexistent "$bindir/vordoor" RA="$home" vorlesk 2 >"$work/list-wrapped"
  expect_bytes "vordoor starting vorlesk" "$work/list-wrapped" ' Jan - FOO.ZIP -> A foo\r\n\r\n Hit enter to continue\r\n'

  # The desk on the same home: the request listed, then taken off.
  if [ -x "$bindir/vordesk" ]; then
    run_installed env RA="$home" LC_ALL=C "$bindir/vordesk" list >"$work/desk-list"
    expect_bytes "vordesk listing one request" "$work/desk-list" '1\tJan\tFOO.ZIP\tA foo\n'
    run_installed "$bindir/vordesk" --home "$home" done 1 --note installed >"$work/desk-done"
    status=$?
    [ "$status" -eq 0 ] || fail "vordesk done on the demo home: exit status $status"
    expect_bytes "the request file after vordesk done" "$(request_files)" ''
    grep -q '^end ' "$home/FILEREQ.DONE" || fail "vordesk done wrote no whole record: $(shown "$home/FILEREQ.DONE")"
  fi
else
  skip "no demo home installed (the build has no vorscreen)"
fi

# --- the manual pages render without warnings -----------------------------
locale=C
locale -a 2>/dev/null | grep -qi '^c\.utf-\?8$' && locale=C.UTF-8
pages=("$mandir"/man1/*.1.gz "$mandir"/man5/*.5.gz)
if man --warnings -l /dev/null >/dev/null 2>&1; then
  for page in "${pages[@]}"; do
    LC_ALL=$locale MANWIDTH=80 man --warnings -l "$page" >"$work/page" 2>"$work/page-warnings"
    status=$?
    [ "$status" -eq 0 ] || fail "man -l ${page##*/}: exit status $status"
    [ ! -s "$work/page-warnings" ] || fail "man -l ${page##*/} warns: $(cat "$work/page-warnings")"
    grep -q '^NAME' "$work/page" || fail "man -l ${page##*/} shows no NAME section"
  done
elif command -v groff >/dev/null; then
  for page in "${pages[@]}"; do
    warnings=$(gzip -dc "$page" | LC_ALL=$locale groff -t -man -Tutf8 -ww -z 2>&1) || fail "groff ${page##*/} failed"
    [ -z "$warnings" ] || fail "groff ${page##*/} warns: $warnings"
  done
else
  skip "neither man nor groff is installed: the manual pages are not checked"
fi

# --- mandoc's lint: every page parses cleanly ------------------------------
if command -v mandoc >/dev/null; then
  for page in "${pages[@]}"; do
    lint=$(mandoc -T lint "$page" 2>&1)
    [ -z "$lint" ] || fail "mandoc -T lint ${page##*/}: $lint"
  done
else
  skip "mandoc is not installed: the manual pages are not linted"
fi

# --- the .deb ---------------------------------------------------------------
if ! command -v dpkg-deb >/dev/null; then
  skip "dpkg-deb is not installed: the package is not checked"
elif ! (cd "$work" && "$cpack" -G DEB --config "$build/CPackConfig.cmake" -B "$work/package" >"$work/cpack.log" 2>&1); then
  cat "$work/cpack.log" >&2
  fail "cpack -G DEB failed"
else
  debs=("$work"/package/*.deb)
  deb=${debs[0]}
  if [ ! -f "$deb" ]; then
    fail "cpack made no .deb: $(ls "$work/package")"
  else
    dpkg-deb -c "$deb" | awk '{print $NF}' >"$work/contents"
    packaged=(./usr/bin/vorlinde ./usr/bin/vorlesk ./usr/share/man/man1/vorlinde.1.gz ./usr/share/man/man1/vorlesk.1.gz
              ./usr/share/man/man5/GaLmOr.cfg.5.gz ./usr/share/man/man5/FILEREQ.BBS.5.gz ./usr/share/man/man5/bsv.5.gz
              ./usr/share/doc/vorlinde/copyright ./usr/share/doc/vorlinde/changelog.gz)
    if [ -x "$build/vordesk" ]; then
      packaged+=(./usr/bin/vordesk ./usr/share/man/man1/vordesk.1.gz)
    fi
    packaged+=(./usr/bin/vordoor ./usr/share/man/man1/vordoor.1.gz)
    if [ -x "$build/vorscreen" ]; then
      packaged+=(./usr/bin/vorscreen ./usr/share/vorlinde/demo-bbs/GaLmOr.cfg ./usr/share/vorlinde/demo-bbs/screens/FileHead.bsv)
    fi
    for file in "${packaged[@]}"; do
      grep -qxF "$file" "$work/contents" || fail "the .deb lacks $file"
    done
    grep -qF "$work" "$work/contents" && fail "the .deb holds the staging path: $(grep -F "$work" "$work/contents")"
    if [ -x "$build/vorscreen" ]; then
      dpkg-deb --fsys-tarfile "$deb" | tar -xOf - ./usr/share/vorlinde/demo-bbs/GaLmOr.cfg | tail -n 2 >"$work/packaged-config-tail"
      printf ';VORLINDE\r\n/usr/share/vorlinde/demo-bbs/screens\r\n' | cmp -s - "$work/packaged-config-tail" ||
        fail "the packaged GaLmOr.cfg does not name /usr/share/vorlinde/demo-bbs/screens: $(shown "$work/packaged-config-tail")"
    fi
    [ -n "$(dpkg-deb -f "$deb" Maintainer)" ] || fail "the .deb names no maintainer"
    depends=$(dpkg-deb -f "$deb" Depends)
    [[ $depends == *libc6* ]] || fail "the .deb does not depend on libc6: '$depends'"

    # Debian's own judges: lintian, pedantic, with no error and no warning
    # (information tags are shown, not failed), and hardening-check on each
    # program. Control-flow protection is not asked for: Debian 12's C
    # start-up files lack its mark, so no program linked there has it.
    if command -v lintian >/dev/null; then
      lintian --pedantic --tag-display-limit 0 "$deb" >"$work/lintian" 2>&1
      grep -v '^running with root privileges' "$work/lintian"
      grep -E '^[EW]: ' "$work/lintian" && fail "lintian reports errors or warnings on the .deb"
    else
      skip "lintian is not installed: the .deb is not judged"
    fi
    # Only a build made with Debian's flags is judged: the sanitizer build
    # (and one configured without them) carries its own instrumentation.
    hardened=yes
    [ "$(cache_value VOR_SANITIZE OFF)" = OFF ] && [ "$(cache_value VOR_HARDENING ON)" = ON ] || hardened=no
    [[ $(cache_value VOR_DPKG_BUILDFLAGS NOTFOUND) == *NOTFOUND ]] && hardened=no
    if [ "$hardened" = no ]; then
      skip "the build is not made with Debian's hardening flags: hardening-check is not run"
    elif command -v hardening-check >/dev/null; then
      mkdir -p "$work/unpacked"
      dpkg-deb -x "$deb" "$work/unpacked"
      for program in "$work"/unpacked/usr/bin/*; do
        [ "$(head -c 4 "$program")" = $'\x7fELF' ] || continue  # the wrapper is a script
        hardening-check --quiet --nocfprotection "$program" || fail "hardening-check fails ${program##*/}"
      done
    else
      skip "hardening-check (devscripts) is not installed: the binaries' hardening is not checked"
    fi
  fi
fi

if [ "$failures" -ne 0 ]; then
  echo "$failures check(s) failed" >&2
  exit 1
fi
echo "install test passed"

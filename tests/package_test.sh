#!/usr/bin/env bash
# The release packages as a user gets them (tools/package writes them to dist/): the same bytes
# from a second run, what the zips hold, the guide as plain text, the licence, the Windows
# programs' kind, imports, stack guard and version resource, the x86_64 program translating from
# its unpacked folder with a quorvane.ini made from the example beside it (Wine, stand-in
# namespace), and the .deb through lintian, the desktop and AppStream validators, dpkg install,
# start and removal.
# Needs root (dpkg, network namespaces). Usage: tests/package_test.sh [--built]
set -uo pipefail
cd "$(dirname "$0")/.."
root=$PWD
version=$(sed -n 's/^project(Quorvane VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
work=$(mktemp -d /tmp/quorvane-package-XXXXXX)
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
pass() { echo "ok: $*"; }

# start_xvfb SIZE: Xvfb on the first display of :80-:89 it can take; sets n and xvfb. Waits until
# the server holds its lock and answers (a busy machine may take seconds; another server may take
# the number meanwhile, and then the next is tried).
start_xvfb() {
  local _
  for n in {80..89}; do
    [ -e "/tmp/.X$n-lock" ] && continue
    Xvfb ":$n" -screen 0 "$1x24" -nolisten tcp >/dev/null 2>&1 & xvfb=$!
    for _ in {1..300}; do
      kill -0 $xvfb 2>/dev/null || break
      [ "$(tr -d ' ' 2>/dev/null <"/tmp/.X$n-lock")" = "$xvfb" ] && DISPLAY=:$n xdpyinfo >/dev/null 2>&1 && return 0
      sleep 0.1
    done
    kill $xvfb 2>/dev/null; wait $xvfb 2>/dev/null
  done
  return 1
}

# --built: dist/ holds what tools/package has just made of this commit, so the first run is done.
if [ "${1:-}" != --built ]; then
  tools/package || { echo "FAIL: tools/package"; exit 1; }
fi
# Reproducible: a second run on the same commit writes the same bytes.
mkdir "$work/first" && cp dist/* "$work/first/"
tools/package >/dev/null || { echo "FAIL: tools/package (second run)"; exit 1; }
for f in "$work"/first/*; do
  cmp -s "$f" "dist/$(basename "$f")" && pass "$(basename "$f") is the same from two runs" \
    || fail "$(basename "$f") differs between two runs"
done

# Every package is in SHA256SUMS, with the sum of its bytes.
(cd dist && LC_ALL=C sort -k2 SHA256SUMS | awk '{print $2}' | tr '\n' ' ') |
  grep -qx "quorvane-$version-windows-x86.zip quorvane-$version-windows-x86_64.zip quorvane_${version}_amd64.deb " \
  && (cd dist && sha256sum --quiet -c SHA256SUMS) && pass "SHA256SUMS lists every package and its sum" \
  || fail "SHA256SUMS: $(cat dist/SHA256SUMS)"

# The stack guard (-fstack-protector-strong) as shipped: the program's own functions call its failure
# handler, __stack_chk_fail. The handler alone proves nothing: mingw links libssp, the handler with
# it, for a fortified call too. A shipped binary is its release build stripped: once its code (.text,
# bytes and address) is shown to be the build's, the build's symbol table names the function around
# each call, and the build's own objects say which of those are ours. The calls go to the handler's
# PLT entry on Linux (objdump names it from the dynamic symbols), to libssp's copy inside the exe on
# Windows (its address from the build's symbol table).
stack_guard() {  # shipped binary, its release build folder, binutils prefix, what
  local said
  said=$(LC_ALL=C python3 - "$@" <<'PY'
import bisect, collections, glob, re, subprocess, sys
shipped, build, tools = sys.argv[1:4]
built = build + ("/quorvane.exe" if tools else "/quorvane")
run = lambda *command: subprocess.run(command, check=True, capture_output=True, text=True).stdout
def code(path):  # the address and bytes of .text
    for line in run(tools + "objdump", "-h", path).splitlines():
        f = line.split()
        if f[1:2] == [".text"]:
            with open(path, "rb") as data:
                data.seek(int(f[5], 16))
                return int(f[3], 16), data.read(int(f[2], 16))
def functions(path):  # name: address, of each function it defines
    found = {}
    for line in run(tools + "nm", "--defined-only", path).splitlines():
        f = line.split()
        if len(f) == 3 and f[1] in "tTwW":
            found.setdefault(f[2], int(f[0], 16))
    return found
def refuse(why):
    print(why)
    sys.exit(1)
shipped_code = code(shipped)
if shipped_code is None or shipped_code != code(built):
    refuse(f"its code is not that of {built}")
linked = functions(built)
starts = sorted((address, name) for name, address in linked.items())
ours = {}  # function: the library of ours that defines it
for obj in glob.glob(build + "/**/CMakeFiles/*.dir/**/*.o*", recursive=True):
    if obj.endswith((".o", ".obj")):
        library = obj.split("/CMakeFiles/")[-1].split(".dir/")[0].removeprefix("quorvane_")
        for name in functions(obj):
            ours.setdefault(name, library)
calls = re.findall(r"^ *([0-9a-f]+):\s+call\s+(?:0x)?([0-9a-f]+)\b(.*)$",
                   run(tools + "objdump", "-d", "--no-show-raw-insn", "-j", ".text", shipped), re.M)
if tools:  # libssp's copy: __stack_chk_fail, ___stack_chk_fail on i686
    handler = {a for n, a in linked.items() if n.lstrip("_") == "stack_chk_fail"}
else:
    handler = {int(t, 16) for _, t, label in calls if label.strip() == "<__stack_chk_fail@plt>"}
around = lambda at: starts[bisect.bisect_right(starts, (at, "\uffff")) - 1][1]  # the function an address is in
callers = {around(int(at, 16)) for at, target, _ in calls if int(target, 16) in handler}
own = collections.Counter(ours[name] for name in callers if name in ours)
if len(handler) != 1 or not own:
    refuse(f"no function of its own calls __stack_chk_fail ({len(callers)} callers in all)")
print(f"{sum(own.values())} of its own functions call __stack_chk_fail (" +
      ", ".join(f"{library} {n}" for library, n in sorted(own.items())) + f"; {len(callers)} callers in all)")
PY
  ) && pass "$4 carries the stack guard: $said" || fail "$4 carries no stack guard: $said"
}

# --- Windows zips
# WinInet is not among them: it is opened from System32 when first needed.
system_dlls=" advapi32.dll comctl32.dll gdi32.dll kernel32.dll msvcrt.dll user32.dll "
# Release builds carry no built-in account: the development builds' sample one is nowhere in them.
no_builtin_account() {  # file, what
  ! grep -qa -e 52718364950127384 -e Hq7ZrW2mTfo9YcNp_Lx3 "$1" && pass "$2 carries no built-in account" \
    || fail "$2 carries the built-in account"
}

check_zip() {  # architecture, file(1) kind, objdump, release build folder
  local name=quorvane-$version-windows-$1
  local zip=dist/$name.zip
  local listed expected
  listed=$(unzip -Z1 "$zip" | sort)
  # No quorvane.ini: one beside the exe would be read before the user's own file.
  expected=$(printf '%s\n' "$name/" "$name/quorvane.exe" "$name/使用说明.txt" "$name/LICENSE.txt" \
    "$name/quorvane.ini.example" | sort)
  [ "$listed" = "$expected" ] && pass "$zip holds exactly its files" || fail "$zip holds: $listed"
  python3 -c 'import sys, zipfile; assert all(i.filename.isascii() or i.flag_bits & 0x800 for i in zipfile.ZipFile(sys.argv[1]).infolist())' "$zip" \
    && pass "$zip flags its UTF-8 names" || fail "$zip: a UTF-8 name without the UTF-8 flag"
  unzip -q -o "$zip" -d "$work/$1"
  local dir=$work/$1/$name exe=$work/$1/$name/quorvane.exe
  file -b "$exe" | grep -q "$2" && pass "$1 exe is $2" || fail "$1 exe is $(file -b "$exe")"
  local dll bad=""
  for dll in $($3 -p "$exe" | awk '/DLL Name:/ {print tolower($3)}'); do
    [[ $system_dlls == *" $dll "* ]] || bad+=" $dll"
  done
  [ -z "$bad" ] && pass "$1 exe imports only system DLLs" || fail "$1 exe imports$bad"
  # The stack guard's runtime linked in: libssp's handler brings its message, and its canary is
  # seeded from CryptGenRandom.
  grep -qa '\*\*\* stack smashing detected \*\*\*' "$exe" && grep -qw CryptGenRandom <<<"$(LC_ALL=C $3 -p "$exe")" \
    && pass "$1 exe links libssp, its canary from CryptGenRandom" || fail "$1 exe lacks libssp or its CryptGenRandom"
  stack_guard "$exe" "$4" "${3%objdump}" "$1 exe"
  # Address-space randomisation (high entropy on x86_64) and a non-executable data, as linked.
  local flags wanted="DYNAMIC_BASE NX_COMPAT"
  [ "$1" = x86_64 ] && wanted+=" HIGH_ENTROPY_VA"
  flags=$($3 -p "$exe" | sed -n '/^DllCharacteristics/,/^[A-Z]/p' | awk 'NF == 1 {print $1}' | tr '\n' ' ')
  bad=""
  for flag in $wanted; do [[ " $flags" == *" $flag "* ]] || bad+=" $flag"; done
  [ -z "$bad" ] && pass "$1 exe has $wanted" || fail "$1 exe lacks$bad (it has: $flags)"
  # A lean exe: the runtime's streams, locales and demangler would triple it.
  local size
  size=$(stat -c %s "$exe")
  [ "$size" -lt 524288 ] && pass "$1 exe is $size bytes, under 512 KB" || fail "$1 exe is $size bytes, 512 KB or more"
  no_builtin_account "$exe" "$1 exe"
  python3 - "$exe" "$version" <<'PY' && pass "$1 exe has its version resource" || fail "$1 exe: version resource"
import sys
data = open(sys.argv[1], "rb").read()
for key, value in (("ProductName", "Quorvane"), ("ProductVersion", sys.argv[2]), ("FileDescription", "Quorvane")):
    at = data.find((key + "\0").encode("utf-16le"))
    assert at > 0 and data.find(value.encode("utf-16le"), at, at + 200) > 0, key
PY
  python3 - "$dir" "$root" <<'PY' && pass "$1 text files: Notepad's encoding, no Markdown, the whole guide, the licence" \
    || fail "$1 text files"
import re, sys
folder, root = sys.argv[1:]
def read(name, bom):
    data = open(f"{folder}/{name}", "rb").read()
    assert data.startswith(b"\xef\xbb\xbf") == bom and data.count(b"\n") == data.count(b"\r\n") > 3, name
    return data.decode("utf-8-sig").replace("\r\n", "\n")
guide = read("使用说明.txt", True)
read("quorvane.ini.example", True)
marks = re.compile(r"\*\*|`|^\s*#|^\s*\|?\s*:?-{3,}:?\s*\||\]\(", re.M)
assert not marks.search(guide), marks.search(guide).group()
# Every word of the Markdown but its pictures', in order: nothing dropped on the way to plain text.
words = lambda t: re.sub(r"[\W_]", "", t)
sys.path.insert(0, f"{root}/packaging")
sys.dont_write_bytecode = True  # nothing left beside the sources
from guide_txt import PICTURE
markdown = PICTURE.sub("", open(f"{root}/docs/使用说明.md", encoding="utf-8").read())
assert words(guide) == words(markdown), "the guide lost text"
licence = read("LICENSE.txt", False)
assert licence.startswith(open(f"{root}/LICENSE", encoding="utf-8").read()), "LICENSE.txt"
assert "Copyright (c) 2010 Serge Zaitsev" in licence and "jsmn" in licence, "LICENSE.txt lacks jsmn's notice"
PY
  python3 tests/guide_wrap_test.py "$dir/使用说明.txt" \
    && pass "$1 guide: no line broken inside a term, a number and its unit, or a command" || fail "$1 guide wrapping"
}
check_zip x86_64 "PE32+ executable (GUI) x86-64" x86_64-w64-mingw32-objdump build/release-win64
check_zip x86 "PE32 executable (GUI) Intel 80386" i686-w64-mingw32-objdump build/release-win32

# The x86_64 program from its unpacked folder, in a fresh Wine prefix inside the stand-in's
# namespace, with the stand-in's second account filled into a copy of quorvane.ini.example beside
# it, as a user would. Driven by the Windows end-to-end test program, copied beside it.
e2e() {
  local dir=$work/x86_64/quorvane-$version-windows-x86_64 ns=quorvane-package-$$ xvfb n rc
  cmake --preset win64 >/dev/null && cmake --build build/win64 -j2 --target translate_win32_test >/dev/null || return 1
  cp build/win64/translate_win32_test.exe "$dir/"
  sed 's/^appid =\r$/appid = 20240001\r/; s/^key =\r$/key = Second_Key_2\r/' "$dir/quorvane.ini.example" > "$dir/quorvane.ini"
  export WINEDEBUG=-all LANG=zh_CN.UTF-8 LC_ALL=zh_CN.UTF-8
  start_xvfb 1920x1080 || return 1
  export DISPLAY=:$n
  tools/standin-ns-wine up "$ns" "$work/ns"
  WINEPREFIX=$work/ns/prefix QUORVANE_STANDIN_LOG="Z:$work/ns/standin.log" ip netns exec "$ns" \
    /usr/lib/wine/wine64 "$dir/translate_win32_test.exe" --gtest_filter='*TypedTextComesBack*'
  rc=$?
  grep -q 'GET /api/trans/vip/translate?appid=20240001&q=%68%65%6C%6C%6F&' "$work/ns/standin.log" || rc=1
  tools/standin-ns-wine down "$ns" "$work/ns"
  kill $xvfb; wait $xvfb 2>/dev/null
  return $rc
}
e2e && pass "the zip's quorvane.exe translates with the account beside it" || fail "zip end to end"

# --- Linux .deb
deb=dist/quorvane_${version}_amd64.deb
lintian --fail-on error,warning "$deb" && pass "lintian: no errors or warnings" || fail "lintian"
dpkg-deb -x "$deb" "$work/deb"
no_builtin_account "$work/deb/usr/bin/quorvane" "the .deb's program"
# Hardening as shipped: the stack guard, a position-independent program with all its relocations
# read-only after start, and the end-branch markers of -fcf-protection. The CET note ("x86 feature:
# IBT, SHSTK") needs every linked object marked; it is required where the C library's start files are.
# (-fstack-clash-protection leaves nothing to read back while no function's frame reaches a page:
# it probes only those.)
bin=$work/deb/usr/bin/quorvane
elf() { LC_ALL=C readelf -W "$@"; }
stack_guard "$bin" build/release-linux "" "the .deb's program"
grep -q 'Type: *DYN' <<<"$(elf -h "$bin")" && grep -q GNU_RELRO <<<"$(elf -l "$bin")" \
  && grep -q 'FLAGS.*BIND_NOW' <<<"$(elf -d "$bin")" \
  && pass "the .deb's program is PIE with full RELRO" || fail "the .deb's program is not PIE with full RELRO"
endbr=$(LC_ALL=C objdump -d "$bin" | grep -c endbr64)
[ "$endbr" -ge 100 ] && pass "the .deb's program has $endbr end-branch markers" \
  || fail "the .deb's program has $endbr end-branch markers: built without -fcf-protection?"
if grep -q 'x86 feature: IBT, SHSTK' <<<"$(elf -n "$(gcc -print-file-name=Scrt1.o)")"; then
  grep -q 'x86 feature: IBT, SHSTK' <<<"$(elf -n "$bin")" && pass "the .deb's program is marked for IBT and SHSTK" \
    || fail "the .deb's program lacks the IBT and SHSTK note"
fi
python3 - "$work/deb/usr/share/doc/quorvane/copyright" LICENSE <<'PY' && pass "the .deb's copyright is LICENSE, as Expat" \
  || fail "the .deb's copyright"
import sys
paragraphs = open(sys.argv[1], encoding="utf-8").read().split("\n\n")
assert paragraphs[0].startswith("Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/")
assert any(p.startswith("Files: *\n") and "\nLicense: Expat" in p for p in paragraphs)
text = next(p for p in paragraphs if p.startswith("License: Expat\n")).split("\n")[1:]
terms = "\n".join("" if line == " ." else line[1:] for line in text)
licence = open(sys.argv[2], encoding="utf-8").read()
assert terms.strip() == licence[licence.index("Permission"):].strip()
PY
desktop-file-validate "$work/deb/usr/share/applications/quorvane.desktop" && pass "desktop-file-validate" \
  || fail "desktop-file-validate"
appstreamcli validate --no-net "$work/deb/usr/share/metainfo/"*.metainfo.xml && pass "appstreamcli validate" \
  || fail "appstreamcli validate"
for size in 16 32 48 64 128 256; do
  file -b "$work/deb/usr/share/icons/hicolor/${size}x$size/apps/quorvane.png" | grep -q "$size x $size" \
    || fail "no ${size}x$size icon"
done

# dpkg may be busy with another install: wait for its lock rather than fail.
dpkg_run() {
  local i
  for i in {1..120}; do dpkg "$@" && return 0; fuser /var/lib/dpkg/lock-frontend /var/lib/dpkg/lock >/dev/null 2>&1 || return 1; sleep 5; done
  return 1
}
if dpkg_run -i "$deb" >/dev/null; then
  pass "dpkg -i"
  [ -x /usr/bin/quorvane ] || fail "/usr/bin/quorvane not installed"
  # The installed program starts and shows its window with its icon.
  start_xvfb 1280x1024 || fail "no X display free in :80-:89"
  mkdir -p "$work/runtime" && chmod 700 "$work/runtime"
  DISPLAY=:$n QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR=$work/runtime HOME=$work/home /usr/bin/quorvane >/dev/null 2>&1 & program=$!
  # Given time: the machine may be busy building.
  shown=""
  for _ in {1..300}; do
    window=$(DISPLAY=:$n xdotool search --onlyvisible --all --pid $program --name '^Quorvane$' 2>/dev/null | head -1)
    if [ -n "$window" ] && DISPLAY=:$n xprop -id "$window" _NET_WM_ICON | grep -q '^_NET_WM_ICON(CARDINAL) = '; then
      shown=yes; break
    fi
    sleep 0.1
  done
  [ -n "$shown" ] && pass "the installed program shows its window with its icon" \
    || fail "the installed program shows no window with an icon (window: ${window:-none})"
  kill $program 2>/dev/null; wait $program 2>/dev/null
  kill $xvfb; wait $xvfb 2>/dev/null
  dpkg_run -r quorvane >/dev/null && pass "dpkg -r" || fail "dpkg -r"
  [ -e /usr/bin/quorvane ] && fail "/usr/bin/quorvane left behind after removal"
  dpkg-query -W -f='${Status}' quorvane 2>/dev/null | grep -q 'installed' && fail "quorvane still installed"
else
  fail "dpkg -i"
fi

for f in "$work"/{x86_64,x86}/*/quorvane.exe; do echo "stripped $(basename "$(dirname "$f")"): $(stat -c %s "$f") bytes"; done
rm -rf "$work"
echo "package: $failures failed"
[ "$failures" -eq 0 ]

#!/usr/bin/env bash
# Writes the seed corpus of every fuzz target from what our own tools and
# sources make: the level compiler's files, the generated models, images,
# effects and texts of the normal build's archive staging, the repository's
# settings files, and small player files and messages written here. Nothing
# comes from anywhere else. Small on purpose: the fuzzer grows its own corpus
# from these; the seeds only give it every format's shape.
# Usage: make_seeds.sh <normal build dir> <seed dir>
set -euo pipefail
build=$1 out=$2
src=$(cd "$(dirname "$0")/.." && pwd)
pak=$build/pakroot/data
[ -d "$pak" ] || { echo "no $pak: build the game first" >&2; exit 1; }
# Regression inputs (found_*: what the fuzzer or a bug report once crashed or
# hung on) stay as they are.
kept=$(mktemp -d)
trap 'rm -rf "$kept"' EXIT
[ -d "$out" ] && (cd "$out" && find . -name 'found_*' -exec cp --parents {} "$kept/" \;)
rm -rf "$out"
mkdir -p "$out"
cp -r "$kept/." "$out/"
seed() {  # seed <target> <file>...: copies files under their own names
    local target=$1; shift
    mkdir -p "$out/$target"
    cp "$@" "$out/$target/"
}

seed level_file "$pak/level/demo_easy.lvl" "$src/tests/fixtures/scene/all_cells.lvl" \
    "$src/tests/fixtures/sim/runner.lvl"
seed level_source "$src/data/level/easy.txt" "$src/tests/fixtures/play/corridor.txt" \
    "$src/tests/fixtures/scene/all_cells.txt"
seed ini "$pak/gfx/theme1/theme.ini" "$src/data/config.ini" "$src/tests/fixtures/res/profile.ini"
seed key_file "$pak/text_en.txt" "$pak/credit_fr.txt"
seed config "$src/data/config.ini"
seed font_ini "$pak/font.ini" "$src/tests/fixtures/res/font_odd.ini"
seed image "$pak/gfx/2d/pointeur.png" "$pak/gfx/billes/shadowbonus.png" \
    "$src/tests/fixtures/gfx/palette.png" "$src/tests/fixtures/gfx/rgba.png"
seed wav "$pak/sfx/time.wav"

python3 - "$out" "$pak" <<'PY'
import io, os, struct, sys, zipfile
out, pak = sys.argv[1], sys.argv[2]

def write(target, name, data):
    os.makedirs(os.path.join(out, target), exist_ok=True)
    with open(os.path.join(out, target, name), "wb") as f:
        f.write(data)

# Models: a fitting-code byte, then the file.
for name, code in (("trou2.3d", 0x2A), ("bonus.3d", 0x95)):
    write("model3d", name, bytes([code]) + open(os.path.join(pak, "gfx/objets3d", name), "rb").read())

# config.ini: odd values for every clamp.
write("config", "odd.ini", b"Lang=fr\nWidth=801\nHeight=-600\nLevel=7\nMusic=2\nSound=-1\n"
      b"Reflect=99999999999\nSendScore=1\n")

# score.zev: a whole file (with a name filling all 21 units), a short one.
def entry(name, level, score, seconds):
    units = name.encode("utf-16-le")[:42].ljust(42, b"\0")
    return units + b"\0\0" + struct.pack("<III", level, score, seconds)
table = b"".join(entry("PLAYER%d" % i, i, 9000 - 100 * i, 30) for i in range(30))
write("score_file", "whole.zev", table)
write("score_file", "long_names.zev", entry("ABCDEFGHIJKLMNOPQRSTU", 0xFFFFFFFF, 0xFFFFFFFF, 0) * 30)
write("score_file", "short.zev", table[:1679])

# Save slots: six 16-byte files one after another.
def slot(level, difficulty, lives, score):
    return struct.pack("<IIiI", level, difficulty, lives, score)
write("save_slot", "six.sav", slot(3, 0, 5, 1200) + slot(9, 1, 1, 0) + slot(0, 2, 99, 5000000)
      + slot(12, 0, 0x7FFFFFFF, 4999) + slot(0xFFFFFFFF, 9, -3, 1) + slot(1, 1, 3, 100))
write("save_slot", "two.sav", slot(2, 0, 4, 700) + slot(0, 1, 2, 0)[:7])

# Archives: stored and deflated members, an empty one, a nested path.
buf = io.BytesIO()
with zipfile.ZipFile(buf, "w") as z:
    z.writestr(zipfile.ZipInfo("data/font.ini"), b"[FontMenuBig]\r\nSize=20\r\n", zipfile.ZIP_STORED)
    z.writestr("data/level/demo_easy.lvl", open(os.path.join(pak, "level/demo_easy.lvl"), "rb").read()[:600],
               zipfile.ZIP_DEFLATED)
    z.writestr("data/empty.bin", b"")
write("pak", "small.pak", buf.getvalue())
write("pak", "locator.txt", b"zip:fuzz.pak,data/font.ini")
write("pak", "locator_comma.txt", b"zip:a,b.pak,DATA/FONT.INI")

# Texts to pack: width and height byte pairs.
write("text_atlas", "menu.bin", bytes([60, 20, 40, 20, 100, 30, 127, 0x90, 5, 5]))
write("text_atlas", "wide.bin", bytes([200, 0xFF, 255, 0x81, 1, 1] * 4))

# Score messages: plain lines and a wire image.
key = b"RXQ1987"
for name, line in (("easy.txt", b"123456\tS\tzevtcp\tkt150922\tBob\tkravelon\tEASY\t4200"),
                   ("hard.txt", b"0\tS\tzevtcp\tkt150922\tA B 9\tkravelon\tHARD\t4294967295")):
    write("score_message", name, line)
line = b"77\tS\tzevtcp\tkt150922\tAlice\tkravelon\tNORMAL\t100"
wire = bytes((c + key[i % len(key)]) & 0xFF for i, c in enumerate(line))
write("score_message", "wire.bin", wire + struct.pack("<I", sum(wire) & 0xFFFFFFFF))

# A short mono 8-bit effect.
samples = bytes(128 + (i % 16) * 4 for i in range(400))
fmt = struct.pack("<4sIHHIIHH", b"fmt ", 16, 1, 1, 22050, 22050, 1, 8)
data = b"data" + struct.pack("<I", len(samples)) + samples
write("wav", "short8.wav", b"RIFF" + struct.pack("<I", 4 + len(fmt) + len(data)) + b"WAVE" + fmt + data)

# Shapes that misled MikMod's own WAV reader, which steps over an odd-sized
# chunk without its pad byte: after a one-byte chunk it meets a data chunk of
# 4096 bytes (a load that fails half-way, and a crash when freed) or a chunk
# whose length sends it back to the same place for ever. A 16-bit file with
# one byte of data made a sample of no length that freed another's data.
def riff(chunks):
    return b"RIFF" + struct.pack("<I", 4 + len(chunks)) + b"WAVE" + chunks
odd = b"junk" + struct.pack("<I", 1) + b"\x01"
write("wav", "odd_chunk_long_data.wav", riff(fmt + odd + b"data\x00\x10\x00\x00\x00" + b"\x33" * 16
                                             + b"data" + struct.pack("<I", 4) + b"\x10\x20\x30\x40"))
body = bytearray(b"\x33" * 64)
body[23:31] = b"xxxx\xf8\xff\xff\xff"  # where the shifted walk lands: a step of -8
write("wav", "odd_chunk_loop.wav", riff(fmt + odd + b"yyyy\x20\x00\x00\x00\x00" + b"body" + struct.pack("<I", 64)
                                        + bytes(body) + b"data" + struct.pack("<I", 4) + b"\x10\x20\x30\x40"))
fmt16 = struct.pack("<4sIHHIIHH", b"fmt ", 16, 1, 1, 22050, 44100, 2, 16)
write("wav", "one_byte_16bit.wav", riff(fmt16 + b"data" + struct.pack("<I", 1) + b"\x01\x00"))
PY
du -sh "$out"/* | sort -h

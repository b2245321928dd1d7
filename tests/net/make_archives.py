#!/usr/bin/env python3
"""Writes the pack archives of the network tests into OUT_DIR.

Usage: make_archives.py OUT_DIR

good.zip holds a complete pack; every other archive is hostile in one way and
also holds one good preset, GOOD.mbcprs, so a test can see whether anything
was installed.
"""

import os
import sys
import zipfile

OUT = sys.argv[1]
os.makedirs(OUT, exist_ok=True)

PRESET = b"""<?xml version="1.0" encoding="UTF-8"?>

<plist version="1.0">
  <dict>
    <key>Categories</key>
    <array>
      <string>mix</string>
    </array>
    <key>InputGain</key>
    <real>-6</real>
  </dict>
</plist>
"""

PACK_INFO = b"""<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0">
  <dict>
    <key>PackName</key>
    <string>Test Pack</string>
  </dict>
</plist>
"""

# A 1x1 PNG.
PNG = bytes.fromhex(
    "89504e470d0a1a0a0000000d4948445200000001000000010806000000"
    "1f15c4890000000d49444154789c6360000002000154a24f5d0000000049454e44ae426082")


def write(name, entries, compression=zipfile.ZIP_DEFLATED):
    with zipfile.ZipFile(os.path.join(OUT, name), "w", compression) as z:
        for entry_name, data in entries:
            z.writestr(entry_name, data)


def info(name, data, attributes=None):
    i = zipfile.ZipInfo(name)
    i.compress_type = zipfile.ZIP_DEFLATED
    if attributes is not None:
        i.external_attr = attributes
    return (i, data)


good = ("GOOD.mbcprs", PRESET)

write("good.zip", [good, ("SECOND.mbcprs", PRESET), ("packInfo.plist", PACK_INFO), ("packImage.png", PNG)])
write("second.zip", [("OTHER.mbcprs", PRESET)])
write("lost.zip", [("LOST.mbcprs", PRESET)])
write("traversal.zip", [good, ("../evil.mbcprs", PRESET), ("../../evil.mbcprs", PRESET),
                        ("..\\evil.mbcprs", PRESET), ("sub/../../evil.mbcprs", PRESET)])
write("absolute.zip", [good, ("/tmp/kalvor-evil.mbcprs", PRESET), ("C:/evil.mbcprs", PRESET),
                       ("\\evil.mbcprs", PRESET)])
write("symlink.zip", [good, info("link.mbcprs", b"/etc/passwd", (0o120777 << 16)),
                      info("packImage.png", b"../../outside", (0o120777 << 16))])
write("folders.zip", [good, ("nested/", b""), ("nested/NESTED.mbcprs", PRESET), info("dir.mbcprs/", b"", (0o40755 << 16) | 0x10)])
write("types.zip", [good, ("evil.sh", b"#!/bin/sh\necho evil\n"), ("readme.txt", b"x"),
                    (".hidden.mbcprs", PRESET), ("packInfo.plist.exe", b"x"), ("GOOD.mbcprs.sh", b"x"),
                    info("fifo.mbcprs", b"", (0o10644 << 16)), info("device.mbcprs", b"", (0o20644 << 16))])
write("bomb.zip", [good, ("BOMB.mbcprs", b"\0" * (24 * 1024 * 1024))])
write("many.zip", [good] + [("P%05d.mbcprs" % i, b"x") for i in range(1500)])
write("empty.zip", [("readme.txt", b"nothing for a pack")])

with open(os.path.join(OUT, "good.zip"), "rb") as f:
    data = f.read()
with open(os.path.join(OUT, "truncated.zip"), "wb") as f:
    f.write(data[: len(data) // 2])
with open(os.path.join(OUT, "notzip.zip"), "wb") as f:
    f.write(b"<html>an error page</html>")

corrupt = bytearray(data)
for i in range(45, 60):
    corrupt[i] = 0xff
with open(os.path.join(OUT, "corrupt.zip"), "wb") as f:
    f.write(bytes(corrupt))

# Letter case as a pack maker may give it: the pack lists "WARM BUS".
write("mixedcase.zip", [("Warm Bus.mbcprs", PRESET), ("packInfo.plist", PACK_INFO)])


def central_records(data):
    """Offsets of the central directory records, in order."""
    end = data.rfind(b"PK\x05\x06")
    count = int.from_bytes(data[end + 10:end + 12], "little")
    pos = int.from_bytes(data[end + 16:end + 20], "little")
    offsets = []
    for _ in range(count):
        offsets.append(pos)
        name_len = int.from_bytes(data[pos + 28:pos + 30], "little")
        extra_len = int.from_bytes(data[pos + 30:pos + 32], "little")
        comment_len = int.from_bytes(data[pos + 32:pos + 34], "little")
        pos += 46 + name_len + extra_len + comment_len
    return offsets


# The second record's name length is 0xFFFF: a lenient reader stops after the first entry.
write("shortdir.zip", [good, ("SECOND.mbcprs", PRESET), ("packInfo.plist", PACK_INFO)])
with open(os.path.join(OUT, "shortdir.zip"), "rb") as f:
    short = bytearray(f.read())
second = central_records(bytes(short))[1]
short[second + 28:second + 30] = (0xFFFF).to_bytes(2, "little")
with open(os.path.join(OUT, "shortdir.zip"), "wb") as f:
    f.write(bytes(short))

# SECOND.mbcprs carries a wrong CRC-32 in both its headers.
write("badcrc.zip", [good, ("SECOND.mbcprs", PRESET)])
with open(os.path.join(OUT, "badcrc.zip"), "rb") as f:
    bad = bytearray(f.read())
record = central_records(bytes(bad))[1]
local = int.from_bytes(bad[record + 42:record + 46], "little")
wrong = (int.from_bytes(bad[record + 16:record + 20], "little") ^ 0x5A5A5A5A).to_bytes(4, "little")
bad[record + 16:record + 20] = wrong
bad[local + 14:local + 18] = wrong
with open(os.path.join(OUT, "badcrc.zip"), "wb") as f:
    f.write(bytes(bad))

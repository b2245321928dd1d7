#!/usr/bin/env python3
"""Builds the factory preset archive embedded in the plug-in.

The archive holds the folder entries "Presets/" and "Presets/Factory/", then one
deflated entry "Presets/Factory/<file name>" per preset, in the order of the
order file. Names listed there whose file does not exist are skipped. Every entry
carries the same fixed time stamp and attributes, so the same sources always give
the same bytes.
"""

import argparse
import os
import sys
import zipfile

FIXED_TIME = (2020, 1, 1, 0, 0, 0)
MAX_PRESET_SIZE = 1024 * 1024


def entry_info(name, is_folder):
    info = zipfile.ZipInfo(name, date_time=FIXED_TIME)
    info.create_system = 3  # Unix, so the attributes below mean the same everywhere
    if is_folder:
        info.external_attr = (0o40755 << 16) | 0x10
        info.compress_type = zipfile.ZIP_STORED
    else:
        info.external_attr = 0o100644 << 16
        info.compress_type = zipfile.ZIP_DEFLATED
    return info


def read_order(path):
    with open(path, "r", encoding="utf-8", newline="") as f:
        names = [line.rstrip("\r\n") for line in f]
    return [n for n in names if n != ""]


def build(order_file, source_dir, output):
    names = read_order(order_file)
    listed = set(names)

    for existing in sorted(os.listdir(source_dir)):
        if existing.endswith(".mbcprs") and existing not in listed:
            print(f"warning: {existing} is not in {order_file} and is left out", file=sys.stderr)

    temporary = output + ".tmp"
    with zipfile.ZipFile(temporary, "w") as archive:
        archive.writestr(entry_info("Presets/", True), b"")
        archive.writestr(entry_info("Presets/Factory/", True), b"")

        for name in names:
            if "/" in name or "\\" in name or name.startswith("."):
                sys.exit(f"error: unusable preset file name {name!r}")
            path = os.path.join(source_dir, name)
            if not os.path.isfile(path):
                continue
            with open(path, "rb") as f:
                data = f.read()
            if len(data) > MAX_PRESET_SIZE:
                sys.exit(f"error: {path} is larger than {MAX_PRESET_SIZE} bytes")
            archive.writestr(entry_info("Presets/Factory/" + name, False), data,
                             compress_type=zipfile.ZIP_DEFLATED, compresslevel=9)

    # Leave an unchanged archive untouched, so nothing depending on it rebuilds.
    if os.path.exists(output):
        with open(output, "rb") as a, open(temporary, "rb") as b:
            if a.read() == b.read():
                os.remove(temporary)
                return
    os.replace(temporary, output)


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--order", required=True, help="file listing the preset file names in archive order")
    parser.add_argument("--source", required=True, help="folder holding the preset files")
    parser.add_argument("--output", required=True, help="archive to write")
    args = parser.parse_args()
    build(args.order, args.source, args.output)


if __name__ == "__main__":
    main()

#!/usr/bin/env python3
"""Writes the factory presets (Resources/Presets/Factory/*.mbcprs) from the
design table in presets.py.

    python3 tools/factory-presets/generate.py            # write the files
    python3 tools/factory-presets/generate.py --check    # compare, write nothing

Each file is written exactly as the plug-in's preset writer writes a preset:
XML declaration, blank line, a property list with the categories and one
value per parameter in the order the plug-in's state keeps them, CR LF line
ends, values as the plug-in holds them. INIT belongs to the archive builder
and is not written here; its categories still count towards the totals.
"""

import os
import sys

sys.dont_write_bytecode = True

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import paramspec  # noqa: E402
from presets import PRESETS, INIT_CATEGORIES  # noqa: E402

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
FACTORY = os.path.join(ROOT, "Resources", "Presets", "Factory")

CATEGORY_NAMES = ("light", "hard", "mix", "sidechain", "distortion", "creative", "utils")
CATEGORY_TOTALS = {"mix": 49, "creative": 40, "hard": 36, "light": 30,
                   "distortion": 27, "sidechain": 17, "utils": 11}

# The 111 factory file names (without extension), INIT included, in archive order:
# the same list the archive builder packs from.
FACTORY_ORDER = os.path.join(ROOT, "Resources", "Presets", "factory-order.txt")
EXTENSION = ".mbcprs"


def read_file_names():
    with open(FACTORY_ORDER, encoding="utf-8") as f:
        lines = [line.rstrip("\r\n") for line in f]
    return [line[:-len(EXTENSION)] for line in lines if line.endswith(EXTENSION)]


FILE_NAMES = read_file_names()


def held_values(preset):
    """Every parameter of a preset as the plug-in holds it."""
    values = {}
    for identifier, value in preset.values().items():
        values[identifier] = paramspec.stable_held_value(identifier, value)
    return values


def check_design(name, preset, values):
    """The rules every factory preset keeps; returns a list of problems."""
    problems = []
    for identifier in paramspec.KEY_ORDER:
        if identifier not in values:
            problems.append("%s: %s missing" % (name, identifier))
            continue
        lo, hi, _, _ = paramspec.PARAMETERS[identifier]
        if not lo <= values[identifier] <= hi:
            problems.append("%s: %s = %r out of range" % (name, identifier, values[identifier]))
    if not values["LowBandFrequency"] < values["HighBandFrequency"]:
        problems.append("%s: crossovers out of order" % name)
    for band in paramspec.BANDS:
        if values[band + "BelowThreshold"] > values[band + "AboveThreshold"]:
            problems.append("%s: %s below threshold above its above threshold" % (name, band))
    if sum(values[band + "Solo"] for band in paramspec.BANDS) > 1:
        problems.append("%s: more than one band soloed" % name)
    if not preset.categories:
        problems.append("%s: no category" % name)
    for category in preset.categories:
        if category not in CATEGORY_NAMES:
            problems.append("%s: unknown category %s" % (name, category))
    return problems


def preset_text(categories, values):
    nl = "\r\n"
    lines = ['<?xml version="1.0" encoding="UTF-8"?>', "", '<plist version="1.0">', "  <dict>"]
    if categories:
        lines.append("    <key>Categories</key>")
        lines.append("    <array>")
        lines.extend("      <string>%s</string>" % c.lower() for c in categories)
        lines.append("    </array>")
    for identifier in paramspec.KEY_ORDER:
        lines.append("    <key>%s</key>" % identifier)
        lines.append("    <real>%s</real>" % paramspec.number_text(values[identifier]))
    lines.append("  </dict>")
    lines.append("</plist>")
    return nl.join(lines) + nl


def build():
    """Returns {file name: file text} for every preset of the table, after checking the library."""
    problems = []
    names = [p.name for p in PRESETS]
    expected = [n for n in FILE_NAMES if n != "INIT"]
    if sorted(names) != sorted(expected):
        missing = sorted(set(expected) - set(names))
        extra = sorted(set(names) - set(expected))
        problems.append("table names differ: missing %s, unknown %s" % (missing, extra))
    if len(set(names)) != len(names):
        problems.append("duplicate names in the table")

    counts = {c: 0 for c in CATEGORY_NAMES}
    for c in INIT_CATEGORIES:
        counts[c] += 1
    files = {}
    signatures = {}
    for preset in PRESETS:
        values = held_values(preset)
        problems += check_design(preset.name, preset, values)
        for c in preset.categories:
            counts[c] = counts.get(c, 0) + 1
        signature = tuple(values[k] for k in paramspec.KEY_ORDER)
        if signature in signatures:
            problems.append("%s holds the same values as %s" % (preset.name, signatures[signature]))
        signatures[signature] = preset.name
        files[preset.name] = preset_text(preset.categories, values)
    if counts != CATEGORY_TOTALS:
        problems.append("category totals %s, expected %s" % (counts, CATEGORY_TOTALS))
    if problems:
        raise SystemExit("\n".join(problems))
    return files


def main(argv):
    check_only = "--check" in argv
    files = build()
    stale = []
    for name, text in sorted(files.items()):
        path = os.path.join(FACTORY, name + ".mbcprs")
        data = text.encode("utf-8")
        current = None
        if os.path.exists(path):
            with open(path, "rb") as f:
                current = f.read()
        if current != data:
            stale.append(name)
            if not check_only:
                os.makedirs(FACTORY, exist_ok=True)
                with open(path, "wb") as f:
                    f.write(data)
    if check_only:
        if stale:
            print("out of date: " + ", ".join(repr(s) for s in stale))
            return 1
        print("%d factory presets up to date" % len(files))
        return 0
    print("%d factory presets written, %d changed" % (len(files), len(stale)))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))

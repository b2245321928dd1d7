#!/usr/bin/env python3
"""check-layers.py — keeps the source tree's rooms in order.

Every folder under Source/ that holds code is a room, and the rooms stand in the order below,
lowest first. A file may include a header of its own room or of a lower one, never of a higher
one; rooms on one line are siblings and include nothing of each other. A room holds at most
MAX_FILES files, and every room is listed here, so a new folder has to be given its place.

usage: tools/check-layers.py [SOURCE_DIR]      (exit code 1 with one line per fault)
"""

import os
import re
import sys

# Lowest first. Headers are included by their bare name; each room is an include folder.
ROOMS = [
    ["Engine/Vector"],                  # single-precision vector layer, fast maths, buffers
    ["Engine/Parameters"],              # descriptors, ranges, text, ramps and their buffers
    ["Engine/Blocks"],                  # biquads, crossover bands, gain, delay, dry/wet, meters
    ["Engine/Dynamics"],                # the double compressor, the band, the multiband compressor
    ["Engine/Kernels"],                 # kernel bases, the MIDI side, the product's kernel
    ["OutsideInput"],                   # the guards every outside byte passes
    ["Web"],                            # HTTP client, addresses, service settings, browser launch
    ["Presets/Packs"],                  # pack information, downloads, unpacking
    ["Presets/Library"],                # presets, folders, parser, the preset manager
    ["Processor/Services"],             # settings file, start-up web query
    ["Processor/Host"],                 # the host-facing processor and its published values
    ["UI/Framework/Look"],              # look-and-feels, fonts, scale, icon paths
    ["UI/Framework/Binding"],           # a control's link to its host parameter and gestures
    ["UI/Framework/Containers"],        # container and view bases, the plain controls
    ["UI/Framework/Displays"],          # compressor, filter, band and meter displays
    ["UI/Framework/Design"],            # the design model, pages and sections
    ["UI/Toolkit/Controls", "UI/Toolkit/Displays", "UI/Toolkit/Samples",
     "UI/Toolkit/Sequencers", "UI/Toolkit/Shapes", "UI/Toolkit/XYPads"],
    ["UI/Framework/Builder"],           # makes every container type the design names
    ["UI/Editor/Icons"],
    ["UI/Editor/Overlays"],             # overlays, dialogs, the control editor
    ["UI/Editor/Browser"],              # the preset browser
    ["UI/Editor/Window"],               # the editor window, header, page selector
    ["Processor/Product"],              # the product's processor: ties the kernel to the editor
]

MAX_FILES = 40
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')


def main() -> int:
    source = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "Source")
    source = os.path.normpath(source)
    rank = {room: level for level, line in enumerate(ROOMS) for room in line}
    faults = []
    home = {}          # header name -> room
    code = []          # (path, room)

    for folder, _, names in os.walk(source):
        sources = [n for n in names if n.endswith((".h", ".cpp"))]
        if not sources:
            continue
        room = os.path.relpath(folder, source).replace(os.sep, "/")
        if room not in rank:
            faults.append(f"{room}: a folder with code that has no place in the room list")
            continue
        if len(sources) > MAX_FILES:
            faults.append(f"{room}: {len(sources)} files, more than {MAX_FILES}")
        for name in sources:
            if name.endswith(".h"):
                if name in home:
                    faults.append(f"{name}: in both {home[name]} and {room}")
                home[name] = room
            code.append((os.path.join(folder, name), room))

    for path, room in sorted(code):
        with open(path, encoding="utf-8") as text:
            for number, line in enumerate(text, 1):
                match = INCLUDE.match(line)
                if not match:
                    continue
                target = home.get(os.path.basename(match.group(1)))
                if target is None or target == room:
                    continue
                if rank[target] >= rank[room]:
                    where = os.path.relpath(path, source)
                    faults.append(f"{where}:{number}: includes {match.group(1)} from {target}, "
                                  f"which is not below {room}")

    for fault in faults:
        print(fault)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())

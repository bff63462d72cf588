#!/usr/bin/python3
"""Checks a ".shp" and its ".shx" against the published shapefile layout, written from the
layout alone (standard library only), so that tests compare our writer with an independent
reader. Prints one line per record ("<number> <type> <points> <xmin> <ymin> <xmax> <ymax>")
and one "error: ..." line per rule broken; the box of a Point record is its point."""
import struct
import sys


def main(shp_path):
    shp = open(shp_path, "rb").read()
    shx = open(shp_path[:-4] + ".shx", "rb").read()
    errors = []

    def header(data, name):
        if len(data) < 100:
            errors.append(f"{name}: shorter than its header")
            return None
        code, *unused = struct.unpack(">6i", data[0:24])
        length, = struct.unpack(">i", data[24:28])
        version, shape_type = struct.unpack("<2i", data[28:36])
        box = struct.unpack("<4d", data[36:68])
        zm = struct.unpack("<4d", data[68:100])
        if code != 9994:
            errors.append(f"{name}: file code {code}")
        if any(unused):
            errors.append(f"{name}: unused words {unused}")
        if length * 2 != len(data):
            errors.append(f"{name}: length {length} words, file {len(data)} bytes")
        if version != 1000:
            errors.append(f"{name}: version {version}")
        if any(zm):
            errors.append(f"{name}: Z and M range {zm}")
        return shape_type, box

    shp_head = header(shp, "shp")
    shx_head = header(shx, "shx")
    if shp_head and shx_head and shp_head != shx_head:
        errors.append(f"shp and shx headers differ: {shp_head} {shx_head}")
    if not shp_head:
        print("\n".join("error: " + e for e in errors))
        return

    shape_type, file_box = shp_head
    index = [struct.unpack(">2i", shx[i:i + 8]) for i in range(100, len(shx) - 7, 8)]
    if (len(shx) - 100) % 8:
        errors.append("shx: a partial index record")
    xs, ys = [], []
    at, number = 100, 0
    while at < len(shp):
        number += 1
        rec_number, content_words = struct.unpack(">2i", shp[at:at + 8])
        content = shp[at + 8:at + 8 + content_words * 2]
        if rec_number != number:
            errors.append(f"record {number} numbered {rec_number}")
        if len(content) != content_words * 2:
            errors.append(f"record {number}: content runs past the end")
            break
        if number > len(index):
            errors.append(f"record {number}: no index record")
        elif index[number - 1] != (at // 2, content_words):
            errors.append(f"record {number}: index {index[number - 1]}, record at {at // 2} words "
                          f"with {content_words} words")
        rtype, = struct.unpack("<i", content[0:4])
        if rtype != shape_type:
            errors.append(f"record {number}: shape type {rtype} in a file of {shape_type}")
        if rtype == 1:
            if content_words != 10:
                errors.append(f"record {number}: point content of {content_words} words")
            x, y = struct.unpack("<2d", content[4:20])
            points, box = [(x, y)], (x, y, x, y)
        elif rtype == 3:
            box = struct.unpack("<4d", content[4:36])
            parts, n = struct.unpack("<2i", content[36:44])
            part_starts = struct.unpack(f"<{parts}i", content[44:44 + 4 * parts])
            if content_words * 2 != 44 + 4 * parts + 16 * n:
                errors.append(f"record {number}: {content_words} words for {parts} parts of {n} points")
            if part_starts[:1] != (0,):
                errors.append(f"record {number}: parts {part_starts}")
            base = 44 + 4 * parts
            points = [struct.unpack("<2d", content[base + 16 * i:base + 16 * i + 16]) for i in range(n)]
            if points:
                own = (min(p[0] for p in points), min(p[1] for p in points),
                       max(p[0] for p in points), max(p[1] for p in points))
                if own != box:
                    errors.append(f"record {number}: box {box}, points span {own}")
        else:
            errors.append(f"record {number}: shape type {rtype}")
            break
        xs += [p[0] for p in points]
        ys += [p[1] for p in points]
        print(number, rtype, len(points), *(f"{v:g}" for v in box))
        at += 8 + content_words * 2
    if number != len(index):
        errors.append(f"{number} records, {len(index)} index records")
    if xs:
        span = (min(xs), min(ys), max(xs), max(ys))
        if span != file_box:
            errors.append(f"file box {file_box}, shapes span {span}")
    print("box", *(f"{v:g}" for v in file_box))
    for e in errors:
        print("error:", e)


main(sys.argv[1])

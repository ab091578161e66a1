#!/usr/bin/python3
"""Counts the elements a KiV import makes of a DXF drawing, read by ezdxf.

Usage: elements_attendus.py DRAWING

Prints seven numbers: segments, circles and arcs, construction points,
contours, face meshes, texts, linear dimensions. The rules are the
import's: references are expanded (64 deep), their attributes become texts;
a multiple insertion gives only its attributes; lines and points with a
thickness are not counted (the test drawings have none beyond those the
tests check themselves).
"""
import math
import sys

import ezdxf

SEG, CERCLE, POINT, CONTOUR, MFACE, TEXTE, COTE = range(7)


def bulged(b):
    return abs(b) >= 1e-6


def main():
    doc = ezdxf.readfile(sys.argv[1])
    n = [0] * 7

    def attribs(e):
        for a in e.attribs:
            n[TEXTE] += 1

    def walk(entities, depth):
        for e in entities:
            t = e.dxftype()
            if t == "INSERT":
                if e.dxf.get("row_count", 1) > 1 or e.dxf.get("column_count", 1) > 1:
                    attribs(e)
                    continue
                block = doc.blocks.get(e.dxf.name)
                if depth < 64 and block is not None:
                    walk(block, depth + 1)
                attribs(e)
            elif t == "LINE":
                s, f = e.dxf.start, e.dxf.end
                n[SEG] += s != f
            elif t == "POINT":
                n[POINT] += 1
            elif t == "CIRCLE":
                n[CERCLE] += e.dxf.radius > 0
            elif t == "ARC":
                n[CERCLE] += e.dxf.radius > 0
            elif t == "LWPOLYLINE":
                pts = list(e.get_points("xyb"))
                if len(pts) < 2:
                    continue
                if not any(p[2] != 0 for p in pts):
                    n[CONTOUR] += 1
                    continue
                edges = len(pts) if e.closed else len(pts) - 1
                for i in range(edges):
                    a, b = pts[i], pts[(i + 1) % len(pts)]
                    if bulged(a[2]):
                        n[CERCLE] += 1
                    elif (a[0], a[1]) != (b[0], b[1]):
                        n[SEG] += 1
            elif t == "POLYLINE":
                mode = e.get_mode()
                if mode in ("AcDb2dPolyline", "AcDb3dPolyline"):
                    n[CONTOUR] += len(e.vertices) >= 2
                else:
                    n[MFACE] += 1
            elif t == "SOLID":
                n[CONTOUR] += 1
            elif t == "3DFACE":
                n[MFACE] += 1
            elif t == "ELLIPSE":
                n[CONTOUR] += 1
            elif t in ("SPLINE", "HELIX"):
                n[CONTOUR] += len(e.control_points) >= 2 or len(e.fit_points) >= 2
            elif t == "HATCH":
                for p in e.paths:
                    if p.path_type_flags & 2 and len(p.vertices) >= 2:
                        n[CONTOUR] += 1
            elif t in ("TEXT", "ATTRIB"):
                n[TEXTE] += 1
            elif t == "MTEXT":
                n[TEXTE] += 1
            elif t == "DIMENSION":
                kind = e.dxf.dimtype & 0x0F
                if kind in (0, 1):
                    p1, p2 = e.dxf.defpoint2, e.dxf.defpoint3
                    if kind == 0:
                        a = math.radians(e.dxf.get("angle", 0))
                        d = (math.cos(a), math.sin(a))
                        if abs((p2[0] - p1[0]) * d[0] + (p2[1] - p1[1]) * d[1]) < 1e-9:
                            continue
                    elif p1 == p2:
                        continue
                    n[COTE] += 1

    walk(doc.modelspace(), 0)
    print(*n)


if __name__ == "__main__":
    main()

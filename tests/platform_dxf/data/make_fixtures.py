#!/usr/bin/python3
"""Writes the DXF drawings the kit's tests read back, with python3-ezdxf.

Usage: make_fixtures.py OUTPUT_FOLDER

One drawing per kind of content and per version (R12 to 2018), each in ASCII
and in binary DXF: <kind>_<version>.dxf and <kind>_<version>_bin.dxf. A kind
that a version cannot hold (a lightweight polyline in R12...) is left out.
The numbers are the ones the tests check.
"""
import math
import os
import sys

import ezdxf
from ezdxf.render.arrows import ARROWS

VERSIONS = ["R12", "R2000", "R2004", "R2007", "R2010", "R2013", "R2018"]


def tables(doc, msp):
    off = doc.layers.add("Off", color=3)
    off.off()
    frozen = doc.layers.add("Frozen")
    frozen.freeze()
    locked = doc.layers.add("Locked")
    locked.lock()
    walls = doc.layers.add("Walls", color=1, linetype="DASHED")
    if doc.dxfversion > "AC1009":
        walls.dxf.lineweight = 25
    doc.linetypes.add("XREF|DOTTED", pattern=[0.2, 0.0, -0.2], description="dotted",
                      dxfattribs={"flags": 16})
    fixed = doc.styles.add("Fixed", font="arial.ttf")
    fixed.dxf.height = 2.5
    if doc.dxfversion > "AC1009":
        fixed.set_extended_font_data("Arial", italic=True, bold=False)
    doc.styles.add("Shx", font="txt")
    for arrow in ("DOT", "ARCHTICK"):
        ARROWS.create_block(doc.blocks, arrow)
    attribs = {"dimsah": 1, "dimblk1": "_DOT", "dimblk2": "_ARCHTICK", "dimasz": 3.5}
    if doc.dxfversion > "AC1009":
        attribs["dimtxsty"] = "Fixed"
    doc.dimstyles.new("Separate", dxfattribs=attribs)
    doc.dimstyles.new("Plain", dxfattribs={"dimasz": 1.25})
    msp.add_line((0, 0), (1, 1), dxfattribs={"layer": "Walls"})


def blocks(doc, msp):
    b = doc.blocks.new("Door", base_point=(5, 5, 0))
    b.add_line((5, 5), (6, 5))
    b.add_attdef("WIDTH", (5, 6), dxfattribs={"height": 1.0, "prompt": "Width?"})
    inner = doc.blocks.new("Inner")
    inner.add_circle((0, 0), 1)
    b.add_blockref("Inner", (7, 7))
    ref = msp.add_blockref("Door", (100, 0), dxfattribs={"xscale": 2, "yscale": 2,
                                                         "rotation": 90})
    ref.add_attrib("WIDTH", "90", (100, 2), dxfattribs={"height": 1.0})
    ref.add_attrib("HEIGHT", "210", (100, 4), dxfattribs={"height": 1.0})
    grid = msp.add_blockref("Inner", (0, 0))
    grid.dxf.row_count = 2
    grid.dxf.column_count = 3
    grid.dxf.row_spacing = 10
    grid.dxf.column_spacing = 20


def lines(doc, msp):
    msp.add_line((0, 0, 0), (1000, 0, 0), dxfattribs={"thickness": 2500})
    msp.add_point((1, 2, 3), dxfattribs={"thickness": 4})
    msp.add_line((0, 0), (1, 0), dxfattribs={"color": 0, "linetype": "ByBlock"})


def circles(doc, msp):
    msp.add_circle((50, 50), 10, dxfattribs={"thickness": 30})
    # Object coordinates: the extrusion (0, 0, -1) mirrors X.
    msp.add_circle((10, 0, 0), 2, dxfattribs={"extrusion": (0, 0, -1)})
    msp.add_arc((0, 0), 5, 0, 90)
    msp.add_arc((3, 4, 0), 5, 0, 90, dxfattribs={"extrusion": (0, 0, -1)})


def faces(doc, msp):
    face = msp.add_3dface([(0, 0, 0), (1, 0, 0), (1, 1, 1), (0, 1, 1)])
    face.dxf.invisible = 5
    msp.add_solid([(0, 0), (1, 0), (0, 1), (1, 1)])
    msp.add_trace([(0, 0), (2, 0), (0, 2)])


def polyface(doc, msp):
    pf = msp.add_polyface()
    pf.append_face([(0, 0, 0), (1, 0, 0), (1, 1, 0), (0, 1, 0)])
    pf.append_face([(1, 0, 0), (2, 0, 0), (1, 1, 0)])
    pf.optimize()
    faces = [v for v in pf.vertices if v.is_face_record]
    faces[0].dxf.vtx1 = -abs(faces[0].dxf.vtx1)  # edge from the second vertex hidden


def mesh(doc, msp):
    m = msp.add_polymesh((3, 4), dxfattribs={"flags": 16})
    for i in range(3):
        for j in range(4):
            m.set_mesh_vertex((i, j), (i * 10, j * 10, i * j))


def polylines(doc, msp):
    msp.add_polyline2d([(0, 0, 0, 0, 1), (2, 0, 0.5, 1, 0), (2, 2, 0, 0, 0)],
                       format="xyseb", close=True)
    msp.add_polyline3d([(0, 0, 0), (1, 1, 1), (2, 0, 2)])
    if doc.dxfversion > "AC1009":
        msp.add_lwpolyline([(0, 0, 0, 0, 1), (2, 0, 0.5, 0.5, 0), (2, 2, 0, 0, 0)],
                           format="xyseb", close=True,
                           dxfattribs={"elevation": 3, "thickness": 7})
        msp.add_lwpolyline([(0, 0), (1, 0)], dxfattribs={"extrusion": (0, 0, -1),
                                                          "elevation": 2})


def curves(doc, msp):
    if doc.dxfversion == "AC1009":
        return False
    msp.add_ellipse((0, 0), major_axis=(20, 0), ratio=0.5)
    msp.add_ellipse((0, 0), major_axis=(0, 20), ratio=0.5, start_param=0,
                    end_param=math.pi / 3)
    s = msp.add_open_spline([(0, 0), (10, 10), (20, 0), (30, 10)])
    s.dxf.color = 5
    msp.add_helix(radius=5, pitch=2, turns=3)
    return True


def hatches(doc, msp):
    if doc.dxfversion == "AC1009":
        return False
    h = msp.add_hatch(color=1)
    h.paths.add_polyline_path([(0, 0, 1), (2, 0, 0), (2, 2, 0), (0, 2, 0)], is_closed=True)
    h2 = msp.add_hatch()
    h2.set_pattern_fill("ANSI31", scale=2, angle=45)
    path = h2.paths.add_edge_path()
    path.add_line((0, 0), (10, 0))
    path.add_arc((10, 5), 5, -90, 90)
    path.add_ellipse((5, 10), major_axis=(5, 0), ratio=0.5, start_angle=0, end_angle=180)
    path.add_line((0, 10), (0, 0))
    outline = msp.add_lwpolyline([(20, 0), (30, 0), (30, 10)], close=True)
    h3 = msp.add_hatch()
    h3.associate(h3.paths.add_polyline_path([(20, 0), (30, 0), (30, 10)]), [outline])
    return True


def texts(doc, msp):
    msp.add_text("Hello", dxfattribs={"height": 2.5, "insert": (10, 20), "oblique": 15,
                                      "style": "Fixed"})
    msp.add_text("\u00e9t\u00e9 \u00c5", dxfattribs={"height": 1, "insert": (0, 0)})
    if doc.dxfversion > "AC1009":
        mt = msp.add_mtext("{\\fArial;Big} words\\Pmore \u00e9", dxfattribs={
            "char_height": 3, "insert": (1, 2), "attachment_point": 5})
        mt.dxf.text_direction = (0, 1, 0)
    return True


def dimensions(doc, msp):
    aligned = msp.add_aligned_dim(p1=(0, 0), p2=(1000, 0), distance=500)
    aligned.dimension.dxf.dimtype = 1
    aligned.render()
    msp.add_linear_dim(base=(500, 200), p1=(0, 0), p2=(300, 400), angle=90).render()
    msp.add_radius_dim(center=(0, 0), radius=10, angle=45).render()


def annotations(doc, msp):
    # Text backgrounds and dimension line types exist from 2007 on.
    if doc.dxfversion < "AC1021":
        return False
    style = doc.dimstyles.new("Filled", dxfattribs={
        "dimdec": 3, "dimlunit": 2, "dimrnd": 0.5, "dimzin": 8,
        "dimdsep": ord(","), "dimtfill": 2, "dimtfillclr": 3, "dimarcsym": 1})
    style.set_linetypes(dimline="DASHED", ext1="CENTER", ext2="DASHED")
    # One dimension of the style as it is, one with its own overrides.
    msp.add_radius_dim(center=(0, 0), radius=12.25, angle=30, dimstyle="Filled").render()
    msp.add_radius_dim(center=(50, 0), radius=7.3, angle=0, dimstyle="Filled",
                       override={"dimdec": 1, "dimtfill": 1, "dimpost": "R<>",
                                 "dimzin": 0}).render()
    msp.add_leader([(0, 0), (10, 10), (15, 10)], dimstyle="Filled",
                   dxfattribs={"has_hookline": 1, "hookline_direction": 1, "path_type": 1})
    return True


KINDS = [tables, blocks, lines, circles, faces, polyface, mesh, polylines, curves,
         hatches, texts, dimensions, annotations]


def main():
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    for version in VERSIONS:
        for kind in KINDS:
            doc = ezdxf.new(version, setup=True)
            doc.header["$MEASUREMENT"] = 1
            if version != "R12":
                doc.header["$INSUNITS"] = 4
            if kind(doc, doc.modelspace()) is False:
                continue
            name = os.path.join(out, "%s_%s" % (kind.__name__, version))
            doc.saveas(name + ".dxf")
            doc.saveas(name + "_bin.dxf", fmt="bin")


if __name__ == "__main__":
    main()

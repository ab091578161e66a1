#!/usr/bin/python3
"""Describes a drawing that KiV exported, as ezdxf reads and audits it.

Usage: dessin_exporte.py DRAWING

Prints, one a line:
  version SIGNATURE errors N fixes N
  block NAME: TYPE TYPE ...        (model space as *Model_Space, then every
                                    other block but the paper space, in file
                                    order; INSERT followed by =NAME)
  text BLOCK: TEXT                 (the plain text of every TEXT and MTEXT,
                                    as a reader shows it: line breaks as |)
Exits 1 when ezdxf cannot read the drawing or its audit finds an error.
"""
import sys

import ezdxf


def main():
    try:
        doc = ezdxf.readfile(sys.argv[1])
    except Exception as e:  # any failure to read is the writer's fault
        print("unreadable:", type(e).__name__, e)
        return 1
    auditor = doc.audit()
    print("version", doc.dxfversion, "errors", len(auditor.errors),
          "fixes", len(auditor.fixes))
    for err in auditor.errors:
        print("error:", err.message)
    textes = []

    def decrire(nom, entites):
        types = []
        for e in entites:
            t = e.dxftype()
            if t == "INSERT":
                t += "=" + e.dxf.name
            elif t == "TEXT":
                textes.append((nom, e.plain_text()))
            elif t == "MTEXT":
                textes.append((nom, e.plain_text(split=False).replace("\n", "|")))
            types.append(t)
        print("block " + nom + ":", " ".join(types))

    decrire("*Model_Space", doc.modelspace())
    for b in doc.blocks:
        if b.name.lower() in ("*model_space", "*paper_space", "$model_space", "$paper_space"):
            continue
        decrire(b.name, b)
    for nom, t in textes:
        print("text " + nom + ":", t)
    return 1 if auditor.has_errors else 0


if __name__ == "__main__":
    sys.exit(main())

#!/usr/bin/python3
"""A client we did not write, for the end-to-end tests: ezdxf makes their drawing and reads back
what the program saved.

  dxf_probe.py make PATH   writes the survey fixture (R2010, as ezdxf writes it)
  dxf_probe.py dump PATH   prints the model space as JSON, one object per entity
  dxf_probe.py linetypes PATH   prints the line types of the drawing as JSON, name: description
"""
import json
import sys

import ezdxf

# Survey points P1..P4 at these coordinates, labelled by the text "P12" beside P4; a parcel
# outline and a road line; all on layers of their own. A layer named with a Persian digit waits
# for the user to choose it.
POINTS = [(100.0, 100.0), (160.0, 110.0), (150.0, 170.0), (110.0, 160.0)]


def make(path):
    doc = ezdxf.new("R2010")
    doc.layers.add("SURVEY", color=1)
    doc.layers.add("PARCEL", color=3)
    doc.layers.add("لایه۲", color=5)
    msp = doc.modelspace()
    for x, y in POINTS:
        msp.add_point((x, y), dxfattribs={"layer": "SURVEY"})
    msp.add_text("P12", height=4, dxfattribs={"layer": "SURVEY", "insert": (60, 60)})
    msp.add_lwpolyline([(80, 80), (180, 80), (180, 190), (80, 190)], close=True,
                       dxfattribs={"layer": "PARCEL"})
    msp.add_line((40, 40), (200, 40), dxfattribs={"color": 8})
    doc.saveas(path)


def point(p):
    return [p[0], p[1]]


def dump(path):
    doc = ezdxf.readfile(path)
    out = []
    for e in doc.modelspace():
        item = {"type": e.dxftype(), "handle": e.dxf.handle, "layer": e.dxf.layer,
                "linetype": e.dxf.linetype}
        if e.dxftype() in ("TEXT", "MTEXT"):
            item["text"] = e.dxf.text if e.dxftype() == "TEXT" else e.text
            item["insert"] = point(e.dxf.insert)
            item["style"] = e.dxf.style
            item["height"] = e.dxf.char_height if e.dxftype() == "MTEXT" else e.dxf.height
        elif e.dxftype() == "POINT":
            item["at"] = point(e.dxf.location)
        elif e.dxftype() == "LWPOLYLINE":
            item["points"] = [point(p) for p in e.get_points("xy")]
            item["closed"] = bool(e.closed)
        elif e.dxftype() == "LINE":
            item["points"] = [point(e.dxf.start), point(e.dxf.end)]
        out.append(item)
    print(json.dumps(out, ensure_ascii=False))


def linetypes(path):
    doc = ezdxf.readfile(path)
    print(json.dumps({lt.dxf.name: lt.dxf.description for lt in doc.linetypes},
                     ensure_ascii=False))


if __name__ == "__main__":
    {"make": make, "dump": dump, "linetypes": linetypes}[sys.argv[1]](sys.argv[2])

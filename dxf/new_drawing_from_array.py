#!/usr/bin/python3
"""Writes new_drawing.dxf from the array of tags that new_drawing.cpp held before the template
became a file of its own: run once, from the folder of this script, on that version of
new_drawing.cpp (git show 804bf79:cad/dxf/new_drawing.cpp > old.cpp; ./new_drawing_from_array.py
old.cpp). Each tag is spelled as the writer spells it: the group code right-aligned in three
columns, then the value, each line ended by CR LF. Since then the DXF file is the template, and
it is changed by hand."""

import re
import sys

source = open(sys.argv[1], encoding="utf-8").read()
array = source[source.index("NewDrawingTags[] = {"):]
array = array[:array.index("};")]
tags = re.findall(r'\{(\d+), "((?:[^"\\]|\\.)*)"\}', array)
with open("new_drawing.dxf", "wb") as out:
    for code, value in tags:
        out.write(f"{code:>3}\r\n{value}\r\n".encode("ascii"))

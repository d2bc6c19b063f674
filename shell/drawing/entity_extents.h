#pragma once

// Where each kind of entity lies on the drawing plane: the boxes that picking, selecting and
// zooming to the extents go by, and the pieces of layout the painting shares with them (the lines
// of a multi-line text, the placement of a block's contents).

#include <string>
#include <vector>

#include "shell/drawing/plane_geometry.h"
#include "sim/drawing.h"

namespace navisaz::drawing {

inline constexpr double LineSpacingInHeights = 1.5;  // multi-line texts

// The world box of an entity of drawing: a text by the host's character-width rule, a multi-line
// text by its lines, a circle by its radius, a hatch by its loops, a block reference by its
// insertion point and the block's own entities (not the blocks inside it), anything else by its
// points. An entity without any of these has an empty box.
Box WorldBox(const sim::Drawing& drawing, const sim::EntityData& entity);

// The box of the active space's entities.
Box Extents(const sim::Drawing& drawing);

// A multi-line text's paragraphs without their format codes.
std::vector<std::u16string> MTextLines(const std::u16string& contents);

// Where a block reference puts the entities of its block: from the block's base point to the
// insertion point, scaled and rotated.
Affine InsertPlacement(const sim::EntityData& insert, const sim::BlockDefinition& block);

}  // namespace navisaz::drawing

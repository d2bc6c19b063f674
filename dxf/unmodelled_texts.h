#pragma once

// The texts of a drawing read from DXF that the host does not model: the attributes of block
// references, attribute definitions outside blocks, arc-aligned and remote texts. They stay in the
// file as they were; these are copies for showing them.

#include <vector>

#include "sim/drawing.h"

namespace navisaz::dxf {

// Each such text of the drawing's active space as a single-line text: its string (an attribute
// definition's tag), place, height, rotation, alignment, style, layer and colour. Invisible
// attributes, and the attributes of references since erased, are left out; so is an entity whose
// values cannot be read. Nothing for a drawing not read from DXF.
std::vector<sim::EntityData> UnmodelledTexts(const sim::Drawing& drawing);

}  // namespace navisaz::dxf

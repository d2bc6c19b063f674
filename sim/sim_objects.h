#pragma once

// The way in to the automation objects of the substitute host, each a view on the drawing data it
// belongs to. Every call first checks that the host is free to take it. The objects themselves
// live in files by kind: sim_document, sim_space, sim_entity, sim_tables, sim_selection and
// sim_utility.

#include <memory>

#include "contract/automation.h"
#include "sim/drawing.h"

namespace navisaz::sim {

class SimApplication;

std::shared_ptr<AcadDocument> MakeDocumentObject(std::shared_ptr<SimApplication> host,
                                                 std::shared_ptr<Drawing> drawing);
std::shared_ptr<AcadEntity> MakeEntityObject(std::shared_ptr<SimApplication> host,
                                             std::shared_ptr<Drawing> drawing, EntityRef entity);

// An attribute as the single-line text it is drawn as: its contents, place, height, rotation and
// direction.
EntityData AttributeText(const AttributeValues& attribute);
// The documented character-width rule of the host's text extents: every character of a
// single-line text is 0.8 text heights wide (times the style's width factor), and the text
// reaches from its baseline up to one height. Backward texts run the other way from their
// insertion point. The box is the axis-aligned box around that rectangle, rotated with the text.
void TextExtents(const EntityData& text, double widthFactor, Point3& minPoint, Point3& maxPoint);
// The same for a text drawn with its style: backward when the text or its style says so (the host
// draws a text of a backward style backwards).
void TextExtents(const EntityData& text, const TextStyleData* style, Point3& minPoint,
                 Point3& maxPoint);
inline constexpr double CharacterWidthInHeights = 0.8;

}  // namespace navisaz::sim

/*
 * Works out where entities lie on the drawing plane, and the layout pieces that rule depends on.
 * WorldBox picks a rule by entity kind. Multi-line texts are measured through MTextLines. Block
 * references map each box of their block's entities through InsertPlacement, calling WorldBox
 * again for each part. Extents joins the boxes of the active space.
 */
#include "shell/drawing/entity_extents.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "sim/sim_objects.h"

namespace navisaz::drawing {

namespace {

using sim::EntityKind;

bool OneOf(char16_t c, std::u16string_view set) {
    return set.find(c) != std::u16string_view::npos;
}

}  // namespace

std::vector<std::u16string> MTextLines(const std::u16string& contents) {
    // The codes taken out: \f...; \H...; and their like up to their semicolon, the switches \L \O
    // \K (and their lower-case ends), and the braces that group. \P ends a paragraph.
    std::u16string text;
    // The first pass strips codes into text. The second pass splits that text at \P, which
    // survives the first pass because neither set holds an upper-case P.
    for (std::size_t i = 0; i < contents.size(); ++i) {
        const char16_t c = contents[i];
        const char16_t next = i + 1 < contents.size() ? contents[i + 1] : u'\0';
        if (c == u'\\' && OneOf(next, u"fFCcHAWQTpL")) {
            // A code of the first set with no semicolon after it is not skipped here, and stays in
            // the text unless the switch test below takes it.
            if (const std::size_t end = contents.find(u';', i + 2); end != std::u16string::npos) {
                i = end;
                continue;
            }
        }
        if (c == u'\\' && OneOf(next, u"LlOoKk")) {
            ++i;
            continue;
        }
        if (c == u'{' || c == u'}')
            continue;
        text.push_back(c);
    }
    std::vector<std::u16string> lines;
    std::size_t start = 0;
    // Example: "A\PB\PC" gives A, B and C; a text without \P, even an empty one, gives one line.
    for (std::size_t end; (end = text.find(u"\\P", start)) != std::u16string::npos; start = end + 2)
        lines.push_back(text.substr(start, end - start));
    lines.push_back(text.substr(start));
    return lines;
}

Affine InsertPlacement(const sim::EntityData& insert, const sim::BlockDefinition& block) {
    const double c = std::cos(insert.rotation);
    const double s = std::sin(insert.rotation);
    const Affine fromBase{1, 0, 0, 1, -block.basePoint.x, -block.basePoint.y};
    const Affine scaled{insert.block->xScale, 0, 0, insert.block->yScale, 0, 0};
    const Affine rotated{c, s, -s, c, 0, 0};
    const Affine toInsertion{1, 0, 0, 1, insert.insertion.x, insert.insertion.y};
    // A block point goes through these steps in order: base point to origin, scale, rotate, move
    // to the insertion point. With base (1,0), scale 2, no rotation and insertion (10,0), the
    // block point (2,0) becomes (1,0), then (2,0), then (12,0).
    return fromBase.Then(scaled).Then(rotated).Then(toInsertion);
}

Box WorldBox(const sim::Drawing& drawing, const sim::EntityData& e) {
    Box box;
    switch (e.kind) {
        case EntityKind::Text: {
            Point3 low, high;
            sim::TextExtents(e, drawing.FindTextStyle(e.style), low, high);
            box.Add(Plane(low));
            box.Add(Plane(high));
            break;
        }
        case EntityKind::MText: {
            const std::vector<std::u16string> lines = MTextLines(e.text);
            double width = e.width;
            for (const std::u16string& line : lines) {
                // Each line is estimated as its character count times the height times the host's
                // character width, and the widest of these and the given width is kept.
                width = std::max(width, static_cast<double>(line.size()) * e.height *
                                            sim::CharacterWidthInHeights);
            }
            box.Add(Plane(e.insertion));
            // The box hangs down from the insertion point: two lines of height 2 reach 2 × 2 × 1.5
            // = 6 below it.
            box.Add({e.insertion.x + width, e.insertion.y - static_cast<double>(lines.size()) *
                                                                e.height * LineSpacingInHeights});
            break;
        }
        case EntityKind::Circle:
            if (!e.points.empty()) {
                const PlanePoint centre = Plane(e.points[0]);
                box.Add({centre.x - e.radius, centre.y - e.radius});
                box.Add({centre.x + e.radius, centre.y + e.radius});
            }
            break;
        case EntityKind::Hatch:
            for (const auto& loop : e.hatch->loops) {
                for (const Point3& p : loop)
                    box.Add(Plane(p));
            }
            break;
        case EntityKind::Insert:
            box.Add(Plane(e.insertion));
            if (const sim::BlockDefinition* block = drawing.FindBlock(e.block->blockName)) {
                const Affine placement = InsertPlacement(e, *block);
                for (const sim::EntityRef& part : block->entities) {
                    // Nested block references are left out, so this goes one block deep. Each
                    // part's whole box is mapped, not its points.
                    if (part->kind != EntityKind::Insert)
                        box.Join(placement.MapBox(WorldBox(drawing, *part)));
                }
            }
            break;
        default:
            for (const Point3& p : e.points)
                box.Add(Plane(p));
    }
    return box;
}

Box Extents(const sim::Drawing& drawing) {
    Box extents;
    for (const sim::EntityRef& e : drawing.ActiveSpace())
        extents.Join(WorldBox(drawing, *e));
    return extents;
}

}  // namespace navisaz::drawing

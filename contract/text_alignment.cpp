/*
 * Maps the host's text alignment codes to DXF justification groups 72 and 73 and back through one
 * fixed table, searched in order both ways.
 */
#include "contract/text_alignment.h"

#include <algorithm>

namespace navisaz {

namespace {

using H = HorizontalPlacement;
using V = VerticalPlacement;
using A = TextAlignment;

// Each (72, 73) pair appears in one row only, so a lookup by pair is unambiguous; Aligned, Middle
// and Fit share vertical 0 with the baseline rows.
constexpr AlignmentRow Alignments[] = {
    {A::Left, 0, 0, H::Left, V::Baseline},         {A::Center, 1, 0, H::Center, V::Baseline},
    {A::Right, 2, 0, H::Right, V::Baseline},       {A::Aligned, 3, 0, H::Left, V::Baseline},
    {A::Middle, 4, 0, H::Center, V::Middle},       {A::Fit, 5, 0, H::Left, V::Baseline},
    {A::TopLeft, 0, 3, H::Left, V::Top},           {A::TopCenter, 1, 3, H::Center, V::Top},
    {A::TopRight, 2, 3, H::Right, V::Top},         {A::MiddleLeft, 0, 2, H::Left, V::Middle},
    {A::MiddleCenter, 1, 2, H::Center, V::Middle}, {A::MiddleRight, 2, 2, H::Right, V::Middle},
    {A::BottomLeft, 0, 1, H::Left, V::Bottom},     {A::BottomCenter, 1, 1, H::Center, V::Bottom},
    {A::BottomRight, 2, 1, H::Right, V::Bottom},
};

}  // namespace

const AlignmentRow& AlignmentOf(std::int32_t alignment) {
    for (const AlignmentRow& row : Alignments) {
        if (static_cast<std::int32_t>(row.alignment) == alignment)
            return row;
    }
    // A code the table lacks gets the first row, Left.
    return Alignments[0];
}

TextAlignment AlignmentFromDxf(std::int32_t horizontal, std::int32_t vertical) {
    if (vertical < 0 || vertical > 3)
        vertical = 0;
    // Under a vertical justification only left, center and right exist; the others are taken as
    // the nearest of these, as CAD programs read them.
    if (vertical != 0)
        horizontal = std::clamp(horizontal, 0, 2);
    // Example: (4, 3) is clamped to (2, 3) and gives TopRight; with vertical 0, a horizontal such
    // as 7 matches no row and falls through to Left.
    for (const AlignmentRow& row : Alignments) {
        if (row.dxfHorizontal == horizontal && row.dxfVertical == vertical)
            return row.alignment;
    }
    return TextAlignment::Left;
}

}  // namespace navisaz

// The table of text alignments: every alignment of the host survives the trip through its DXF
// justification, and justifications no alignment has are read as the nearest one.

#include <gtest/gtest.h>

#include "contract/text_alignment.h"

namespace navisaz {
namespace {

TEST(TextAlignment, EveryAlignmentSurvivesItsDxfJustification) {
    for (std::int32_t code = 0; code <= 14; ++code) {
        const AlignmentRow& row = AlignmentOf(code);
        EXPECT_EQ(CodeOf(row.alignment), code);
        EXPECT_EQ(CodeOf(AlignmentFromDxf(row.dxfHorizontal, row.dxfVertical)), code);
    }
}

TEST(TextAlignment, PlacementsAndJustificationsAsTheFormatHasThem) {
    struct Case {
        TextAlignment alignment;
        std::int32_t horizontal, vertical;
        HorizontalPlacement along;
        VerticalPlacement across;
    };
    using H = HorizontalPlacement;
    using V = VerticalPlacement;
    for (const Case& c : {
             Case{TextAlignment::Left, 0, 0, H::Left, V::Baseline},
             Case{TextAlignment::Middle, 4, 0, H::Center, V::Middle},
             Case{TextAlignment::Fit, 5, 0, H::Left, V::Baseline},
             Case{TextAlignment::TopRight, 2, 3, H::Right, V::Top},
             Case{TextAlignment::MiddleCenter, 1, 2, H::Center, V::Middle},
             Case{TextAlignment::BottomLeft, 0, 1, H::Left, V::Bottom},
         }) {
        const AlignmentRow& row = AlignmentOf(CodeOf(c.alignment));
        EXPECT_EQ(row.dxfHorizontal, c.horizontal) << CodeOf(c.alignment);
        EXPECT_EQ(row.dxfVertical, c.vertical) << CodeOf(c.alignment);
        EXPECT_EQ(row.horizontal, c.along) << CodeOf(c.alignment);
        EXPECT_EQ(row.vertical, c.across) << CodeOf(c.alignment);
    }
}

TEST(TextAlignment, UnknownCodesAndJustificationsFallBackToTheNearest) {
    EXPECT_EQ(AlignmentOf(15).alignment, TextAlignment::Left);
    EXPECT_EQ(AlignmentOf(-1).alignment, TextAlignment::Left);
    EXPECT_EQ(AlignmentFromDxf(9, 0), TextAlignment::Left);      // no such horizontal
    EXPECT_EQ(AlignmentFromDxf(2, 7), TextAlignment::Right);     // no such vertical
    EXPECT_EQ(AlignmentFromDxf(4, 3), TextAlignment::TopRight);  // middle under top: right
    EXPECT_EQ(AlignmentFromDxf(-3, 1), TextAlignment::BottomLeft);
}

}  // namespace
}  // namespace navisaz

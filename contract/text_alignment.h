#pragma once

// The host's single-line text alignments, each with the DXF justification that stores it and
// where it puts the text around its insertion point: the one table the file reader and writer,
// the drawing window and the adapter read.

#include <cstdint>

#include "contract/automation.h"

namespace navisaz {

// Where the insertion point sits along the text.
enum class HorizontalPlacement { Left, Center, Right };
// Where the insertion point sits across the text.
enum class VerticalPlacement { Baseline, Bottom, Middle, Top };

struct AlignmentRow {
    TextAlignment alignment;
    std::int32_t dxfHorizontal;  // group 72: 0 left, 1 center, 2 right, 3 aligned, 4 middle, 5 fit
    std::int32_t dxfVertical;    // group 73: 0 baseline, 1 bottom, 2 middle, 3 top
    HorizontalPlacement horizontal;
    VerticalPlacement vertical;
};

// The row of an alignment code of the host; the left alignment's row for a code it does not have.
const AlignmentRow& AlignmentOf(std::int32_t alignment);

// The alignment a DXF justification stores. A vertical justification the format does not have is
// the baseline; a horizontal one is left.
TextAlignment AlignmentFromDxf(std::int32_t horizontal, std::int32_t vertical);

}  // namespace navisaz

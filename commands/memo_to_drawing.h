#pragma once

// The memo's lines as drawing texts: the bodies that the command surface and the text edit window
// both run, written once.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "adapter/cadole.h"
#include "engine/glyph_fonts.h"
#include "support/platform.h"

namespace navisaz {

// What the Naskh writers say when a line held characters the Naskh font does not have (Latin
// letters, some punctuation); the characters follow.
inline constexpr const char16_t* NaskhLacksMessage =
    u"اين حروف در قلم نسخ نيستند و به شکل حروف ديگري نوشته شدند: ";

// The point prompt's lines go down by this many text heights.
inline constexpr float LinePitchInHeights = 1.5f;

// Typed text as a Naskh drawing text: its glyph codes in the system's code page, as the host's
// 8-bit text calls take them.
std::u16string NaskhDrawingText(Platform& platform, std::u16string_view typed);

// The memo's lines as one text, joined with line breaks ("\r\n").
std::u16string JoinMemoLines(const std::vector<std::u16string>& lines);

// The lines as the texts they become, placed from the point they are written from: each encoded,
// one pitch lower than the last, in style. An empty encoded line leaves its pitch empty.
std::vector<PlacedText> PlacedLines(Platform& platform, const std::vector<std::u16string>& lines,
                                    double height, GlyphEncoder encode, const char16_t* style);

// Writes the placed lines from start. space chooses the block for each line (it may look at the
// drawing each time).
void WriteLinesFrom(Platform& platform, const std::vector<std::u16string>& lines,
                    const Point3& start, double height, GlyphEncoder encode, const char16_t* style,
                    const std::function<AcadBlock&()>& space);

// The point the lines are written from, asked with the point prompt while the texts to be
// written show at the pointer; the host's error when the user gives none.
Point3 PickWritingStart(tacad& adapter, Platform& platform, const std::vector<PlacedText>& preview);

// The block new texts go into: model space or paper space, whichever the drawing has active.
AcadBlock& ActiveSpaceBlock(tacad& adapter);

// The lines as the Naskh texts in style "farsi" they become.
std::vector<PlacedText> NaskhLines(Platform& platform, const std::vector<std::u16string>& lines,
                                   double height);

// Writes each line as a Naskh text in style "farsi" into the active space.
void WriteLinesAsNaskh(tacad& adapter, Platform& platform, const std::vector<std::u16string>& lines,
                       const Point3& start, double height);

// The single-line texts of set, in order, take the lines as Naskh texts (the n-th text of the set
// the n-th line, texts beyond the last line an empty text); other entities stay as they are.
void ReplaceTextsWithLines(Platform& platform, AcadSelectionSet& set,
                           const std::vector<std::u16string>& lines);

}  // namespace navisaz

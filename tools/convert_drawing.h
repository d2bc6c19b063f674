#pragma once

// Converts the texts of one drawing read from DXF, with the conversion commands' own steps:
// glyph texts (Naskh, Shiraz2, IPT) into a Windows font, or Windows-font texts holding Persian
// into Naskh. Every single-line text, multi-line text, attribute and attribute definition is
// looked at, in model space, in paper space and in every block definition (the paper-space
// layouts' blocks among them).

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "commands/controls.h"
#include "dxf/dxf_file.h"
#include "sim/drawing.h"
#include "tools/convert_fonts.h"

namespace navisaz {

enum class ConversionTarget { Windows, Naskh };

struct ConversionOptions {
    ConversionTarget target = ConversionTarget::Windows;
    // The typeface of the converted texts' style.
    std::u16string windowsFont = ControlDefault(Control::WindowsFont);
    bool keepMText = false;  // multi-line texts stay whole, their paragraphs converted
    std::map<std::u16string, GlyphFont> namedStyles{};  // styles said to hold glyph codes
    std::optional<int> codePage{};  // what R2007 and later files' glyph texts were widened with
};

// A text left as it was, and why.
struct SkippedText {
    std::string kind;  // "TEXT", "MTEXT", "ATTRIB", "ATTDEF"
    std::string handle;
    std::string style;
    std::string reason;
};

struct DrawingConversion {
    std::map<std::string, int> converted;  // by kind
    std::vector<SkippedText> skipped;
    dxf::TagPatches patches;  // the attributes' changes, for the save
    bool Changed() const { return !converted.empty(); }
};

// Converts the drawing in place (it must have been read from DXF). The drawing is not changed
// when nothing in it is converted.
DrawingConversion ConvertDrawing(const std::shared_ptr<sim::Drawing>& drawing,
                                 const ConversionOptions& options);

// The kinds of text, in the order reports list them.
inline constexpr const char* TextKinds[] = {"TEXT", "MTEXT", "ATTRIB", "ATTDEF"};

}  // namespace navisaz

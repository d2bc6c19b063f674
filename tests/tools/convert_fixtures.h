#pragma once

// Drawings for the batch converter's tests: small DXF files written tag by tag, and the glyph
// texts of typed Persian in each font.

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "engine/codepage.h"
#include "engine/ipt_encoder.h"
#include "engine/naskh_encoder.h"
#include "engine/shiraz2_decoder.h"
#include "engine/typed_text.h"
#include "text_helpers.h"

namespace navisaz::testing {

// Tags, one "code\nvalue\n" pair each.
inline std::string Tags(std::initializer_list<std::pair<int, std::string>> tags) {
    std::string text;
    for (const auto& [code, value] : tags)
        text += std::to_string(code) + "\n" + value + "\n";
    return text;
}

struct StyleRow {
    std::string name;
    std::string font;
};

// A drawing of the given version and code page with the styles, the block definitions and the
// entities given as tags.
inline std::string MakeDxf(const std::string& version, const std::string& codePage,
                           const std::vector<StyleRow>& styles, const std::string& blocks,
                           const std::string& entities) {
    std::string text = Tags({{0, "SECTION"},
                             {2, "HEADER"},
                             {9, "$ACADVER"},
                             {1, version},
                             {9, "$DWGCODEPAGE"},
                             {3, codePage},
                             {9, "$HANDSEED"},
                             {5, "FFF"},
                             {0, "ENDSEC"},
                             {0, "SECTION"},
                             {2, "TABLES"},
                             {0, "TABLE"},
                             {2, "STYLE"},
                             {70, std::to_string(styles.size())}});
    for (const StyleRow& style : styles) {
        text += Tags({{0, "STYLE"}, {2, style.name}, {70, "0"}, {3, style.font}});
    }
    text += Tags({{0, "ENDTAB"}, {0, "ENDSEC"}, {0, "SECTION"}, {2, "BLOCKS"}}) + blocks +
            Tags({{0, "ENDSEC"}, {0, "SECTION"}, {2, "ENTITIES"}}) + entities +
            Tags({{0, "ENDSEC"}, {0, "EOF"}});
    return text;
}

inline std::string TextEntity(const std::string& handle, const std::string& style,
                              const std::string& contents, double x = 0, double y = 0,
                              bool paper = false) {
    std::string tags = Tags({{0, "TEXT"}, {5, handle}, {8, "TEXTS"}});
    if (paper)
        tags += Tags({{67, "1"}});
    return tags + Tags({{10, std::to_string(x)},
                        {20, std::to_string(y)},
                        {30, "0.0"},
                        {40, "2.5"},
                        {1, contents},
                        {7, style}});
}

inline std::string MTextEntity(const std::string& handle, const std::string& style,
                               const std::string& contents, double x, double y) {
    return Tags({{0, "MTEXT"},
                 {5, handle},
                 {8, "NOTES"},
                 {10, std::to_string(x)},
                 {20, std::to_string(y)},
                 {30, "0.0"},
                 {40, "2.5"},
                 {41, "100.0"},
                 {71, "1"},
                 {1, contents},
                 {7, style}});
}

inline std::string AttributeEntity(const std::string& type, const std::string& handle,
                                   const std::string& style, const std::string& contents) {
    return Tags({{0, type},
                 {5, handle},
                 {8, "0"},
                 {10, "5.0"},
                 {20, "6.0"},
                 {30, "0.0"},
                 {40, "1.5"},
                 {1, contents},
                 {7, style},
                 {2, "NUM"},
                 {70, "0"}});
}

// A reference to a block in model space (I1) with one attribute (A1), and the end of its
// attributes.
inline std::string ReferenceWithAttribute(const std::string& block, const std::string& style,
                                          const std::string& contents) {
    return Tags({{0, "INSERT"},
                 {5, "I1"},
                 {8, "0"},
                 {66, "1"},
                 {2, block},
                 {10, "100.0"},
                 {20, "100.0"},
                 {30, "0.0"}}) +
           AttributeEntity("ATTRIB", "A1", style, contents) +
           Tags({{0, "SEQEND"}, {5, "S1"}, {8, "0"}});
}

// Typed Persian as each font's glyph bytes.
inline std::string NaskhGlyphs(const char* typed) {
    return WindowsToNaskh(Cp1256(typed));
}
inline std::string IptGlyphs(const char* typed) {
    return WindowsToIpt(Cp1256(typed));
}
// Shiraz2 has no encoder: any code that decodes to a letter draws a form of it, and the text is
// stored last character first. (Letters and spaces only: digits keep their order.)
inline std::string Shiraz2Glyphs(const char* typed) {
    const std::string letters = Cp1256(typed);
    std::string stored;
    for (auto c = letters.rbegin(); c != letters.rend(); ++c) {
        for (int code = 0x20; code <= 0xFF; ++code) {
            const std::u16string glyph(
                1, WidenByte(CodePage::Windows1256, static_cast<unsigned char>(code)));
            if (Shiraz2ToWindows(glyph) == std::string(1, *c)) {
                stored += static_cast<char>(code);
                break;
            }
        }
    }
    return stored;
}

}  // namespace navisaz::testing

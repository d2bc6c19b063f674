#pragma once

#include <array>
#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "engine/codepage.h"
#include "engine/unit_pages.h"

namespace navisaz {

// A range of glyph bytes that all decode to the same Windows-1256 text (one letter, or lam then
// alef for a ligature).
struct GlyphRange {
    unsigned char first;
    unsigned char last;
    const char* windows;
};

// Glyph byte to Windows-1256 text, built once from a list of ranges. A byte no range covers has
// no entry.
class GlyphDecodeTable {
  public:
    struct Entry {
        std::array<char, 2> bytes{};
        unsigned char length = 0;
        bool operator==(const Entry&) const = default;
    };

    constexpr GlyphDecodeTable() = default;

    constexpr GlyphDecodeTable(std::initializer_list<GlyphRange> ranges) {
        for (const GlyphRange& range : ranges) {
            for (int b = range.first; b <= range.last; ++b) {
                Set(static_cast<unsigned char>(b), range.windows);
            }
        }
    }

    // Makes glyph decode to windows (one or two bytes), replacing what it decoded to before.
    constexpr void Set(unsigned char glyph, std::string_view windows) {
        Entry& entry = entries_[glyph];
        entry.length = 0;
        for (const char c : windows) {
            entry.bytes[entry.length++] = c;
        }
    }

    constexpr bool Has(int glyph) const {
        return glyph >= 0 && glyph < 256 && entries_[glyph].length != 0;
    }

    // The entry of glyph, which Has() must have confirmed.
    constexpr const Entry& At(int glyph) const { return entries_[glyph]; }

  private:
    std::array<Entry, 256> entries_{};
};

// What one code unit from the host decodes to, worked out for all 65536 once, so that the
// decoders cost one lookup per character.
class CodeUnitDecoder {
  public:
    using Entry = GlyphDecodeTable::Entry;

    // rule(u, b) may claim a code unit before the table is consulted (b is the byte recovered
    // from u); it returns the decoded byte, or -1 to leave u to the table. A code unit the table
    // has no entry for decodes to its own low 8 bits.
    template <typename Rule>
    CodeUnitDecoder(const GlyphDecodeTable& table, Rule rule)
        : entries_([&](char16_t unit) {
              const int b = UnicodeToWindowsByte(unit);
              const int claimed = rule(unit, b);
              if (claimed >= 0)
                  return Entry{{static_cast<char>(claimed), 0}, 1};
              if (table.Has(b))
                  return table.At(b);
              return Entry{{static_cast<char>(unit & 0xFF), 0}, 1};
          }) {}

    // Every code unit of text decoded into Windows-1256 bytes.
    std::string Decode(std::u16string_view text) const {
        std::string out(2 * text.size(), '\0');
        char* write = out.data();
        for (const char16_t u : text) {
            const Entry& entry = entries_[u];
            write[0] = entry.bytes[0];
            write[1] = entry.bytes[1];
            write += entry.length;
        }
        out.resize(static_cast<std::size_t>(write - out.data()));
        return out;
    }

  private:
    UnitPages<Entry> entries_;
};

}  // namespace navisaz

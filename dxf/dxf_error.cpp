/*
 * Builds a quoted excerpt of a DXF value for error messages: up to 40 characters, each either a
 * printable UTF-8 sequence copied whole or one byte shown as \xHH, followed by ... when more
 * remains.
 */
#include "dxf/dxf_error.h"

namespace navisaz::dxf {

namespace {

constexpr std::size_t ExcerptCharacters = 40;

// The length of the UTF-8 sequence of a printable character at the start of text, or 0.
std::size_t PrintableUtf8(std::string_view text) {
    // Reads text[0] unchecked, so text must be non-empty; Excerpt only calls it inside its
    // non-empty loop.
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(0);
    if (lead >= 0x20 && lead < 0x7F)
        return 1;
    std::size_t length = 0;
    char32_t code = 0;
    // Leads C0 and C1 could only start overlong two-byte forms and F5 and above only code points
    // past U+10FFFF, so they return 0.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        code = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        code = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        code = lead & 0x07;
    } else {
        return 0;
    }
    if (text.size() < length)
        return 0;
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xC0) != 0x80)
            return 0;
        code = (code << 6) | (byte(i) & 0x3F);
    }
    // Example: E0 80 80 decodes to 0, below 0x800, so it is overlong and each of its three bytes
    // is escaped separately.
    const bool overlong = (length == 3 && code < 0x800) || (length == 4 && code < 0x10000);
    // C1 controls U+0080 to U+009F are refused here; ASCII controls and DEL already failed the
    // single-byte test.
    const bool control = code >= 0x80 && code < 0xA0;
    const bool surrogate = code >= 0xD800 && code <= 0xDFFF;
    return overlong || control || surrogate || code > 0x10FFFF ? 0 : length;
}

}  // namespace

std::string Excerpt(std::string_view value) {
    static constexpr char Hex[] = "0123456789ABCDEF";
    std::string shown = "\"";
    std::size_t characters = 0;
    while (!value.empty()) {
        // Counts characters rather than bytes: a copied sequence and an escaped byte each count
        // once.
        if (characters == ExcerptCharacters) {
            shown += "...";
            break;
        }
        const std::size_t length = PrintableUtf8(value);
        if (length > 0) {
            shown.append(value.substr(0, length));
            value.remove_prefix(length);
        } else {
            const auto byte = static_cast<unsigned char>(value.front());
            shown += "\\x";
            shown += Hex[byte >> 4];
            shown += Hex[byte & 0xF];
            value.remove_prefix(1);
        }
        ++characters;
    }
    return shown + "\"";
}

}  // namespace navisaz::dxf

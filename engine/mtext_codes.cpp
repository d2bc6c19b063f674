#include "engine/mtext_codes.h"

namespace navisaz {

namespace {

// Codes that take everything up to their ";": fonts, height, width, obliquing, tracking,
// alignment, colours, paragraph settings, stacking.
constexpr std::u16string_view CodesWithArgument = u"fFHWQTACcpaS";

// Codes that stand for a character of the text.
constexpr std::u16string_view EscapedCharacters = u"\\{}";
constexpr std::u16string_view CharacterCodes = u"UM";

}  // namespace

std::vector<MTextPiece> MTextPieces(std::u16string_view contents) {
    std::vector<MTextPiece> pieces;
    std::size_t runStart = 0;
    const auto add = [&](MTextPiece::Kind kind, std::size_t from, std::size_t to) {
        if (runStart < from)
            pieces.push_back({MTextPiece::Kind::Text, contents.substr(runStart, from - runStart)});
        pieces.push_back({kind, contents.substr(from, to - from)});
        runStart = to;
    };
    std::size_t i = 0;
    while (i < contents.size()) {
        const char16_t c = contents[i];
        if (c == u'{' || c == u'}') {
            add(MTextPiece::Kind::Group, i, i + 1);
            ++i;
        } else if (c == u'\\' && i + 1 < contents.size()) {
            std::size_t end = i + 2;
            if (CodesWithArgument.find(contents[i + 1]) != std::u16string_view::npos) {
                const std::size_t semicolon = contents.find(u';', i);
                end = semicolon == std::u16string_view::npos ? contents.size() : semicolon + 1;
            }
            add(MTextPiece::Kind::Code, i, end);
            i = end;
        } else {
            ++i;
        }
    }
    if (runStart < contents.size())
        pieces.push_back({MTextPiece::Kind::Text, contents.substr(runStart)});
    return pieces;
}

std::u16string PlainMTextText(std::u16string_view contents) {
    std::u16string plain;
    for (const MTextPiece& piece : MTextPieces(contents)) {
        if (piece.kind == MTextPiece::Kind::Text) {
            plain += piece.text;
        } else if (piece.kind == MTextPiece::Kind::Code) {
            const char16_t code = piece.text[1];
            if (EscapedCharacters.find(code) != std::u16string_view::npos) {
                plain += code;
            } else if (code == u'~') {
                plain += u' ';
            } else if (CharacterCodes.find(code) != std::u16string_view::npos) {
                // The code and its digits: the code is two characters, the digits follow it as
                // text and are kept with it.
                plain += piece.text;
            } else if (code == u'S') {
                for (char16_t c : piece.text.substr(2)) {
                    if (c == u';')
                        break;
                    plain += c == u'^' || c == u'#' ? u'/' : c;
                }
            }
        }
    }
    return plain;
}

}  // namespace navisaz

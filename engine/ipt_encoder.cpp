#include "engine/ipt_encoder.h"

#include <array>

#include "engine/ipt_forms.h"
#include "engine/letters.h"

namespace navisaz {

namespace {

using ByteMap = std::array<unsigned char, 256>;

// Ordered so that 2 * P + N picks the form: P, the previous character joins forward; N, the next
// one is a Persian letter.
enum Form { Isolated, Initial, Final, Medial, FormCount };

constexpr std::array<ByteMap, FormCount> BuildForms() {
    std::array<ByteMap, FormCount> forms{};
    for (ByteMap& form : forms) {
        for (int c = 0; c < 256; ++c) {
            form[c] = static_cast<unsigned char>(c);
        }
    }
    for (const IptLetter& letter : IptLetters) {
        forms[Isolated][letter.byte] = letter.isolated;
        forms[Initial][letter.byte] = letter.initial;
        forms[Medial][letter.byte] = letter.medial;
        forms[Final][letter.byte] = letter.final;
    }
    return forms;
}

constexpr std::array<ByteMap, FormCount> Forms = BuildForms();

}  // namespace

// Position 0 never has a joining neighbour before it and the last position never one after it,
// so the general rule covers the single-letter text and both ends.
std::string WindowsToIpt(std::string_view text) {
    std::string out(text.size(), '\0');
    const std::size_t length = text.size();
    for (std::size_t i = 0; i < length; ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        const bool previousJoins = i > 0 && JoinsForward(static_cast<unsigned char>(text[i - 1]));
        const bool nextIsLetter =
            i + 1 < length && IsPersianLetter(static_cast<unsigned char>(text[i + 1]));
        out[length - 1 - i] = static_cast<char>(Forms[2 * previousJoins + nextIsLetter][c]);
    }
    return out;
}

}  // namespace navisaz

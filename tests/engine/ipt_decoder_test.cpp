/*
 * Tests IptToWindows, which turns IPT glyph codes stored in visual order back into logical code
 * page 1256 text. The IPT decoder is checked in four ways: worked cases, which also run through
 * WindowsToIpt where the encoder writes those codes; every form of every letter in the tests'
 * reference table; round trips of random texts; and round trips of dictionary words. Round trips
 * widen the glyph bytes through both code pages, so the decoder must depend only on the byte
 * values.
 */
#include "engine/ipt_decoder.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/codepage.h"
#include "engine/ipt_encoder.h"
#include "engine/reference_encoders.h"
#include "text_helpers.h"

namespace navisaz {
namespace {

using testing::Bytes;
using testing::Cp1256;
using testing::HexOf;

// Arabic kaf has glyph codes but always decodes to keheh. These name the two code page 1256 bytes
// involved.
constexpr unsigned char Keheh = 0x98;
constexpr unsigned char ArabicKaf = 0xDF;

TEST(IptToWindows, DecodesStoredVisualOrder) {
    struct Case {
        const char* name;
        std::string glyphs;
        std::string windows;
        // Cases that are false show how stray input is read. They are not checked through the
        // encoder, because it never produces them.
        bool encoderWritesThese = true;  // false where a copied byte equals a glyph code
    };
    // The whole stored string is in visual order, so everything reverses: "21" reads as 12, and
    // "A\n\r1" comes back as "1\r\nA", with even the line break's two characters swapped back.
    const Case cases[] = {
        {"empty", "", ""},
        {"isolated", Bytes({0x46}), Cp1256("ب")},
        {"initial then final", Bytes({0x47, 0x49}), Cp1256("بب")},
        {"medial", Bytes({0x47, 0x48, 0x49}), Cp1256("ببب")},
        {"salaam", Bytes({0xC9, 0x43, 0xC7, 0x73}), Cp1256("سلام")},
        {"ain in its four forms",
         Bytes({0xAB, 0x49, 0x20, 0x47, 0xAC, 0x49, 0x20, 0x47, 0xAE, 0x20, 0xAA}),
         Cp1256("ع عب بعب بع")},
        {"non joiner before a letter", Bytes({0x46, 0x66}), Cp1256("دب")},
        {"digits", "21", "12"},
        {"number inside words", Bytes({0x46, 0x20, 0x32, 0x31, 0x20, 0x42}), Cp1256("ا 12 ب")},
        {"date", "50/21/0931", "1390/12/05"},
        {"no lam alef ligature", Bytes({0x43, 0xC8}), Cp1256("لا")},
        {"keheh codes give keheh", Bytes({0xBE, 0xBF, 0xC0, 0x20, 0xBD}), Cp1256("ک ککک")},
        {"zwnj and tatweel stay", Bytes({0x46, 0x9D, 0xDC, 0x49}), Cp1256("بـ\u200Cب")},
        {"lines come back in order", "A\n\r1", "1\r\nA"},
        {"punctuation below the glyph codes", "!@)(%%A", "A%%()@!"},
        {"latin on a glyph code reads as the letter drawn", "BA", "A" + Cp1256("ا"), false},
        {"hamza is drawn as gaf", Bytes({0xC1}), Cp1256("گ"), false},
        {"question mark is drawn as keheh", Bytes({0xBF}), Cp1256("ک"), false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(HexOf(IptToWindows(WidenBytes(CodePage::Windows1256, c.glyphs))),
                  HexOf(c.windows))
            << c.name;
        if (c.encoderWritesThese) {
            EXPECT_EQ(HexOf(WindowsToIpt(c.windows)), HexOf(c.glyphs)) << c.name;
        }
    }
}

// Every code of the font's letters, checked against the tests' own copy of the table.
TEST(IptToWindows, EveryFormGivesItsLetter) {
    using enum testing::IptReferenceForm;
    for (const testing::IptReferenceRow& row : testing::IptReferenceRows) {
        // The expected letter is the row's own byte, except that Arabic kaf rows expect keheh.
        const char letter = static_cast<char>(row.byte == ArabicKaf ? Keheh : row.byte);
        for (const auto form : {Isolated, Initial, Medial, Final}) {
            const std::string code(1, testing::IptReferenceCode(static_cast<char>(row.byte), form));
            EXPECT_EQ(HexOf(IptToWindows(WidenBytes(CodePage::Windows1256, code))),
                      HexOf(std::string(1, letter)))
                << "letter " << HexOf(std::string(1, static_cast<char>(row.byte)));
        }
    }
}

TEST(IptToWindows, UnitsWithoutAByteKeepTheirLowByte) {
    EXPECT_EQ(HexOf(IptToWindows(u"\u4E41-")), HexOf("-A"));
}

// The letters the font draws (ك apart: it comes back as ک) and characters the encoder copies to
// bytes that are no glyph code, among them tatweel, which joins like a letter.
const std::string& DrawableAlphabet() {
    // Limited to what the encoder can write and the decoder can read back, so every generated text
    // must survive a round trip.
    static const std::string alphabet = Cp1256("پچژگکآؤابتثجحخدذرزسشصضطظعغفقلمنهويـ") +
                                        "0123456789 ./,:!()-%A\r\n" +
                                        std::string{static_cast<char>(0x9D)};
    return alphabet;
}

void ExpectRoundTrip(const std::string& text) {
    const std::string glyphs = WindowsToIpt(text);
    // The same glyph bytes widened with either page must decode to the original text.
    for (const CodePage page : {CodePage::Windows1256, CodePage::Windows1252}) {
        ASSERT_EQ(HexOf(IptToWindows(WidenBytes(page, glyphs))), HexOf(text))
            << "glyphs " << HexOf(glyphs);
    }
}

// The exception to round trips: the first letter of "كتاب" comes back as keheh, and the rest is
// unchanged.
TEST(IptRoundTrip, ArabicKafComesBackAsKeheh) {
    const std::string arabic = Cp1256("كتاب");
    std::string persian = arabic;
    persian[0] = static_cast<char>(Keheh);
    EXPECT_EQ(HexOf(IptToWindows(WidenBytes(CodePage::Windows1256, WindowsToIpt(arabic)))),
              HexOf(persian));
}

TEST(IptRoundTrip, RandomTexts) {
    testing::ForRandomTexts<std::string>(DrawableAlphabet(), 24, 20000, 1405, ExpectRoundTrip);
}

TEST(IptRoundTrip, PersianDictionary) {
    // A nullopt result means the word list is absent, so the test is skipped. Otherwise over
    // 100000 words must have been checked.
    const auto tested = testing::CheckDictionaryWordsOf(DrawableAlphabet(), ExpectRoundTrip);
    if (!tested) {
        GTEST_SKIP() << "Debian's myspell-fa is not installed";
    }
    EXPECT_GT(*tested, 100000u);
}

}  // namespace
}  // namespace navisaz

/*
 * Checks the CodePage tables for pages 1256 and 1252 against the operating system's own conversion
 * of each of the 256 bytes. MultiByteToWideChar is used on Windows and iconv elsewhere. For a
 * defined byte, widening must match the system and narrowing must give the byte back. An undefined
 * byte must widen to the C1 control of the same value and have no byte when narrowed.
 * UnicodeToWindowsByte is then checked for its order of lookup: the Arabic page first, then the
 * Western page, then the code unit itself.
 */
#include "engine/codepage.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

// Last: windows.h's macros rename API names the headers above may use.
#ifdef _WIN32
#include <windows.h>
#else
#include <iconv.h>
#endif

namespace navisaz {
namespace {

#ifdef _WIN32

// The system's own conversion of one byte to UTF-16; nullopt for a byte the page leaves
// undefined, which Windows widens to the C1 control of the same value.
std::optional<char16_t> SystemWiden(const char* page, unsigned char byte) {
    // The page is given as an iconv name such as "CP1256", so the number after the two-letter
    // prefix is the Windows code page.
    const UINT codePage = static_cast<UINT>(std::stoul(std::string(page).substr(2)));  // "CP1256"
    const char in[1] = {static_cast<char>(byte)};
    wchar_t out[4] = {};
    // Any result other than exactly one wide character is taken as the system lacking the page,
    // and the test fails.
    if (MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, in, 1, out, 4) != 1) {
        ADD_FAILURE() << "the system lacks " << page;
        return std::nullopt;
    }
    // A byte from 0x80 to 0x9F that comes back as itself is how Windows shows an undefined byte.
    // Bytes below 0x80 that map to themselves are real ASCII and are kept.
    if (out[0] == byte && byte >= 0x80 && byte < 0xA0)
        return std::nullopt;
    return static_cast<char16_t>(out[0]);
}

#else

// The system's iconv converts one byte to UTF-16; nullopt when it rejects the byte.
std::optional<char16_t> SystemWiden(const char* page, unsigned char byte) {
    // A converter is opened and closed for each byte. That is slow but keeps the function free of
    // state.
    iconv_t cd = iconv_open("UTF-16LE", page);
    if (cd == reinterpret_cast<iconv_t>(-1)) {
        ADD_FAILURE() << "iconv lacks " << page;
        return std::nullopt;
    }
    char in[1] = {static_cast<char>(byte)};
    unsigned char out[8] = {};
    char* inPtr = in;
    char* outPtr = reinterpret_cast<char*>(out);
    size_t inLeft = 1, outLeft = sizeof out;
    const size_t done = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
    iconv_close(cd);
    // Both a rejected byte and an output that is not exactly one UTF-16 unit (2 bytes) count as
    // undefined.
    if (done == static_cast<size_t>(-1) || sizeof out - outLeft != 2) {
        return std::nullopt;
    }
    // The two bytes are read as little-endian, to match the "UTF-16LE" target.
    return static_cast<char16_t>(out[0] | (out[1] << 8));
}

#endif

struct PageCase {
    CodePage page;
    const char* iconvName;
};

class CodePageAgainstTheSystem : public ::testing::TestWithParam<PageCase> {};

TEST_P(CodePageAgainstTheSystem, EveryByteWidensAndNarrowsAsTheSystemDoes) {
    const PageCase c = GetParam();
    for (int byte = 0; byte < 256; ++byte) {
        const auto expected = SystemWiden(c.iconvName, static_cast<unsigned char>(byte));
        const char16_t widened = WidenByte(c.page, static_cast<unsigned char>(byte));
        if (expected) {
            EXPECT_EQ(widened, *expected) << c.iconvName << " byte " << byte;
            EXPECT_EQ(NarrowChar(c.page, *expected), static_cast<unsigned char>(byte))
                << c.iconvName << " byte " << byte;
        } else {
            // Undefined bytes widen to the C1 control of the same value and are not page bytes.
            EXPECT_EQ(widened, static_cast<char16_t>(byte)) << c.iconvName << " byte " << byte;
            EXPECT_FALSE(NarrowChar(c.page, static_cast<char16_t>(byte)).has_value());
        }
    }
}

// The name generator names each instance after its page, for example CP1256.
INSTANTIATE_TEST_SUITE_P(Pages, CodePageAgainstTheSystem,
                         ::testing::Values(PageCase{CodePage::Windows1256, "CP1256"},
                                           PageCase{CodePage::Windows1252, "CP1252"}),
                         [](const ::testing::TestParamInfo<PageCase>& info) {
                             return std::string(info.param.iconvName);
                         });

// Characters that none of the page's bytes decode to must narrow to nullopt.
TEST(CodePage, CharactersOutsideThePageHaveNoByte) {
    EXPECT_FALSE(NarrowChar(CodePage::Windows1256, u'\u06CC').has_value());  // Persian yeh
    EXPECT_FALSE(NarrowChar(CodePage::Windows1256, u'\u0160').has_value());
    EXPECT_FALSE(NarrowChar(CodePage::Windows1252, u'\u0627').has_value());
    EXPECT_FALSE(NarrowChar(CodePage::Windows1256, u'\u4E00').has_value());
}

// A traced example from the table: U+0627 is in page 1256 and gives 0xC7. U+0160 is missing from
// 1256 but gives 0x8A from 1252. U+4E00 is in neither page and comes back as 0x4E00. U+0081 also
// falls through both pages: 1256 uses 0x81 for U+067E, and 0x81 is undefined in 1252, so the
// result is 0x81.
TEST(UnicodeToWindowsByte, ArabicPageFirstThenWesternThenItself) {
    struct Case {
        char16_t u;
        int expected;
    };
    const Case cases[] = {
        {u'\u0627', 0xC7}, {u'\u067E', 0x81},   {u'\u200C', 0x9D}, {u'\u201C', 0x93},
        {u'\u0160', 0x8A}, {u'\u0161', 0x9A},   {u'\u0178', 0x9F}, {u'\u017D', 0x8E},
        {u'\u017E', 0x9E}, {u'\u02DC', 0x98},   {u'\u00E1', 0xE1}, {u'\u00FF', 0xFF},
        {u'\u0081', 0x81}, {u'\u4E00', 0x4E00}, {u'A', 0x41},      {u'\u00B0', 0xB0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(UnicodeToWindowsByte(c.u), c.expected) << std::hex << int(c.u);
    }
}

// Whichever page widened a byte, this lookup must give the same byte back. So no character of 1252
// may sit in 1256 at a different byte.
TEST(UnicodeToWindowsByte, RecoversEveryByteWidenedWithEitherPage) {
    for (const CodePage page : {CodePage::Windows1256, CodePage::Windows1252}) {
        for (int byte = 0; byte < 256; ++byte) {
            EXPECT_EQ(UnicodeToWindowsByte(WidenByte(page, static_cast<unsigned char>(byte))), byte)
                << "byte " << byte;
        }
    }
}

}  // namespace
}  // namespace navisaz

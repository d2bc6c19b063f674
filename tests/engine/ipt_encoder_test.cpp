/*
 * Tests WindowsToIpt, which chooses each letter's joining form and then reverses the whole string
 * into the visual order that IPT stores. Worked cases show single contexts. The two rule tests
 * compare the encoder with the plainly written reference IptByRules, for each byte in each context
 * and on random texts.
 */
#include "engine/ipt_encoder.h"

#include <gtest/gtest.h>

#include "engine/reference_encoders.h"
#include "text_helpers.h"

namespace navisaz {
namespace {

using testing::Bytes;
using testing::Cp1256;
using testing::HexOf;

TEST(WindowsToIpt, FormsThenReversal) {
    struct Case {
        const char* name;
        std::string input;
        std::string ipt;
    };
    // The reversal covers everything: digits ("12" to "21") and line breaks ("a\r\nb" to
    // "b\n\ra"). A zero-width non-joiner ends joining and stays in the output. Lam then alef stays
    // as two codes, not a ligature.
    const Case cases[] = {
        {"empty", "", ""},
        {"beh alone", Cp1256("ب"), Bytes({0x46})},
        {"two letters", Cp1256("بب"), Bytes({0x47, 0x49})},
        {"salaam", Cp1256("سلام"), Bytes({0xC9, 0x43, 0xC7, 0x73})},
        {"digits reversed with the rest", "12", "21"},
        {"space ends joining", Cp1256("بب بب"), Bytes({0x47, 0x49, 0x20, 0x47, 0x49})},
        {"zwnj ends joining and stays", Cp1256("ب\u200Cب"), Bytes({0x46, 0x9D, 0x46})},
        {"no lam alef ligature", Cp1256("لا"), Bytes({0x43, 0xC8})},
        {"non joiner before letter", Cp1256("دب"), Bytes({0x46, 0x66})},
        {"hamza has no code", Cp1256("ء"), Bytes({0xC1})},
        {"lines reversed too", "a\r\nb", "b\n\ra"},
        {"medial", Cp1256("ببب"), Bytes({0x47, 0x48, 0x49})},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(HexOf(WindowsToIpt(c.input)), HexOf(c.ipt)) << c.name;
    }
}

// Unlike the worked cases, this one needs no hand-made expectations: it compares against the
// reference for all inputs.
TEST(WindowsToIpt, AgreesWithTheRulesForEveryByteInEveryContext) {
    testing::ExpectSameGlyphs(testing::EveryByteInEveryContext(), WindowsToIpt,
                              testing::IptByRules);
}

TEST(WindowsToIpt, AgreesWithTheRulesOnRandomTexts) {
    testing::ExpectSameGlyphs(testing::RandomEncoderTexts(1404), WindowsToIpt, testing::IptByRules);
}

}  // namespace
}  // namespace navisaz

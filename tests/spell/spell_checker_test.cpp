// The spell checker without windows: which words are checked, under which forms they are looked
// up, the user's own words and the dictionary (a small one of our own, and Debian's Persian one
// where it is installed).

#include <gtest/gtest.h>

#include <fstream>

#include "engine/utf8.h"
#include "scratch_folder.h"
#include "spell/fixture_dictionary.h"
#include "spell/lookup_form.h"
#include "spell/number_words.h"
#include "spell/spell_checker.h"

namespace navisaz::spell {
namespace {

namespace fs = std::filesystem;

// Turns spans back into the substrings they cover, so a test compares words and not offsets.
std::vector<std::u16string> Texts(std::u16string_view line, const std::vector<WordSpan>& spans) {
    std::vector<std::u16string> texts;
    for (const WordSpan& span : spans)
        texts.emplace_back(line.substr(span.start, span.length));
    return texts;
}

// Gives the UTF-8 bytes of a line for trace and failure messages.
std::string Show(const std::u16string& text) {
    return EncodeUtf8(text);
}

TEST(CheckableWords, PersianWordsAreCheckedAndNamesAndNumbersAreNot) {
    // Each line with the words CheckableWords must return for it, in order; a run touching Latin
    // letters or digits yields nothing.
    const struct {
        std::u16string line;
        std::vector<std::u16string> words;
    } cases[] = {
        {u"سلام دنیا", {u"سلام", u"دنیا"}},
        {u"می\u200Cروم", {u"می\u200Cروم"}},              // the non-joiner inside a word
        {u"\u200Cکتاب\u200C دفتر", {u"کتاب", u"دفتر"}},  // but not at its ends
        {u"کتاب،دفتر؟ (قلم)«خط»", {u"کتاب", u"دفتر", u"قلم", u"خط"}},
        {u"P12 نقطه", {u"نقطه"}},                 // a Latin name
        {u"Pنقطه ۱۲الف 12ب ٣ج", {}},              // Latin letters or digits in the run
        {u"نقطه-12 نقطه_2", {u"نقطه", u"نقطه"}},  // punctuation ends a word
        {u"كتاب دنيا", {u"كتاب", u"دنيا"}},       // typed on an Arabic keyboard
        {u"کـتاب کِتاب", {u"کـتاب", u"کِتاب"}},     // tatweel and marks belong to the word
        {u"\uFEDB\uFE98\uFE8E\uFE8F", {}},        // glyph codes (presentation forms)
        {u"\u200C \u200C", {}},
        {u"", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(Show(c.line));
        EXPECT_EQ(Texts(c.line, CheckableWords(c.line)), c.words);
    }
}

// In "P1 کتاب دفتر" the first word takes positions 3 to 6 and the second 8 to 11; position 7 is
// the space just after the first word and still counts as that word, and position 0 lies in P1,
// which is not checkable.
TEST(CheckableWords, TheWordAtAPositionIncludesItsEnd) {
    const std::u16string line = u"P1 کتاب دفتر";
    const std::vector<WordSpan> words = CheckableWords(line);
    ASSERT_EQ(words.size(), 2u);
    EXPECT_EQ(WordAt(words, 0), nullptr);  // in P1
    EXPECT_EQ(WordAt(words, 3), &words[0]);
    EXPECT_EQ(WordAt(words, 7), &words[0]);  // just after کتاب
    EXPECT_EQ(WordAt(words, 10), &words[1]);
}

// Each case lists every form, the typed one first and without duplicates, so a word already in the
// dictionary's letters gives one form; a non-joiner compound gives three: as typed, with the
// letters folded, and written joined.
TEST(LookupForms, TypedFormFirstThenTheDictionarysLetters) {
    const struct {
        std::u16string typed;
        std::vector<std::u16string> forms;
    } cases[] = {
        {u"کتاب", {u"کتاب"}},
        {u"كتاب", {u"كتاب", u"کتاب"}},    // Arabic kaf
        {u"دنيا", {u"دنيا", u"دنیا"}},    // Arabic yeh
        {u"موسى", {u"موسى", u"موسی"}},    // alef maksura
        {u"کـتاب", {u"کـتاب", u"کتاب"}},  // tatweel
        {u"کِتابِ", {u"کِتابِ", u"کتاب"}},    // marks
        {u"خانۀ", {u"خانۀ", u"خانه"}},    // heh with hamza above
        {u"كتاب\u200Cها", {u"كتاب\u200Cها", u"کتاب\u200Cها", u"کتابها"}},
        {u"کتاب\u200Dها", {u"کتاب\u200Dها", u"کتابها"}},  // the joiner
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(Show(c.typed));
        EXPECT_EQ(LookupForms(c.typed), c.forms);
    }
}

// The suggestion comes from the dictionary in its letters and is rewritten toward the letters of
// the typed word; where the typed word mixes both kafs, the result keeps the keheh.
TEST(LookupForms, SuggestionsAreWrittenInTheLettersTheWordWasTypedWith) {
    const struct {
        std::u16string suggestion;
        std::u16string typed;
        std::u16string written;
    } cases[] = {
        {u"دنیا", u"دنيى", u"دنيا"},
        {u"کتاب", u"كتبا", u"كتاب"},
        {u"کیک", u"کيك", u"کيک"},  // mixed kaf: the keheh stays
        {u"دنیا", u"دنیی", u"دنیا"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(Show(c.typed));
        EXPECT_EQ(WrittenLike(c.suggestion, c.typed), c.written);
    }
}

TEST(DictionaryFolders, DicPathReplacesTheSystemFolders) {
    // With no path given the system folders are used, the first being /usr/share/hunspell; a given
    // path is split at colons with empty parts dropped, and an empty one leaves no folders at all.
    EXPECT_EQ(DictionaryFolders(nullptr).front(), fs::path("/usr/share/hunspell"));
    EXPECT_EQ(DictionaryFolders("/a::/b/c:"), (std::vector<fs::path>{"/a", "/b/c"}));
    EXPECT_TRUE(DictionaryFolders("").empty());
}

TEST(DictionaryFolders, TheFirstFolderWithBothFilesWinsAndFaIrBeforeFa) {
    const navisaz::testing::ScratchFolder scratch;
    // The first folder holds only the .aff file and "none" does not exist, so the third folder is
    // the first with both files; there fa_IR wins because it comes first in the names.
    const fs::path only_aff = scratch.path() / "one";
    const fs::path both = scratch.path() / "two";
    fs::create_directories(only_aff);
    std::ofstream(only_aff / "fa_IR.aff") << "SET UTF-8\n";
    navisaz::testing::WriteFixtureDictionary(both, "fa");
    navisaz::testing::WriteFixtureDictionary(both, "fa_IR");
    const auto found = FindDictionary({scratch.path() / "none", only_aff, both}, {"fa_IR", "fa"});
    ASSERT_TRUE(found);
    EXPECT_EQ(found->words, both / "fa_IR.dic");
    // An .aff without its .dic is no dictionary.
    EXPECT_FALSE(FindDictionary({only_aff}, {"fa_IR", "fa"}));
}

class Checker : public ::testing::Test {
  protected:
    // Goes through the same find-and-load path the program uses, on the small fixture dictionary.
    void SetUp() override {
        navisaz::testing::WriteFixtureDictionary(scratch.path() / "dict");
        const auto files = FindDictionary({scratch.path() / "dict"}, {"fa_IR"});
        ASSERT_TRUE(files);
        dictionary = LoadHunspell(*files);
    }
    // Each call builds a fresh checker that reads the personal file again, which is how the tests
    // stand for a new run.
    SpellChecker Make() { return SpellChecker(dictionary, PersonalWords(personalFile)); }

    navisaz::testing::ScratchFolder scratch;
    // The config folder is not created here; a test that adds words relies on the checker to make
    // it, and one test blocks it with a file.
    fs::path personalFile = scratch.path() / "config" / "personal_words.txt";
    std::shared_ptr<Dictionary> dictionary;
};

TEST_F(Checker, MisspeltWordsAreFoundInEachLetterFormAndNamesAreLeftAlone) {
    SpellChecker checker = Make();
    // The Arabic kaf and yeh forms and the joined "كتابها" are found through their lookup forms;
    // "میروم" without the non-joiner stays misspelt, since folding only removes the non-joiner and
    // the dictionary has only the form that contains it.
    const std::u16string line = u"كتاب پرندح P12 دنيا کتاب\u200Cها كتابها می\u200Cروم میروم";
    EXPECT_EQ(Texts(line, checker.Misspelt(line)),
              (std::vector<std::u16string>{u"پرندح", u"میروم"}));
}

TEST_F(Checker, SuggestionsComeInTheTypedLetters) {
    SpellChecker checker = Make();
    const std::vector<std::u16string> suggestions = checker.Suggestions(u"پرندح");
    ASSERT_FALSE(suggestions.empty());
    EXPECT_EQ(suggestions.front(), u"پرنده");
    const std::vector<std::u16string> arabic = checker.Suggestions(u"دنيى");
    EXPECT_NE(std::find(arabic.begin(), arabic.end(), u"دنيا"), arabic.end()) << arabic.size();
    // The second argument caps how many suggestions come back.
    EXPECT_LE(checker.Suggestions(u"پرندح", 1).size(), 1u);
}

TEST_F(Checker, TheUsersWordsAreKnownAndKeptForTheNextRun) {
    {
        SpellChecker checker = Make();
        std::string error;
        EXPECT_FALSE(checker.Knows(u"نویساز"));
        // Added in the Arabic yeh; adding the Persian form again succeeds but adds no second
        // entry, so the list and the file keep the first spelling only.
        ASSERT_TRUE(checker.AddToPersonal(u"نويساز", error)) << error;  // Arabic yeh
        ASSERT_TRUE(checker.AddToPersonal(u"نویساز", error)) << error;  // the same word
        EXPECT_TRUE(checker.Knows(u"نویساز"));
        EXPECT_TRUE(checker.Misspelt(u"نویساز نويساز").empty());
    }
    // The first checker's block has ended, so this one knows the word only through the file.
    SpellChecker next = Make();
    EXPECT_TRUE(next.Knows(u"نویساز"));
    EXPECT_EQ(next.personal().words(), std::vector<std::u16string>{u"نويساز"});
    std::ifstream in(personalFile, std::ios::binary);
    const std::string content{std::istreambuf_iterator<char>(in), {}};
    EXPECT_EQ(content, EncodeUtf8(u"نويساز") + "\n");
}

TEST_F(Checker, AListThatCannotBeWrittenIsSaidSoAndTheWordHoldsForTheSession) {
    // A file named config stands where the folder would be, so the list cannot be written.
    std::ofstream(scratch.path() / "config") << "a file where the folder should be";
    SpellChecker checker = Make();
    std::string error;
    EXPECT_FALSE(checker.AddToPersonal(u"نویساز", error));
    EXPECT_FALSE(error.empty());
    // The failure still leaves the word known for this checker.
    EXPECT_TRUE(checker.Knows(u"نویساز"));
}

TEST_F(Checker, BadLinesOfTheListAreSkipped) {
    fs::create_directories(personalFile.parent_path());
    // An invalid UTF-8 line, CRLF endings and an empty line: only the valid word is kept, its line
    // ending stripped.
    std::ofstream(personalFile, std::ios::binary) << "\xFF\xFE bad\r\n"
                                                  << EncodeUtf8(u"نویساز") << "\r\n\n";
    SpellChecker checker = Make();
    EXPECT_EQ(checker.personal().words(), std::vector<std::u16string>{u"نویساز"});
    EXPECT_TRUE(checker.Knows(u"نویساز"));
}

TEST_F(Checker, TheNumberSpellersWordsAreKnown) {
    SpellChecker checker = Make();
    const std::vector<std::u16string> words = NumberSpellerWords();
    for (const std::u16string word : {u"يک", u"هزار", u"منفي", u"صفر", u"ميليارد", u"نهصد"})
        EXPECT_NE(std::find(words.begin(), words.end(), word), words.end()) << Show(word);
    // None of these words is in the fixture dictionary, so they are known only as the number
    // speller's words; the last is the Persian-yeh form of the listed "يک".
    EXPECT_TRUE(checker.Misspelt(u"يک هزار و دويست و سي و چهار منفي یک").empty());
}

// Labels number floors, parcels and stations with ordinals, typed on either keyboard.
TEST_F(Checker, OrdinalsOfTheNumberWordsAreKnown) {
    // Ordinals made with the endings م, ام, مين and مین from the number words, including the
    // spelling with a non-joiner before ام.
    SpellChecker checker = Make();
    for (const std::u16string line :
         {u"دوازدهم", u"سوم و سومين", u"بيست و يکم", u"سي\u200Cام و سيامين", u"صدمين و هزارم",
          u"دوازدهمین و چهلم"}) {
        EXPECT_TRUE(checker.Misspelt(line).empty()) << Show(line);
    }
    // Only what the rules make: not "سه" with "م", nor the conjunction or "منفي" as ordinals.
    for (const std::u16string word : {u"سهم", u"سيم", u"ومين", u"منفيم"})
        EXPECT_FALSE(checker.Knows(word)) << Show(word);
}

TEST_F(Checker, WithoutADictionaryNothingIsMisspelt) {
    // A null dictionary gives a checker that marks nothing and suggests nothing.
    SpellChecker checker(nullptr, PersonalWords(personalFile));
    EXPECT_FALSE(checker.HasDictionary());
    EXPECT_TRUE(checker.Misspelt(u"پرندح").empty());
    EXPECT_TRUE(checker.Suggestions(u"پرندح").empty());
}

// Debian's Persian dictionary (myspell-fa), as the program uses it.
TEST(DebianPersianDictionary, KnowsPersianAsTypedOnEitherKeyboard) {
    // Looks only in the default folders, as the program does without a path, and skips when
    // neither fa_IR nor fa is found.
    const auto files = FindDictionary(DictionaryFolders(nullptr), {"fa_IR", "fa"});
    if (!files)
        GTEST_SKIP() << "myspell-fa is not installed";
    // An empty personal path, so only the system dictionary and the number words count.
    SpellChecker checker(LoadHunspell(*files), PersonalWords(fs::path()));
    for (const std::u16string word : {u"کتاب", u"كتاب", u"دنیا", u"دنيا", u"فارسي", u"کتاب\u200Cها",
                                      u"می\u200Cروم", u"يک", u"هزار", u"سيصد", u"دوازدهم"}) {
        EXPECT_TRUE(checker.Knows(word)) << Show(word);
    }
    EXPECT_FALSE(checker.Knows(u"پرندح"));
    const std::vector<std::u16string> suggestions = checker.Suggestions(u"پرندح");
    EXPECT_NE(std::find(suggestions.begin(), suggestions.end(), u"پرنده"), suggestions.end());
}

}  // namespace
}  // namespace navisaz::spell

/*
 * Decides which catalogue features a filter selects, in two forms. FilterText writes the filter as
 * condition text using the catalogue's column names, and Matches applies it to one record in
 * memory. Searches compare through SearchForm, which replaces each letter in the table's typed
 * forms with its compared form, e.g. 0x064A becomes 0x06CC, so text typed with either letter
 * matches.
 */
#include "catalogue/feature.h"

#include <algorithm>

#include "contract/names.h"

namespace navisaz {

namespace {

// A column holding only this dash, after trimming, counts as having no value.
constexpr const char16_t* NoValue = u"-";

constexpr SearchLetter SearchLetterTable[] = {
    {0x064A, 0x06CC},  // Arabic yeh
    {0x0649, 0x06CC},  // alef maksura
    {0x0643, 0x06A9},  // Arabic kaf
    {0x0629, 0x0647},  // teh marbuta
    {0x06C1, 0x0647},  // heh goal
    {0x06C0, 0x0647},  // heh with yeh above
    {0x06D5, 0x0647},  // ae
};

// Trims only spaces and tabs; an all-blank text gives an empty string.
std::u16string Trim(const std::u16string& text) {
    const auto first = text.find_first_not_of(u" \t");
    if (first == std::u16string::npos)
        return {};
    const auto last = text.find_last_not_of(u" \t");
    return text.substr(first, last - first + 1);
}

bool Has(const std::u16string& value) {
    const std::u16string trimmed = Trim(value);
    return !trimmed.empty() && trimmed != NoValue;
}

}  // namespace

std::span<const SearchLetter> SearchLetters() {
    return SearchLetterTable;
}

std::u16string SearchForm(std::u16string_view text) {
    std::u16string form(text);
    for (char16_t& c : form) {
        for (const SearchLetter& letter : SearchLetterTable) {
            if (c == letter.typed) {
                c = letter.compared;
                break;
            }
        }
    }
    return form;
}

std::u16string FilterText(const FeatureFilter& filter) {
    // The library filter ignores type, kind and search.
    if (filter.library)
        return u"Block_Name  <> '-' ";
    std::u16string text;
    if (filter.type > 0)
        text = u" (a = " + Widen(std::to_string(filter.type)) + u") ";
    if (filter.kind == FeatureKind::Point) {
        text += u"and (IsExist = true)  and ( Block_Name  <> '-' )";
    } else if (filter.kind == FeatureKind::Surface) {
        text += u"and ( Hatch_Name  <> '-' )";
    }
    const std::u16string search = Trim(filter.search);
    if (!search.empty())
        text += u"and (Farsi_Name like '%" + search + u"%' )";
    // Drops a leading "and" when no type clause came first, e.g. kind Surface with type 0 gives "
    // ( Hatch_Name  <> '-' )".
    if (text.starts_with(u"and"))
        text.erase(0, 3);
    return text;
}

bool Matches(const FeatureFilter& filter, const FeatureRecord& feature) {
    if (filter.library)
        return Trim(feature.blockName) != NoValue;
    if (filter.type > 0 && Trim(feature.type) != Widen(std::to_string(filter.type)))
        return false;
    switch (filter.kind) {
        case FeatureKind::Point:
            if (!feature.isExist || Trim(feature.blockName) == NoValue)
                return false;
            break;
        case FeatureKind::Line:
            // A line needs a linetype and no block; Has treats an empty or dash value as absent.
            if (!Has(feature.linetype) || Has(feature.blockName))
                return false;
            break;
        case FeatureKind::Surface:
            if (Trim(feature.hatchName) == NoValue)
                return false;
            break;
        case FeatureKind::All:
            break;
    }
    // An empty search after trimming matches every feature that passed the checks above.
    const std::u16string search = FoldCase(SearchForm(Trim(filter.search)));
    return search.empty() ||
           FoldCase(SearchForm(feature.farsiName)).find(search) != std::u16string::npos;
}

}  // namespace navisaz

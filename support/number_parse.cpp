/*
 * Reads numbers typed with Persian or Arabic-Indic digits the way the platform reads them with the
 * user's decimal separator. WithAsciiDigits maps those digits to ASCII. ParsePlatformFloat then
 * rebuilds the accepted text in the C locale's form and hands it to strtold, giving nothing for
 * any other text. StrToFloat, StrToInt64 and StrToInt wrap the parsers and throw ConvertError
 * carrying the filled NotAFloat or NotAnInteger text.
 */
#include "support/number_parse.h"
#include "support/shown_texts.h"

#include <cmath>
#include <cstdlib>

#include "engine/platform_integer.h"
#include "engine/utf8.h"

namespace navisaz {

namespace {

bool IsDigit(char16_t c) {
    return c >= u'0' && c <= u'9';
}

constexpr char16_t ArabicDecimalSeparator = u'\u066B';

}  // namespace

std::u16string WithAsciiDigits(std::u16string_view typed) {
    std::u16string text(typed);
    for (char16_t& c : text) {
        if (c >= u'\u06F0' && c <= u'\u06F9')
            c = static_cast<char16_t>(u'0' + (c - u'\u06F0'));
        else if (c >= u'\u0660' && c <= u'\u0669')
            c = static_cast<char16_t>(u'0' + (c - u'\u0660'));
        else if (c == ArabicDecimalSeparator)
            c = u'.';
    }
    return text;
}

std::optional<long double> ParsePlatformFloat(std::u16string_view typed,
                                              char16_t decimalSeparator) {
    // The Arabic decimal separator stands for the user's.
    std::u16string text(typed);
    // This must run before WithAsciiDigits, which would turn U+066B into '.', and '.' is not a
    // separator when the user's separator is ','.
    for (char16_t& c : text) {
        if (c == ArabicDecimalSeparator)
            c = decimalSeparator;
    }
    text = WithAsciiDigits(text);
    std::size_t begin = 0, end = text.size();
    while (begin < end && text[begin] == u' ')
        ++begin;
    while (end > begin && text[end - 1] == u' ')
        --end;
    std::string ascii;  // the number in the C locale's form, for strtold
    std::size_t i = begin;
    if (i < end && (text[i] == u'+' || text[i] == u'-'))
        ascii.push_back(static_cast<char>(text[i++]));
    std::size_t digits = 0;
    while (i < end && IsDigit(text[i])) {
        ascii.push_back(static_cast<char>(text[i++]));
        ++digits;
    }
    // Whatever the user's separator is, the C-locale text gets '.': with ',' as separator, "-3,25"
    // becomes "-3.25".
    if (i < end && text[i] == decimalSeparator) {
        ascii.push_back('.');
        ++i;
        while (i < end && IsDigit(text[i])) {
            ascii.push_back(static_cast<char>(text[i++]));
            ++digits;
        }
    }
    // Digits on both sides of the separator are counted, so ".5" and "5." pass, but a lone sign or
    // a lone separator does not.
    if (digits == 0)
        return std::nullopt;
    if (i < end && (text[i] == u'E' || text[i] == u'e')) {
        ascii.push_back('e');
        ++i;
        if (i < end && (text[i] == u'+' || text[i] == u'-'))
            ascii.push_back(static_cast<char>(text[i++]));
        std::size_t exponentDigits = 0;
        while (i < end && IsDigit(text[i])) {
            ascii.push_back(static_cast<char>(text[i++]));
            ++exponentDigits;
        }
        if (exponentDigits == 0)
            return std::nullopt;
    }
    // Any character left over, such as a second separator or a letter, rejects the whole text.
    if (i != end)
        return std::nullopt;
    const long double value = std::strtold(ascii.c_str(), nullptr);
    // An overflow to infinity is refused: "1e99999" gives nothing.
    if (!std::isfinite(value))
        return std::nullopt;
    return value;
}

long double StrToFloat(std::u16string_view text, char16_t decimalSeparator) {
    if (const auto value = ParsePlatformFloat(text, decimalSeparator))
        return *value;
    throw ConvertError(EncodeUtf8(shown::Fill(shown::NotAFloat, {text})));
}

std::int64_t StrToInt64(std::u16string_view text) {
    if (const auto value = ParsePlatformInteger(WithAsciiDigits(text), IntegerWidth::Bits64))
        return *value;
    throw ConvertError(EncodeUtf8(shown::Fill(shown::NotAnInteger, {text})));
}

std::int32_t StrToInt(std::u16string_view text) {
    if (const auto value = ParsePlatformInteger(WithAsciiDigits(text), IntegerWidth::Bits32)) {
        return static_cast<std::int32_t>(*value);
    }
    throw ConvertError(EncodeUtf8(shown::Fill(shown::NotAnInteger, {text})));
}

}  // namespace navisaz

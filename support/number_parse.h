#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace navisaz {

// A text that is not the number a field must hold; the message is the one users of the Windows
// program know ("'abc' is not a valid floating point value").
class ConvertError : public std::runtime_error {
  public:
    explicit ConvertError(const std::string& message) : std::runtime_error(message) {}
};

// The text with Persian and Arabic-Indic digits as the ASCII digits they stand for, and the Arabic
// decimal separator as '.'. Persian keyboards type these.
std::u16string WithAsciiDigits(std::u16string_view text);

// A decimal number as the platform reads it with the user's decimal separator: blanks around it
// are ignored, then an optional sign, digits with at most one separator, and an optional
// exponent (E or e, optional sign, digits). Nothing else is accepted; in particular '.' is not a
// separator when the user's separator is ','. Persian and Arabic-Indic digits are digits, and the
// Arabic decimal separator is a decimal separator whatever the user's is.
std::optional<long double> ParsePlatformFloat(std::u16string_view text, char16_t decimalSeparator);

// The same, raising ConvertError for a text that is not a number.
long double StrToFloat(std::u16string_view text, char16_t decimalSeparator);
// A signed 64-bit integer as the platform reads it (see ParsePlatformInteger), Persian and
// Arabic-Indic digits included; ConvertError otherwise.
std::int64_t StrToInt64(std::u16string_view text);
std::int32_t StrToInt(std::u16string_view text);

}  // namespace navisaz

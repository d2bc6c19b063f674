/*
 * Drafting commands run against a connected host adapter: measuring a text height from two picked
 * points, labelling picked point entities with their coordinates, copying a numbered text at
 * picked points with its number counted on, and listing a light polyline's vertices. Copy with
 * increment runs in order: an increment is asked, SplitNumberedText takes the picked text's
 * trailing number apart, and WriteNumberedCopies counts it on and rebuilds each copy with
 * JoinNumberedText. Numbers are formatted and parsed with the platform's decimal separator.
 */
#include "commands/drafting.h"

#include <cmath>
#include <stdexcept>

#include "contract/names.h"
#include "engine/typed_text.h"
#include "support/number_format.h"
#include "support/number_parse.h"
#include "support/records.h"
#include "support/shown_texts.h"

namespace navisaz {

namespace {

constexpr int TextHeightDecimals = 3;
constexpr int VertexDecimals = 4;

// The leading digits of a field as a number; 0 when it has none.
std::int32_t LeadingNumber(const std::u16string& typed) {
    // Digits are read from the left of the field as WithAsciiDigits returns it, stopping at the
    // first non-digit: "3 places" gives 3, "x3" gives 0.
    std::int32_t value = 0;
    for (const char16_t c : WithAsciiDigits(typed)) {
        if (c < u'0' || c > u'9')
            break;
        // Once the value passes 100000 no further digit is taken, so the result stays at most
        // 1000009 and cannot overflow the 32-bit int.
        if (value > 100000)
            break;  // decimals beyond any use
        value = value * 10 + (c - u'0');
    }
    return value;
}

// An index past the end, or a value that does not convert, gives 0, so an odd-length array still
// yields a last vertex.
double CoordinateOrZero(const Variant::Array& values, std::size_t index) {
    if (index >= values.size())
        return 0;
    try {
        return values[index].ToDouble();
    } catch (const std::exception&) {
        return 0;  // empty or not a number
    }
}

}  // namespace

std::optional<NumberedText> SplitNumberedText(const std::u16string& text) {
    std::size_t digitsBegin = text.size();
    // Walking back from the end: for "A-007" digitsBegin stops at 2, and the '-' before it makes
    // the number negative and is left out of the prefix, giving prefix "A", number -7 and width 3.
    while (digitsBegin > 0 && text[digitsBegin - 1] >= u'0' && text[digitsBegin - 1] <= u'9') {
        --digitsBegin;
    }
    if (digitsBegin == text.size())
        return std::nullopt;
    const std::u16string digits = text.substr(digitsBegin);
    std::size_t numberBegin = digitsBegin;
    bool negative = false;
    if (numberBegin > 0 && text[numberBegin - 1] == u'-') {  // a '+' stays in the prefix
        negative = true;
        --numberBegin;
    }
    std::uint64_t magnitude = 0;
    for (const char16_t c : digits) {
        const auto digit = static_cast<std::uint64_t>(c - u'0');
        // Checked before each step so that magnitude * 10 + digit never passes INT64_MAX, which
        // keeps the negation below within int64.
        if (magnitude > (static_cast<std::uint64_t>(INT64_MAX) - digit) / 10) {
            throw std::overflow_error("the number at the end of \"" + Narrow(text) +
                                      "\" is too large to count on");
        }
        magnitude = magnitude * 10 + digit;
    }
    NumberedText parts;
    parts.prefix = text.substr(0, numberBegin);
    parts.number =
        negative ? -static_cast<std::int64_t>(magnitude) : static_cast<std::int64_t>(magnitude);
    // Leading zeros keep the number's width as it counts: A007, A008, ..., A010.
    if (digits.size() > 1 && digits[0] == u'0')
        parts.width = digits.size();
    return parts;
}

std::u16string JoinNumberedText(const NumberedText& parts, std::int64_t number) {
    // The magnitude is taken in unsigned arithmetic so that INT64_MIN, whose negation does not fit
    // in int64, still gives its digits.
    const std::uint64_t magnitude =
        number < 0 ? ~static_cast<std::uint64_t>(number) + 1 : static_cast<std::uint64_t>(number);
    std::u16string digits = Widen(std::to_string(magnitude));
    // Padding goes on the digits only, after the sign: prefix "A" and width 3 give "A008" for 8,
    // "A-003" for -3, and "A1234" for 1234, which is longer than the width.
    if (digits.size() < parts.width)
        digits.insert(0, parts.width - digits.size(), u'0');
    return parts.prefix + (number < 0 ? u"-" : u"") + digits;
}

void SetTextHeightByTwoPoints(const CommandContext& context) {
    const std::unique_ptr<tacad> adapter = context.CreateAdapter();
    if (!adapter->Connected)
        return;
    Point3 first, second;
    adapter->GetPoint(first, TypedWindowsBytes(PointPrompt), true);
    adapter->GetPoint(second, TypedWindowsBytes(PointPrompt), true);
    // Only x and y count: points (0,0,0) and (3,4,9) give 5, written "5.000" with a '.' separator.
    const long double distance = Distance2d(first.x, first.y, second.x, second.y);
    context.controls.SetText(Control::TextHeight, FormatFixed(distance, TextHeightDecimals,
                                                              context.platform.DecimalSeparator()));
}

void LabelPickedPoints(const CommandContext& context) {
    // Built bare and connected here, with the document refreshed before the connection is checked,
    // where the other commands take a ready adapter from context.CreateAdapter.
    std::unique_ptr<tacad> adapter = tacad::CreateBare(context.platform, context.hosts);
    adapter->Connect();
    adapter->RefreshDocument();
    if (!adapter->Connected)
        return;
    const std::int32_t decimals = LeadingNumber(context.controls.Text(Control::Decimals));
    const std::shared_ptr<AcadSelectionSet> set = adapter->SelectEntities(SelectionMode::Any, "");
    for (std::int32_t i = 0, count = set->Count(); i < count; ++i) {
        const EntityPtr entity = set->Item(Variant(i));
        if (entity->ObjectName() != u"AcDbPoint")
            continue;
        const auto height = static_cast<float>(StrToFloat(
            context.controls.Text(Control::TextHeight), context.platform.DecimalSeparator()));
        adapter->AddCoordinateLabel(entity, decimals, 0, 0, 1, height);
    }
    adapter->AcadDoc->Regen(0);
}

void CopyWithIncrement(const CommandContext& context) {
    const std::unique_ptr<tacad> adapter = context.CreateAdapter();
    if (!adapter->Connected)
        return;
    adapter->ShowAcadWindow();
    std::int64_t increment = 0;
    try {
        // Bit 128 lets GetInteger accept arbitrary typed input, which the host reports as an error
        // whose text is compared with UserInputIsAKeyword below.
        adapter->AcadUtil->InitializeUserInput(128, Variant(u"1"));
        increment = adapter->AcadUtil->GetInteger(Variant(IncrementPrompt));
    } catch (const std::exception& error) {
        // Free text means the default step; anything else (Esc) means no step at all.
        increment = std::string(error.what()) == UserInputIsAKeyword ? 1 : 0;
    }
    if (const std::optional<PickedNumberedText> picked =
            PickNumberedText(*adapter, context.platform))
        WriteNumberedCopies(*adapter, context.platform, *picked, increment);
}

std::optional<PickedNumberedText> PickNumberedText(tacad& adapter, Platform& platform) {
    const std::shared_ptr<AcadSelectionSet> set = adapter.SelectEntities(SelectionMode::Any, "");
    const EntityPtr picked = FirstPicked(*set, shown::NoTextPicked);
    if (picked->ObjectName() != u"AcDbText")
        return std::nullopt;
    std::optional<NumberedText> parts = SplitNumberedText(picked->TextString());
    if (!parts) {
        platform.ShowMessage(NoNumberMessage);
        return std::nullopt;
    }
    return PickedNumberedText{picked, std::move(*parts)};
}

void WriteNumberedCopies(tacad& adapter, Platform& platform, const PickedNumberedText& picked,
                         std::int64_t increment) {
    std::int64_t number = picked.parts.number;
    const double height = picked.text->Height();  // read once: every copy takes it
    Point3 base;
    // The loop has no exit of its own: it ends only when GetPoint or AddText raises, or the
    // counter overflows.
    for (;;) {
        // The number is counted on before the first copy: "A007" with increment 1 gives A008,
        // A009, A010; with increment 0 every copy repeats A007.
        if (__builtin_add_overflow(number, increment, &number)) {
            throw std::overflow_error("the number is too large to count further");
        }
        const std::u16string copy = JoinNumberedText(picked.parts, number);
        {
            // The preview lives only in this block, so it is taken down before the text is added,
            // and also when GetPoint raises.
            const TextsAtPointer shown(platform, {{copy, 0, 0, height, u""}});
            adapter.GetPoint(base, TypedWindowsBytes(PointPrompt), false);  // ends: Esc or Enter
        }
        adapter.AcadModel->AddText(copy, tacad::PointToVariant(base), height);
    }
}

void ListPolylineCoordinates(const CommandContext& context) {
    const std::unique_ptr<tacad> adapter = context.CreateAdapter();
    if (!adapter->Connected)
        return;
    const std::shared_ptr<AcadSelectionSet> set =
        adapter->SelectEntities(SelectionMode::OfType, "LWPOLYLINE");
    const EntityPtr polyline = FirstPicked(*set, shown::NoPolylinePicked);
    const Variant coordinates = polyline->Coordinates();
    const Variant::Array& values = coordinates.ToArray();
    // Coordinates come as x,y pairs: 6 values give lround(3.01) = 3 vertices, and 5 give
    // lround(2.51) = 3, the last y read as 0.
    const auto vertices =
        static_cast<std::size_t>(std::lround(static_cast<double>(values.size()) / 2 + 0.01));
    const char16_t separator = context.platform.DecimalSeparator();
    std::u16string memo;
    for (std::size_t j = 0; j < vertices; ++j) {
        memo += FormatFixed(CoordinateOrZero(values, 2 * j), VertexDecimals, separator) + u"," +
                FormatFixed(CoordinateOrZero(values, 2 * j + 1), VertexDecimals, separator) +
                u"\r\n";
    }
    // The same text goes into the memo and onto the clipboard.
    context.controls.SetText(Control::Memo, memo);
    context.platform.SetClipboardText(memo);
}

}  // namespace navisaz

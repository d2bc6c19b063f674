/*
 * Commands that take the memo's text out into the host drawing, onto the clipboard or into spelled
 * numbers, and that start the lisp writers. Each drawing command makes its own adapter and returns
 * silently when it is not connected, then sets up a text style, has the user pick a start for the
 * laid-out lines and writes them. The number commands parse the number field with StrToInt64 and
 * widen NumberToWords's Windows-1256 bytes. RunLispWriter serves both lisp writers from a table of
 * their file, font, style and command names.
 */
#include "commands/writers.h"

#include "engine/glyph_fonts.h"

#include "commands/memo_to_drawing.h"
#include "commands/support_files.h"
#include "contract/names.h"
#include "engine/ipt_encoder.h"
#include "engine/number_words.h"
#include "engine/typed_text.h"
#include "support/number_parse.h"

namespace navisaz {

namespace {

constexpr char16_t PersianThousandsSeparator = u'\u066C';

// The number without the separators a user writes between its digits: commas, blanks and the
// Persian thousands separator.
std::u16string WithoutSeparators(const std::u16string& text) {
    std::u16string cleaned;
    for (const char16_t c : text) {
        if (c != u',' && c != u' ' && c != PersianThousandsSeparator)
            cleaned.push_back(c);
    }
    return cleaned;
}

// The IPT style and font file come from the glyph font table's IPT row, so both commands that use
// them agree with it.
const char16_t* const IptStyle = RowOf(GlyphFont::Ipt).defaultStyle;
const char16_t* const IptFont = RowOf(GlyphFont::Ipt).defaultFontFile;
constexpr const char16_t* PersianKeyboardLayout = u"00000429";

// The field is parsed with the platform's decimal separator: with ',' as that separator, "2,5"
// reads as 2.5.
double TextHeight(const CommandContext& context) {
    return static_cast<double>(StrToFloat(context.controls.Text(Control::TextHeight),
                                          context.platform.DecimalSeparator()));
}

// Gives WindowsToIpt the line-converter shape that PlacedLines and WriteLinesFrom take.
std::string IptOf(std::string_view line) {
    return WindowsToIpt(line);
}

// The lisp writers differ only in these.
struct LispWriter {
    const char16_t* lisp;      // under CADSupport\Lisps
    const char* lispTarget;    // as copied into the support folder
    const char16_t* loadName;  // as the load command names it
    const char16_t* font;      // under CADSupport\fonts
    const char* fontTarget;
    const char16_t* style;
    const char16_t* command;
};

// The load command names Kateb's file in lower case while the copied file keeps its capital K.
constexpr LispWriter Kateb = {u"Kateb.lsp", "Kateb.lsp", u"kateb.lsp", u"naskhd.shx",
                              "naskhd.shx", NaskhStyle,  u"kateb"};
constexpr LispWriter Farsi = {u"farsi.lsp", "farsi.lsp", u"farsi.lsp", u"sade.shx",
                              "sade.shx",   u"sade",     u"farsi"};

void RunLispWriter(const CommandContext& context, const LispWriter& writer) {
    const std::unique_ptr<tacad> adapter = context.CreateAdapter();
    if (!adapter->Connected)
        return;
    // An empty target folder makes both copies below do nothing; the load then finds the files
    // only if the host already has them.
    const std::filesystem::path target = SupportTargetFolder(*adapter);
    // A copy that fails is the host's to report, when it cannot load the file.
    CopyUnlessPresent(
        SupportFile(context.platform, u"CADSupport\\Lisps\\" + std::u16string(writer.lisp)), target,
        writer.lispTarget);
    CopyUnlessPresent(
        SupportFile(context.platform, u"CADSupport\\fonts\\" + std::u16string(writer.font)), target,
        writer.fontTarget);
    // Add answers an existing style of that name too, so running the writer again reuses it; the
    // font is set by bare file name, the one just copied into the support folder.
    const std::shared_ptr<AcadTextStyle> style = adapter->AcadDoc->TextStyles()->Add(writer.style);
    style->Invoke(u"fontFile", CallKind::PropertyPut, {Variant(std::u16string(writer.font))});
    style->Invoke(u"TextGenerationFlag", CallKind::PropertyPut, {Variant(std::int32_t{2})});
    // ActiveTextStyle is set by name through the untyped handle, since the typed AcadDocument
    // interface declares no such member.
    const Variant document = adapter->AcadAppVar->Invoke(u"ActiveDocument", CallKind::Method, {});
    document.ToObject()->Invoke(u"ActiveTextStyle", CallKind::PropertyPut,
                                {Variant(std::static_pointer_cast<Dispatch>(style))});
    // The style and files come first because the lisp runs with them; each command ends with "\r"
    // as if Enter were pressed.
    adapter->AcadDoc->SendCommand(u"(Load \"" + std::u16string(writer.loadName) + u"\")\r");
    adapter->AcadDoc->SendCommand(std::u16string(writer.command) + u"\r");
}

}  // namespace

void WriteMemoAsNaskh(const CommandContext& context) {
    const std::unique_ptr<tacad> adapter = context.CreateAdapter();
    if (!adapter->Connected)
        return;
    adapter->CreateFarsiStyles();
    const double height = TextHeight(context);
    const std::vector<std::u16string> lines = context.controls.MemoLines();
    // The lines are laid out with the chosen height before the user picks where they start, then
    // written from that start.
    const Point3 start =
        PickWritingStart(*adapter, context.platform, NaskhLines(context.platform, lines, height));
    WriteLinesAsNaskh(*adapter, context.platform, lines, start, height);
}

void WriteMemoAsIpt(const CommandContext& context) {
    const std::unique_ptr<tacad> adapter = context.CreateAdapter();
    if (!adapter->Connected)
        return;
    adapter->AcadDoc->TextStyles()->Add(IptStyle)->put_fontFile(IptFont);
    const double height = TextHeight(context);
    const std::vector<std::u16string> lines = context.controls.MemoLines();
    const Point3 start = PickWritingStart(
        *adapter, context.platform, PlacedLines(context.platform, lines, height, IptOf, IptStyle));
    tacad& a = *adapter;
    // The block is fetched as model space on every call, so the IPT text goes there whatever space
    // is active.
    WriteLinesFrom(context.platform, lines, start, height, IptOf, IptStyle,
                   [&a]() -> AcadBlock& { return *a.AcadModel.operator->(); });
}

void CopyMemoAsIpt(const CommandContext& context) {
    // Needs no host: the memo is turned into typed Windows bytes, then IPT codes, then widened
    // with the system code page.
    const std::u16string memo = JoinMemoLines(context.controls.MemoLines());
    context.platform.SetClipboardText(
        WidenBytes(context.platform.SystemCodePage(), WindowsToIpt(TypedWindowsBytes(memo))));
}

void SpellNumberIntoMemo(const CommandContext& context) {
    std::u16string text = context.controls.Text(Control::NumberToSpell);
    // Runs at most twice: a failed parse strips separators, writes the cleaned text back and
    // retries; "1,234" becomes "1234" and is spelled. When nothing was stripped the text is
    // reported, unless it is empty, so an empty field, or one of only separators, stays silent.
    for (;;) {
        try {
            const std::int64_t value = StrToInt64(text);
            context.controls.SetText(Control::Memo,
                                     WidenBytes(CodePage::Windows1256, NumberToWords(value)));
            return;
        } catch (const ConvertError&) {
            const std::u16string cleaned = WithoutSeparators(text);
            if (cleaned.size() < text.size()) {
                text = cleaned;
                context.controls.SetText(Control::NumberToSpell, text);
                continue;
            }
            if (!cleaned.empty())
                context.platform.ShowMessage(text + NotANumberMessage);
            return;
        }
    }
}

void CopyNumberInWords(const CommandContext& context) {
    context.platform.LoadKeyboardLayout(PersianKeyboardLayout);
    const std::u16string text = context.controls.Text(Control::NumberToSpell);
    // Digits grouped with the Persian thousands separator are one number, as the speller reads
    // them; commas and blanks are not taken out here.
    std::u16string digits = text;
    std::erase(digits, PersianThousandsSeparator);
    // Any std::exception is caught, and the message shows the field's text as typed rather than
    // the stripped digits.
    try {
        context.platform.SetClipboardText(
            WidenBytes(CodePage::Windows1256, NumberToWords(StrToInt64(digits))));
    } catch (const std::exception&) {
        context.platform.ShowMessage(text + NotANumberMessage);
    }
}

void StartKatebLispWriter(const CommandContext& context) {
    RunLispWriter(context, Kateb);
}

void StartFarsiLispWriter(const CommandContext& context) {
    RunLispWriter(context, Farsi);
}

}  // namespace navisaz

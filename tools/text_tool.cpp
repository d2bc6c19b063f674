/*
 * A command-line tool with three subcommands: encode turns typed text into glyph codes of a
 * drawing font, decode turns drawing text back into Windows-1256, and words spells whole numbers
 * in Persian words. RunTextTool parses the options with CLI11 and gives a per-line lambda to
 * EachLine, which writes one result line per input line and stops at the first LineError with
 * status 2. Render chooses the output form. Its UTF-8 form goes through a Utf8OfBytes table that
 * is built once per run for the chosen code page. Complain flushes normal output before each
 * message, so messages on the error stream stay in order with the lines.
 */
#include "tools/text_tool.h"

#include <CLI/CLI.hpp>
#include <array>
#include <cstdio>
#include <cstring>
#include <functional>
#include <istream>
#include <map>
#include <ostream>
#include <string>

#include "engine/codepage.h"
#include "engine/glyph_fonts.h"
#include "engine/naskh_encoder.h"
#include "engine/number_words.h"
#include "engine/platform_integer.h"
#include "engine/typed_text.h"
#include "engine/utf8.h"

namespace navisaz {

namespace {

enum class OutputForm { Utf8, Cp1256, Hex };
enum class InputForm { Utf8, Cp1256 };

// A line the tool cannot take; the message names it.
struct LineError {
    std::string message;
};

// Two uppercase hex digits per byte with single spaces between them, so bytes 0xC7 0x41 give "C7
// 41" and empty input gives an empty string. digits holds the two digits plus the terminating NUL.
std::string Hex(const std::string& bytes) {
    std::string out;
    char digits[4];
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        std::snprintf(digits, sizeof digits, "%02X", static_cast<unsigned char>(bytes[i]));
        if (i > 0) {
            out.push_back(' ');
        }
        out += digits;
    }
    return out;
}

// The UTF-8 of every byte widened with one code page, worked out once: a line's drawing text is
// then one look-up a byte instead of a UTF-16 string and its encoding.
class Utf8OfBytes {
  public:
    // Each byte is widened alone, so one entry is that byte's full UTF-8. entries_ starts zeroed,
    // so the unused tail of a short entry is zero.
    explicit Utf8OfBytes(CodePage page) {
        for (int b = 0; b < 256; ++b) {
            const std::string utf8 =
                EncodeUtf8(WidenBytes(page, std::string(1, static_cast<char>(b))));
            Entry& entry = entries_[static_cast<std::size_t>(b)];
            entry.length = static_cast<unsigned char>(utf8.size());  // one code unit: 3 at most
            utf8.copy(entry.bytes, utf8.size());
        }
    }
    std::string Of(const std::string& bytes) const {
        // Room for three bytes per input byte, the most any entry holds. Each step copies all
        // three but advances only by the entry's length, so the next copy overwrites the spare
        // bytes. The resize then drops what is left. For example, a one-byte entry followed by a
        // two-byte entry advances write by 1 and then 2, giving a size of 3.
        std::string out(bytes.size() * sizeof(Entry::bytes), '\0');
        char* write = out.data();
        for (const char c : bytes) {
            const Entry& entry = entries_[static_cast<unsigned char>(c)];
            std::memcpy(write, entry.bytes, sizeof entry.bytes);  // whole, to copy a fixed size
            write += entry.length;
        }
        out.resize(static_cast<std::size_t>(write - out.data()));
        return out;
    }

  private:
    struct Entry {
        char bytes[3];
        unsigned char length;
    };
    std::array<Entry, 256> entries_{};
};

// Bytes as the chosen output form; utf8 widens them with the code page of the given table first.
std::string Render(const std::string& bytes, OutputForm form, const Utf8OfBytes& widened) {
    // The Cp1256 form returns the bytes untouched, whatever code page produced them. Utf8 leaves
    // the switch and goes through the table.
    switch (form) {
        case OutputForm::Cp1256:
            return bytes;
        case OutputForm::Hex:
            return Hex(bytes);
        case OutputForm::Utf8:
            break;
    }
    return widened.Of(bytes);
}

std::u16string Utf8Line(const std::string& line, std::size_t lineNumber) {
    Utf8Decoded decoded = DecodeUtf8(line);
    if (!decoded.valid) {
        // errorOffset counts from zero, so it is reported here counting from one.
        throw LineError{"line " + std::to_string(lineNumber) + ": invalid UTF-8 at byte " +
                        std::to_string(decoded.errorOffset + 1)};
    }
    return std::move(decoded.text);
}

// A message on the error stream, after everything written before it is out: whoever reads both
// streams sees the message after the lines it follows. The output is flushed only here and at the
// end; flushing every line would cost a system call per line.
std::ostream& Complain(std::ostream& out, std::ostream& err) {
    out.flush();
    return err << "navisaz-text: ";
}

// Runs handle on every line of in (LF-separated; a CR before the LF stays in the line) and
// writes each result as its own line.
int EachLine(std::istream& in, std::ostream& out, std::ostream& err,
             const std::function<std::string(const std::string&, std::size_t)>& handle) {
    std::string line;
    std::size_t lineNumber = 0;
    // A last line without an LF is still handled. Input that ends in an LF yields no extra empty
    // line.
    while (std::getline(in, line)) {
        ++lineNumber;
        try {
            out << handle(line, lineNumber) << '\n';
        } catch (const LineError& error) {
            // Lines written before the failing line stay in the output. Nothing after it is read.
            Complain(out, err) << error.message << '\n';
            return 2;
        }
    }
    out.flush();
    return 0;
}

std::string SpellNumber(const std::string& text, const std::string& where) {
    std::string digits = text;
    std::string ending;
    // One trailing CR is taken off so that CRLF input still parses, and it is put back after the
    // words so the line keeps its ending.
    if (!digits.empty() && digits.back() == '\r') {
        digits.pop_back();
        ending = "\r";
    }
    const Utf8Decoded decoded = DecodeUtf8(digits);
    const auto value =
        decoded.valid ? ParsePlatformInteger(decoded.text, IntegerWidth::Bits64) : std::nullopt;
    if (!value) {
        throw LineError{where + ": \"" + digits + "\" is not a whole number"};
    }
    // The words come as Windows-1256 bytes and are always widened with that page, whatever
    // --codepage says.
    return EncodeUtf8(WidenBytes(CodePage::Windows1256, NumberToWords(*value))) + ending;
}

}  // namespace

int RunTextTool(int argc, const char* const* argv, std::istream& in, std::ostream& out,
                std::ostream& err) {
    CLI::App app{
        "Persian text for drawings: glyph codes of the Naskh and IPT fonts, decoding of "
        "Naskh, Shiraz2 and IPT drawing texts, numbers in Persian words.",
        "navisaz-text"};
    // Exactly one subcommand must be given. fallthrough lets --codepage written after the
    // subcommand name still reach the main app.
    app.require_subcommand(1);
    app.fallthrough();

    int codepageNumber = 1256;
    app.add_option("--codepage", codepageNumber,
                   "system code page that widens glyph bytes to drawing text")
        ->check(CLI::IsMember({1256, 1252}));

    const std::map<std::string, OutputForm> outputForms = {
        {"utf8", OutputForm::Utf8}, {"cp1256", OutputForm::Cp1256}, {"hex", OutputForm::Hex}};
    const std::map<std::string, InputForm> inputForms = {{"utf8", InputForm::Utf8},
                                                         {"cp1256", InputForm::Cp1256}};

    std::string encodeFont;
    InputForm encodeIn = InputForm::Utf8;
    OutputForm encodeOut = OutputForm::Utf8;
    CLI::App* encode = app.add_subcommand("encode", "typed text to glyph codes, line by line");
    encode->add_option("--font", encodeFont, "glyph font")
        ->required()
        ->check(CLI::IsMember(EncodableFontNames()));
    encode->add_option("--in", encodeIn, "input: UTF-8 as typed, or raw Windows-1256 bytes")
        ->transform(CLI::CheckedTransformer(inputForms));
    encode
        ->add_option("--out", encodeOut,
                     "output: UTF-8 drawing text, raw glyph bytes, or hex bytes")
        ->transform(CLI::CheckedTransformer(outputForms));

    std::string decodeFont;
    OutputForm decodeOut = OutputForm::Utf8;
    CLI::App* decode = app.add_subcommand("decode", "drawing text (UTF-8) to Windows-1256");
    decode->add_option("--font", decodeFont, "glyph font of the drawing text")
        ->required()
        ->check(CLI::IsMember(DecodableFontNames()));
    decode->add_option("--out", decodeOut, "output: UTF-8, raw Windows-1256 bytes, or hex bytes")
        ->transform(CLI::CheckedTransformer(outputForms));

    std::vector<std::string> numbers;
    CLI::App* words = app.add_subcommand("words", "whole numbers in Persian words");
    words->add_option("N", numbers, "numbers to spell (otherwise one per input line)");

    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& error) {
        // app.exit prints the help or the parse error. A zero status (as for --help) stays 0, and
        // every other parse failure becomes 2.
        const int status = app.exit(error, out, err);
        return status == 0 ? 0 : 2;
    }

    // The IsMember check leaves only these two values.
    const CodePage systemPage =
        codepageNumber == 1252 ? CodePage::Windows1252 : CodePage::Windows1256;

    if (*encode) {
        // The font name has already passed the IsMember check against EncodableFontNames.
        const GlyphEncoder toGlyphs = RowOf(*GlyphFontNamed(encodeFont)).encode;
        // Encoded glyph bytes are widened with the system code page chosen by --codepage.
        const Utf8OfBytes widened(systemPage);
        return EachLine(in, out, err, [&](const std::string& line, std::size_t lineNumber) {
            std::string windows = line;
            if (encodeIn == InputForm::Utf8) {
                const WindowsText typed = TypedTextToWindows(Utf8Line(line, lineNumber));
                // The warning is flushed out before this line's result is written, so it comes
                // ahead of the line it describes. The line is still produced, with '?' in place of
                // the unmapped characters.
                if (typed.unmappedCount > 0) {
                    Complain(out, err)
                        << "line " << lineNumber << ": " << typed.unmappedCount
                        << " character(s) have no Windows-1256 byte and were written as '?'\n";
                }
                windows = typed.bytes;
            }
            const std::string glyphs = toGlyphs(windows);
            return Render(glyphs, encodeOut, widened);
        });
    }
    if (*decode) {
        const GlyphDecoder toWindows = RowOf(*GlyphFontNamed(decodeFont)).decode;
        // Decoding yields Windows-1256 text, so its UTF-8 form always widens with 1256 and ignores
        // --codepage.
        const Utf8OfBytes widened(CodePage::Windows1256);
        return EachLine(in, out, err, [&](const std::string& line, std::size_t lineNumber) {
            const std::u16string drawingText = Utf8Line(line, lineNumber);
            const std::string windows = toWindows(drawingText);
            return Render(windows, decodeOut, widened);
        });
    }
    // Numbers given as arguments replace standard input, which is then not read. Messages count
    // the arguments from 1.
    if (!numbers.empty()) {
        for (std::size_t i = 0; i < numbers.size(); ++i) {
            try {
                out << SpellNumber(numbers[i], "argument " + std::to_string(i + 1)) << '\n';
            } catch (const LineError& error) {
                Complain(out, err) << error.message << '\n';
                return 2;
            }
        }
        out.flush();
        return 0;
    }
    // Only the words subcommand with no N arguments reaches this point, so numbers are read one
    // per input line.
    return EachLine(in, out, err, [](const std::string& line, std::size_t lineNumber) {
        return SpellNumber(line, "line " + std::to_string(lineNumber));
    });
}

}  // namespace navisaz

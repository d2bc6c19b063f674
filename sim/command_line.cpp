/*
 * Turns typed text into work on a drawing. Type splits the text into tokens at spaces, carriage
 * returns and line feeds, cancels on Escape, and passes a parenthesised expression to
 * EvaluateLisp. Answer gives each token to the command in progress; when there is none,
 * StartCommand looks the name up among the built-in commands, then the settable system variables,
 * then the names a loaded lisp file defined. A command that takes answers stays in command_ until
 * its Answer returns true, and every message goes out through the host.
 */
#include "sim/command_line.h"
#include "support/shown_texts.h"

#include <array>
#include <charconv>
#include <cmath>
#include <fstream>
#include <numbers>
#include <sstream>

#include "contract/host_error.h"
#include "contract/names.h"
#include "engine/file_path.h"
#include "sim/drawing.h"
#include "sim/lin_file.h"
#include "sim/lisp_reader.h"
#include "support/number_parse.h"

namespace navisaz::sim {

namespace {

// The characters Type treats specially: Escape cancels, and a carriage return or line feed ends a
// token just as a space does.
constexpr char16_t Escape = 27;
constexpr char16_t CarriageReturn = 13;
constexpr char16_t LineFeed = 10;

// A command name as typed, without the prefixes that only choose the English or the built-in
// version of a command ("_", ".").
std::u16string CommandName(std::u16string_view typed) {
    // Any mix of leading underscores and dots is skipped, so "_.line" and "line" give the same
    // name, folded for comparison with the tables below.
    std::size_t i = 0;
    while (i < typed.size() && (typed[i] == u'_' || typed[i] == u'.')) {
        ++i;
    }
    return FoldCase(typed.substr(i));
}

// A number in ASCII, Persian or Arabic-Indic digits, as a Persian keyboard types it too.
std::optional<double> ParseReal(const std::u16string& text) {
    // Non-ASCII digits become ASCII first, and from_chars must use up the whole text: "12.5" gives
    // 12.5, "1e3" gives 1000, while "12a", " 3" and "+3" give nullopt.
    const std::string narrow = Narrow(WithAsciiDigits(text));
    double value = 0;
    const auto [end, error] = std::from_chars(narrow.data(), narrow.data() + narrow.size(), value);
    if (error != std::errc() || end != narrow.data() + narrow.size() || narrow.empty()) {
        return std::nullopt;
    }
    return value;
}

// Only ASCII digits count, so callers convert Persian or Arabic-Indic digits first. An empty text
// is never all digits.
bool IsAllDigits(const std::u16string& text) {
    if (text.empty())
        return false;
    for (const char16_t c : text) {
        if (c < u'0' || c > u'9')
            return false;
    }
    return true;
}

// Chooses how SetVariableCommand checks and stores an answer.
enum class VariableKind { PositiveReal, AngleDegrees, Name, Layer, Linetype, Color, Style };

struct SettableVariable {
    const char16_t* name;
    VariableKind kind;
};

// The system variables a name typed at the command prompt sets.
constexpr SettableVariable SettableVariables[] = {
    {u"CELTSCALE", VariableKind::PositiveReal}, {u"LTSCALE", VariableKind::PositiveReal},
    {u"HPSCALE", VariableKind::PositiveReal},   {u"TEXTSIZE", VariableKind::PositiveReal},
    {u"HPANG", VariableKind::AngleDegrees},     {u"HPNAME", VariableKind::Name},
    {u"CLAYER", VariableKind::Layer},           {u"CELTYPE", VariableKind::Linetype},
    {u"CECOLOR", VariableKind::Color},          {u"TEXTSTYLE", VariableKind::Style},
};

// A linear search by exact comparison, so the name must already be folded. nullptr means the name
// is not a settable variable.
const SettableVariable* FindSettable(const std::u16string& folded) {
    for (const SettableVariable& v : SettableVariables) {
        if (folded == v.name)
            return &v;
    }
    return nullptr;
}

}  // namespace

// A command in progress: it takes answers one by one and says when it is done.
struct CommandLine::Command {
    // A command stays current until Answer returns true. The host is passed on every call rather
    // than held.
    virtual ~Command() = default;
    // Returns true when the command has finished.
    virtual bool Answer(CommandLineHost& host, Drawing& drawing, const std::u16string& token) = 0;
};

namespace {

using Command = CommandLine::Command;

// -style NAME FONT, then height, width factor, obliquing angle, backwards, upside down and
// vertical (an empty answer keeps the default).
struct StyleCommand : Command {
    // Holds the answers in the order of the prompts. Nothing in the drawing changes until all
    // eight have come in.
    std::vector<std::u16string> answers;
    bool Answer(CommandLineHost&, Drawing& drawing, const std::u16string& token) override {
        answers.push_back(token);
        if (answers.size() == 1 && token.empty()) {
            return true;  // Enter at the name prompt ends the command
        }
        if (answers.size() < 8) {
            return false;
        }
        // An unknown name appends a new style. The pointer is taken after push_back, so a
        // reallocation cannot leave it dangling.
        TextStyleData* style = drawing.FindTextStyle(answers[0]);
        if (style == nullptr) {
            drawing.textStyles.push_back({.name = answers[0]});
            style = &drawing.textStyles.back();
        }
        // A new font file clears the typeface, so that the file is what names the font; an empty
        // answer keeps both.
        if (!answers[1].empty()) {
            style->fontFile = answers[1];
            style->typeface.clear();
        }
        // An answer that does not parse, including an empty one, keeps the style's current value.
        if (const auto height = ParseReal(answers[2]))
            style->height = *height;
        if (const auto factor = ParseReal(answers[3]))
            style->widthFactor = *factor;
        const auto yes = [](const std::u16string& a) { return FoldCase(a).starts_with(u"Y"); };
        const auto no = [](const std::u16string& a) { return FoldCase(a).starts_with(u"N"); };
        // Backwards sets or clears bit 2 and upside down bit 4. "yes" folds to start with Y and
        // sets the bit, "n" clears it, and any other answer leaves it as it is.
        if (yes(answers[5]))
            style->generationFlag |= 2;
        if (no(answers[5]))
            style->generationFlag &= ~2;
        if (yes(answers[6]))
            style->generationFlag |= 4;
        if (no(answers[6]))
            style->generationFlag &= ~4;
        // The style just written becomes the current one.
        drawing.SetVariable(u"TEXTSTYLE", Variant(style->name));
        return true;
    }
};

struct LinetypeCommand : Command {
    // Each sub-action returns to Option, so the command ends only on an empty answer at the option
    // prompt.
    enum class Step { Option, SetName, LoadNames, LoadFile } step = Step::Option;
    std::u16string names;
    bool Answer(CommandLineHost& host, Drawing& drawing, const std::u16string& token) override {
        switch (step) {
            case Step::Option: {
                const std::u16string option = CommandName(token);
                if (option.empty())
                    return true;
                // An unknown keyword is reported and the option prompt repeats.
                if (option == u"S" || option == u"SET") {
                    step = Step::SetName;
                } else if (option == u"L" || option == u"LOAD") {
                    step = Step::LoadNames;
                } else {
                    host.WriteLine(shown::Fill(shown::InvalidKeyword));
                }
                return false;
            }
            case Step::SetName:
                // The step is reset first, so that every path out of this case, including an empty
                // name, goes back to the option prompt.
                step = Step::Option;
                if (token.empty())
                    return false;
                if (const LinetypeData* linetype = drawing.FindLinetype(token)) {
                    drawing.SetVariable(u"CELTYPE", Variant(linetype->name));
                } else {
                    host.WriteLine(shown::Fill(shown::LinetypeNotFound, {token}));
                }
                return false;
            case Step::LoadNames:
                // The names are kept for Load's filter. An empty answer goes back to the option
                // prompt without asking for a file.
                names = token;
                step = token.empty() ? Step::Option : Step::LoadFile;
                return false;
            case Step::LoadFile:
                step = Step::Option;
                Load(host, drawing, token);
                return false;
        }
        return true;
    }

    // Reads the whole support file and parses it. A HostError from the parser is written out and
    // leaves the drawing unchanged.
    void Load(CommandLineHost& host, Drawing& drawing, const std::u16string& fileName) {
        const auto path = host.FindSupportFile(fileName);
        if (!path) {
            host.WriteLine(shown::Fill(shown::FileNotFound, {fileName}));
            return;
        }
        std::ifstream file(PathFromUtf8(Narrow(*path)), std::ios::binary);
        std::stringstream contents;
        contents << file.rdbuf();
        std::vector<LinetypeData> loaded;
        try {
            loaded = ParseLinFile(contents.str(), Narrow(fileName));
        } catch (const HostError& error) {
            host.WriteLine(Widen(error.what()));
            return;
        }
        // "*" loads every linetype in the file; any other answer loads only those SameName
        // matches. A linetype already in the drawing is replaced in place, and a new one is
        // appended.
        for (LinetypeData& linetype : loaded) {
            if (names != u"*" && !SameName(linetype.name, names))
                continue;
            if (LinetypeData* existing = drawing.FindLinetype(linetype.name)) {
                *existing = std::move(linetype);  // reloaded
            } else {
                drawing.linetypes.push_back(std::move(linetype));
            }
        }
    }
};

// A rejected answer writes a message and returns false, so the same prompt repeats until a valid
// answer or Enter comes.
struct SetVariableCommand : Command {
    SettableVariable variable;
    explicit SetVariableCommand(SettableVariable v) : variable(v) {}

    bool Answer(CommandLineHost& host, Drawing& drawing, const std::u16string& token) override {
        if (token.empty())
            return true;  // Enter keeps the value
        switch (variable.kind) {
            case VariableKind::PositiveReal: {
                const auto value = ParseReal(token);
                // Zero and negative values are rejected along with text that does not parse.
                if (!value || *value <= 0) {
                    host.WriteLine(shown::Fill(shown::NeedsPositiveNumber));
                    return false;
                }
                drawing.SetVariable(variable.name, Variant(*value));
                return true;
            }
            case VariableKind::AngleDegrees: {
                const auto value = ParseReal(token);
                if (!value) {
                    host.WriteLine(shown::Fill(shown::NeedsAngle));
                    return false;
                }
                // Typed in degrees and stored in radians: 90 becomes pi/2, about 1.5708.
                drawing.SetVariable(variable.name, Variant(*value * std::numbers::pi / 180.0));
                return true;
            }
            case VariableKind::Name:
                // Any text is accepted as it stands, with no check against the drawing.
                drawing.SetVariable(variable.name, Variant(token));
                return true;
            case VariableKind::Layer:
                // The layer's name is stored as the drawing spells it, not as typed, so a
                // difference in case alone disappears.
                if (const LayerData* layer = drawing.FindLayer(token)) {
                    drawing.SetVariable(variable.name, Variant(layer->name));
                    return true;
                }
                host.WriteLine(shown::Fill(shown::LayerNotFound, {token}));
                return false;
            case VariableKind::Linetype:
                if (const LinetypeData* linetype = drawing.FindLinetype(token)) {
                    drawing.SetVariable(variable.name, Variant(linetype->name));
                    return true;
                }
                host.WriteLine(shown::Fill(shown::LinetypeMissing, {token}));
                return false;
            case VariableKind::Color: {
                // Digits become ASCII and the text is folded. Accepted are BYLAYER, BYBLOCK, or
                // one to three digits from 1 to 255: "٧" is stored as "7", while "0", "256" and
                // "0007" are rejected.
                const std::u16string folded = FoldCase(WithAsciiDigits(token));
                if (folded == u"BYLAYER" || folded == u"BYBLOCK" ||
                    (IsAllDigits(folded) && folded.size() <= 3 && ParseReal(folded) <= 255.0 &&
                     ParseReal(folded) >= 1.0)) {
                    drawing.SetVariable(variable.name, Variant(folded));
                    return true;
                }
                host.WriteLine(shown::Fill(shown::InvalidColor));
                return false;
            }
            case VariableKind::Style:
                if (const TextStyleData* style = drawing.FindTextStyle(token)) {
                    drawing.SetVariable(variable.name, Variant(style->name));
                    return true;
                }
                host.WriteLine(shown::Fill(shown::StyleNotFound, {token}));
                return false;
        }
        return true;
    }
};

// Undoes steps of the drawing's history, saying what each one undid.
void UndoSteps(CommandLineHost& host, Drawing& drawing, long count) {
    // Stops at the first step with nothing left to undo. With two steps in the history, a count of
    // 5 writes two Undone lines and then AllUndone.
    for (long i = 0; i < count; ++i) {
        const std::optional<std::u16string> undone = drawing.undo.Undo(drawing);
        if (!undone) {
            host.WriteLine(shown::Fill(shown::AllUndone));
            return;
        }
        host.WriteLine(shown::Fill(shown::Undone, {*undone}));
    }
}

// undo: how many steps (Enter: one).
struct UndoCommand : Command {
    bool Answer(CommandLineHost& host, Drawing& drawing, const std::u16string& token) override {
        // Enter means one step. Fractions, counts below 1 and counts above a million are rejected,
        // and the prompt repeats: "2.5" fails, "3" undoes three steps.
        const std::optional<double> count = token.empty() ? 1.0 : ParseReal(token);
        if (!count || *count < 1 || *count != std::floor(*count) || *count > 1e6) {
            host.WriteLine(shown::Fill(shown::NeedsPositiveInteger));
            return false;
        }
        UndoSteps(host, drawing, static_cast<long>(*count));
        return true;
    }
};

// The host's own commands by every name they answer to, and how each starts: with a command
// that takes answers, or at once (nullptr: nothing waits for answers).
struct BuiltInCommand {
    // Unused slots stay empty, and FindBuiltIn skips them.
    std::array<std::u16string_view, 4> names;
    // Returns the command that takes the answers, or nullptr when the work was done at once.
    std::unique_ptr<Command> (*start)(CommandLineHost& host, Drawing& drawing);
};

// The start function for a command that writes no prompt of its own before its first answer.
template <typename Started>
std::unique_ptr<Command> Taking(CommandLineHost&, Drawing&) {
    return std::make_unique<Started>();
}

// Built-in commands are searched before the settable variables, so a name listed here is never
// taken as a variable's name.
const BuiltInCommand BuiltInCommands[] = {
    {{u"-STYLE"}, Taking<StyleCommand>},
    {{u"-LT", u"-LINETYPE"}, Taking<LinetypeCommand>},
    {{u"R", u"REDRAW"},
     [](CommandLineHost&, Drawing&) -> std::unique_ptr<Command> {
         return nullptr;  // the picture is always current here
     }},
    {{u"RE", u"REGEN"},
     [](CommandLineHost& host, Drawing&) -> std::unique_ptr<Command> {
         host.WriteLine(shown::Fill(shown::Regenerating));
         return nullptr;
     }},
    // The user draws these; the host stays busy until they are done.
    {{u"PL", u"PLINE"},
     [](CommandLineHost& host, Drawing&) -> std::unique_ptr<Command> {
         // The host takes over drawing. The command line holds no command meanwhile, so command_
         // stays null.
         host.HandOver(HostCommand::Polyline);
         return nullptr;
     }},
    {{u"H", u"HATCH", u"BH", u"BHATCH"},
     [](CommandLineHost& host, Drawing&) -> std::unique_ptr<Command> {
         host.HandOver(HostCommand::Hatch);
         return nullptr;
     }},
    {{u"U"},
     [](CommandLineHost& host, Drawing& drawing) -> std::unique_ptr<Command> {
         UndoSteps(host, drawing, 1);
         return nullptr;
     }},
    {{u"UNDO"},
     [](CommandLineHost& host, Drawing&) -> std::unique_ptr<Command> {
         host.WriteLine(shown::Fill(shown::UndoHowMany));
         return std::make_unique<UndoCommand>();
     }},
    {{u"REDO"},
     [](CommandLineHost& host, Drawing& drawing) -> std::unique_ptr<Command> {
         const std::optional<std::u16string> redone = drawing.undo.Redo(drawing);
         host.WriteLine(redone ? shown::Fill(shown::Redone, {*redone})
                               : shown::Fill(shown::NothingToRedo));
         return nullptr;
     }},
};

// An exact comparison with a folded name. Empty slots are skipped, so an empty name never matches
// a command.
const BuiltInCommand* FindBuiltIn(const std::u16string& folded) {
    for (const BuiltInCommand& command : BuiltInCommands) {
        for (const std::u16string_view name : command.names) {
            if (!name.empty() && folded == name)
                return &command;
        }
    }
    return nullptr;
}

}  // namespace

// Only a reference to the host is kept, so the host must outlive the command line.
CommandLine::CommandLine(CommandLineHost& host) : host_(host) {}
CommandLine::~CommandLine() = default;

bool CommandLine::InCommand() const {
    return command_ != nullptr;
}

// Writes the Cancel message only when a command was running, so a second Escape writes nothing.
void CommandLine::Cancel() {
    if (command_) {
        command_.reset();
        host_.WriteLine(shown::Fill(shown::Cancel));
    }
}

// "-lt s dashed\n" gives the tokens "-lt", "s" and "dashed". Two spaces in a row give an empty
// token, which counts as Enter: "undo  " starts UNDO and then answers it with one step.
void CommandLine::Type(Drawing& drawing, std::u16string_view text) {
    std::u16string token;
    std::size_t i = 0;
    while (i < text.size()) {
        const char16_t c = text[i];
        // The partly typed token is dropped along with the command.
        if (c == Escape) {
            token.clear();
            Cancel();
            ++i;
        } else if (c == u' ' || c == CarriageReturn || c == LineFeed) {
            Answer(drawing, token);
            token.clear();
            ++i;
        } else if (c == u'(' && token.empty()) {
            // A lisp expression runs to its matching parenthesis.
            const std::size_t end = MatchingParenthesis(text, i);
            // Past the last character means no matching parenthesis was found. The rest of the
            // text is then dropped. A "(" inside a token, as in "a(b", stays part of that token.
            if (end == text.size()) {
                host_.WriteLine(u"(_> unbalanced lisp expression");
                return;
            }
            EvaluateLisp(drawing, text.substr(i, end - i + 1));
            // Scanning goes on after the closing parenthesis, so further tokens in the same text
            // are still read.
            i = end + 1;
        } else {
            token.push_back(c);
            ++i;
        }
    }
    // Text that does not end in Enter stays typed but not given; nothing more to do with it.
}

// An empty token with no command in progress, such as Enter at an idle prompt, does nothing.
void CommandLine::Answer(Drawing& drawing, const std::u16string& token) {
    if (command_) {
        if (command_->Answer(host_, drawing, token)) {
            command_.reset();
        }
        return;
    }
    if (!token.empty()) {
        StartCommand(drawing, token);
    }
}

void CommandLine::StartCommand(Drawing& drawing, const std::u16string& typed) {
    const std::u16string name = CommandName(typed);
    // The command is echoed as typed, before the lookup, so unknown names are echoed too.
    host_.WriteLine(shown::Fill(shown::CommandEcho, {typed}));
    if (const BuiltInCommand* command = FindBuiltIn(name)) {
        command_ = command->start(host_, drawing);
    } else if (const SettableVariable* variable = FindSettable(name)) {
        command_ = std::make_unique<SetVariableCommand>(*variable);
    } else if (lispCommands_.contains(name)) {
        // A lisp-defined command is only recorded, with its prefixes as typed, in
        // lispCommandsRun_; nothing here runs it.
        lispCommandsRun_.push_back(typed);
    } else {
        host_.WriteLine(shown::Fill(shown::UnknownCommand, {FoldCase(typed)}));
    }
}

void CommandLine::EvaluateLisp(Drawing& drawing, std::u16string_view expression) {
    // The first element must be an atom naming the function, so "()" or "((a))" is a bad function.
    const std::vector<LispElement> elements = LispElements(expression);
    if (elements.empty() || elements[0].kind != LispElement::Kind::Atom) {
        host_.WriteLine(u"; error: bad function");
        return;
    }
    const std::u16string function = FoldCase(elements[0].text);
    if (function == u"LOAD") {
        // LOAD needs a string as its first argument; a symbol there is rejected.
        if (elements.size() < 2 || elements[1].kind != LispElement::Kind::String) {
            host_.WriteLine(u"; error: bad argument type");
            return;
        }
        const std::u16string& fileName = elements[1].text;
        const auto path = host_.FindSupportFile(fileName);
        std::ifstream file;
        // The file is opened only when the host found it. Either failure writes the same message.
        if (path)
            file.open(PathFromUtf8(Narrow(*path)), std::ios::binary);
        if (!path || !file) {
            host_.WriteLine(u"; error: LOAD failed: \"" + fileName + u"\"");
            return;
        }
        std::stringstream source;
        source << file.rdbuf();
        // Each defined name joins lispCommands_, and StartCommand accepts it from then on. Loading
        // a file again adds nothing new.
        const std::vector<std::u16string> defined = DefinedCommands(source.str());
        for (const std::u16string& name : defined) {
            lispCommands_.insert(name);
        }
        // Echoes the last defined name with "C:" before it, or "nil" when the file defines none.
        host_.WriteLine(defined.empty() ? u"nil" : u"C:" + defined.back());
    } else if (function == u"COMMAND") {
        // Each element after the function name is answered as if typed and followed by Enter, so
        // "" in the list acts as Enter.
        for (std::size_t k = 1; k < elements.size(); ++k) {
            Answer(drawing, elements[k].text);
        }
    } else if (function == u"WHILE") {
        // (while <command active> (command "")): Enter until the command has ended.
        for (int guard = 0; guard < 1000 && command_ != nullptr; ++guard) {
            Answer(drawing, u"");
        }
    } else if (function == u"DEFUN" || function == u"SETQ" || function == u"PRINC") {
        // Definitions and output change nothing the program relies on.
    } else {
        // Any other function is reported by its folded name.
        host_.WriteLine(u"; error: no function definition: " + function);
    }
}

}  // namespace navisaz::sim

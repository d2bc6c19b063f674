#pragma once

// Texts that the layers below the windows show the user: the host's prompts and messages and the
// errors of reading numbers. They are written in English, as the host speaks; the windows show
// them in the user's language, looking each one up under the context "ShownText". The
// translation tools read NAVISAZ_SHOWN as Qt's QT_TRANSLATE_NOOP.
//
// A text that carries names or numbers has them as %1, %2 and is listed in ParameterisedTexts,
// so that the windows can tell the text from what it carries.

#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

#define NAVISAZ_SHOWN(context, text) text

namespace navisaz::shown {

// Errors.
inline constexpr const char* InputCancelled =
    NAVISAZ_SHOWN("ShownText", "Input cancelled by the user");
inline constexpr const char* NotAFloat =
    NAVISAZ_SHOWN("ShownText", "'%1' is not a valid floating point value");
inline constexpr const char* NotAnInteger =
    NAVISAZ_SHOWN("ShownText", "'%1' is not a valid integer value");

// The host's command line.
inline constexpr const char* CommandEcho = NAVISAZ_SHOWN("ShownText", "Command: %1");
inline constexpr const char* UnknownCommand =
    NAVISAZ_SHOWN("ShownText", "Unknown command \"%1\".  Press F1 for help.");
inline constexpr const char* InvalidKeyword = NAVISAZ_SHOWN("ShownText", "Invalid option keyword.");
inline constexpr const char* LinetypeNotFound =
    NAVISAZ_SHOWN("ShownText", "Linetype \"%1\" not found. Use the LOAD option to load it.");
inline constexpr const char* FileNotFound = NAVISAZ_SHOWN("ShownText", "Can't find file \"%1\".");
inline constexpr const char* NeedsPositiveNumber =
    NAVISAZ_SHOWN("ShownText", "Requires a positive number.");
inline constexpr const char* NeedsAngle = NAVISAZ_SHOWN("ShownText", "Requires a valid angle.");
inline constexpr const char* LayerNotFound =
    NAVISAZ_SHOWN("ShownText", "Cannot find layer \"%1\".");
inline constexpr const char* LinetypeMissing =
    NAVISAZ_SHOWN("ShownText", "Cannot find linetype \"%1\".");
inline constexpr const char* InvalidColor = NAVISAZ_SHOWN("ShownText", "Invalid color.");
inline constexpr const char* StyleNotFound =
    NAVISAZ_SHOWN("ShownText", "Cannot find text style \"%1\".");
inline constexpr const char* AllUndone = NAVISAZ_SHOWN("ShownText", "Everything has been undone");
inline constexpr const char* Undone = NAVISAZ_SHOWN("ShownText", "Undone: %1");
inline constexpr const char* Redone = NAVISAZ_SHOWN("ShownText", "Redone: %1");
inline constexpr const char* NothingToRedo = NAVISAZ_SHOWN("ShownText", "Nothing to redo");
inline constexpr const char* NeedsPositiveInteger =
    NAVISAZ_SHOWN("ShownText", "Requires a positive integer.");
inline constexpr const char* NeedsInteger =
    NAVISAZ_SHOWN("ShownText", "Requires an integer value.");
inline constexpr const char* Regenerating = NAVISAZ_SHOWN("ShownText", "Regenerating model.");
inline constexpr const char* UndoHowMany =
    NAVISAZ_SHOWN("ShownText", "Enter the number of operations to undo <1>: ");
inline constexpr const char* Cancel = NAVISAZ_SHOWN("ShownText", "*Cancel*");
inline constexpr const char* ShapeLoaded = NAVISAZ_SHOWN("ShownText", "Shape file loaded: %1");
inline constexpr const char* NoHatchBoundary =
    NAVISAZ_SHOWN("ShownText", "No valid hatch boundary found.");
inline constexpr const char* SelectObjects = NAVISAZ_SHOWN("ShownText", "Select objects: ");
inline constexpr const char* StartPoint = NAVISAZ_SHOWN("ShownText", "Specify start point: ");
// The keywords in brackets stay as they are: the user types them.
inline constexpr const char* NextPointOrUndo =
    NAVISAZ_SHOWN("ShownText", "Specify next point or [Undo]: ");
inline constexpr const char* NextPointOrClose =
    NAVISAZ_SHOWN("ShownText", "Specify next point or [Close/Undo]: ");

// What a command says when the host refused one of its steps, before the host's own message,
// which follows on a line of its own.
inline constexpr const char* TextHeightNotPositive = NAVISAZ_SHOWN(
    "ShownText", "The text height must be greater than zero: the text was not written.");
inline constexpr const char* TextNotWritten =
    NAVISAZ_SHOWN("ShownText", "The text was not written into the drawing.");
inline constexpr const char* NoPolylinePicked =
    NAVISAZ_SHOWN("ShownText", "No polyline was picked.");
inline constexpr const char* NoTextPicked = NAVISAZ_SHOWN("ShownText", "No text was picked.");

// A drawing file that cannot be opened.
inline constexpr const char* NoSuchFile = NAVISAZ_SHOWN("ShownText", "There is no file %1.");
inline constexpr const char* CannotOpenFile = NAVISAZ_SHOWN("ShownText", "cannot open %1: %2");
inline constexpr const char* IsAFolder = NAVISAZ_SHOWN("ShownText", "it is a folder");

// What one step of the undo history did, in parts joined by ", ": "200 changed, 1 added,
// settings".
inline constexpr const char* StepChanged = NAVISAZ_SHOWN("ShownText", "%1 changed");
inline constexpr const char* StepAdded = NAVISAZ_SHOWN("ShownText", "%1 added");
inline constexpr const char* StepErased = NAVISAZ_SHOWN("ShownText", "%1 erased");
inline constexpr const char* StepSettings = NAVISAZ_SHOWN("ShownText", "settings");
inline constexpr const char* StepNewHandles = NAVISAZ_SHOWN("ShownText", "new handles");
inline constexpr const char16_t* PartSeparator = u", ";

// Every text above that carries %1, most specific first.
std::span<const char* const> ParameterisedTexts();

// The pattern with %1, %2, ... replaced by the arguments, in UTF-16.
std::u16string Fill(std::string_view pattern, std::initializer_list<std::u16string_view> args = {});

}  // namespace navisaz::shown

/*
 * Maps the surface's control names to the commands they run and runs a command by its control's
 * name; the list of names the surface connects its buttons from is taken from the same table, in
 * its order.
 */
#include "commands/handlers.h"

#include "commands/conversions.h"
#include "commands/drafting.h"
#include "commands/installer.h"
#include "commands/writers.h"

namespace navisaz {

namespace {

struct HandlerRow {
    const char16_t* control;
    void (*handler)(const CommandContext&);
};

// The two buttons of the conversion to Naskh differ in the texts they take.
void ConvertSingleLineTexts(const CommandContext& context) {
    ConvertWindowsTextsToNaskh(context, TextKind::SingleLine);
}
void ConvertMultiLineTexts(const CommandContext& context) {
    ConvertWindowsTextsToNaskh(context, TextKind::MultiLine);
}

// The surface's controls and what each runs, page by page as the surface shows them.
constexpr HandlerRow Handlers[] = {
    {u"Button3", WriteMemoAsNaskh},
    {u"Button14", ReplacePickedTexts},
    {u"Button10", CopyNumberInWords},
    {u"Button20", ListPolylineCoordinates},
    {u"Button8", WriteMemoAsIpt},
    {u"Button9", CopyMemoAsIpt},
    {u"Button16", LabelPickedPoints},
    {u"Button17", CopyWithIncrement},
    {u"Edit2", SpellNumberIntoMemo},
    {u"Button7", SetTextHeightByTwoPoints},
    {u"Button1", RepairEscapedTexts},
    {u"Button12", ConvertNaskhTextsToWindows},
    {u"Button13", ConvertShiraz2TextsToWindows},
    {u"Button2", ConvertSingleLineTexts},
    {u"Button15", ConvertMultiLineTexts},
    {u"Button6", StartFarsiLispWriter},
    {u"Button5", StartKatebLispWriter},
    {u"Button11", ChooseWindowsFont},
    {u"Button4", InstallSupportFiles},
    {u"Button19", StartIptFontInstaller},
};

}  // namespace

bool RunHandler(const std::u16string& control, const CommandContext& context) {
    // Linear search over the table: the first row whose name matches runs, wrapped by RunGuarded
    // with the platform, and false tells the caller that the name has no handler.
    for (const HandlerRow& row : Handlers) {
        if (control == row.control) {
            RunGuarded(context.platform, [&] { row.handler(context); });
            return true;
        }
    }
    return false;
}

const std::vector<std::u16string>& HandlerControlNames() {
    // Built on the first call, initialised once even with concurrent calls as a function-local
    // static, and returned by reference for the rest of the run.
    static const std::vector<std::u16string> names = [] {
        std::vector<std::u16string> all;
        for (const HandlerRow& row : Handlers)
            all.push_back(row.control);
        return all;
    }();
    return names;
}

}  // namespace navisaz

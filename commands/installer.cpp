/*
 * Copies the support files found in the program's CADSupport folders into the host's support
 * folder and loads them into the open drawing: shape files one by one, line types file by file,
 * and lisp programs through a load command sent to the host. Fonts of the IPT folder are also
 * copied into the Windows fonts folder.
 */
#include "commands/installer.h"

#include <algorithm>
#include <filesystem>

#include "commands/support_files.h"
#include "contract/names.h"
#include "engine/file_path.h"
#include "support/run_path.h"

namespace navisaz {

namespace fs = std::filesystem;

namespace {

constexpr const char16_t* IptFontInstaller = u"InstalIPTFonts.exe";

// Copies over whatever is there; a copy that fails leaves the load to use what the folder holds.
// A host with no support path names no folder: nothing is strewn into the working folder.
void CopyOver(const fs::path& source, const fs::path& folder) {
    if (folder.empty())
        return;
    std::error_code error;
    CopyFileOver(source, folder / source.filename(), error);
}

}  // namespace

// Example: "tools.lsp" gives (Load "tools.lsp") followed by a carriage return, which ends the line
// at the host's command line as Enter would.
std::optional<std::u16string> LispLoadCommand(const std::u16string& fileName) {
    for (const char16_t c : fileName) {
        if (c == u'"' || c == u'\\' || c == u'(' || c == u')' || c < 0x20 || c == 0x7F) {
            return std::nullopt;
        }
    }
    return u"(Load \"" + fileName + u"\")\r";
}

void InstallSupportFiles(const CommandContext& context) {
    Platform& platform = context.platform;
    const fs::path fontsFolder = fs::path(platform.WindowsFolder()) / "Fonts";
    const std::unique_ptr<tacad> adapter = context.CreateAdapter();
    if (!adapter->Connected)
        return;
    const fs::path target = SupportTargetFolder(*adapter);

    for (const fs::path& font : SupportFolderFiles(platform, u"CADSupport\\Fonts", ".shx")) {
        CopyOver(font, target);
    }
    for (const fs::path& font : SupportFolderFiles(platform, u"CADSupport\\IPT", ".ttf")) {
        CopyOver(font, target);
        CopyOver(font, fontsFolder);
    }
    for (const fs::path& shape : SupportFolderFiles(platform, u"CADSupport\\Shapes", ".shx")) {
        CopyOver(shape, target);
        // The shape is loaded from its copy in the target folder rather than from the program's
        // folder.
        adapter->AcadDoc->LoadShapeFile((target / shape.filename()).u16string());
    }
    const std::shared_ptr<AcadLinetypes> linetypes = adapter->AcadDoc->Linetypes();
    for (const fs::path& file : SupportFolderFiles(platform, LinetypeFolder, "")) {
        CopyOver(file, target);
        try {
            // "*" asks for every line type the file defines.
            linetypes->Load(u"*", (target / file.filename()).u16string());
        } catch (const std::exception&) {
            // A file without line types, or line types already loaded: the rest go on.
        }
    }
    for (const fs::path& lisp : SupportFolderFiles(platform, u"CADSupport\\Lisps", ".lsp")) {
        CopyOver(lisp, target);
        const std::u16string name = lisp.filename().u16string();
        if (const auto load = LispLoadCommand(name)) {
            adapter->AcadDoc->SendCommand(*load);
        } else {
            platform.ShowMessage(UnsafeLispNameMessage + name);
        }
    }
    // After the per-file loads, the host's own line types are loaded, and "re " is sent, its
    // trailing space ending the command as Enter would.
    adapter->AcadDoc->SendCommand(LoadAllLinetypesCommand);
    adapter->AcadDoc->SendCommand(u"re ");
}

void StartIptFontInstaller(const CommandContext& context) {
    const std::u16string folder = ReadRunPath(context.platform);
    context.platform.ShellOpen(SupportFile(context.platform, IptFontInstaller).u16string(), folder);
}

}  // namespace navisaz

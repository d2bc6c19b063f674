/*
 * Tests the command that copies every file under the install folder's CADSupport subfolders into
 * the host's support folder, puts IPT fonts into the Windows font folder, and loads shapes, line
 * types and Lisp files into the host. The fixture builds a scratch tree of install, support and
 * windows folders, points the platform's RUNPATH setting, its Windows folder and the host's
 * support folders at it, and fills it with one file of each kind. Each test clicks a command
 * through the fixture, then checks the files, the host's command log and the platform's messages.
 */
#include "commands/installer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "commands/command_fixture.h"
#include "contract/names.h"
#include "scratch_folder.h"

namespace navisaz {
namespace {

namespace fs = std::filesystem;

class Installer : public testing::CommandFixture {
  protected:
    void SetUp() override {
        CommandFixture::SetUp();
        // Each kind sits in its own folder under install/CADSupport, yet the test expects all of
        // them side by side in the one support folder.
        for (const char* folder : {"Fonts", "IPT", "Shapes", "LineTypes", "Lisps"}) {
            fs::create_directories(root / "install" / "CADSupport" / folder);
        }
        fs::create_directories(root / "support");
        fs::create_directories(root / "windows" / "Fonts");
        Write("Fonts/naskhd.shx", "font");
        Write("IPT/IBadr.ttf", "ipt one");
        Write("IPT/IZar.ttf", "ipt two");
        Write("Shapes/symbols.shx", "shapes");
        Write("LineTypes/ncc.lin", "*FENCE,Fence\nA,.5,-.25\n");
        // A line-type folder file with no line types: its load must fail without an error reaching
        // the platform.
        Write("LineTypes/readme.txt", "no line types here");
        Write("Lisps/abc.lsp", "(defun c:abc () (princ))\n");
        // A name that would break out of the load expression. Windows file names hold no quote;
        // there the parentheses alone stand for it.
#ifdef _WIN32
        Write("Lisps/x) (command erase all) (princ .lsp", "(princ)\n");
#else
        Write("Lisps/x\") (command \"erase\" \"all\") (princ \".lsp", "(princ)\n");
#endif
        // The install folder is found only through this setting, given with its trailing slash.
        platform.settings[{u"Navisaz", u"RUNPATH"}] = Widen((root / "install").string() + "/");
        platform.windowsFolder = Widen((root / "windows").string());
        host->supportFolders = {Widen((root / "support").string())};
    }
    // Binary mode keeps the contents byte for byte, so no newline is translated on Windows.
    void Write(const std::string& relative, const std::string& contents) {
        std::ofstream(root / "install" / "CADSupport" / relative, std::ios::binary) << contents;
    }
    std::string Read(const fs::path& path) {
        std::ifstream file(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(file), {});
    }
    testing::ScratchFolder scratch;
    // Members initialise in declaration order, so scratch exists before its path is taken;
    // swapping the two lines would read an unconstructed folder.
    fs::path root = scratch.path();
};

TEST_F(Installer, CopiesLoadsAndOverwrites) {
    Click(InstallSupportFiles);
    // The streamed front() is evaluated only when the assertion fails, that is, when errors is not
    // empty.
    ASSERT_TRUE(platform.errors.empty()) << Narrow(platform.errors.front());
    const fs::path support = root / "support";
    for (const char* file : {"naskhd.shx", "IBadr.ttf", "IZar.ttf", "symbols.shx", "ncc.lin",
                             "readme.txt", "abc.lsp"}) {
        EXPECT_TRUE(fs::exists(support / file)) << file;
    }
    EXPECT_EQ(Read(root / "windows" / "Fonts" / "IZar.ttf"), "ipt two");
    EXPECT_EQ(drawing().Variable(u"SHPNAME").ToString(), (support / "symbols.shx").u16string());
    EXPECT_NE(drawing().FindLinetype(u"FENCE"), nullptr);  // the text file's load failed quietly
    const std::vector<std::u16string> expected = {u"(Load \"abc.lsp\")\r", LoadAllLinetypesCommand,
                                                  u"re "};
    // Only the last three commands are compared, in order; this needs at least three sent.
    EXPECT_EQ(std::vector<std::u16string>(host->commandLog.end() - 3, host->commandLog.end()),
              expected);
    EXPECT_TRUE(host->Commands().LispCommands().contains(u"ABC"));
    // The file whose name would have broken out of the load expression is not loaded.
    ASSERT_EQ(platform.messages.size(), 1u);
    EXPECT_TRUE(platform.messages[0].starts_with(UnsafeLispNameMessage));
    for (const std::u16string& sent : host->commandLog) {
        EXPECT_EQ(sent.find(u"erase"), std::u16string::npos);
    }
    EXPECT_FALSE(host->Busy());

    // A second run overwrites the copies.
    std::ofstream(support / "naskhd.shx") << "changed";
    Click(InstallSupportFiles);
    EXPECT_EQ(Read(support / "naskhd.shx"), "font");
}

TEST_F(Installer, NothingIsCopiedWithoutAHost) {
    // With no host, the command stops before copying anything.
    hosts.Clear();
    Click(InstallSupportFiles);
    EXPECT_TRUE(fs::is_empty(root / "support"));
    EXPECT_EQ(platform.messages.front(), HostNotFoundMessage);
}

TEST(LispLoadCommand, RefusesNamesThatCouldChangeTheExpression) {
    // A plain name is wrapped in the load expression and ended with a carriage return.
    EXPECT_EQ(LispLoadCommand(u"kateb.lsp"), u"(Load \"kateb.lsp\")\r");
    for (const char16_t* bad :
         {u"a\".lsp", u"a\\b.lsp", u"a(.lsp", u"a).lsp", u"a\r.lsp", u"a\x1b.lsp"}) {
        EXPECT_FALSE(LispLoadCommand(bad).has_value()) << Narrow(bad);
    }
}

TEST_F(Installer, TheIptFontInstallerIsOpenedInTheInstallFolder) {
    Click(StartIptFontInstaller);
    ASSERT_EQ(platform.opened.size(), 1u);
    // The installer is opened from the install folder itself, not CADSupport, and nothing is sent
    // to the host.
    EXPECT_EQ(platform.opened[0], Widen((root / "install" / "InstalIPTFonts.exe").string()));
    EXPECT_TRUE(host->commandLog.empty());
}

}  // namespace
}  // namespace navisaz

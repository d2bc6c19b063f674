// The batch converter through our automation server in another process, over COM, as it runs
// against the user's CAD host: the host opens each drawing, the texts change through its
// objects, the host saves and closes it.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "contract/names.h"
#include "dxf/dxf_file.h"
#include "dxf/dxf_test_support.h"
#include "dxf/file_attributes.h"
#include "scratch_folder.h"
#include "tools/convert_fixtures.h"
#include "tools/convert_tool.h"

// Last: they bring windows.h, whose macros rename some names the headers above use.
#include "com/host_process.h"

namespace navisaz {
namespace {

namespace fs = std::filesystem;
using testing::HostProcess;
using testing::Tags;

constexpr const char* NaskhTyped = "مقطع فونداسيون";
constexpr const char* Shiraz2Typed = "سلام دنيا";

// Output that runs an action once a given text has been written and flushed: what the converter
// has said by then is done.
class Watched : public std::stringbuf {
  public:
    Watched(std::string trigger, std::function<void()> action)
        : trigger_(std::move(trigger)), action_(std::move(action)) {}

  protected:
    int sync() override {
        if (action_ && str().find(trigger_) != std::string::npos) {
            const auto action = std::move(action_);
            action_ = nullptr;
            action();
        }
        return 0;
    }

  private:
    std::string trigger_;
    std::function<void()> action_;
};

struct ToolResult {
    int status;
    std::string out, err;
};

ToolResult Convert(std::vector<std::string> arguments, std::stringbuf* said = nullptr) {
    arguments.insert(arguments.begin(), "navisaz-convert");
    std::vector<const char*> argv;
    for (const std::string& argument : arguments)
        argv.push_back(argument.c_str());
    std::stringbuf own;
    std::stringbuf& buffer = said != nullptr ? *said : own;
    std::ostream out(&buffer);
    std::ostringstream err;
    const int status = ConvertTool(static_cast<int>(argv.size()), argv.data(), out, err, false);
    return {status, buffer.str(), err.str()};
}

// A drawing of the given version with glyph texts everywhere the converter looks: model space,
// paper space, a block, a multi-line text of two paragraphs, an attribute definition of the block
// and the attribute of a reference to it; beside them a Latin text.
std::string Drawing(const std::string& version, const std::string& codePage) {
    const std::string naskh = testing::NaskhGlyphs(NaskhTyped);
    const std::string blocks = Tags({{0, "BLOCK"},
                                     {5, "B1"},
                                     {8, "0"},
                                     {2, "PARCEL"},
                                     {70, "0"},
                                     {10, "0.0"},
                                     {20, "0.0"},
                                     {30, "0.0"},
                                     {3, "PARCEL"}}) +
                               testing::TextEntity("B2", "NASKHD", naskh, 1, 1) +
                               testing::AttributeEntity("ATTDEF", "B4", "NASKHD", naskh) +
                               Tags({{0, "ENDBLK"}, {5, "B3"}, {8, "0"}});
    std::string entities =
        testing::TextEntity("T1", "NASKHD", naskh, 1, 2) +
        testing::TextEntity("T2", "SHIRAZ2", testing::Shiraz2Glyphs(Shiraz2Typed), 1, 4) +
        testing::TextEntity("T3", "LATIN", "Station 12", 1, 6) +
        testing::TextEntity("T4", "NASKHD", naskh, 1, 8, true) +
        testing::ReferenceWithAttribute("PARCEL", "NASKHD", naskh);
    if (version != "AC1009")
        entities += testing::MTextEntity("M1", "NASKHD", naskh + "\\P" + naskh, 10, 20);
    return testing::MakeDxf(
        version, codePage,
        {{"NASKHD", "naskhd.shx"}, {"SHIRAZ2", "shiraz2.shx"}, {"LATIN", "arial.ttf"}}, blocks,
        entities);
}

// Every text of a drawing as our reader reads it: where, contents and style, in order.
std::vector<std::string> Texts(const fs::path& file) {
    const auto drawing = dxf::OpenDxf(file);
    std::vector<std::string> texts;
    const auto add = [&](const std::string& where, const std::vector<sim::EntityRef>& entities) {
        for (const sim::EntityRef& e : entities) {
            if (e->kind == sim::EntityKind::Text || e->kind == sim::EntityKind::MText)
                texts.push_back(where + ": " + Narrow(e->text) + " / " + Narrow(e->style));
        }
    };
    add("model", drawing->modelSpace);
    add("paper", drawing->paperSpace);
    for (const sim::BlockDefinition& block : drawing->blocks)
        add(Narrow(block.name), block.entities);
    for (const std::size_t attribute : dxf::AttributesOf(*drawing)->All()) {
        const sim::AttributeValues a = dxf::AttributesOf(*drawing)->Read(attribute);
        texts.push_back(std::string(a.definition ? "definition: " : "attribute: ") +
                        Narrow(a.text) + " / " + Narrow(a.style));
    }
    return texts;
}

class ConvertThroughHostProcess : public ::testing::Test {
  protected:
    // The archive: R12, R2000 and R2018 drawings (those before R2007 in the Western code page),
    // with a damaged drawing between them.
    void SetUp() override {
        fs::create_directories(in / "a-old");
        testing::WriteFile(in / "a-old" / "r12.dxf", Drawing("AC1009", "ANSI_1252"));
        testing::WriteFile(in / "a-old" / "r2000.dxf", Drawing("AC1015", "ANSI_1252"));
        testing::WriteFile(in / "c-damaged.dxf", "0\nSECTION\n2\nENTITIES\n0\nTEXT\n");
        testing::WriteFile(in / "d-r2018.dxf", Drawing("AC1032", "ANSI_1256"));
    }

    testing::ScratchFolder scratch;
    fs::path in = scratch / "in";
};

TEST_F(ConvertThroughHostProcess,
       AnArchiveGetsTheTextsOfTheDxfLayerAndADamagedDrawingStopsNothing) {
    const ToolResult dxfLayer =
        Convert({"--to", "windows", "--out", (scratch / "dxf").string(), in.string()});
    EXPECT_EQ(dxfLayer.status, 1) << dxfLayer.err;  // the damaged drawing
    ToolResult throughHost;
    {
        HostProcess host(u"Autocad.Application.24");
        ASSERT_TRUE(host.application);
        throughHost = Convert({"--host", "com", "--to", "windows", "--out",
                               (scratch / "host").string(), in.string()});
        // Every drawing it opened it closed again.
        EXPECT_EQ(host.application->Documents()->Count(), 1);
    }
    EXPECT_EQ(throughHost.status, 1) << throughHost.err;
    EXPECT_NE(throughHost.out.find("3/4 " + (in / "c-damaged.dxf").string() + ": failed"),
              std::string::npos)
        << throughHost.out;
    EXPECT_NE(throughHost.err.find("c-damaged.dxf: "), std::string::npos) << throughHost.err;
    EXPECT_NE(throughHost.out.find("4 drawings: 3 converted, 0 with nothing to convert, 1 failed"),
              std::string::npos)
        << throughHost.out;
    for (const fs::path& relative : {fs::path("a-old") / "r12.dxf", fs::path("a-old") / "r2000.dxf",
                                     fs::path("d-r2018.dxf")}) {
        SCOPED_TRACE(relative.string());
        const std::vector<std::string> expected = Texts(scratch / "dxf" / relative);
        EXPECT_EQ(Texts(scratch / "host" / relative), expected);
        // The texts read as typed.
        const std::string typed = std::string(": ") + NaskhTyped + " / farsiWin";
        EXPECT_EQ(std::count_if(expected.begin(), expected.end(),
                                [&](const std::string& t) { return t.ends_with(typed); }),
                  relative.string().find("r12.dxf") != std::string::npos ? 5 : 7);
        // A drawing before R2007 now in the Arabic code page, as through the DXF layer, and the
        // report says so.
        const bool old = relative.string().find("a-old") != std::string::npos;
        EXPECT_NE(testing::ReadFile(scratch / "host" / relative).find("ANSI_1256"),
                  std::string::npos);
        EXPECT_EQ(throughHost.out.find((in / relative).string() +
                                       ": code page ANSI_1252 to ANSI_1256") != std::string::npos,
                  old)
            << throughHost.out;
    }
    EXPECT_FALSE(fs::exists(scratch / "host" / "c-damaged.dxf"));
}

TEST_F(ConvertThroughHostProcess, AHostKilledMidBatchIsAClearErrorNamingTheDrawingsDone) {
    HostProcess host(u"Autocad.Application.24");
    ASSERT_TRUE(host.application);
    // The host dies once the second drawing is done.
    Watched said("2/4 ", [&] { host.Kill(); });
    const ToolResult result = Convert(
        {"--host", "com", "--to", "windows", "--out", (scratch / "host").string(), in.string()},
        &said);
    host.application.reset();
    EXPECT_EQ(result.status, 1);
    const std::string done = "the drawings done: " + (in / "a-old" / "r12.dxf").string() + ", " +
                             (in / "a-old" / "r2000.dxf").string();
    EXPECT_NE(result.err.find("the host went away or stopped answering"), std::string::npos)
        << result.err;
    EXPECT_NE(result.err.find(done), std::string::npos) << result.err;
    EXPECT_NE(result.err.find("d-r2018.dxf: not converted: the host went away"), std::string::npos)
        << result.err;
    EXPECT_TRUE(fs::exists(scratch / "host" / "a-old" / "r2000.dxf"));
    EXPECT_FALSE(fs::exists(scratch / "host" / "d-r2018.dxf"));
}

TEST_F(ConvertThroughHostProcess, NoHostRunningIsAClearError) {
    // The program itself, as the user starts it.
    const fs::path out = scratch / "out.txt";
    std::wstring command = L"cmd /c \"\"" +
                           (testing::ProgramFolder() / "navisaz-convert.exe").wstring() +
                           L"\" --host com --to windows --out \"" + (scratch / "host").wstring() +
                           L"\" \"" + in.wstring() + L"\" 2> \"" + out.wstring() + L"\"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    ASSERT_TRUE(CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr,
                               nullptr, &startup, &process));
    ASSERT_EQ(WaitForSingleObject(process.hProcess, 120000), WAIT_OBJECT_0);
    DWORD status = 0;
    GetExitCodeProcess(process.hProcess, &status);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    EXPECT_EQ(status, 1u);
    EXPECT_NE(testing::ReadFile(out).find("no CAD host is running"), std::string::npos)
        << testing::ReadFile(out);
    EXPECT_FALSE(fs::exists(scratch / "host"));
}

}  // namespace
}  // namespace navisaz

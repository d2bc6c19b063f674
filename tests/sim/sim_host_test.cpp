// The substitute host on its own: its command line, its user, its tables.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <numbers>
#include <optional>

#include "contract/member_table.h"
#include "contract/names.h"
#include "host_fixture.h"
#include "scratch_folder.h"
#include "sim/lin_file.h"
#include "sim/sim_objects.h"

namespace navisaz {
namespace {

namespace fs = std::filesystem;
using testing::HostFixture;

class SimHost : public HostFixture {
  protected:
    // Starts the host first, because everything after it goes through it; appending the scratch
    // folder to the support folders is what lets commands that search the support path find the
    // files tests write with WriteSupportFile.
    void SetUp() override {
        StartHost();
        host->supportFolders.push_back(Widen(support.string()));
        document = host->ActiveDocument();
    }
    // Binary mode keeps the line endings exactly as written, and the temporary stream closes at
    // the end of the statement, so the file is complete before the test's next command reads it.
    void WriteSupportFile(const std::string& name, const std::string& contents) {
        std::ofstream(support / name, std::ios::binary) << contents;
    }

    // Must stay declared before support: members are initialized in declaration order, and support
    // is built from scratch.path().
    testing::ScratchFolder scratch;
    fs::path support = scratch.path();
    // The active document taken in SetUp; tests drive the command line and the object model
    // through it.
    std::shared_ptr<AcadDocument> document;
};

// Two line types, each a "*NAME,description" header followed by an "A," pattern line; the leading
// ";;" line is a comment and yields nothing, so parsing gives exactly two entries.
constexpr const char* SampleLin =
    ";; line types for tests\n"
    "*BORDER,Border __ __ . __ __ .\n"
    "A,.5,-.25,.5,-.25,0,-.25\n"
    "\n"
    "*FENCE,Fence ---x---x---\n"
    "A,.25,-.1,[\"X\",STANDARD,S=.1,X=-.05,Y=-.05],-.1\n";

// First checks a good file, then expects each bad file to throw a HostError whose message names
// the offending line.
TEST(LinFile, ReadsLineTypesAndNamesTheBadLine) {
    const std::vector<sim::LinetypeData> linetypes = sim::ParseLinFile(SampleLin, "test.lin");
    ASSERT_EQ(linetypes.size(), 2u);
    EXPECT_EQ(linetypes[0].name, u"BORDER");
    EXPECT_EQ(linetypes[0].description, u"Border __ __ . __ __ .");
    EXPECT_EQ(linetypes[0].pattern, (std::vector<double>{.5, -.25, .5, -.25, 0, -.25}));
    // The bracketed text element in FENCE is not a dash length, so the pattern keeps only the
    // three numbers around it: .25, -.1, -.1.
    EXPECT_EQ(linetypes[1].pattern, (std::vector<double>{.25, -.1, -.1}));

    struct Bad {
        const char* contents;
        const char* message;
    };
    const Bad bad[] = {
        {"*A,one\n*B,two\nA,1\n", "line 2"},
        {"A,1,-1\n", "line 1"},
        {"*A,x\nA,1,abc\n", "line 2: \"abc\""},
        {"*A,x\n", "line 1"},
        {"*A,x\nB,1\n", "line 2"},
    };
    // Reaching ADD_FAILURE means the parser accepted a bad file; the check is a substring search,
    // so any wording around "line N" passes.
    for (const Bad& b : bad) {
        try {
            sim::ParseLinFile(b.contents, "bad.lin");
            ADD_FAILURE() << b.contents;
        } catch (const HostError& error) {
            EXPECT_NE(std::string(error.what()).find(b.message), std::string::npos) << error.what();
        }
    }
}

// Commands typed as one line each: \r separates answers, and Escape ends -style after its answers;
// a space ends a command name or a value, so one line can set several variables.
TEST_F(SimHost, CommandLineRecordsVerbatimAndDoesWhatTheMacrosSay) {
    document->SendCommand(u"-style Titles\rarial.ttf\r      \x1b");
    document->SendCommand(u"celtscale 2.5 ");
    document->SendCommand(u"hpname NET hpang 30 hpscale 4 ");
    document->SendCommand(u"re ");
    document->SendCommand(u"r ");
    document->SendCommand(u"frobnicate ");
    // One log entry per SendCommand, stored exactly as sent, including the \r and Escape
    // characters.
    EXPECT_EQ(host->commandLog.size(), 6u);
    EXPECT_EQ(host->commandLog[0], u"-style Titles\rarial.ttf\r      \x1b");
    EXPECT_EQ(drawing().Variable(u"TEXTSTYLE").ToString(), u"Titles");
    EXPECT_EQ(drawing().FindTextStyle(u"titles")->fontFile, u"arial.ttf");
    EXPECT_EQ(drawing().Variable(u"CELTSCALE").ToDouble(), 2.5);
    EXPECT_EQ(drawing().Variable(u"HPNAME").ToString(), u"NET");
    // HPANG is typed in degrees and kept in radians: 30 × π/180 = π/6 ≈ 0.5236.
    EXPECT_NEAR(drawing().Variable(u"HPANG").ToDouble(), std::numbers::pi / 6, 1e-12);
    EXPECT_EQ(drawing().Variable(u"HPSCALE").ToDouble(), 4.0);
    // The unknown name is echoed upper-cased in the host's message.
    EXPECT_EQ(host->history.back(), u"Unknown command \"FROBNICATE\".  Press F1 for help.");
    // None of the six lines may leave a command waiting for input.
    EXPECT_FALSE(host->Busy());
}

// What the user answers the host's own commands with in Persian or Arabic-Indic digits is a
// number; a name keeps its digits as typed.
TEST_F(SimHost, AnswersInPersianDigitsAreNumbers) {
    // The layer has to exist before CLAYER can be set to it.
    drawing().layers.push_back({.name = u"لایه۲"});
    // "۲٫۵" is Persian two, Persian decimal separator, five, read as 2.5; "٣٠" in Arabic-Indic
    // digits is 30 degrees, giving π/6; "۳" is colour 3.
    document->SendCommand(u"celtscale ۲٫۵ hpang ٣٠ cecolor ۳ clayer لایه۲ ");
    EXPECT_EQ(drawing().Variable(u"CELTSCALE").ToDouble(), 2.5);
    EXPECT_NEAR(drawing().Variable(u"HPANG").ToDouble(), std::numbers::pi / 6, 1e-12);
    EXPECT_EQ(drawing().Variable(u"CECOLOR").ToString(), u"3");
    // A name is not a number: the layer name keeps its Persian digit rather than turning into "2".
    EXPECT_EQ(drawing().Variable(u"CLAYER").ToString(), u"لایه۲");
    EXPECT_FALSE(host->Busy());
}

// Every name of the host's own commands starts that command, with or without the prefixes that
// choose the English or built-in version; what is no command's name is an unknown command.
TEST(SimCommandLine, EachCommandStartsByEveryOneOfItsNames) {
    // What a typed name leads to: Answers waits for answers with no pending interactive command,
    // Polyline and Hatch leave one pending, Nothing finishes at once, and Unknown is refused.
    enum class Starts { Answers, Polyline, Hatch, Nothing, Unknown };
    struct Case {
        std::u16string typed;
        Starts starts;
        // Empty means the expected last history line is "Command: " followed by what was typed.
        std::u16string lastLine{};  // when not "Command: " and what was typed
    };
    // The dashed forms "-lt" and "-style" are commands while "lt" and "style" are not, and a lone
    // "_" is not stripped down to an empty name.
    const Case cases[] = {
        {u"-style", Starts::Answers},
        {u"_.-STYLE", Starts::Answers},
        {u"-lt", Starts::Answers},
        {u"-Linetype", Starts::Answers},
        {u"celtscale", Starts::Answers},
        {u"_TextStyle", Starts::Answers},
        {u"pl", Starts::Polyline},
        {u"_.PLINE", Starts::Polyline},
        {u"h", Starts::Hatch},
        {u"hatch", Starts::Hatch},
        {u"bh", Starts::Hatch},
        {u"_bhatch", Starts::Hatch},
        {u"r", Starts::Nothing},
        {u"Redraw", Starts::Nothing},
        {u"re", Starts::Nothing, u"Regenerating model."},
        {u"._regen", Starts::Nothing, u"Regenerating model."},
        {u"lt", Starts::Unknown, u"Unknown command \"LT\".  Press F1 for help."},
        {u"style", Starts::Unknown, u"Unknown command \"STYLE\".  Press F1 for help."},
        {u"_", Starts::Unknown, u"Unknown command \"_\".  Press F1 for help."},
    };
    for (const Case& c : cases) {
        // A fresh world for each case, so a command left waiting by one case cannot swallow the
        // next case's input.
        testing::HostWorld world;
        world.StartHost();
        sim::SimApplication& host = *world.host;
        // The trailing space ends the command name, as Enter would.
        host.TypeCommand(world.drawing(), c.typed + u" ");
        const std::u16string lastLine = c.lastLine.empty() ? u"Command: " + c.typed : c.lastLine;
        EXPECT_EQ(host.history.back(), lastLine) << Narrow(c.typed);
        // Only Polyline and Hatch set a pending command; Answers keeps the host busy with None
        // pending.
        const sim::HostCommand pending = c.starts == Starts::Polyline ? sim::HostCommand::Polyline
                                         : c.starts == Starts::Hatch  ? sim::HostCommand::Hatch
                                                                      : sim::HostCommand::None;
        EXPECT_EQ(host.pendingCommand, pending) << Narrow(c.typed);
        // Busy exactly for Answers, Polyline and Hatch.
        EXPECT_EQ(host.Busy(), c.starts != Starts::Nothing && c.starts != Starts::Unknown)
            << Narrow(c.typed);
    }
}

// Lisp-looking lines with escaped quotes and stray parentheses come back at once, whatever
// they hold (one of them once kept the command line splitting forever).
TEST_F(SimHost, TheCommandLineReturnsOnAnyLispLine) {
    // Unbalanced quotes, escaped quotes, stray closing parentheses and unclosed opening ones, each
    // ended with \r.
    for (const char16_t* line : {u"(a \"\\\"\" ) \")\r", u"())\r", u"(\")\r", u"(a ) ) )\r",
                                 u"(\"\\\")\r", u"(setvar \"x\" ))\r", u"((((\r"}) {
        document->SendCommand(line);
        // The command line must have returned, not be stuck waiting or splitting.
        EXPECT_FALSE(host->Busy()) << Narrow(line);
    }
}

TEST_F(SimHost, LinetypesLoadFromFilesOnTheSupportPath) {
    WriteSupportFile("acad.lin", SampleLin);
    // Sets the current line type to BORDER; because nothing is loaded yet the name is unknown, and
    // CELTYPE stays at its starting value.
    document->SendCommand(u"-lt s BORDER\r\r");
    EXPECT_EQ(drawing().Variable(u"CELTYPE").ToString(), u"ByLayer");  // not loaded yet
    // The load line the support installer sends.
    document->SendCommand(
        u"(command \"_.-linetype\" \"_load\" \"*\" \"acad.lin\")(while (eq 1 (logand 1 "
        u"(getvar 'cmdactive))) (command \"\")) ");
    // The while loop answers "" for as long as bit 1 of CMDACTIVE is set, so the load line has to
    // leave no command running.
    EXPECT_FALSE(host->Busy());
    // Loading "*" brought in every line type in the file, FENCE included.
    EXPECT_NE(drawing().FindLinetype(u"FENCE"), nullptr);
    document->SendCommand(u"-lt s BORDER\r\r");
    EXPECT_EQ(drawing().Variable(u"CELTYPE").ToString(), u"BORDER");

    // Through the object model: loading one that exists is refused, all skips those.
    const auto linetypes = document->Linetypes();
    // Naming a line type that is already loaded throws, "*" quietly skips the loaded ones, and a
    // file not on the support path throws.
    EXPECT_THROW(linetypes->Load(u"BORDER", u"acad.lin"), HostError);
    EXPECT_NO_THROW(linetypes->Load(u"*", u"acad.lin"));
    EXPECT_THROW(linetypes->Load(u"*", u"missing.lin"), HostError);
}

TEST_F(SimHost, LispFilesDefineTheirCommands) {
    WriteSupportFile("kateb.lsp",
                     "; writes a text\n(defun C:Kateb (/ p s)\n  (setq p (getpoint \"Point: \"))\n"
                     "  (princ))\n(defun helper () nil)\n");
    // Before the file is loaded, its command is unknown.
    document->SendCommand(u"kateb\r");
    EXPECT_EQ(host->history.back(), u"Unknown command \"KATEB\".  Press F1 for help.");
    // LOAD in any case finds the file on the support path; only the C:-prefixed defun becomes a
    // command, KATEB.
    document->SendCommand(u"(Load \"kateb.lsp\")\r");
    document->SendCommand(u"kateb\r");
    // The run list keeps the name as the user typed it, lower case.
    EXPECT_EQ(host->Commands().LispCommandsRun(), std::vector<std::u16string>{u"kateb"});
    EXPECT_FALSE(host->Commands().LispCommands().contains(u"HELPER"));
    document->SendCommand(u"(Load \"nowhere.lsp\")\r");
    // A missing file is reported on the command line, quoting the name as given, rather than
    // thrown.
    EXPECT_EQ(host->history.back(), u"; error: LOAD failed: \"nowhere.lsp\"");
}

// A file name the system refuses to look up (longer than a name may be) is a file not found, in
// every command that looks files up, not a failure that ends the program.
TEST_F(SimHost, FileNamesTooLongToLookUpAreFilesNotFound) {
    // 300 repeated letters in one path component, more than a file name may hold, so the system
    // refuses the lookup itself.
    const std::u16string longName = u"x/" + std::u16string(300, u'\u064A') + u".lsp";
    document->SendCommand(u"(load \"" + longName + u"\")\r");
    EXPECT_EQ(host->history.back(), u"; error: LOAD failed: \"" + longName + u"\"");
    // Loads every line type from that file; the not-found line is searched anywhere in the history
    // because the command goes on after reporting it.
    document->SendCommand(u"-lt l * " + longName + u"\r\r");
    EXPECT_TRUE(std::ranges::find(host->history, u"Can't find file \"" + longName + u"\".") !=
                host->history.end());
    // Through the object model the same lookup fails as a HostError, not as some other exception.
    EXPECT_THROW(document->LoadShapeFile(longName), HostError);
}

TEST_F(SimHost, InItsOwnCommandTheHostRefusesCallsOnItsDrawings) {
    // "pl " starts the host's polyline and leaves it waiting for points.
    document->SendCommand(u"pl ");
    ASSERT_TRUE(host->Busy());
    // Each of these calls the host or one of its drawings while the host's own command runs, and
    // each must be refused with HostCallRefused, including sending another command.
    const std::vector<std::function<void()>> calls = {
        [&] { host->ActiveDocument(); },
        [&] { host->Preferences()->Output(); },
        [&] { document->SendCommand(u"re "); },
        [&] { document->ModelSpace()->Count(); },
        [&] { document->Utility()->Prompt(u"x"); },
        [&] { document->GetVariable(u"CLAYER"); },
    };
    for (const auto& call : calls) {
        EXPECT_THROW(call(), HostCallRefused);
    }
    // The user draws the polyline and presses Enter.
    drawing().SetVariable(u"CELTSCALE", Variant(3.0));
    user->QueuePoint(0, 0);
    user->QueuePoint(10, 0);
    user->QueuePoint(10, 5);
    user->QueueEnter();
    // Consumes the three queued points and the Enter, giving a lightweight polyline with three
    // vertices.
    host->RunPendingCommand();
    EXPECT_FALSE(host->Busy());
    ASSERT_EQ(drawing().modelSpace.size(), 1u);
    const sim::EntityData& polyline = *drawing().modelSpace[0];
    EXPECT_EQ(polyline.kind, sim::EntityKind::LwPolyline);
    EXPECT_EQ(polyline.points.size(), 3u);
    EXPECT_EQ(polyline.linetypeScale, 3.0);
    // The second point is asked with the first point, (0,0,0), as its base.
    EXPECT_EQ(user->pickBases[1], (Point3{0, 0, 0}));  // rubber band from the last point
}

TEST_F(SimHost, InteractiveHatchFillsTheChosenOutlines) {
    // A closed three-point outline; the open two-point polyline added next must be skipped.
    sim::EntityRef outline =
        AddEntity(sim::EntityKind::LwPolyline, {{0, 0, 0}, {4, 0, 0}, {4, 4, 0}});
    outline->closed = true;
    sim::EntityRef open = AddEntity(sim::EntityKind::LwPolyline, {{0, 0, 0}, {4, 0, 0}});
    // Hatch variables set beforehand are what the interactive hatch uses for pattern and scale.
    document->SendCommand(u"hpname ANSI37 hpscale 2 ");
    document->SendCommand(u"h ");
    EXPECT_TRUE(host->Busy());
    user->QueueSelection({outline->handle, open->handle});
    host->RunPendingCommand();
    // Two polylines plus the hatch, which is appended last.
    ASSERT_EQ(drawing().modelSpace.size(), 3u);
    const sim::EntityData& hatch = *drawing().modelSpace[2];
    EXPECT_EQ(hatch.kind, sim::EntityKind::Hatch);
    EXPECT_EQ(hatch.hatch->patternName, u"ANSI37");
    EXPECT_EQ(hatch.hatch->patternScale, 2.0);
    EXPECT_EQ(hatch.hatch->loops.size(), 1u);  // the open polyline is no boundary
}

TEST_F(SimHost, GetIntegerAndTypedText) {
    const auto utility = document->Utility();
    struct Case {
        std::int32_t bits;
        std::vector<sim::TypedAnswer> answers;
        std::optional<std::int32_t> result;  // nullopt: fails
        std::string message;
    };
    using K = sim::TypedAnswer::Kind;
    // 128 returns typed text as a keyword failure; with 0 text is refused and the question asked
    // again; Cancel fails with "cancelled"; 1 refuses a bare Enter and asks again.
    const Case cases[] = {
        {128, {{K::Integer, 5, u""}}, 5, ""},
        {128, {{K::Text, 0, u"abc"}}, std::nullopt, UserInputIsAKeyword},
        {0, {{K::Text, 0, u"abc"}, {K::Integer, 7, u""}}, 7, ""},  // asked again
        {0, {{K::Cancel, 0, u""}}, std::nullopt, "cancelled"},
        {1, {{K::Enter, 0, u""}, {K::Integer, 2, u""}}, 2, ""},
    };
    for (const Case& c : cases) {
        for (const auto& answer : c.answers)
            user->Queue(answer);
        // Set for each case right before the call it applies to.
        utility->InitializeUserInput(c.bits, Variant(u"1"));
        if (c.result) {
            EXPECT_EQ(utility->GetInteger(Variant(u"n?")), *c.result);
        } else {
            try {
                utility->GetInteger(Variant(u"n?"));
                ADD_FAILURE() << "no failure";
            } catch (const HostError& error) {
                EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos);
            }
        }
        // Every queued answer was used, including the refused ones, so a re-ask really took place.
        EXPECT_EQ(user->Pending(), 0u);
    }
}

TEST_F(SimHost, LateBindingByNameInAnyCase) {
    document->Layers()->Add(u"ROADS");
    // The lookup by name ignores case: "roads" finds the layer added as ROADS.
    const auto layer = document->Layers()->Item(Variant(u"roads"));
    // Reaches the document and sets its active layer purely by member names in mixed case, passing
    // the layer as a Dispatch.
    const Variant active = host->Invoke(u"ACTIVEDOCUMENT", CallKind::PropertyGet, {});
    active.ToObject()->Invoke(u"activelayer", CallKind::PropertyPut,
                              {Variant(std::static_pointer_cast<Dispatch>(layer))});
    EXPECT_EQ(drawing().Variable(u"CLAYER").ToString(), u"ROADS");
    // A name that no member has throws rather than answering empty.
    EXPECT_THROW(host->Invoke(u"NoSuchMember", CallKind::Method, {}), HostError);
}

// What each object answers by name, row by row and in order: properties read and write, a
// put without a value reads, a read-only property answers its value to a put and keeps it, a
// method wants its arguments, and a member the member table does not give the object's type is
// not known at all.
TEST_F(SimHost, LateBoundMembersAnswerAsTheirListsSay) {
    const EntityPtr text = document->ModelSpace()->AddText(u"abc", tacad::MakePoint(0, 0, 0), 2);
    const auto layer = document->Layers()->Item(Variant(u"0"));
    const auto style = document->TextStyles()->Item(Variant(u"Standard"));
    enum Target { Host, Document, Entity, Layer, Style };
    // Indexed by Target, so the order here must match the enum.
    const std::shared_ptr<Dispatch> targets[] = {host, document, text, layer, style};
    constexpr auto Get = CallKind::PropertyGet;
    constexpr auto Put = CallKind::PropertyPut;
    constexpr auto Call = CallKind::Method;
    // An empty optional: the row expects the call to throw.
    const std::optional<Variant> Unknown;
    struct Row {
        Target target;
        const char16_t* member;
        CallKind kind;
        std::vector<Variant> args;
        std::optional<Variant> answer;  // none: the call fails
    };
    // Rows depend on order: a put is followed by a get that sees its value, as with Visible,
    // Height and fontFile.
    const Row rows[] = {
        {Host, u"hwnd", Get, {}, Variant(std::int32_t{4242})},
        {Host, u"Visible", Put, {Variant(true)}, Variant()},
        {Host, u"VISIBLE", Get, {}, Variant(true)},
        {Document, u"GetVariable", Call, {Variant(u"clayer")}, Variant(u"0")},
        {Document, u"GetVariable", Call, {}, Unknown},
        {Document, u"SetVariable", Call, {Variant(u"CLAYER")}, Unknown},
        {Document, u"activespace", Get, {}, Variant(std::int32_t{1})},
        {Document, u"TextString", Get, {}, Unknown},
        {Entity, u"Height", Put, {Variant(5.0)}, Variant()},
        {Entity, u"height", Get, {}, Variant(5.0)},
        {Entity, u"EntityType", Put, {Variant(std::int32_t{7})}, Variant(std::int32_t{32})},
        {Entity, u"Rotation", Get, {}, Variant(0.0)},
        {Entity, u"Lineweight", Get, {}, Unknown},
        {Layer, u"color", Put, {}, Variant(std::int32_t{7})},
        {Layer, u"Lineweight", Get, {}, Variant(std::int32_t{-3})},
        {Layer, u"Height", Get, {}, Unknown},
        {Style, u"fontFile", Put, {Variant(u"naskhd.shx")}, Variant()},
        {Style, u"FONTFILE", Get, {}, Variant(u"naskhd.shx")},
        {Style, u"Name", Put, {Variant(u"OTHER")}, Variant(u"Standard")},
        {Style, u"NoSuchMember", Call, {}, Unknown},
    };
    for (const Row& row : rows) {
        // Names the member in any failure message.
        SCOPED_TRACE(Narrow(row.member));
        Dispatch& target = *targets[row.target];
        if (row.answer) {
            EXPECT_EQ(target.Invoke(row.member, row.kind, row.args), *row.answer);
        } else {
            EXPECT_THROW(target.Invoke(row.member, row.kind, row.args), HostError);
        }
    }
    // The puts on EntityType and Name answered values but changed nothing.
    EXPECT_EQ(text->EntityType(), EntityTypeCode::Text);
    EXPECT_EQ(style->Name(), u"Standard");
}

// The host implements every member of the contract: each row of the member table, called on an
// object of its type, reaches the host's own method, whatever the host then answers.
TEST_F(SimHost, AnswersEveryMemberOfTheTable) {
    const EntityPtr text = document->ModelSpace()->AddText(u"abc", tacad::MakePoint(0, 0, 0), 2);
    const auto preferences = host->Preferences();
    const auto selectionSets = document->SelectionSets();
    const auto styles = document->TextStyles();
    const auto layers = document->Layers();
    const auto linetypes = document->Linetypes();
    const auto layouts = document->Layouts();
    // One live object per non-entity type; every entity row is served by the text entity instead.
    const std::map<ObjectType, std::shared_ptr<Dispatch>> objects = {
        {ObjectType::Application, host},
        {ObjectType::Preferences, preferences},
        {ObjectType::PreferencesOutput, preferences->Output()},
        {ObjectType::PreferencesFiles, preferences->Files()},
        {ObjectType::Documents, host->Documents()},
        {ObjectType::Document, document},
        {ObjectType::Block, document->ModelSpace()},
        {ObjectType::Blocks, document->Blocks()},
        {ObjectType::Layouts, layouts},
        {ObjectType::Layout, layouts->Item(Variant(std::int32_t{0}))},
        {ObjectType::Plot, document->Plot()},
        {ObjectType::Utility, document->Utility()},
        {ObjectType::SelectionSets, selectionSets},
        {ObjectType::SelectionSet, selectionSets->Add(u"all")},
        {ObjectType::TextStyles, styles},
        {ObjectType::TextStyle, styles->Item(Variant(u"Standard"))},
        {ObjectType::Layers, layers},
        {ObjectType::Layer, layers->Item(Variant(u"0"))},
        {ObjectType::Linetypes, linetypes},
        {ObjectType::Linetype, linetypes->Item(Variant(std::int32_t{0}))},
    };
    // Confirms the text really is a Text, since every entity row is sent to it.
    EXPECT_EQ(TypeOfObject(*text), ObjectType::Text);
    std::size_t served = 0;
    for (const MemberRow& row : MemberTable()) {
        SCOPED_TRACE(std::string(ObjectTypeName(row.object)) + "." + Narrow(row.name));
        Dispatch& target = IsEntity(row.object) ? *text : *objects.at(row.object);
        if (!IsEntity(row.object)) {
            EXPECT_EQ(TypeOfObject(target), row.object);
        }
        // One empty Variant per declared argument, which is why a member may fail on its arguments
        // without failing the test.
        std::vector<Variant> args(row.arguments.size());
        try {
            row.serve(target, args);
        } catch (const HostError& error) {
            // A member called without its arguments, or on a kind that lacks it, may fail; one
            // the host does not implement answers the contract's own failure.
            EXPECT_STRNE(error.what(), "Object does not support this property or method");
        }
        ++served;
    }
    // Guards against the loop passing vacuously over an empty or nearly empty table.
    EXPECT_GT(served, 100u);
}

TEST_F(SimHost, TablesHandBackExistingEntries) {
    const auto styles = document->TextStyles();
    const std::int32_t count = styles->Count();
    // Adding a name that already exists, in another case, hands back the existing entry with its
    // font, and the count rises by only one.
    styles->Add(u"farsi")->put_fontFile(u"naskhd.shx");
    EXPECT_EQ(styles->Add(u"FARSI")->fontFile(), u"naskhd.shx");
    EXPECT_EQ(styles->Count(), count + 1);
    const auto layers = document->Layers();
    layers->Add(u"A")->put_color(3);
    EXPECT_EQ(layers->Add(u"a")->color(), 3);
    // 7 is not one of the standard lineweights, so the put is refused.
    EXPECT_THROW(layers->Add(u"A")->put_Lineweight(7), HostError);  // not a standard weight
    document->SelectionSets()->Add(u"S");
    // Selection set names clash regardless of case.
    EXPECT_THROW(document->SelectionSets()->Add(u"s"), HostError);  // duplicate set name
}

TEST_F(SimHost, EntitiesAnswerOnlyForWhatTheyHave) {
    AddEntity(sim::EntityKind::Point, {{1, 2, 3}});
    // The point added just before is item 0 of model space.
    const EntityPtr point = document->ModelSpace()->Item(Variant(0));
    EXPECT_EQ(point->ObjectName(), u"AcDbPoint");
    EXPECT_EQ(point->Coordinates(), Variant(Variant::Array{1.0, 2.0, 3.0}));
    // A point has no text and no Backward flag, so both members throw.
    EXPECT_THROW(point->TextString(), HostError);
    EXPECT_THROW(point->put_Backward(true), HostError);
    // Delete removes the entity from model space, and the wrapper that still refers to it throws
    // on any use.
    point->Delete();
    EXPECT_THROW(point->ObjectName(), HostError);
    EXPECT_TRUE(drawing().modelSpace.empty());

    // An erased entity stays in the selection sets that hold it: the numbering of the others
    // stays, and using it through the set is the host's error.
    AddEntity(sim::EntityKind::Text);
    AddEntity(sim::EntityKind::Text);
    const auto set = document->SelectionSets()->Add(u"PICKED");
    user->QueueSelection({drawing().modelSpace[0]->handle, drawing().modelSpace[1]->handle});
    set->SelectOnScreen(Variant(), Variant());
    ASSERT_EQ(set->Count(), 2);
    // The erased entity stays counted, so item 1 still names the second text and its default text
    // is readable.
    set->Item(Variant(0))->Delete();
    EXPECT_EQ(set->Count(), 2);
    EXPECT_THROW(set->Item(Variant(0))->TextString(), HostError);
    EXPECT_EQ(set->Item(Variant(1))->TextString(), u"text");

    struct TypeCode {
        sim::EntityKind kind;
        std::int32_t code;
    };
    for (const TypeCode t : {TypeCode{sim::EntityKind::Insert, 7},
                             {sim::EntityKind::Hatch, 17},
                             {sim::EntityKind::Line, 19},
                             {sim::EntityKind::LwPolyline, 24}}) {
        // Each kind maps to the numeric type code its contract enum carries.
        EXPECT_EQ(CodeOf(sim::TypeCodeOf(t.kind)), t.code);
    }
}

TEST_F(SimHost, TextExtentsFollowTheCharacterWidthRule) {
    const EntityPtr text = document->ModelSpace()->AddText(u"abcd", tacad::MakePoint(10, 20, 0), 2);
    Variant low, high;
    text->GetBoundingBox(low, high);
    EXPECT_EQ(PointFromVariant(low), (Point3{10, 20, 0}));
    // Width is characters × height × CharacterWidthInHeights: 4 × 2 × that factor to the right of
    // x = 10, and the top is 20 + height 2 = 22.
    EXPECT_EQ(PointFromVariant(high), (Point3{10 + 4 * 2 * sim::CharacterWidthInHeights, 22, 0}));
    text->put_Backward(true);
    text->GetBoundingBox(low, high);
    // Backward mirrors the extent to the left of the insertion point, keeping the same width.
    EXPECT_EQ(PointFromVariant(low), (Point3{10 - 4 * 2 * sim::CharacterWidthInHeights, 20, 0}));
    EXPECT_EQ(PointFromVariant(high), (Point3{10, 22, 0}));
}

TEST_F(SimHost, BlocksInsertByNameOrFromADrawingFile) {
    const auto space = document->ModelSpace();
    // An unknown block name throws.
    EXPECT_THROW(space->InsertBlock(tacad::MakePoint(0, 0, 0), u"TREE", 1, 1, 1, 0, Variant()),
                 HostError);
    drawing().blocks.push_back({.name = u"TREE"});
    // Lookup ignores case, and the reference reports the name as it is stored in the table, TREE.
    const EntityPtr tree =
        space->InsertBlock(tacad::MakePoint(5, 5, 0), u"tree", 2, 2, 1, 0, Variant());
    EXPECT_EQ(tree->Name(), u"TREE");
    EXPECT_EQ(tree->EntityType(), EntityTypeCode::BlockReference);
    tree->put_XScaleFactor(3);
    EXPECT_EQ(tree->XScaleFactor(), 3.0);

    // By file, through the reader the DXF layer provides.
    EXPECT_THROW(space->InsertBlock(tacad::MakePoint(0, 0, 0), u"C:\\Blocks\\WELL.dwg", 1, 1, 1, 0,
                                    Variant()),
                 HostError);
    // Without a reader the file insert throws; with one, the block is named after the file's stem,
    // WELL, and holds the reader's single entity.
    host->drawingFileReader = [](const std::u16string&) {
        auto source = std::make_shared<sim::Drawing>();
        source->modelSpace.push_back(std::make_shared<sim::EntityData>());
        return source;
    };
    const EntityPtr well = space->InsertBlock(tacad::MakePoint(0, 0, 0), u"C:\\Blocks\\WELL.dwg", 1,
                                              1, 1, 0, Variant());
    EXPECT_EQ(well->Name(), u"WELL");
    ASSERT_NE(drawing().FindBlock(u"WELL"), nullptr);
    EXPECT_EQ(drawing().FindBlock(u"WELL")->entities.size(), 1u);
}

TEST_F(SimHost, SeveralHostsRunUnderTheirOwnProgIds) {
    auto other = std::make_shared<sim::SimApplication>();
    // Lookup by program id ignores case.
    hosts.Register(u"Autocad.Application.18", other);
    EXPECT_EQ(hosts.GetActiveObject(u"autocad.application.18"), other);
    // The fixture's own host still answers under its own id.
    EXPECT_EQ(hosts.GetActiveObject(u"Autocad.Application.24"), host);
    // Once the test drops its reference, the lookup fails, so registering a host does not keep it
    // alive; an id never registered fails the same way.
    other.reset();  // the host closed
    EXPECT_THROW(hosts.GetActiveObject(u"Autocad.Application.18"), HostLookupError);
    EXPECT_THROW(hosts.GetActiveObject(u"Autocad.Application.99"), HostLookupError);
}

}  // namespace
}  // namespace navisaz

/*
 * Checks the commands that draw catalogue features in a simulated host: inserting blocks, setting
 * hatch and polyline defaults, restyling picked entities, loading missing line types and blocks
 * from the support folders, and recording which library blocks exist. The fixture joins the
 * catalogue fixture's store to a host world. RUNPATH points at the test folder, so support files
 * are looked up under it, and DASHED and RAILWAY are added as line types before FeatureCommands
 * connects. Each command runs through RunGuarded, so failures end up in platform.errors or
 * platform.messages.
 */
#include "catalogue/feature_commands.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <numbers>

#include "catalogue/catalogue_fixture.h"
#include "commands/command_context.h"
#include "contract/names.h"
#include "dxf/dxf_file.h"
#include "host_fixture.h"

namespace navisaz {
namespace {

// The two positions recorded for the TFStandard window: parent 0 at the origin, and the host
// window (4242, the handle StartHost sets) at 671,36.
const std::u16string Aside = u"parent of TFStandard: 0 at 0,0";
const std::u16string InHost = u"parent of TFStandard: 4242 at 671,36";

// A block drawing: one circle on layer 0.
void WriteBlockDrawing(const std::filesystem::path& path) {
    sim::Drawing block;
    sim::EntityRef circle = block.AddEntity(block.modelSpace, sim::EntityKind::Circle);
    circle->points = {{0, 0, 0}};
    circle->radius = 1;
    std::filesystem::create_directories(path.parent_path());
    // Written as DXF, because SetUp makes the host read its drawing files as DXF.
    dxf::SaveDxf(block, path);
}

class FeatureCommandsTest : public testing::CatalogueFixture, public testing::HostWorld {
  protected:
    void SetUp() override {
        CatalogueFixture::SetUp();
        StartHost();
        dxf::ReadDrawingFilesAsDxf(*host);
        // Support folders such as CADSupport are found under the test folder through this setting.
        platform.settings[{u"Navisaz", u"RUNPATH"}] = Widen(folder.string()) + u"/";
        for (const char16_t* name : {u"DASHED", u"RAILWAY"})
            drawing().linetypes.push_back({.name = name});
        commands = std::make_unique<FeatureCommands>(platform, hosts);
        ASSERT_TRUE(commands->Connected());
        // Cleared after connecting, so that only the commands' own events and macros are compared.
        platform.events.clear();
        host->commandLog.clear();
    }
    void Run(const std::function<void()>& command) { RunGuarded(platform, command); }
    // Keeps only the TFStandard placement events, in the order they happened.
    std::vector<std::u16string> Placements() const {
        std::vector<std::u16string> moves;
        for (const auto& event : platform.events)
            if (event.starts_with(u"parent of"))
                moves.push_back(event);
        return moves;
    }
    std::vector<sim::EntityRef> Inserts() {
        std::vector<sim::EntityRef> inserts;
        for (const sim::EntityRef& e : drawing().modelSpace)
            if (e->kind == sim::EntityKind::Insert)
                inserts.push_back(e);
        return inserts;
    }
    std::unique_ptr<FeatureCommands> commands;
};

// The block scale is the map scale itself: denominator / 1000 gives 0.05 for 1:50, 0.5 for 1:500
// and 10 for 1:10000. The insert goes on the feature's layer, which becomes current. The window
// first moves aside and finally returns into the host.
TEST_F(FeatureCommandsTest, BlockScaleFollowsTheMapScale) {
    drawing().blocks.push_back({.name = u"TREE"});
    for (const auto& [denominator, factor] : {std::pair{50, 0.05}, {500, 0.5}, {10000, 10.0}}) {
        user->QueuePoint(10, 20);
        Run([&, d = denominator] { commands->Block(Feature(1), d / 1000.0, DrawMode::New); });
        const sim::EntityRef insert = Inserts().back();
        EXPECT_EQ(insert->block->blockName, u"TREE");
        EXPECT_EQ(insert->insertion, (Point3{10, 20, 0}));
        EXPECT_DOUBLE_EQ(insert->block->xScale, factor);
        EXPECT_DOUBLE_EQ(insert->block->yScale, factor);
        EXPECT_DOUBLE_EQ(insert->block->zScale, factor);
        EXPECT_EQ(insert->rotation, 0.0);
        EXPECT_EQ(insert->layer, u"TREE");
    }
    EXPECT_EQ(host->commandLog.back(), u"r ");
    EXPECT_EQ(drawing().Variable(u"CLAYER").ToString(), u"TREE");
    EXPECT_EQ(Placements().front(), Aside);
    EXPECT_EQ(Placements().back(), InHost);
    EXPECT_TRUE(platform.messages.empty());
}

// The hatch scale is written with one decimal, so 0.05 becomes 0.1. The line type scale is written
// with two, and CELTSCALE holds the same value. The hatch first resets the line type to
// CONTINUOUS.
TEST_F(FeatureCommandsTest, HatchAndPolylineSettingsFollowTheMapScale) {
    struct Case {
        int denominator;
        std::u16string hatchScale;     // written with one decimal
        std::u16string linetypeScale;  // written with two
        double celtscale;
    };
    for (const Case& c : {Case{50, u"hpscale 0.1 ", u"celtscale 0.05 ", 0.05},
                          Case{500, u"hpscale 0.5 ", u"celtscale 0.50 ", 0.5},
                          Case{10000, u"hpscale 10.0 ", u"celtscale 10.00 ", 10.0}}) {
        host->commandLog.clear();
        Run([&] { commands->Hatch(Feature(2), c.denominator / 1000.0, DrawMode::New); });
        EXPECT_EQ(host->commandLog,
                  (std::vector<std::u16string>{u"-lt s CONTINUOUS\r\r", u"hpname GRASS ",
                                               u"hpang 45.0 ", c.hatchScale, u"h "}));
        EXPECT_EQ(drawing().Variable(u"CLAYER").ToString(), u"GARDEN_H");
        // Escape ends the hatch command still running in the host, before the polyline macros are
        // sent.
        user->QueueEscape();
        host->RunPendingCommand();

        host->commandLog.clear();
        Run([&] { commands->Polyline(Feature(4), c.denominator / 1000.0, DrawMode::New); });
        EXPECT_EQ(host->commandLog,
                  (std::vector<std::u16string>{u"-lt s RAILWAY\r\r", c.linetypeScale, u"pl "}));
        EXPECT_EQ(drawing().Variable(u"CELTYPE").ToString(), u"RAILWAY");
        EXPECT_DOUBLE_EQ(drawing().Variable(u"CELTSCALE").ToDouble(), c.celtscale);
        EXPECT_EQ(drawing().Variable(u"CLAYER").ToString(), u"RAIL");
        EXPECT_EQ(drawing().FindLayer(u"RAIL")->color, 8);
        user->QueueEscape();
        host->RunPendingCommand();
    }
    EXPECT_TRUE(platform.messages.empty());
    EXPECT_TRUE(Placements().empty());  // the window stays where it is
}

// A feature's line type that the drawing lacks comes from the first line type file of the
// support tree that has it; one that no file has is left to the host to report, as before.
TEST_F(FeatureCommandsTest, ALineTypeTheDrawingLacksIsLoadedFromTheSupportTree) {
    // a.lin lacks NCC_WALL, while b.lin and c.lin both define it. The description checked below
    // shows that b.lin's definition is the one loaded.
    const std::filesystem::path lineTypes = folder / "CADSupport" / "LineTypes";
    std::filesystem::create_directories(lineTypes);
    std::ofstream(lineTypes / "a.lin") << "*FENCE,Fence\nA,1,-1\n";
    std::ofstream(lineTypes / "b.lin") << "*NCC_WALL,Wall ____\nA,1.0,-0.1\n";
    std::ofstream(lineTypes / "c.lin") << "*NCC_WALL,Another wall\nA,2.0,-0.2\n";
    // Two features are added whose line type is their own name, placing NCC_WALL second to last
    // and NOSUCH last.
    for (const char* linetype : {"NCC_WALL", "NOSUCH"}) {
        store->Insert({{"Farsi_Name", linetype},
                       {"Layer_DWG", "WALL"},
                       {"Color_DWG", "1"},
                       {"Style_DWG", linetype},
                       {"Weight_DWG", "0.5"},
                       {"Block_Name", "-"},
                       {"Hatch_Name", "-"}});
    }
    const std::vector<FeatureRecord> features = store->Features();
    host->history.clear();
    Run([&] { commands->Polyline(features[features.size() - 2], 0.5, DrawMode::New); });
    user->QueueEscape();
    host->RunPendingCommand();
    EXPECT_TRUE(platform.errors.empty());
    EXPECT_EQ(drawing().Variable(u"CELTYPE").ToString(), u"NCC_WALL");
    ASSERT_NE(drawing().FindLinetype(u"NCC_WALL"), nullptr);
    EXPECT_EQ(drawing().FindLinetype(u"NCC_WALL")->description, u"Wall ____");
    for (const std::u16string& line : host->history)
        EXPECT_EQ(line.find(u"not found"), std::u16string::npos) << Narrow(line);

    // For NOSUCH, CELTYPE stays NCC_WALL and the only report is the host's own line on its command
    // line. The platform records no error.
    Run([&] { commands->Polyline(features.back(), 0.5, DrawMode::New); });
    user->QueueEscape();
    host->RunPendingCommand();
    EXPECT_EQ(drawing().FindLinetype(u"NOSUCH"), nullptr);
    EXPECT_EQ(drawing().Variable(u"CELTYPE").ToString(), u"NCC_WALL");
    EXPECT_TRUE(platform.errors.empty());
    EXPECT_NE(std::find(host->history.begin(), host->history.end(),
                        u"Linetype \"NOSUCH\" not found. Use the LOAD option to load it."),
              host->history.end());
}

// An empty colour and a non-numeric weight end the command with one error, before any layer is
// made.
TEST_F(FeatureCommandsTest, BadNumbersInTheRecordEndTheCommandWithAMessage) {
    store->Insert({{"Farsi_Name", "bad"},
                   {"Layer_DWG", "BAD"},
                   {"Color_DWG", ""},
                   {"Weight_DWG", "x"},
                   {"Block_Name", "-"},
                   {"Hatch_Name", "-"}});
    const FeatureRecord bad = store->Features().back();
    Run([&] { commands->Polyline(bad, 0.5, DrawMode::New); });
    ASSERT_EQ(platform.errors.size(), 1u);
    EXPECT_EQ(drawing().FindLayer(u"BAD"), nullptr);
}

TEST_F(FeatureCommandsTest, MatchExistingRestylesByEntityKind) {
    sim::EntityRef line = AddEntity(sim::EntityKind::Line, {{0, 0, 0}, {1, 1, 0}});
    sim::EntityRef lw = AddEntity(sim::EntityKind::LwPolyline, {{0, 0, 0}, {2, 0, 0}});
    sim::EntityRef hatch = AddEntity(sim::EntityKind::Hatch, {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}});
    drawing().blocks.push_back({.name = u"B"});
    sim::EntityRef insert = AddEntity(sim::EntityKind::Insert);
    insert->block->blockName = u"B";
    sim::EntityRef circle = AddEntity(sim::EntityKind::Circle);
    circle->radius = 1;
    for (const sim::EntityRef& e : {line, lw, hatch, insert, circle})
        e->color = 1;
    // Set to user-defined so that the restyle can be seen switching it to predefined.
    hatch->hatch->patternType = CodeOf(HatchPatternType::UserDefined);
    // A snapshot of the circle, which the restyle must leave exactly as it was.
    const sim::EntityData circleBefore = *circle;
    user->QueueSelection({line->handle, lw->handle, hatch->handle, insert->handle, circle->handle});
    // The polyline button restyles a picked hatch and block too: the kind decides, and the
    // hatch layer it did not make is added.
    Run([&] { commands->Polyline(Feature(2), 2.0, DrawMode::MatchExisting); });
    EXPECT_EQ(platform.errors, std::vector<std::u16string>{});
    for (const sim::EntityRef& e : {line, lw}) {
        EXPECT_EQ(e->color, ColorByLayer);
        EXPECT_EQ(e->layer, u"GARDEN");
        EXPECT_TRUE(SameName(e->linetype, u"CONTINUOUS"));
        EXPECT_EQ(e->linetypeScale, 2.0);
    }
    EXPECT_EQ(hatch->color, ColorByLayer);
    EXPECT_EQ(hatch->layer, u"GARDEN_H");
    EXPECT_NE(drawing().FindLayer(u"GARDEN_H"), nullptr);
    EXPECT_EQ(hatch->hatch->patternName, u"GRASS");
    // A named pattern of the pattern file: a user-defined type would draw plain lines instead.
    EXPECT_EQ(hatch->hatch->patternType, CodeOf(HatchPatternType::Predefined));
    EXPECT_NEAR(hatch->hatch->patternAngle, std::numbers::pi / 4, 1e-12);
    EXPECT_EQ(hatch->hatch->patternScale, 2.0);
    // The insert takes the scale in x and y only; its z scale stays 1.
    EXPECT_EQ(insert->layer, u"GARDEN");
    EXPECT_EQ(insert->color, ColorByLayer);
    EXPECT_EQ(insert->block->xScale, 2.0);
    EXPECT_EQ(insert->block->yScale, 2.0);
    EXPECT_EQ(insert->block->zScale, 1.0);
    EXPECT_EQ(*circle, circleBefore);
    EXPECT_EQ(Placements(), (std::vector<std::u16string>{Aside, InHost}));
}

// An empty pick changes no entity, but the hatch layer is still made and becomes current.
TEST_F(FeatureCommandsTest, MatchExistingWithNothingPickedStillMakesTheLayer) {
    sim::EntityRef line = AddEntity(sim::EntityKind::Line, {{0, 0, 0}, {1, 1, 0}});
    const sim::EntityData before = *line;
    user->QueueSelection({});
    Run([&] { commands->Hatch(Feature(6), 0.5, DrawMode::MatchExisting); });
    EXPECT_EQ(*line, before);
    EXPECT_EQ(drawing().Variable(u"CLAYER").ToString(), u"BUILDING_H");
    EXPECT_EQ(Placements(), (std::vector<std::u16string>{Aside, InHost}));
}

// TREE is not in the drawing here. WELL is loaded from Blocks/WELL.dxf under the support folder
// and inserted at the map scale of 0.5, with no message.
TEST_F(FeatureCommandsTest, BlockComesFromTheBlockFolderWhenTheDrawingLacksIt) {
    WriteBlockDrawing(folder / "CADSupport" / "Blocks" / "WELL.dxf");
    user->QueuePoint(5, 5);
    Run([&] { commands->Block(Feature(5), 0.5, DrawMode::New); });
    ASSERT_EQ(Inserts().size(), 1u);
    EXPECT_EQ(Inserts()[0]->block->blockName, u"WELL");
    EXPECT_EQ(Inserts()[0]->block->xScale, 0.5);
    EXPECT_TRUE(platform.messages.empty());
    EXPECT_EQ(host->commandLog.back(), u"r ");
}

// With TANK nowhere, the message names it and nothing is inserted, but the layer is still made
// current.
TEST_F(FeatureCommandsTest, AMissingBlockIsNamedAndTheLayerStays) {
    user->QueuePoint(5, 5);
    Run([&] { commands->Block(Feature(7), 0.5, DrawMode::New); });
    EXPECT_TRUE(Inserts().empty());
    EXPECT_EQ(platform.messages, (std::vector<std::u16string>{u"بلاک يافت نشد    TANK"}));
    EXPECT_EQ(drawing().Variable(u"CLAYER").ToString(), u"TANK");
}

// An escaped pick inserts nothing and records one error, and the window still moves back into the
// host.
TEST_F(FeatureCommandsTest, ACancelledPickInsertsNothingAndBringsTheWindowBack) {
    drawing().blocks.push_back({.name = u"TREE"});
    user->QueueEscape();
    Run([&] { commands->Block(Feature(1), 0.5, DrawMode::New); });
    EXPECT_TRUE(Inserts().empty());
    EXPECT_EQ(platform.errors.size(), 1u);
    EXPECT_TRUE(platform.messages.empty());
    EXPECT_EQ(Placements(), (std::vector<std::u16string>{Aside, InHost}));
}

// The point filter lists only features marked as existing: 1 and 7 before loading, as the
// missing-library test shows, then 1 and 5 after it. So WELL is set and TANK cleared according to
// the library, and progress ends at 3 of 3.
TEST_F(FeatureCommandsTest, LibraryLoadRecordsWhichBlocksExist) {
    // The library holds TREE and WELL; TANK is nowhere.
    sim::Drawing library;
    for (const char16_t* name : {u"TREE", u"WELL"}) {
        sim::BlockDefinition block{.name = name};
        auto circle = std::make_shared<sim::EntityData>();
        circle->kind = sim::EntityKind::Circle;
        circle->points = {{0, 0, 0}};
        circle->radius = 1;
        circle->handle = library.NewHandle();
        block.entities.push_back(circle);
        library.blocks.push_back(std::move(block));
    }
    std::filesystem::create_directories(folder / "CADSupport");
    dxf::SaveDxf(library, folder / "CADSupport" / "BRMT2000-3.dxf");

    std::vector<std::pair<std::size_t, std::size_t>> progress;
    Run([&] {
        commands->LoadBlockLibrary(*store, 0.5, [&](std::size_t done, std::size_t total) {
            progress.emplace_back(done, total);
        });
    });
    EXPECT_TRUE(platform.errors.empty());
    // The references made while loading are removed again, but the WELL definition stays in the
    // drawing.
    EXPECT_TRUE(Inserts().empty());  // every reference the load made is gone again
    EXPECT_NE(drawing().FindBlock(u"WELL"), nullptr);
    EXPECT_EQ(progress.back(), (std::pair<std::size_t, std::size_t>{3, 3}));
    // The store is closed first, so that reopening the file reads what the load wrote.
    store.reset();
    FeatureStore reopened(file);
    FeatureFilter points;
    points.kind = FeatureKind::Point;
    EXPECT_EQ(reopened.FilteredIds(points), (std::vector<std::int64_t>{1, 5}));
}

// A missing library file records one error and leaves every isExist flag as it was.
TEST_F(FeatureCommandsTest, AMissingLibraryChangesNoIsExist) {
    Run([&] { commands->LoadBlockLibrary(*store, 0.5); });
    EXPECT_EQ(platform.errors.size(), 1u);
    FeatureFilter points;
    points.kind = FeatureKind::Point;
    EXPECT_EQ(store->FilteredIds(points), (std::vector<std::int64_t>{1, 7}));
}

}  // namespace
}  // namespace navisaz

// The substitute host's undo history: a command's changes undone and redone as one step, the
// drawing exactly as it was, the history's bounds, and the command line's u, undo and redo.

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "contract/names.h"
#include "host_fixture.h"

namespace navisaz {
namespace {

using sim::EntityKind;
using testing::HostFixture;

// Everything of a drawing undo has to bring back, by value.
struct Picture {
    std::vector<sim::EntityData> modelSpace;
    std::vector<sim::EntityData> paperSpace;
    std::vector<sim::TextStyleData> textStyles;
    std::vector<sim::LayerData> layers;
    std::vector<sim::LinetypeData> linetypes;
    std::vector<std::u16string> blocks;
    std::map<std::u16string, Variant> variables;
    std::uint64_t handleSeed;
    bool operator==(const Picture&) const = default;
};

Picture PictureOf(const sim::Drawing& d) {
    Picture p{{}, {}, d.textStyles, d.layers, d.linetypes, {}, d.Variables(), d.handleSeed};
    for (const sim::EntityRef& e : d.modelSpace)
        p.modelSpace.push_back(*e);
    for (const sim::EntityRef& e : d.paperSpace)
        p.paperSpace.push_back(*e);
    for (const sim::BlockDefinition& b : d.blocks)
        p.blocks.push_back(b.name);
    return p;
}

class Undo : public HostFixture {
  protected:
    void SetUp() override {
        StartHost();
        for (int i = 0; i < 200; ++i)
            AddEntity(i % 2 ? EntityKind::Text : EntityKind::Point, {{double(i), 0, 0}});
        drawing().undo.Reset(drawing());
        document = host->ActiveDocument();
    }

  public:
    std::shared_ptr<AcadEntity> Item(int index) {
        return document->ModelSpace()->Item(Variant(std::int32_t(index)));
    }
    std::vector<std::u16string> HistoryFrom(std::size_t first) {
        return {host->history.begin() + static_cast<std::ptrdiff_t>(first), host->history.end()};
    }
    std::shared_ptr<AcadDocument> document;
};

// A command's changes of every kind: one step takes them back and brings them again, down to the
// order of the entities and the handle seed.
TEST_F(Undo, OneStepUndoesAndRedoesWhateverACommandChanged) {
    const struct {
        const char* what;
        std::function<void(Undo&)> command;
    } commands[] = {
        {"a hundred texts rewritten",
         [](Undo& t) {
             for (int i = 1; i < 200; i += 2)
                 t.Item(i)->put_TextString(u"converted");
         }},
        {"texts added and moved",
         [](Undo& t) {
             auto space = t.document->ModelSpace();
             for (int i = 0; i < 5; ++i) {
                 auto text = space->AddText(u"new", PointVariant({double(i), 9, 0}), 2.5);
                 text->put_Rotation(0.5);
             }
             t.Item(3)->Move(PointVariant({0, 0, 0}), PointVariant({5, 5, 0}));
         }},
        {"entities erased from the middle, one changed first",
         [](Undo& t) {
             t.Item(5)->put_Height(7);
             t.Item(5)->Delete();
             t.Item(10)->Delete();
             t.Item(0)->Delete();
         }},
        {"an entity added and erased again",
         [](Undo& t) {
             t.document->ModelSpace()->AddText(u"gone", PointVariant({1, 1, 0}), 1)->Delete();
         }},
        {"styles, layers, variables and an entity's layer",
         [](Undo& t) {
             t.document->SendCommand(u"-style Titles\rarial.ttf\r      celtscale 2.5 ");
             t.document->Layers()->Add(u"Roads");
             t.Item(1)->put_Layer(u"Roads");
             t.document->SetVariable(u"HPSCALE", Variant(4.0));
         }},
    };
    for (const auto& c : commands) {
        sim::Drawing& d = drawing();
        d.undo.Reset(d);
        const Picture before = PictureOf(d);
        c.command(*this);
        ASSERT_TRUE(d.undo.EndStep(d)) << c.what;
        const Picture after = PictureOf(d);
        ASSERT_NE(before, after) << c.what;
        for (int round = 0; round < 2; ++round) {
            ASSERT_TRUE(d.undo.Undo(d)) << c.what;
            EXPECT_EQ(PictureOf(d), before) << c.what;
            ASSERT_TRUE(d.undo.Redo(d)) << c.what;
            EXPECT_EQ(PictureOf(d), after) << c.what;
        }
        EXPECT_EQ(d.undo.UndoSteps(), 1u) << c.what;
        d.undo.Undo(d);  // the next command starts from the same drawing
    }
}

TEST_F(Undo, AnUndoneAdditionIsErasedForTheProgramAndAChangeClearsRedo) {
    sim::Drawing& d = drawing();
    auto text = document->ModelSpace()->AddText(u"new", PointVariant({1, 1, 0}), 1);
    d.undo.EndStep(d);
    d.undo.Undo(d);
    EXPECT_THROW(text->TextString(), HostError);
    d.undo.Redo(d);
    EXPECT_EQ(text->TextString(), u"new");

    d.undo.Undo(d);
    Item(1)->put_TextString(u"other");  // a new change: the undone step is gone for good
    EXPECT_FALSE(d.undo.Redo(d));
    EXPECT_EQ(d.undo.RedoSteps(), 0u);
    // A value set to what it was changes nothing and makes no step.
    Item(3)->put_Height(Item(3)->Height());
    d.undo.EndStep(d);
    EXPECT_EQ(d.undo.UndoSteps(), 1u);
}

TEST_F(Undo, TheHistoryKeepsItsNewestStepsAndKnowsWhetherTheDrawingIsAsSaved) {
    sim::Drawing& d = drawing();
    const std::size_t steps = sim::UndoHistory::MaxSteps + 20;
    std::vector<Picture> pictures{PictureOf(d)};
    EXPECT_FALSE(d.undo.Modified());
    for (std::size_t i = 0; i < steps; ++i) {
        Item(1)->put_TextString(u"step " + Widen(std::to_string(i)));
        d.undo.EndStep(d);
        pictures.push_back(PictureOf(d));
        if (i == 30)
            d.undo.MarkSaved();
    }
    EXPECT_TRUE(d.undo.Modified());
    EXPECT_EQ(d.undo.UndoSteps(), sim::UndoHistory::MaxSteps);
    EXPECT_EQ(d.undo.KeptEntities(), sim::UndoHistory::MaxSteps);  // one text a step
    for (std::size_t back = 1; back <= sim::UndoHistory::MaxSteps; ++back) {
        ASSERT_TRUE(d.undo.Undo(d));
        EXPECT_EQ(PictureOf(d), pictures[steps - back]) << back;
        EXPECT_EQ(d.undo.Modified(), steps - back != 31) << back;
    }
    EXPECT_FALSE(d.undo.Undo(d));
    EXPECT_EQ(PictureOf(d), pictures[steps - sim::UndoHistory::MaxSteps]);
}

// Beyond the kept versions' bound the oldest steps go, but the newest stays however big.
TEST(UndoHistory, KeptEntityVersionsAreBounded) {
    sim::Drawing d;
    constexpr std::size_t bound = 1000;
    d.undo.SetLimits({.keptEntities = bound});
    const std::size_t count = bound / 2 + 1;
    for (std::size_t i = 0; i < count; ++i)
        d.AddEntity(d.modelSpace, EntityKind::Point)->points = {{0, 0, 0}};
    d.undo.Reset(d);
    for (const double x : {1.0, 2.0, 3.0}) {
        for (const sim::EntityRef& e : d.modelSpace) {
            d.undo.Changing(e);
            e->points[0].x = x;
        }
        d.undo.EndStep(d);
        EXPECT_LE(d.undo.KeptEntities(), bound) << x;
    }
    EXPECT_EQ(d.undo.UndoSteps(), 1u);
    d.undo.Undo(d);
    EXPECT_EQ(d.modelSpace.back()->points[0].x, 2.0);
}

TEST_F(Undo, TheCommandLineUndoesAndRedoesAndSaysWhat) {
    for (int step = 0; step < 3; ++step) {
        Item(1)->put_TextString(u"changed");
        Item(3 + 2 * step)->put_TextString(u"changed");
        drawing().undo.EndStep(drawing());
    }
    document->ModelSpace()->AddText(u"new", PointVariant({1, 1, 0}), 1);  // its step still open
    const std::size_t first = host->history.size();
    document->SendCommand(u"u ");
    EXPECT_EQ(drawing().modelSpace.size(), 200u);
    document->SendCommand(u"undo\r2\r");
    document->SendCommand(u"redo ");
    document->SendCommand(u"undo\rx\r5\r");
    EXPECT_FALSE(host->Busy());
    const std::vector<std::u16string> expected = {
        u"Command: u",
        u"Undone: 1 added",
        u"Command: undo",
        u"Enter the number of operations to undo <1>: ",
        u"Undone: 1 changed",  // the third step
        u"Undone: 1 changed",  // the second: the first text had its value already
        u"Command: redo",
        u"Redone: 1 changed",
        u"Command: undo",
        u"Enter the number of operations to undo <1>: ",
        u"Requires a positive integer.",
        u"Undone: 1 changed",
        u"Undone: 2 changed",
        u"Everything has been undone",
    };
    EXPECT_EQ(HistoryFrom(first), expected);
    for (int i = 1; i < 200; i += 2)
        EXPECT_EQ(drawing().modelSpace[i]->text, u"text") << i;
}

}  // namespace
}  // namespace navisaz

namespace navisaz {
namespace {

// An entity's value (what the history keeps of it) is all of it: long handles and short, shared
// names and the parts only some kinds have are copied and moved whole, and a copy changed later
// leaves the original as it was.
TEST(EntityValues, CopiesAndMovesKeepEveryFieldApart) {
    for (const std::u16string handle : {u"", u"1F", u"1234567", u"12345678", u"FFFFFFFFFFFFFFFF"}) {
        sim::EntityData original;
        original.kind = sim::EntityKind::LwPolyline;
        original.handle = handle;
        original.layer = u"WALLS";
        original.widths->startWidths = {0.5, 0};
        original.hatch->patternName = u"ANSI31";
        original.block->blockName = u"TREE";
        sim::EntityData copy = original;
        EXPECT_EQ(copy, original);
        EXPECT_EQ(copy.handle, handle);
        copy.handle = u"ABCDEFGHIJ";
        copy.layer = u"0";
        copy.widths->startWidths[0] = 2;
        copy.hatch->patternName = u"SOLID";
        copy.block->blockName = u"WELL";
        EXPECT_EQ(original.handle, handle);
        EXPECT_EQ(original.layer, u"WALLS");
        EXPECT_EQ(original.widths->startWidths, (std::vector<double>{0.5, 0}));
        EXPECT_EQ(original.hatch->patternName, u"ANSI31");
        EXPECT_EQ(original.block->blockName, u"TREE");
        sim::EntityData moved = std::move(copy);
        EXPECT_EQ(moved.handle, u"ABCDEFGHIJ");
        copy = original;  // a moved-from entity takes a value again
        EXPECT_EQ(copy, original);
        moved = std::move(copy);
        EXPECT_EQ(moved, original);
        EXPECT_EQ(Narrow(moved.handle), Narrow(handle));
    }
    // A part never set reads as its defaults and equals one set to them.
    sim::EntityData plain, defaults;
    defaults.hatch->patternName = u"SOLID";
    const sim::EntityData& read = plain;
    EXPECT_EQ(read.hatch->patternName, u"SOLID");
    EXPECT_FALSE(plain.hatch.Present());
    EXPECT_EQ(plain, defaults);
}

}  // namespace
}  // namespace navisaz

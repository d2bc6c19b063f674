// The drawing window's geometry without Qt: where each kind of entity lies, how the viewport maps
// it onto the screen, and what a click or a dragged rectangle takes.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

#include "contract/names.h"
#include "shell/drawing/entity_extents.h"
#include "shell/drawing/hatch_patterns.h"
#include "shell/drawing/picking.h"
#include "shell/drawing/snapping.h"

namespace navisaz::drawing {
namespace {

using sim::EntityKind;

void ExpectBox(const Box& is, const Box& expected, const std::string& what) {
    ASSERT_EQ(is.Empty(), expected.Empty()) << what;
    if (expected.Empty())
        return;
    EXPECT_NEAR(is.left, expected.left, 1e-9) << what;
    EXPECT_NEAR(is.bottom, expected.bottom, 1e-9) << what;
    EXPECT_NEAR(is.right, expected.right, 1e-9) << what;
    EXPECT_NEAR(is.top, expected.top, 1e-9) << what;
}

TEST(DrawingGeometry, TheViewportMapsTheWorldOntoPixelsAndShowsABoxWhole) {
    // Two pixels a unit, the world's y upwards: world (x, y) is pixel (2x, 200 - 2y).
    const Viewport viewport{{50, 50}, 0.5, 200, 200};
    const struct {
        Point3 world;
        PlanePoint screen;
    } points[] = {{{0, 0, 0}, {0, 200}}, {{50, 50, 0}, {100, 100}}, {{100, 25, 0}, {200, 150}}};
    for (const auto& p : points) {
        EXPECT_EQ(viewport.ToScreen(p.world), p.screen) << p.world.x << "," << p.world.y;
        EXPECT_EQ(viewport.ToWorld(p.screen), p.world) << p.world.x << "," << p.world.y;
    }

    const struct {
        Box box;
        PlanePoint centre;
        double unitsPerPixel;
    } shown[] = {
        {{0, 0, 100, 50}, {50, 25}, 0.525},  // fits, with a margin
        {{0, 0, 400, 10}, {200, 5}, 2.1},    // the wider side decides
        {{0, 5, 10, 5}, {5, 5}, 1},          // no height: one unit a pixel
        {{3, 4, 3, 4}, {3, 4}, 1},           // a single point
        {Box{}, {0, 0}, 1},                  // nothing at all
    };
    for (const auto& s : shown) {
        const Viewport v = Viewport::Showing(s.box, 200, 100);
        EXPECT_EQ(v.centre, s.centre) << s.box.left << " " << s.box.right;
        EXPECT_NEAR(v.unitsPerPixel, s.unitsPerPixel, 1e-12) << s.box.left << " " << s.box.right;
    }
}

TEST(DrawingGeometry, EachKindOfEntityHasTheBoxItCovers) {
    sim::Drawing drawing;
    drawing.textStyles.push_back({.name = u"Narrow", .widthFactor = 0.5});
    // A block with a line from its base point, and a block inside it that its box leaves out.
    auto line = std::make_shared<sim::EntityData>();
    line->kind = EntityKind::Line;
    line->points = {{1, 1, 0}, {3, 2, 0}};
    auto nested = std::make_shared<sim::EntityData>();
    nested->kind = EntityKind::Insert;
    nested->block->blockName = u"FAR";
    drawing.blocks.push_back({.name = u"B", .basePoint = {1, 1, 0}, .entities = {line, nested}});
    auto far = std::make_shared<sim::EntityData>(*line);
    far->points = {{1000, 1000, 0}, {2000, 2000, 0}};
    drawing.blocks.push_back({.name = u"FAR", .entities = {far}});

    struct Case {
        std::string what;
        EntityKind kind;
        std::vector<Point3> points{};
        Box box{};
        std::u16string text{};
        sim::EntityData extra{};  // what else the entity has
    };
    const auto with = [](auto set) {
        sim::EntityData e;
        set(e);
        return e;
    };
    const Case cases[] = {
        {"line", EntityKind::Line, {{1, 2, 0}, {5, -3, 0}}, {1, -3, 5, 2}},
        {"point at the origin", EntityKind::Point, {{0, 0, 0}}, {0, 0, 0, 0}},
        {"point without a position", EntityKind::Point, {}, Box{}},
        {"circle",
         EntityKind::Circle,
         {{10, 10, 0}},
         {8, 8, 12, 12},
         {},
         with([](sim::EntityData& e) { e.radius = 2; })},
        {"hatch", EntityKind::Hatch, {}, {-1, 0, 4, 5}, {}, with([](sim::EntityData& e) {
             e.hatch->loops = {{{0, 0, 0}, {4, 0, 0}, {4, 3, 0}}, {{-1, 5, 0}}};
         })},
        // Texts: 0.8 heights a character, times the style's width factor.
        {"text", EntityKind::Text, {}, {1, 1, 4.2, 3}, u"abcd", with([](sim::EntityData& e) {
             e.insertion = {1, 1, 0};
             e.height = 2;
             e.style = u"narrow";
         })},
        {"backward text",
         EntityKind::Text,
         {},
         {-0.6, 1, 1, 2},
         u"ab",
         with([](sim::EntityData& e) {
             e.insertion = {1, 1, 0};
             e.backward = true;
         })},
        // The longer line is wider than the text's own width; two lines of 1.5 heights each.
        {"multi-line text",
         EntityKind::MText,
         {},
         {0, 7, 4.8, 10},
         u"{\\fArial|b0;ab}\\Pabcdef",
         with([](sim::EntityData& e) {
             e.insertion = {0, 10, 0};
             e.width = 2;
         })},
        // From the base point to (10, 0), twice as wide, turned a quarter to the left.
        {"block reference", EntityKind::Insert, {}, {9, 0, 10, 4}, {}, with([](sim::EntityData& e) {
             e.block->blockName = u"b";
             e.insertion = {10, 0, 0};
             e.rotation = std::numbers::pi / 2;
             e.block->xScale = 2;
         })},
        {"reference to no block",
         EntityKind::Insert,
         {},
         {5, 5, 5, 5},
         {},
         with([](sim::EntityData& e) {
             e.block->blockName = u"none";
             e.insertion = {5, 5, 0};
         })},
    };
    Box all;
    for (const Case& c : cases) {
        sim::EntityRef e = drawing.AddEntity(drawing.modelSpace, c.kind);
        const std::u16string handle = e->handle;
        *e = c.extra;
        e->kind = c.kind;
        e->handle = handle;
        if (!c.points.empty())
            e->points = c.points;
        if (!c.text.empty())
            e->text = c.text;
        ExpectBox(WorldBox(drawing, *e), c.box, c.what);
        all.Join(c.box);
    }
    ExpectBox(Extents(drawing), all, "extents");
    ExpectBox(all, {-1, -3, 12, 12}, "extents");
    drawing.modelSpaceActive = false;
    ExpectBox(Extents(drawing), Box{}, "empty paper space");
}

TEST(DrawingGeometry, AMultiLineTextLosesItsFormatCodes) {
    const struct {
        std::u16string contents;
        std::vector<std::u16string> lines;
    } cases[] = {
        {u"", {u""}},
        {u"a\\Pb", {u"a", u"b"}},
        {u"\\A1;x\\P\\P", {u"x", u"", u""}},
        {u"{\\H2.5x;\\OBig\\o} {\\C1;red}", {u"Big red"}},
        {u"\\Lno;semi", {u"semi"}},  // a code with a value runs to its semicolon
        {u"\\Lx\\Oy\\o", {u"xy"}},   // without one, a switch is two characters
        {u"50\\% \\\\Pq", {u"50\\% \\", u"q"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MTextLines(c.contents), c.lines) << Narrow(c.contents);
}

// A drawing seen at two pixels a unit, world (x, y) at pixel (2x, 200 - 2y).
class Picking : public ::testing::Test {
  protected:
    sim::EntityRef Add(EntityKind kind, std::vector<Point3> points) {
        sim::EntityRef e = drawing.AddEntity(drawing.modelSpace, kind);
        e->points = std::move(points);
        return e;
    }
    std::vector<sim::EntityRef> InRectangle(PlanePoint from, PlanePoint to) {
        return Picker(drawing, viewport).InRectangle(from, to);
    }

    sim::Drawing drawing;
    const Viewport viewport{{50, 50}, 0.5, 200, 200};
    // Line: pixels (20, 180) to (80, 180).
    const sim::EntityRef line = Add(EntityKind::Line, {{10, 10, 0}, {40, 10, 0}});
    // Circle: centre pixel (140, 60), 20 pixels round.
    const sim::EntityRef circle = Add(EntityKind::Circle, {{70, 70, 0}});
    // Text: pixels 20 to 36 across, 90 to 100 down.
    const sim::EntityRef text = Add(EntityKind::Text, {});
    // Closed polyline: pixels (120, 180), (180, 180), (180, 140) and back.
    const sim::EntityRef polyline =
        Add(EntityKind::LwPolyline, {{60, 10, 0}, {90, 10, 0}, {90, 30, 0}});

    void SetUp() override {
        circle->radius = 10;
        text->text = u"ab";
        text->height = 5;
        text->insertion = {10, 50, 0};
        polyline->closed = true;
    }
};

TEST_F(Picking, AClickTakesTheNearestEntityWithinTheTolerance) {
    const sim::EntityFilter onlyTexts = [](const sim::EntityData& e) {
        return e.kind == EntityKind::Text;
    };
    const struct {
        const char* what;
        PlanePoint click;
        sim::EntityRef picked;
        sim::EntityFilter accepts{};
    } cases[] = {
        {"beside the line", {50, 183}, line},
        {"too far from the line", {50, 187}, nullptr},
        {"past the line's end", {84, 180}, line},
        {"on the circle's rim", {160, 60}, circle},
        {"at the circle's centre", {140, 60}, nullptr},
        {"inside the text", {28, 95}, text},
        {"just outside the text", {41, 95}, text},
        {"on the closing side of the polyline", {150, 160}, polyline},
        {"the line, not taken", {50, 180}, nullptr, onlyTexts},
        {"the text, taken", {28, 95}, text, onlyTexts},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Picker(drawing, viewport, c.accepts).Nearest(c.click, 6), c.picked) << c.what;

    // Of two as near, the one drawn later, on top.
    const sim::EntityRef again = Add(EntityKind::Line, line->points);
    EXPECT_EQ(Picker(drawing, viewport).Nearest({50, 180}, 6), again);
}

TEST_F(Picking, AWindowTakesWhatItHoldsACrossingWhatItTouches) {
    using Taken = std::vector<sim::EntityRef>;
    const struct {
        const char* what;
        PlanePoint from, to;
        Taken taken;
    } cases[] = {
        {"window round the line and the text", {10, 80}, {90, 190}, {line, text}},
        {"window over parts of both", {30, 80}, {90, 190}, {}},
        {"window on the text's edges", {20, 90}, {36, 100}, {text}},
        {"crossing over parts of both", {90, 190}, {30, 80}, {line, text}},
        {"crossing over part of the line", {90, 190}, {50, 170}, {line}},
        {"crossing beside the line", {90, 179.7}, {50, 170}, {line}},  // within half a pixel
        {"crossing clear of the line", {90, 179.4}, {50, 170}, {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(InRectangle(c.from, c.to), c.taken) << c.what;
    // What the window takes, the filter still chooses among.
    const sim::EntityFilter onlyLines = [](const sim::EntityData& e) {
        return e.kind == EntityKind::Line;
    };
    EXPECT_EQ(Picker(drawing, viewport, onlyLines).InRectangle({0, 0}, {200, 200}), Taken{line});

    // A rectangle without width or height takes nothing, not even what lies on it.
    const sim::EntityRef point = Add(EntityKind::Point, {{25, 50, 0}});  // pixel (50, 100)
    EXPECT_EQ(InRectangle({49, 99}, {51, 101}), Taken{point});
    EXPECT_EQ(InRectangle({50, 0}, {50, 200}), Taken{});
    EXPECT_EQ(InRectangle({200, 100}, {0, 100}), Taken{});
}

// Object snaps: the exact point of the mode nearest the cursor within the aperture; the nearest
// point on an entity only where no other mode has one.
TEST_F(Picking, TheCursorSnapsToTheNearestPointOfTheModesTurnedOn) {
    Add(EntityKind::Point, {{50, 50, 0}});  // pixel (100, 100)
    constexpr std::uint32_t all = DefaultSnapModes | static_cast<std::uint32_t>(SnapMode::Nearest);
    const struct {
        const char* what;
        PlanePoint cursor;
        std::uint32_t modes;
        std::optional<Snap> snap;
    } cases[] = {
        {"the line's end", {22, 182}, all, Snap{SnapMode::Endpoint, {10, 10, 0}}},
        {"the line's middle", {51, 183}, all, Snap{SnapMode::Midpoint, {25, 10, 0}}},
        {"along the line", {35, 182}, all, Snap{SnapMode::Nearest, {17.5, 10, 0}}},
        {"along the line, nearest off", {35, 182}, DefaultSnapModes, std::nullopt},
        {"the circle's centre", {142, 61}, all, Snap{SnapMode::Centre, {70, 70, 0}}},
        {"the text's insertion point", {21, 101}, all, Snap{SnapMode::Insertion, {10, 50, 0}}},
        {"the polyline's corner", {178, 141}, all, Snap{SnapMode::Endpoint, {90, 30, 0}}},
        {"the middle of the closing side", {151, 161}, all, Snap{SnapMode::Midpoint, {75, 20, 0}}},
        {"the survey point", {103, 98}, all, Snap{SnapMode::Node, {50, 50, 0}}},
        {"the line's end, only nodes on", {22, 182}, 8, std::nullopt},
        {"nothing near", {100, 30}, all, std::nullopt},
    };
    for (const auto& c : cases) {
        const std::optional<Snap> snap = FindSnap(drawing, viewport, c.cursor, c.modes, 8);
        ASSERT_EQ(snap.has_value(), c.snap.has_value()) << c.what;
        if (!snap)
            continue;
        EXPECT_EQ(snap->mode, c.snap->mode) << c.what;
        EXPECT_NEAR(snap->world.x, c.snap->world.x, 1e-9) << c.what;
        EXPECT_NEAR(snap->world.y, c.snap->world.y, 1e-9) << c.what;
    }
    // On the circle's rim, the nearest point is on the rim, in the cursor's direction.
    const std::optional<Snap> rim = FindSnap(drawing, viewport, {160, 60}, all, 8);
    ASSERT_TRUE(rim);
    EXPECT_EQ(rim->mode, SnapMode::Nearest);
    EXPECT_NEAR(rim->world.x, 80, 1e-9);
    EXPECT_NEAR(rim->world.y, 70, 1e-9);
}

TEST(Ortho, KeepsThePointOnTheNearerAxisThroughTheBase) {
    const Point3 base{10, 10, 0};
    EXPECT_EQ(Orthogonal(base, {20, 13, 0}), (Point3{20, 10, 0}));
    EXPECT_EQ(Orthogonal(base, {8, -30, 0}), (Point3{10, -30, 0}));
    EXPECT_EQ(Orthogonal(base, {15, 15, 0}), (Point3{15, 10, 0}));  // a tie: horizontal
}

TEST(HatchPatterns, AreReadFromPatFilesAndBadLinesAreNamed) {
    const std::vector<HatchPattern> patterns = ParsePatFile(
        ";; two patterns\r\n*GRID, A grid ; of lines\n0, 0,0, 0,2\n90, 1,0, 0,2\n\n"
        "*dash\n45, 0.5,-1, 1,3, 2,-1,0,-1\n");
    ASSERT_EQ(patterns.size(), 2u);
    EXPECT_EQ(patterns[0].name, "GRID");
    EXPECT_EQ(patterns[0].description, "A grid");
    EXPECT_EQ(patterns[0].lines[1], (PatternLine{90, {1, 0}, {0, 2}, {}}));
    EXPECT_EQ(patterns[1].lines[0], (PatternLine{45, {0.5, -1}, {1, 3}, {2, -1, 0, -1}}));
    EXPECT_EQ(FindPattern(patterns, "Dash"), &patterns[1]);
    EXPECT_EQ(FindPattern(patterns, "DOTS"), nullptr);

    const struct {
        const char* text;
        const char* message;
    } bad[] = {
        {"0, 0,0, 0,1\n", "line 1: a line before the first pattern's name"},
        {"*A\n0, 0,0, 0\n", "line 2: a line needs angle, origin and offset"},
        {"*A\n\n0, 0,x, 0,1\n", "line 3: \"x\" is not a number"},
        {"*, nameless\n", "line 1: a pattern without a name"},
    };
    for (const auto& b : bad) {
        try {
            ParsePatFile(b.text);
            ADD_FAILURE() << b.text;
        } catch (const std::runtime_error& error) {
            EXPECT_STREQ(error.what(), b.message);
        }
    }
}

// Our own pattern file holds every pattern the sample catalogue hatches with.
TEST(HatchPatterns, OurPatternFileHoldsTheCataloguesPatterns) {
    std::ifstream file(std::filesystem::path(NAVISAZ_SOURCE_DIR) / "data" / "CADSupport" /
                       "Patterns" / "navisaz.pat");
    std::stringstream text;
    text << file.rdbuf();
    const std::vector<HatchPattern> patterns = ParsePatFile(text.str());
    for (const char* name :
         {"ANSI31", "ANSI32", "ANSI33", "ANSI34", "ANSI37", "DOTS", "GRASS", "SWAMP", "NET"}) {
        const HatchPattern* pattern = FindPattern(patterns, name);
        ASSERT_NE(pattern, nullptr) << name;
        EXPECT_FALSE(pattern->lines.empty()) << name;
    }
}

TEST(HatchPatterns, StrokesCoverTheAreaTurnedAndScaled) {
    const HatchPattern grid{"GRID", "", {{0, {0, 0}, {0, 3}, {}}, {90, {0, 0}, {0, 3}, {}}}};
    const HatchPattern dots{"DOTS", "", {{0, {0, 0}, {1, 2}, {0, -2}}}};
    const Box area{0, 0, 10, 10};
    std::vector<Stroke> strokes;
    ASSERT_TRUE(PatternStrokes(grid, 0, 1, area, 1000, strokes));
    ASSERT_EQ(strokes.size(), 8u);  // four rows at y = 0, 3, 6, 9 and four columns
    for (const Stroke& s : strokes) {
        const bool row = s.from.y == s.to.y;
        EXPECT_NEAR(row ? std::fabs(s.to.x - s.from.x) : std::fabs(s.to.y - s.from.y), 10, 1e-9);
        EXPECT_NEAR(std::fmod(row ? s.from.y : s.from.x, 3.0), 0, 1e-9);
    }
    strokes.clear();
    ASSERT_TRUE(PatternStrokes(dots, 0, 1, area, 1000, strokes));
    EXPECT_GE(strokes.size(), 25u);
    for (const Stroke& s : strokes) {
        EXPECT_EQ(s.from, s.to);  // dots, not lines
        EXPECT_TRUE(area.Grown(1e-9).Contains(s.from)) << s.from.x << "," << s.from.y;
        // Rows two apart, each row's dots shifted one along from the row below.
        const double row = std::round(s.from.y / 2);
        EXPECT_NEAR(s.from.y, row * 2, 1e-9);
        EXPECT_NEAR(std::fmod(s.from.x - row + 20, 2.0), 0, 1e-9);
    }
    // Turned a right angle and scaled by two: the rows become columns six apart.
    strokes.clear();
    ASSERT_TRUE(PatternStrokes(grid, std::numbers::pi / 2, 2, area, 1000, strokes));
    EXPECT_EQ(strokes.size(), 4u);
    // Too fine to draw stroke by stroke.
    strokes.clear();
    EXPECT_FALSE(PatternStrokes(grid, 0, 0.001, area, 1000, strokes));
}

}  // namespace
}  // namespace navisaz::drawing

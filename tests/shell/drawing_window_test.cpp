// The drawing window offscreen: what it draws, and how it answers the host's questions.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDockWidget>
#include <QKeyEvent>
#include <QPainter>
#include <QPushButton>
#include <QTimer>
#include <QWindow>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <tuple>

#include <xcb/xcb.h>

#include "commands/qt/UFFarsi.h"
#include "contract/names.h"
#include "contract/running_hosts.h"
#include "dxf/dxf_file.h"
#include "dxf/dxf_test_support.h"
#include "engine/codepage.h"
#include "engine/ipt_encoder.h"
#include "engine/naskh_encoder.h"
#include "scratch_folder.h"
#include "shell/Navisaz.h"
#include "shell/drawing/drawing_window.h"
#include "shell/drawing/renderer.h"
#include "shell/qt_platform.h"
#include "support/recording_platform.h"
#include "text_helpers.h"
#include "ui_UFFarsi.h"

namespace navisaz::drawing {
namespace {

namespace fs = std::filesystem;
using sim::EntityKind;

const fs::path Sample = fs::path(NAVISAZ_SOURCE_DIR) / "data" / "samples" / "survey_map.dxf";

// Pixels that are not white in a square around a point.
int InkNear(const QImage& image, QPointF at, int radius) {
    int ink = 0;
    for (int y = int(at.y()) - radius; y <= int(at.y()) + radius; ++y) {
        for (int x = int(at.x()) - radius; x <= int(at.x()) + radius; ++x) {
            if (x < 0 || y < 0 || x >= image.width() || y >= image.height())
                continue;
            if (image.pixelColor(x, y) != QColor(Qt::white))
                ++ink;
        }
    }
    return ink;
}

sim::EntityRef First(const sim::Drawing& drawing, EntityKind kind,
                     const char16_t* style = nullptr) {
    for (const sim::EntityRef& e : drawing.modelSpace) {
        if (e->kind == kind && (style == nullptr || e->style == style))
            return e;
    }
    return nullptr;
}

// Blocks that insert blocks: levels deep, fan inserts of the next level each, a line at the
// bottom, the inserts step apart from one another, so that none is too small to draw.
std::shared_ptr<sim::Drawing> NestedBlocks(int levels, int fan, double step) {
    auto drawing = std::make_shared<sim::Drawing>();
    for (int level = 0; level <= levels; ++level) {
        sim::BlockDefinition block{.name = u"B" + Widen(std::to_string(level))};
        if (level == levels) {
            auto line = std::make_shared<sim::EntityData>();
            line->kind = EntityKind::Line;
            line->points = {{0, 0, 0}, {100, 100, 0}};
            block.entities.push_back(line);
        }
        for (int i = 0; level < levels && i < fan; ++i) {
            auto insert = std::make_shared<sim::EntityData>();
            insert->kind = EntityKind::Insert;
            insert->block->blockName = u"B" + Widen(std::to_string(level + 1));
            insert->insertion = {i * step * std::pow(10.0, level), 0, 0};  // every path apart
            block.entities.push_back(insert);
        }
        drawing->blocks.push_back(block);
    }
    drawing->AddEntity(drawing->modelSpace, EntityKind::Insert)->block->blockName = u"B0";
    return drawing;
}

// The picture the renderer draws of a drawing in a view, on white.
QImage Picture(const sim::Drawing& drawing, const View& view) {
    QImage image(view.size.toSize(), QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    Renderer(drawing).Draw(painter, view);
    painter.end();
    return image;
}

// However deep and wide blocks insert each other, a frame draws a bounded number of their parts,
// and a block in one place once; a small nesting is drawn whole.
TEST(Renderer, TheWorkInsideBlocksIsBoundedPerFrame) {
    const struct {
        int levels, fan;
        double step;
        std::size_t parts;
    } cases[] = {
        {3, 2, 1, 2 + 4 + 8 + 8},  // every part: the inserts of three levels and their lines
        {7, 10, 0, 7 * 10 + 1},    // ten million paths to one place: each level drawn once
        {7, 10, 1e-6, Renderer::MaxBlockPartsPerFrame},  // ten million places: cut off
    };
    for (const auto& c : cases) {
        const auto drawing = NestedBlocks(c.levels, c.fan, c.step);
        const QSize size(400, 300);
        QImage image(size, QImage::Format_ARGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        const View view = View::Showing(Box{0, 0, 100, 100}, size);
        EXPECT_EQ(Renderer(*drawing).Draw(painter, view), c.parts) << c.levels;
        painter.end();
        EXPECT_GT(InkNear(image, view.ToScreen({50, 50, 0}), 3), 0) << c.levels;
    }
}

TEST(Renderer, EveryKindOfEntityPutsInkWhereItIs) {
    const auto drawing = dxf::OpenDxf(Sample);
    const QSize size(900, 600);
    const View view = View::Showing(Extents(*drawing), size);
    QImage image(size, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    Renderer(*drawing).Draw(painter, view);
    painter.end();

    struct Place {
        const char* what;
        QPointF at;
        int radius;
    };
    const sim::EntityRef point = First(*drawing, EntityKind::Point);
    const sim::EntityRef polyline = First(*drawing, EntityKind::LwPolyline);
    const sim::EntityRef hatch = First(*drawing, EntityKind::Hatch);
    const sim::EntityRef insert = First(*drawing, EntityKind::Insert);
    const sim::EntityRef leader = First(*drawing, EntityKind::Leader);
    const sim::EntityRef windowsText = First(*drawing, EntityKind::Text, u"farsiWin");
    const sim::EntityRef naskhText = First(*drawing, EntityKind::Text, u"farsi");
    const sim::EntityRef mtext = First(*drawing, EntityKind::MText);
    ASSERT_TRUE(point && polyline && hatch && insert && leader && windowsText && naskhText &&
                mtext);
    const auto& loop = hatch->hatch->loops.at(0);
    const Point3 hatchCentre{(loop[0].x + loop[2].x) / 2, (loop[0].y + loop[2].y) / 2, 0};
    const Point3 edge{(polyline->points[0].x + polyline->points[1].x) / 2,
                      (polyline->points[0].y + polyline->points[1].y) / 2, 0};
    // The tree block: a crown of radius 1.5 around the insertion point.
    const Point3 crown{insert->insertion.x + 1.5, insert->insertion.y, 0};
    const Place places[] = {
        {"point", view.ToScreen(point->points[0]), 2},
        {"polyline edge", view.ToScreen(edge), 2},
        {"hatch inside", view.ToScreen(hatchCentre), 3},
        {"block insert (crown)", view.ToScreen(crown), 2},
        {"leader arrow", view.ToScreen(leader->points[0]), 3},
        {"Windows-font text", view.ToScreen(windowsText->insertion) + QPointF(-3, -3), 6},
        {"Naskh text", view.ToScreen(naskhText->insertion) + QPointF(5, -3), 6},
        {"multi-line text", view.ToScreen(mtext->insertion) + QPointF(8, 6), 6},
    };
    for (const Place& place : places) {
        EXPECT_GT(InkNear(image, place.at, place.radius), 0) << place.what;
    }
    // And nothing where nothing is: the margin outside the drawing's extents.
    EXPECT_EQ(InkNear(image, QPointF(3, 3), 2), 0);
}

// A leader draws an arrowhead at its first point only when its type has one.
TEST(Renderer, ALeaderHasAnArrowheadOnlyWhenItsTypeSaysSo) {
    const struct {
        LeaderType type;
        bool arrowhead;
    } cases[] = {{LeaderType::LineWithArrow, true},
                 {LeaderType::SplineWithArrow, true},
                 {LeaderType::LineNoArrow, false},
                 {LeaderType::SplineNoArrow, false}};
    for (const auto& c : cases) {
        sim::Drawing drawing;
        sim::EntityRef leader = drawing.AddEntity(drawing.modelSpace, EntityKind::Leader);
        leader->points = {{10, 50, 0}, {90, 50, 0}};
        leader->leaderType = c.type;
        const QSize size(200, 200);
        QImage image(size, QImage::Format_ARGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        const View view = View::Showing(Box{0, 0, 100, 100}, size);
        Renderer(drawing).Draw(painter, view);
        painter.end();
        // Beside the line a few pixels behind its tip, where only the arrowhead reaches.
        const QPointF beside = view.ToScreen(leader->points[0]) + QPointF(8, -2);
        EXPECT_EQ(InkNear(image, beside, 0) > 0, c.arrowhead) << CodeOf(c.type);
        EXPECT_GT(InkNear(image, view.ToScreen({50, 50, 0}), 1), 0) << CodeOf(c.type);
    }
}

// At a whole map's scale what covers no more than a pixel is a dot of its colour where it is, a
// point its mark; and an index made before the drawing changed is not trusted.
TEST(Renderer, WhatCoversNoMoreThanAPixelIsADotWhereItIs) {
    sim::Drawing drawing;
    drawing.layers.push_back({u"Survey", 5});  // blue
    const auto add = [&](EntityKind kind, Point3 at, std::int32_t color, const char16_t* layer) {
        sim::EntityRef e = drawing.AddEntity(drawing.modelSpace, kind);
        e->color = color;
        e->layer = layer;
        e->points = {at, {at.x + 0.2, at.y + 0.1, 0}};
        e->insertion = at;
        e->height = 0.3;
        e->text = u"ب";
        return e;
    };
    add(EntityKind::LwPolyline, {100, 100, 0}, 1, u"0");  // red
    add(EntityKind::Text, {300, 200, 0}, ColorByLayer, u"Survey");
    sim::EntityRef point = add(EntityKind::Point, {600, 500, 0}, 3, u"0");  // green
    point->points.resize(1);
    add(EntityKind::Line, {0, 0, 0}, 7, u"0")->points = {{0, 0, 0},
                                                         {1000, 1000, 0}};  // the extents
    const SpatialIndex index(drawing);
    sim::EntityRef late = add(EntityKind::Circle, {800, 200, 0}, 1, u"0");  // after the index
    late->radius = 0.1;

    const QSize size(500, 500);
    const View view = View::Showing(Box{0, 0, 1000, 1000}, size);  // about two units a pixel
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    Renderer(drawing, &index).Draw(painter, view);
    painter.end();
    const auto colourAt = [&](Point3 world, QPointF offset = {}) {
        const QPointF at = view.ToScreen(world) + offset;
        return QColor(image.pixel(int(std::floor(at.x())), int(std::floor(at.y())))).name();
    };
    EXPECT_EQ(colourAt({100.1, 100.05, 0}), "#ff0000") << "a tiny polyline";
    EXPECT_EQ(colourAt({300, 200, 0}), "#0000ff") << "a text too low to read, by layer";
    for (const QPointF arm : {QPointF(0, 0), QPointF(3, 0), QPointF(-3, 0), QPointF(0, 3)})
        EXPECT_EQ(colourAt({600, 500, 0}, arm), "#00ff00") << "a point's mark";
    EXPECT_EQ(colourAt({800, 200, 0}), "#ff0000") << "added after the index was made";
    EXPECT_EQ(InkNear(image, view.ToScreen({450, 100, 0}), 3), 0) << "nothing where nothing is";
}

TEST(Renderer, NaskhAndShiraz2TextsAreShownDecoded) {
    const auto drawing = dxf::OpenDxf(Sample);
    std::vector<std::u16string> shown;
    for (const sim::EntityRef& e : drawing->modelSpace) {
        if (e->kind == EntityKind::Text && (e->style == u"farsi" || e->style == u"shiraz2")) {
            shown.push_back(ShownText(*drawing, *e).toStdU16String());
        }
    }
    EXPECT_NE(std::find(shown.begin(), shown.end(), u"قطعه ب"), shown.end());
    EXPECT_NE(std::find(shown.begin(), shown.end(), u"باغ 12"), shown.end());
}

// Colours as the file says: ByBlock parts of a block take the reference's colour, parts on
// layer 0 its layer, other parts their own layer; and the picture shows them so.
TEST(Renderer, BlockPartsTakeTheColourAndLayerOfTheirReference) {
    sim::Drawing drawing;
    drawing.layers.push_back({.name = u"ROADS", .color = 3});
    drawing.layers.push_back({.name = u"OFF", .color = -5});
    drawing.layers.push_back({.name = u"TREES", .color = 1});
    sim::BlockDefinition block{.name = u"SYMBOL"};
    const auto part = [&](std::int32_t color, const char16_t* layer) {
        auto line = std::make_shared<sim::EntityData>();
        line->kind = EntityKind::Line;
        line->color = color;
        line->layer = layer;
        line->points = {{0, 0, 0}, {10, 0, 0}};
        block.entities.push_back(line);
        return line;
    };
    const auto byBlock = part(ColorByBlock, u"0");
    const auto byLayerOnZero = part(ColorByLayer, u"0");
    const auto byLayerOwn = part(ColorByLayer, u"ROADS");
    const auto own = part(6, u"0");
    drawing.blocks.push_back(block);
    const BlockContext blueOnTrees{5, u"TREES"};
    const struct {
        const char* what;
        const sim::EntityData& entity;
        BlockContext outer;
        bool inside;
        std::int32_t color;
    } cases[] = {
        {"ByBlock in a blue reference", *byBlock, blueOnTrees, true, 5},
        {"ByLayer on layer 0 in a reference on TREES", *byLayerOnZero, blueOnTrees, true, 1},
        {"ByLayer on its own layer", *byLayerOwn, blueOnTrees, true, 3},
        {"its own colour", *own, blueOnTrees, true, 6},
        {"ByBlock outside any block", *byBlock, {}, false, 7},
        {"ByLayer on layer 0 outside any block", *byLayerOnZero, blueOnTrees, false, 7},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ResolvedColor(drawing, c.entity, c.outer, c.inside), c.color) << c.what;
    sim::EntityData offLayer = *byLayerOwn;
    offLayer.layer = u"OFF";
    EXPECT_EQ(ResolvedColor(drawing, offLayer), 5);

    // A reference in red on TREES: its ByBlock line is drawn red, not black.
    const sim::EntityRef insert = drawing.AddEntity(drawing.modelSpace, EntityKind::Insert);
    insert->block->blockName = u"SYMBOL";
    insert->color = 1;
    insert->layer = u"TREES";
    block.entities = {byBlock};
    drawing.blocks = {block};
    const View view = View::Showing(Box{0, -5, 10, 5}, QSize(100, 100));
    const QImage image = Picture(drawing, view);
    const QPoint middle = view.ToScreen({5, 0, 0}).toPoint();
    int red = 0, other = 0;
    for (int dy = -2; dy <= 2; ++dy) {
        const QColor c = image.pixelColor(middle + QPoint(0, dy));
        red += c.red() > 200 && c.green() < c.red() - 60 && c.green() == c.blue() ? 1 : 0;
        other += c != QColor(Qt::white) && !(c.red() > 200 && c.green() == c.blue()) ? 1 : 0;
    }
    EXPECT_GT(red, 0);
    EXPECT_EQ(other, 0);
}

// Line weights as the file says them, by layer and by block as colours go, shown only when asked.
TEST(Renderer, LineWeightsAreResolvedAndShownOnRequest) {
    sim::Drawing drawing;
    drawing.layers.push_back({.name = u"HEAVY", .lineweight = 100});
    const sim::EntityRef line = drawing.AddEntity(drawing.modelSpace, EntityKind::Line);
    line->points = {{0, 0, 0}, {10, 0, 0}};
    line->layer = u"HEAVY";
    const BlockContext heavyBlock{7, u"0", 70};
    sim::EntityData byBlock = *line;
    byBlock.lineweight = -2;
    sim::EntityData fixed = *line;
    fixed.lineweight = 35;
    sim::EntityData byDefault = *line;
    byDefault.lineweight = -3;
    EXPECT_EQ(ResolvedLineweight(drawing, *line), 100);
    EXPECT_EQ(ResolvedLineweight(drawing, byBlock, heavyBlock, true), 70);
    EXPECT_EQ(ResolvedLineweight(drawing, fixed), 35);
    EXPECT_EQ(ResolvedLineweight(drawing, byDefault), BlockContext::DefaultLineweight);
    EXPECT_EQ(LineweightPixels(13), 1.0);
    EXPECT_EQ(LineweightPixels(100), 4.0);

    for (const bool shown : {false, true}) {
        QImage image(QSize(100, 100), QImage::Format_ARGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        const View view = View::Showing(Box{0, -5, 10, 5}, image.size());
        Renderer(drawing).ShowingLineweights(shown).Draw(painter, view);
        painter.end();
        const QPoint middle = view.ToScreen({5, 0, 0}).toPoint();
        int rows = 0;
        for (int dy = -6; dy <= 6; ++dy)
            rows += image.pixelColor(middle + QPoint(0, dy)).lightness() < 128 ? 1 : 0;
        EXPECT_EQ(rows >= 3, shown) << rows;
    }
}

// A hatch of dots is drawn as dots from our pattern file, a hatch of lines as lines, both inside
// the outline only.
TEST(Renderer, HatchPatternsAreDrawnAsTheirPatternFileSays) {
    const auto inkOf = [](const char16_t* pattern) {
        sim::Drawing drawing;
        const sim::EntityRef hatch = drawing.AddEntity(drawing.modelSpace, EntityKind::Hatch);
        hatch->hatch->patternName = pattern;
        hatch->hatch->patternScale = 4;  // dots 6.35 apart: eight pixels at the view's scale
        hatch->hatch->loops = {{{0, 0, 0}, {100, 0, 0}, {100, 100, 0}, {0, 100, 0}}};
        const View view = View::Showing(Box{-30, -30, 130, 130}, QSize(260, 260));
        const QImage image = Picture(drawing, view);
        const QRect inside = QRectF(view.ToScreen({5, 95, 0}), view.ToScreen({95, 5, 0})).toRect();
        const QRectF outline =
            QRectF(view.ToScreen({0, 100, 0}), view.ToScreen({100, 0, 0})).adjusted(-2, -2, 2, 2);
        const auto inked = [&](int x, int y) {
            return image.rect().contains(x, y) && image.pixelColor(x, y).lightness() < 200;
        };
        // The longest straight run of ink inside, in any of four directions.
        int ink = 0, outside = 0, longestRun = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                if (!inside.contains(x, y)) {
                    outside += inked(x, y) && !outline.contains(x, y) ? 1 : 0;
                    continue;
                }
                ink += inked(x, y) ? 1 : 0;
                for (const QPoint step :
                     {QPoint(1, 0), QPoint(0, 1), QPoint(1, 1), QPoint(1, -1)}) {
                    int run = 0;
                    while (run < 200 && inked(x + run * step.x(), y + run * step.y()))
                        ++run;
                    longestRun = std::max(longestRun, run);
                }
            }
        }
        return std::tuple{ink, longestRun, outside};
    };
    const auto [dotInk, dotRun, dotOutside] = inkOf(u"DOTS");
    EXPECT_GT(dotInk, 50);
    EXPECT_LE(dotRun, 4);  // no ink in a line longer than a dot, whichever way
    EXPECT_EQ(dotOutside, 0);
    const auto [lineInk, lineRun, lineOutside] = inkOf(u"NET");
    EXPECT_GT(lineRun, 100);  // the grid's rows run across the outline
    EXPECT_EQ(lineOutside, 0);
    (void)lineInk;
}

// A text kind the host does not model (an attribute definition outside a block) is drawn.
TEST(Renderer, TextsTheHostDoesNotModelAreDrawn) {
    testing::ScratchFolder folder;
    const fs::path file = folder / "attdef.dxf";
    std::ofstream(file) << "0\nSECTION\n2\nENTITIES\n0\nATTDEF\n8\n0\n10\n10.0\n20\n10.0\n"
                           "40\n5.0\n1\ndefault\n3\nprompt\n2\nSTATION\n70\n0\n0\nENDSEC\n"
                           "0\nEOF\n";
    const auto drawing = dxf::OpenDxf(file);
    ASSERT_TRUE(drawing->modelSpace.empty());
    const View view = View::Showing(Box{0, 0, 60, 30}, QSize(200, 100));
    const QImage image = Picture(*drawing, view);
    EXPECT_GT(InkNear(image, view.ToScreen({20, 12, 0}), 8), 5);
}

// What the host leaves out of its picture, and how it places texts drawn backwards or upside
// down, on a sheet written by ezdxf: an invisible text, texts on layers off and frozen, a block
// whose layer-0 part takes the reference's layer, a Naskh text in a backward style, a text upside
// down, and a text drawn over a solid hatch.
TEST(Renderer, DrawsWhatTheHostDrawsWhereItDrawsIt) {
    NAVISAZ_NEEDS_LINUX_PROGRAMS();
    testing::ScratchFolder folder;
    const std::string naskh =
        Narrow(WidenBytes(CodePage::Windows1256, WindowsToNaskh(testing::Cp1256("قطعه شمالي"))));
    const testing::CommandResult made = testing::RunPython(
        folder.path(),
        "import ezdxf\n"
        "doc = ezdxf.new('R2010')\n"
        "doc.layers.add('SHOWN')\n"
        "doc.layers.add('OFF').off()\n"
        "doc.layers.add('FROZEN').freeze()\n"
        "doc.styles.new('farsi', dxfattribs={'font': 'naskhd.shx', 'generation_flags': 2})\n"
        "msp = doc.modelspace()\n"
        "def text(s, x, y, **attribs):\n"
        "    return msp.add_text(s, height=4, dxfattribs=dict(insert=(x, y), **attribs))\n"
        "text('HIDDEN', 10, 10, layer='HIDE')\n"
        "text('OFF', 10, 30, layer='OFF')\n"
        "text('FROZEN', 10, 50, layer='FROZEN')\n"
        "block = doc.blocks.new('MARK')\n"
        "block.add_line((0, 0), (10, 0), dxfattribs={'layer': '0', 'color': 0})\n"
        "block.add_line((0, 5), (10, 5), dxfattribs={'layer': 'SHOWN'})\n"
        "msp.add_blockref('MARK', (60, 10), dxfattribs={'layer': 'OFF'})\n"
        "msp.add_blockref('MARK', (60, 40), dxfattribs={'layer': 'FROZEN'})\n"
        "text('" +
            naskh +
            "', 150, 30, style='farsi')\n"
            "text('UPSIDE', 150, 60, text_generation_flag=4)\n"
            "hatch = msp.add_hatch(color=1)\n"
            "hatch.paths.add_polyline_path([(100, 75), (140, 75), (140, 95), (100, 95)])\n"
            "text('OVER', 105, 82, color=5)\n"
            "doc.saveas('" +
            (folder.path() / "sheet.dxf").string() +
            "')\n"
            // ezdxf keeps the invisible flag of a text but does not write it: set in the file.
            "import pathlib\n"
            "f = pathlib.Path('" +
            (folder.path() / "sheet.dxf").string() +
            "')\n"
            "f.write_text(f.read_text().replace('AcDbEntity\\n  8\\nHIDE\\n', "
            "'AcDbEntity\\n  8\\nHIDE\\n 60\\n1\\n'))\n");
    ASSERT_EQ(made.status, 0) << made.output;
    const auto drawing = dxf::OpenDxf(folder.path() / "sheet.dxf");
    const View view = View::Showing(Box{0, 0, 200, 100}, QSize(800, 400));
    const QImage image = Picture(*drawing, view);
    const auto inkIn = [&](Box area) {
        const QPointF a = view.ToScreen({area.left, area.bottom, 0});
        const QPointF b = view.ToScreen({area.right, area.top, 0});
        int ink = 0;
        for (int y = int(std::min(a.y(), b.y())); y <= int(std::max(a.y(), b.y())); ++y) {
            for (int x = int(std::min(a.x(), b.x())); x <= int(std::max(a.x(), b.x())); ++x) {
                if (image.rect().contains(x, y) && image.pixelColor(x, y) != QColor(Qt::white))
                    ++ink;
            }
        }
        return ink;
    };
    EXPECT_EQ(inkIn({5, 5, 40, 20}), 0) << "an invisible text";
    EXPECT_EQ(inkIn({5, 25, 40, 40}), 0) << "a text on a layer that is off";
    EXPECT_EQ(inkIn({5, 45, 40, 60}), 0) << "a text on a frozen layer";
    EXPECT_EQ(inkIn({58, 8, 72, 12}), 0) << "the layer-0 part on the reference's layer, off";
    EXPECT_GT(inkIn({58, 13, 72, 17}), 0) << "the part on a layer of its own";
    EXPECT_EQ(inkIn({58, 38, 72, 48}), 0) << "a reference on a frozen layer";
    // Backward: from the insertion point to the left, nothing to its right.
    EXPECT_GT(inkIn({120, 29, 149, 35}), 20);
    EXPECT_EQ(inkIn({151, 25, 199, 35}), 0);
    // Upside down: below the baseline, nothing above it.
    EXPECT_GT(inkIn({150, 55, 175, 59.5}), 20);
    EXPECT_EQ(inkIn({150, 60.5, 175, 66}), 0);
    // The text after the hatch in the drawing's order is drawn over it.
    int blue = 0;
    const QRect over = QRectF(view.ToScreen({105, 86, 0}), view.ToScreen({125, 82, 0})).toRect();
    for (int y = over.top(); y <= over.bottom(); ++y) {
        for (int x = over.left(); x <= over.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            blue += c.blue() > 150 && c.red() < 100;
        }
    }
    EXPECT_GT(blue, 10);
}

// Lines are drawn with their line types, as ezdxf writes them: by layer, their own, and through a
// block reference for a part that says ByBlock; a pattern finer than the screen shows is whole.
TEST(Renderer, LinesAreDrawnWithTheirLineTypes) {
    NAVISAZ_NEEDS_LINUX_PROGRAMS();
    testing::ScratchFolder folder;
    const fs::path file = folder.path() / "linetypes.dxf";
    const testing::CommandResult made = testing::RunPython(
        folder.path(),
        "import ezdxf\n"
        "doc = ezdxf.new('R2010', setup=['linetypes'])\n"
        "doc.header['$LTSCALE'] = 10\n"  // dashes of 5 units, 20 pixels
        "doc.layers.add('ROADS', linetype='DASHED')\n"
        "msp = doc.modelspace()\n"
        "msp.add_line((0, 10), (200, 10))\n"
        "msp.add_line((0, 20), (200, 20), dxfattribs={'layer': 'ROADS'})\n"
        "msp.add_lwpolyline([(0, 30), (100, 30), (200, 30)], dxfattribs={'linetype': "
        "'DASHED'})\n"
        "msp.add_line((0, 40), (200, 40), dxfattribs={'linetype': 'DASHED', "
        "'ltscale': 0.05})\n"
        "block = doc.blocks.new('EDGE')\n"
        "block.add_line((0, 0), (200, 0), dxfattribs={'linetype': 'BYBLOCK'})\n"
        "msp.add_blockref('EDGE', (0, 50), dxfattribs={'linetype': 'DASHED'})\n"
        "doc.saveas('" +
            file.string() + "')\n");
    ASSERT_EQ(made.status, 0) << made.output;
    const auto drawing = dxf::OpenDxf(file);
    const View view = View::Showing(Box{0, 0, 200, 60}, QSize(800, 260));
    const QImage image = Picture(*drawing, view);
    // The gaps along a line: changes from ink to none, walking it from end to end.
    const auto gapsAlong = [&](double y) {
        const int row = int(std::lround(view.ToScreen({0, y, 0}).y()));
        const int from = int(view.ToScreen({5, y, 0}).x());
        const int to = int(view.ToScreen({195, y, 0}).x());
        int gaps = 0;
        bool inked = true;
        for (int x = from; x <= to; ++x) {
            bool here = false;
            for (int dy = -1; dy <= 1; ++dy)
                here = here || image.pixelColor(x, row + dy).lightness() < 200;
            gaps += inked && !here;
            inked = here;
        }
        return gaps;
    };
    EXPECT_EQ(gapsAlong(10), 0) << "a continuous line";
    EXPECT_GT(gapsAlong(20), 5) << "a line on a dashed layer";
    EXPECT_GT(gapsAlong(30), 5) << "a polyline of its own dashed line type";
    EXPECT_EQ(gapsAlong(40), 0) << "dashes finer than the screen";
    EXPECT_GT(gapsAlong(50), 5) << "a part by block, in a dashed reference";
}

// The picture reads a text's codes by its style's font file as the conversions do: a Shiraz2
// file is Shiraz2's codes, a file merely named like it is an ordinary font.
TEST(Renderer, GlyphTextsAreToldByTheirFontFile) {
    const std::string shirazBytes = "QR \xCB\x61\x69";
    struct Case {
        const char16_t* fontFile;
        const char16_t* typeface;
        bool decoded;
    };
    const Case cases[] = {
        {u"shiraz2.shx", u"", true},  {u"SHIRAZ2", u"", true},  {u"shiraz.shx", u"", false},
        {u"shirazi.shx", u"", false}, {u"", u"Shiraz2", false},  // a TrueType font of that name
                                                                 // holds letters
    };
    for (const Case& c : cases) {
        sim::Drawing drawing;
        drawing.textStyles.push_back(
            {.name = u"S", .fontFile = c.fontFile, .typeface = c.typeface});
        const sim::EntityRef text = drawing.AddEntity(drawing.modelSpace, EntityKind::Text);
        text->style = u"S";
        text->text = WidenBytes(CodePage::Windows1256, shirazBytes);
        EXPECT_EQ(ShownText(drawing, *text).toStdU16String() == u"باغ 12", c.decoded)
            << Narrow(std::u16string(c.fontFile) + c.typeface);
    }
}

TEST(Renderer, IptTextsAreShownDecoded) {
    sim::Drawing drawing;
    drawing.textStyles.push_back({.name = u"farsiIPT", .fontFile = u"IBadr.ttf"});
    const sim::EntityRef text = drawing.AddEntity(drawing.modelSpace, EntityKind::Text);
    text->style = u"farsiIPT";
    text->text = WidenBytes(CodePage::Windows1256, WindowsToIpt(testing::Cp1256("سلام دنیا")));
    EXPECT_EQ(ShownText(drawing, *text).toStdU16String(), u"سلام دنيا");
}

class Window : public ::testing::Test {
  protected:
    void SetUp() override {
        host = std::make_shared<sim::SimApplication>();
        host->drawings = {dxf::OpenDxf(Sample)};
        window = std::make_unique<DrawingWindow>(host);
        window->resize(900, 650);
        window->show();
        window->view().ZoomExtents();
        QApplication::processEvents();
    }
    // Runs action once the window waits for the user.
    void Then(int afterMs, std::function<void()> action) {
        QTimer::singleShot(afterMs, window.get(), std::move(action));
    }
    void Press(int key) {
        QApplication::postEvent(window.get(), new QKeyEvent(QEvent::KeyPress, key, Qt::NoModifier));
    }
    QPointF OnScreen(const Point3& p) { return window->view().view().ToScreen(p); }
    sim::Drawing& drawing() { return *host->ActiveDrawing(); }

    std::shared_ptr<sim::SimApplication> host;
    std::unique_ptr<DrawingWindow> window;
};

TEST_F(Window, APickedPointIsTheWorldPointUnderTheClick) {
    const Point3 target{538230, 3951420, 0};
    Then(0, [&] { window->ClickedAt(OnScreen(target)); });
    const sim::PointAnswer answer =
        window->GetPoint(u"Specify point: ", Point3{538200, 3951400, 0});
    ASSERT_EQ(answer.kind, sim::PointAnswer::Kind::Point);
    EXPECT_NEAR(answer.point.x, target.x, window->view().view().unitsPerPixel);
    EXPECT_NEAR(answer.point.y, target.y, window->view().view().unitsPerPixel);
    EXPECT_EQ(host->windowHandle, static_cast<std::int64_t>(window->winId()));

    Then(0, [&] { Press(Qt::Key_Escape); });
    EXPECT_EQ(window->GetPoint(u"Again: ", std::nullopt).kind, sim::PointAnswer::Kind::Cancel);
    Then(0, [&] { Press(Qt::Key_Return); });
    EXPECT_EQ(window->GetPoint(u"Again: ", std::nullopt).kind, sim::PointAnswer::Kind::Enter);
}

TEST_F(Window, SelectionTakesClicksAndRectanglesAndHonoursTheFilter) {
    const sim::EntityRef point = First(drawing(), EntityKind::Point);
    const sim::EntityRef text = First(drawing(), EntityKind::Text, u"farsiWin");
    const sim::EntityFilter onlyPoints = [](const sim::EntityData& e) {
        return e.kind == EntityKind::Point;
    };
    Then(0, [&] { window->ClickedAt(OnScreen(point->points[0])); });
    Then(20, [&] { window->ClickedAt(OnScreen(text->insertion) + QPointF(-10, -5)); });  // filtered
    Then(40, [&] { Press(Qt::Key_Return); });
    const sim::SelectionAnswer picked =
        window->SelectOnScreen(u"Select objects: ", drawing(), onlyPoints);
    EXPECT_FALSE(picked.cancelled);
    EXPECT_EQ(picked.handles, std::vector<std::u16string>{point->handle});

    // A window over the whole view takes every point; a crossing takes what it touches.
    Then(0, [&] { window->RectangleFromTo(QPointF(1, 1), QPointF(899, 500)); });
    Then(20, [&] { Press(Qt::Key_Return); });
    EXPECT_EQ(window->SelectOnScreen(u"Select objects: ", drawing(), onlyPoints).handles.size(),
              6u);

    Then(0, [&] { Press(Qt::Key_Escape); });
    EXPECT_TRUE(window->SelectOnScreen(u"Select objects: ", drawing(), nullptr).cancelled);
}

TEST_F(Window, TypedAnswersAndTheProgramsWindowsWaitMeanwhile) {
    QPushButton other("elsewhere");
    other.show();
    bool clicked = false;
    QObject::connect(&other, &QPushButton::clicked, [&] { clicked = true; });
    Then(0, [&] {
        // A click on the program's own window while the host waits goes nowhere.
        QApplication::postEvent(
            &other, new QMouseEvent(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 5),
                                    Qt::LeftButton, Qt::LeftButton, Qt::NoModifier));
        QApplication::postEvent(
            &other, new QMouseEvent(QEvent::MouseButtonRelease, QPointF(5, 5), QPointF(5, 5),
                                    Qt::LeftButton, Qt::NoButton, Qt::NoModifier));
    });
    Then(30, [&] {
        auto* input = window->findChild<QLineEdit*>();
        input->setText("42");
        Press(Qt::Key_Return);
    });
    const sim::TypedAnswer number = window->GetInput(u"Increment: ");
    EXPECT_EQ(number.kind, sim::TypedAnswer::Kind::Integer);
    EXPECT_EQ(number.integer, 42);
    EXPECT_FALSE(clicked);
    Then(0, [&] {
        window->findChild<QLineEdit*>()->setText("many");
        Press(Qt::Key_Return);
    });
    const sim::TypedAnswer word = window->GetInput(u"Increment: ");
    EXPECT_EQ(word.kind, sim::TypedAnswer::Kind::Text);
    EXPECT_EQ(word.text, u"many");
}

TEST_F(Window, TheInteractivePolylineCommand) {
    host->TypeCommand(drawing(), u"pl ");
    ASSERT_TRUE(host->Busy());
    const std::size_t before = drawing().modelSpace.size();
    // Each input is scheduled by the one before, so a busy machine cannot deliver two while the
    // command waits for one.
    Then(0, [&] {
        window->ClickedAt(QPointF(100, 100));
        Then(20, [&] {
            window->ClickedAt(QPointF(200, 100));
            Then(20, [&] {
                window->ClickedAt(QPointF(200, 200));
                Then(20, [&] { Press(Qt::Key_Return); });
            });
        });
    });
    window->RunHostCommands();
    EXPECT_FALSE(host->Busy());
    ASSERT_EQ(drawing().modelSpace.size(), before + 1);
    EXPECT_EQ(drawing().modelSpace.back()->kind, EntityKind::LwPolyline);
    EXPECT_EQ(drawing().modelSpace.back()->points.size(), 3u);
}

// The desktop places the program's tool windows inside the host's window and takes them out.
// Tool windows go into the host's window docked at its side: beside the drawing, one below the
// other, never over the drawing or each other; out again, their dock goes out of sight.
TEST_F(Window, ToolWindowsMoveIntoTheHostsWindowAndOut) {
    QtPlatform platform;
    QWidget catalogue(nullptr, Qt::Tool), editor(nullptr, Qt::Tool);
    catalogue.setObjectName("TFStandard1");
    catalogue.resize(333, 592);
    editor.setObjectName("TFarsiCad1");
    editor.resize(300, 200);
    catalogue.show();
    editor.show();
    platform.SetWindowParent(u"TFStandard1", host->windowHandle, 671, 36);
    platform.SetWindowParent(u"TFarsiCad1", host->windowHandle, 10, 20);
    QApplication::processEvents();
    const auto onWindow = [&](const QWidget& w) {
        return QRect(w.mapTo(window.get(), QPoint(0, 0)), w.size());
    };
    const QRect drawing = onWindow(window->view());
    for (const QWidget* tool : {&catalogue, &editor}) {
        EXPECT_EQ(tool->window(), window.get()) << tool->objectName().toStdString();
        EXPECT_TRUE(tool->isVisible());
        ASSERT_NE(qobject_cast<QDockWidget*>(tool->parentWidget()), nullptr);
        EXPECT_EQ(window->dockWidgetArea(qobject_cast<QDockWidget*>(tool->parentWidget())),
                  Qt::RightDockWidgetArea);
        EXPECT_FALSE(onWindow(*tool).intersects(drawing)) << tool->objectName().toStdString();
    }
    EXPECT_FALSE(onWindow(catalogue).intersects(onWindow(editor)));
    platform.SetWindowParent(u"TFStandard1", 0, 0, 0);
    EXPECT_FALSE(catalogue.isVisible());
    EXPECT_FALSE(catalogue.parentWidget()->isVisible());  // its dock with it
    platform.SetWindowParent(u"TFStandard1", host->windowHandle, 10, 20);
    EXPECT_TRUE(catalogue.isVisible());
    EXPECT_TRUE(catalogue.parentWidget()->isVisible());
    catalogue.setParent(nullptr);
    editor.setParent(nullptr);
}

// A native window of ours that is no widget: the tool window's native window becomes its child.
TEST_F(Window, ToolWindowsBecomeNativeChildrenOfANativeWindowOfOurs) {
    if (QGuiApplication::platformName() == "offscreen")
        GTEST_SKIP() << "needs a windowing system; CTest runs it again under Xvfb";
    QWindow other;
    other.resize(800, 600);
    other.create();
    QtPlatform platform;
    QWidget tool(nullptr, Qt::Tool);
    tool.setObjectName("TFStandard9");
    platform.SetWindowParent(u"TFStandard9", static_cast<std::int64_t>(other.winId()), 671, 36);
    ASSERT_NE(tool.windowHandle(), nullptr);
    EXPECT_EQ(tool.windowHandle()->parent(), &other);
    EXPECT_TRUE(tool.isVisible());
    platform.SetWindowParent(u"TFStandard9", 0, 0, 0);
    EXPECT_FALSE(tool.isVisible());
}

// Another program's window: made through a connection of its own to the X server, so its
// identifier lies outside this process's resource range.
TEST_F(Window, ToolWindowsBecomeNativeChildrenOfAnotherProgramsWindow) {
    if (QGuiApplication::platformName() == "offscreen")
        GTEST_SKIP() << "needs a windowing system; CTest runs it again under Xvfb";
    xcb_connection_t* other = xcb_connect(nullptr, nullptr);
    ASSERT_EQ(xcb_connection_has_error(other), 0);
    xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(other)).data;
    const xcb_window_t foreign = xcb_generate_id(other);
    xcb_create_window(other, XCB_COPY_FROM_PARENT, foreign, screen->root, 0, 0, 800, 600, 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, 0, nullptr);
    xcb_map_window(other, foreign);
    xcb_flush(other);
    QtPlatform platform;
    QWidget tool(nullptr, Qt::Tool);
    tool.setObjectName("TFStandard9");
    platform.SetWindowParent(u"TFStandard9", foreign, 671, 36);
    ASSERT_NE(tool.windowHandle(), nullptr);
    ASSERT_NE(tool.windowHandle()->parent(), nullptr);
    EXPECT_EQ(tool.windowHandle()->parent()->winId(), foreign);
    EXPECT_TRUE(tool.isVisible());
    platform.SetWindowParent(u"TFStandard9", 0, 0, 0);
    EXPECT_FALSE(tool.isVisible());
    xcb_disconnect(other);
}

// A handle of a window of ours that is gone (the drawing window closed and made again): the tool
// window steps out of sight, and nothing wraps the dead handle as if it were another program's.
TEST_F(Window, AStaleHandleOfOursHidesTheToolWindow) {
    if (QGuiApplication::platformName() == "offscreen")
        GTEST_SKIP() << "needs a windowing system; CTest runs it again under Xvfb";
    auto gone = std::make_unique<QWindow>();
    gone->create();
    const auto stale = static_cast<std::int64_t>(gone->winId());
    gone.reset();
    QtPlatform platform;
    QWidget tool(nullptr, Qt::Tool);
    tool.setObjectName("TFStandard9");
    tool.show();
    const auto windowsBefore = QGuiApplication::allWindows().size();
    platform.SetWindowParent(u"TFStandard9", stale, 10, 20);
    EXPECT_FALSE(tool.isVisible());
    EXPECT_EQ(QGuiApplication::allWindows().size(), windowsBefore);
}

// A newcomer's first use: Persian into the memo, the Naskh button, a click in the drawing.
TEST_F(Window, TheNaskhWriterWritesWhereTheUserClicks) {
    RunningHosts hosts;
    hosts.Register(u"Autocad.Application.24", host);
    RecordingPlatform platform;
    TForm1 form(platform, hosts);
    form.show();
    form.FFarsi1()->SetText(Control::Memo, u"سلام\nدنيا");
    const std::size_t before = drawing().modelSpace.size();
    const QPointF click(450, 200);
    const Point3 expected = window->view().view().ToWorld(click);
    Then(50, [&] { window->ClickedAt(click); });
    form.FFarsi1()->ui().Button3->click();  // waits in the drawing window for the click
    EXPECT_TRUE(platform.errors.empty());
    ASSERT_EQ(drawing().modelSpace.size(), before + 2);
    const sim::EntityData& first = *drawing().modelSpace[before];
    EXPECT_EQ(ShownText(drawing(), first).toStdU16String(), u"سلام");
    EXPECT_NEAR(first.insertion.x, expected.x, 1e-6);
    EXPECT_NEAR(first.insertion.y, expected.y, 1e-6);
    EXPECT_EQ(drawing().modelSpace[before + 1]->insertion.y, first.insertion.y - 1.5);
}

}  // namespace
}  // namespace navisaz::drawing

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

// Writes the sample drawings of data/samples: a small survey map in metres with points,
// polylines, hatches, block inserts, Windows-font Persian texts, Naskh and Shiraz2 glyph texts
// and multi-line texts with paragraphs and format codes.

#include <cmath>
#include <filesystem>
#include <iostream>
#include <memory>
#include <numbers>

#include "contract/names.h"
#include "dxf/dxf_file.h"
#include "engine/codepage.h"
#include "engine/naskh_encoder.h"
#include "engine/typed_text.h"
#include "engine/utf8.h"

namespace navisaz {
namespace {

using sim::EntityKind;

// Origin of the map: a local grid in metres.
constexpr double E0 = 538200;
constexpr double N0 = 3951400;

// Decodes the UTF-8 literal to UTF-16 and turns the typed letters into Naskh glyph codes under
// Windows-1256; the result is stored as-is as the text of entities whose style names a Naskh shape
// font.
std::u16string NaskhGlyphs(const char* persian) {
    return TypedTextToNaskh(DecodeUtf8(persian).text, CodePage::Windows1256);
}

// Shiraz2 stores its codes in visual order: "باغ 12" is kept as 1, 2, space, غ, ا, ب.
std::u16string Shiraz2Garden() {
    // Each byte above 0x7F is cast because a brace-initialised std::string would otherwise reject
    // it as a narrowing conversion where char is signed; WidenBytes then maps the six bytes
    // through Windows-1256, so the text holds the font's codes as characters.
    return WidenBytes(CodePage::Windows1256,
                      std::string{0x51, 0x52, 0x20, static_cast<char>(0xCB), 0x61, 0x69});
}

// Every entity helper below goes through here, so each entity lands in model space with its layer
// set by name.
sim::EntityRef Add(sim::Drawing& d, EntityKind kind, const char16_t* layer) {
    sim::EntityRef e = d.AddEntity(d.modelSpace, kind);
    e->layer = layer;
    return e;
}

// The x and y values are offsets in metres from E0 and N0: x = 60, y = 43 gives an insertion at
// (E0 + 60, N0 + 43). Callers pass rotation in radians, as with pi / 2 below.
void AddText(sim::Drawing& d, const char16_t* layer, const std::u16string& text, double x, double y,
             double height, const char16_t* style, bool backward = false, double rotation = 0) {
    sim::EntityRef t = Add(d, EntityKind::Text, layer);
    t->text = text;
    t->insertion = {E0 + x, N0 + y, 0};
    t->height = height;
    t->style = style;
    t->backward = backward;
    t->rotation = rotation;
}

// The points are taken by value so they can be shifted in place to grid coordinates, with z forced
// to 0, before being moved into the entity. The entity is returned so callers can set a width or
// linetype, or reuse its shifted points.
sim::EntityRef Polyline(sim::Drawing& d, const char16_t* layer, std::vector<Point3> points,
                        bool closed) {
    sim::EntityRef p = Add(d, EntityKind::LwPolyline, layer);
    for (Point3& point : points)
        point = {E0 + point.x, N0 + point.y, 0};
    p->points = std::move(points);
    p->closed = closed;
    return p;
}

// Layers, the linetype, text styles and blocks are added before any entity that names them.
std::unique_ptr<sim::Drawing> SurveyMap() {
    auto map = std::make_unique<sim::Drawing>();
    sim::Drawing& d = *map;
    d.name = u"survey_map.dxf";
    for (const auto& [name, color] :
         std::vector<std::pair<const char16_t*, int>>{{u"POINTS", 1},
                                                      {u"ROADS", 8},
                                                      {u"PARCELS", 3},
                                                      {u"BUILDINGS", 5},
                                                      {u"VEGETATION", 82},
                                                      {u"TEXT_FA", 7},
                                                      {u"TEXT_NASKH", 2},
                                                      {u"ANNOTATION", 4}}) {
        d.layers.push_back({.name = name, .color = color});
    }
    d.linetypes.push_back(
        {.name = u"DASHED", .description = u"Dashed __ __ __", .pattern = {0.5, -0.25}});
    d.textStyles.push_back({.name = u"farsiWin", .typeface = u"Tahoma"});
    // In the style table, generation flag 2 is the DXF backward flag, matching the backward texts
    // drawn in these Naskh styles; the Shiraz2 style sets no flag.
    d.textStyles.push_back({.name = u"farsi", .fontFile = u"naskhd.shx", .generationFlag = 2});
    d.textStyles.push_back({.name = u"naskhc", .fontFile = u"naskhc.shx", .generationFlag = 2});
    d.textStyles.push_back({.name = u"shiraz2", .fontFile = u"shiraz2.shx"});

    // Blocks: a tree and a well.
    sim::BlockDefinition tree{.name = u"TREE"};
    auto crown = std::make_shared<sim::EntityData>();
    crown->kind = EntityKind::Circle;
    crown->points = {{0, 0, 0}};
    crown->radius = 1.5;
    crown->layer = u"VEGETATION";
    auto trunk = std::make_shared<sim::EntityData>();
    trunk->kind = EntityKind::Line;
    // The trunk runs from y = -1.5 to 1.5, the full diameter of the crown of radius 1.5.
    trunk->points = {{0, -1.5, 0}, {0, 1.5, 0}};
    trunk->layer = u"VEGETATION";
    tree.entities = {crown, trunk};
    d.blocks.push_back(tree);
    sim::BlockDefinition well{.name = u"WELL"};
    // The ring is a separate copy of the crown, a circle centred on the block origin, so changing
    // its radius and layer leaves the tree untouched.
    auto ring = std::make_shared<sim::EntityData>(*crown);
    ring->radius = 0.8;
    ring->layer = u"POINTS";
    well.entities = {ring};
    d.blocks.push_back(well);

    // Survey points with their numbers.
    const Point3 points[] = {{5, 5, 0},   {95, 8, 0}, {98, 62, 0},
                             {52, 70, 0}, {8, 58, 0}, {60, 30, 0}};
    for (std::size_t i = 0; i < std::size(points); ++i) {
        sim::EntityRef p = Add(d, EntityKind::Point, u"POINTS");
        // Each point's elevation is 1402.25 + i, so the six points run from 1402.25 to 1407.25;
        // their labels P1 to P6 sit 1 m up and right of them.
        p->points = {{E0 + points[i].x, N0 + points[i].y, 1402.25 + static_cast<double>(i)}};
        AddText(d, u"POINTS", u"P" + Widen(std::to_string(i + 1)), points[i].x + 1, points[i].y + 1,
                1.2, u"Standard");
    }
    // Roads, parcels and a building.
    sim::EntityRef road =
        Polyline(d, u"ROADS", {{0, 40, 0}, {40, 42, 0}, {80, 38, 0}, {110, 40, 0}}, false);
    road->widths->constantWidth = 0.5;
    sim::EntityRef track = Polyline(d, u"ROADS", {{50, 0, 0}, {52, 40, 0}}, false);
    track->linetype = u"DASHED";
    sim::EntityRef parcelA =
        Polyline(d, u"PARCELS", {{5, 5, 0}, {48, 5, 0}, {48, 36, 0}, {5, 36, 0}}, true);
    // This parcel's corner (95, 8) is survey point P2, just as parcel A's corner (5, 5) is P1.
    Polyline(d, u"PARCELS", {{56, 5, 0}, {95, 8, 0}, {98, 36, 0}, {56, 36, 0}}, true);
    sim::EntityRef building =
        Polyline(d, u"BUILDINGS", {{15, 12, 0}, {30, 12, 0}, {30, 24, 0}, {15, 24, 0}}, true);
    // Hatches: the building solid, the first parcel with a pattern.
    sim::EntityRef solid = Add(d, EntityKind::Hatch, u"BUILDINGS");
    // The building's points were already shifted into grid coordinates by Polyline, so the loop
    // needs no further offset.
    solid->hatch->loops = {building->points};
    sim::EntityRef pattern = Add(d, EntityKind::Hatch, u"PARCELS");
    pattern->hatch->patternName = u"ANSI31";
    pattern->hatch->patternScale = 2;
    pattern->hatch->patternAngle = std::numbers::pi / 4;
    pattern->hatch->loops = {parcelA->points};
    // Trees along the road and a well.
    for (int i = 0; i < 5; ++i) {
        sim::EntityRef insert = Add(d, EntityKind::Insert, u"VEGETATION");
        insert->block->blockName = u"TREE";
        // The trees stand at x = 10, 30, 50, 70 and 90 on y = 46, north of the road, whose
        // vertices lie between y = 38 and 42.
        insert->insertion = {E0 + 10 + 20 * i, N0 + 46, 0};
    }
    sim::EntityRef wellInsert = Add(d, EntityKind::Insert, u"POINTS");
    wellInsert->block->blockName = u"WELL";
    wellInsert->insertion = {E0 + 70, N0 + 20, 0};
    // Scaling by 1.5 draws the ring with radius 0.8 × 1.5 = 1.2; the insertion point (70, 20) is
    // also where the leader starts.
    wellInsert->block->xScale = wellInsert->block->yScale = 1.5;

    // Persian texts in a Windows font, as typed.
    AddText(d, u"TEXT_FA", u"خيابان آزادي", 60, 43, 2.5, u"farsiWin");
    AddText(d, u"TEXT_FA", u"قطعه الف - مساحت 1340 متر مربع", 8, 30, 1.5, u"farsiWin");
    // The same kind of labels in Naskh glyph codes, drawn backwards by their style.
    AddText(d, u"TEXT_NASKH", NaskhGlyphs("قطعه ب"), 60, 30, 2, u"farsi", true);
    AddText(d, u"TEXT_NASKH", NaskhGlyphs("ساختمان مسکوني 2 طبقه"), 16, 18, 1.2, u"farsi", true);
    AddText(d, u"TEXT_NASKH", NaskhGlyphs("چاه آب"), 72, 22, 1, u"naskhc", true);
    // A rotation of pi / 2 lays the label along the track, which runs nearly north from (50, 0) to
    // (52, 40).
    AddText(d, u"TEXT_NASKH", NaskhGlyphs("جاده خاکي"), 53, 15, 1.5, u"farsi", true,
            std::numbers::pi / 2);
    // A Shiraz2 text from an older drawing.
    AddText(d, u"TEXT_FA", Shiraz2Garden(), 80, 55, 2, u"shiraz2");
    // The legend: multi-line texts with paragraphs and format codes.
    sim::EntityRef legend = Add(d, EntityKind::MText, u"ANNOTATION");
    // Braces scope a format change to their contents, \f sets the font with its options, \P starts
    // a new paragraph, and \C1; colours only the braced number.
    legend->text =
        u"{\\fTahoma|b1|i0|c178|p34;نقشه نقشه‌برداري}\\Pمقياس "
        u"1:500\\Pتهيه "
        u"شده "
        u"در "
        u"{\\C1;1403}\\Pسيستم مختصات UTM زون 39";
    legend->insertion = {E0 + 5, N0 + 85, 0};
    legend->height = 2;
    // The width is the column, in drawing units, inside which the paragraphs wrap.
    legend->width = 60;
    sim::EntityRef note = Add(d, EntityKind::MText, u"ANNOTATION");
    note->text = u"\\A1;ارتفاعها به متر\\Pاز سطح دريا";
    note->insertion = {E0 + 70, N0 + 85, 0};
    note->height = 1.5;
    note->width = 35;
    // A leader to the well.
    sim::EntityRef leader = Add(d, EntityKind::Leader, u"ANNOTATION");
    leader->points = {{E0 + 70, N0 + 20, 0}, {E0 + 76, N0 + 26, 0}, {E0 + 82, N0 + 26, 0}};
    return map;
}

}  // namespace
}  // namespace navisaz

int main(int argc, char** argv) {
    // A wrong argument count exits with 2, any exception from writing exits with 1, and success
    // exits with 0.
    if (argc != 2) {
        std::cerr << "usage: navisaz-make-samples FOLDER\n";
        return 2;
    }
    try {
        const std::filesystem::path folder = argv[1];
        // This creates any missing parents and does nothing if the folder already exists.
        std::filesystem::create_directories(folder);
        navisaz::dxf::SaveDxf(*navisaz::SurveyMap(), folder / "survey_map.dxf");
        // Without an error_code argument, fs::remove returns false rather than throwing when there
        // is no such file.
        std::filesystem::remove(folder / "survey_map.bak");
        std::cout << "wrote " << (folder / "survey_map.dxf").string() << "\n";
    } catch (const std::exception& error) {
        std::cerr << "navisaz-make-samples: " << error.what() << "\n";
        return 1;
    }
    return 0;
}

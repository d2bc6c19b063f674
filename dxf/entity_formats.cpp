/*
 * Maps each entity kind the host models to its DXF tags. A table holds one format row per kind:
 * the group codes its model covers, the codes whose file value stays, and functions that read one
 * tag into an EntityReading, finish the model after the last tag, and write the model back through
 * an EntityWriting. Reading offers each tag first to the fields every entity shares, found by code
 * in a fixed array, and otherwise to the kind's read function. Writing emits the AcDbEntity
 * marker, then the shared fields written from the model, then the kind's own tags. Angles are
 * degrees in the file and radians in the model.
 */
#include "dxf/entity_formats.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <numbers>

#include "contract/names.h"
#include "contract/text_alignment.h"
#include "dxf/group_codes.h"
#include "dxf/tag_values.h"

namespace navisaz::dxf {

namespace {

using sim::EntityData;
using sim::EntityKind;

// Files hold angles in degrees and the model in radians: a rotation of 90 read from a file becomes
// about 1.5708, and is multiplied back on write.
constexpr double DegreesPerRadian = 180.0 / std::numbers::pi;

// A field every entity has, whatever its kind: its group code, how its tag sets the model, and
// how the model becomes its tag again (nothing where the model holds the default).
struct CommonField {
    int code;
    // Sets the model, or state kept on the reading such as the paper-space flag, from one tag of
    // this code.
    void (*read)(EntityReading& reading, const Tag& tag);
    // nullptr: written apart (the handle, ahead of the application groups and the owner), or not
    // from the model at all (the file's own tag stays with the entity).
    void (*write)(EntityWriting& writing, const EntityData& e) = nullptr;
};

// The fields every entity has, in the order they are written (after the AcDbEntity marker).
constexpr CommonField CommonFields[] = {
    {.code = group::Handle, .read = [](EntityReading& r, const Tag& t) { r.e.handle = r.Text(t); }},
    {.code = group::PaperSpace,
     .read = [](EntityReading& r, const Tag& t) { r.paperSpace = Integer(t) == 1; },
     .write =
         [](EntityWriting& w, const EntityData&) {
             // The paper-space flag lives on the writing rather than the model, and a zero flag
             // writes no tag at all.
             if (w.paperSpace)
                 w.Add(group::PaperSpace, "1");
         }},
    {.code = group::Layer,
     .read = [](EntityReading& r, const Tag& t) { r.e.layer = r.Name(t); },
     .write = [](EntityWriting& w,
                 const EntityData& e) { w.Add(group::Layer, w.Encoded(e.layer)); }},
    {.code = group::Linetype,
     .read = [](EntityReading& r, const Tag& t) { r.e.linetype = r.Name(t); },
     .write =
         [](EntityWriting& w, const EntityData& e) {
             // A linetype that SameName matches to ByLayer writes no tag, as the table's comment
             // on defaults says.
             if (!SameName(e.linetype, u"ByLayer"))
                 w.Add(group::Linetype, w.Encoded(e.linetype));
         }},
    {.code = group::Color,
     .read = [](EntityReading& r, const Tag& t) { r.e.color = Integer(t); },
     .write =
         [](EntityWriting& w, const EntityData& e) {
             if (e.color != ColorByLayer)
                 w.Add(group::Color, std::to_string(e.color));
         }},
    {.code = group::Lineweight,
     .read = [](EntityReading& r, const Tag& t) { r.e.lineweight = Integer(t); },
     .write =
         [](EntityWriting& w, const EntityData& e) {
             // Lineweight is written only for versions with subclass markers, and never when it is
             // ByLayer.
             if (w.subclasses && e.lineweight != sim::LineweightByLayer)
                 w.Add(group::Lineweight, std::to_string(e.lineweight));
         }},
    {.code = group::LinetypeScale,
     .read = [](EntityReading& r, const Tag& t) { r.e.linetypeScale = Number(t); },
     .write =
         [](EntityWriting& w, const EntityData& e) {
             // An exact comparison: a scale of 1.0000001 is still written.
             if (e.linetypeScale != 1.0)
                 w.Add(group::LinetypeScale, Real(e.linetypeScale));
         }},
    {.code = group::Visibility,
     .read = [](EntityReading& r, const Tag& t) { r.e.invisible = Integer(t) == 1; }},
};

// Computed at compile time from the table, so adding a common field with a higher code grows the
// lookup array below by itself.
constexpr int HighestCommonCode = [] {
    int highest = 0;
    for (const CommonField& field : CommonFields)
        highest = std::max(highest, field.code);
    return highest;
}();

// Each group code's row of the fields every entity has, or nullptr: looked up for every tag read.
class CommonFieldsByCode {
  public:
    // Every code without a common field keeps the null the array starts with.
    CommonFieldsByCode() {
        for (const CommonField& field : CommonFields)
            rows_[static_cast<std::size_t>(field.code)] = &field;
    }
    // A negative code, or one above the highest common code, answers nullptr instead of indexing
    // past the array.
    const CommonField* operator()(int code) const {
        return code >= 0 && static_cast<std::size_t>(code) < rows_.size()
                   ? rows_[static_cast<std::size_t>(code)]
                   : nullptr;
    }

  private:
    std::array<const CommonField*, HighestCommonCode + 1> rows_{};
};

// Built once, on the first call, and shared by every later lookup.
const CommonField* CommonFieldOf(int code) {
    static const CommonFieldsByCode rows;
    return rows(code);
}

// A single-line text.
namespace text {
constexpr int Contents = 1, Style = 7, Insertion = 10, Alignment = 11, Height = 40, Rotation = 50,
              Generation = 71, Horizontal = 72, Vertical = 73;
// The Y and Z codes come from the X code through group::YOf and group::ZOf, so each point needs
// only its first code named.
constexpr int InsertionY = group::YOf(Insertion), InsertionZ = group::ZOf(Insertion),
              AlignmentY = group::YOf(Alignment), AlignmentZ = group::ZOf(Alignment);
// The codes EntityFormat::Modelled reports as the model's for a single-line text; any other code
// of the entity is not reported as modelled.
constexpr int Modelled[] = {Contents,   Style,      Insertion,  InsertionY, InsertionZ,
                            Alignment,  AlignmentY, AlignmentZ, Height,     Rotation,
                            Generation, Horizontal, Vertical};
constexpr int BackwardBit = 2;
constexpr int UpsideDownBit = 4;  // kept in the file's flags, never changed by the host

// The checks are independent, not else-if, because PointCoordinate is tried on every tag;
// hasSecond stays true once any alignment coordinate has been seen.
void Read(EntityReading& r, const Tag& t) {
    if (t.code == Contents)
        r.e.text = r.Text(t);
    PointCoordinate(t, Insertion, r.first);
    r.hasSecond = PointCoordinate(t, Alignment, r.second) || r.hasSecond;
    if (t.code == Height)
        r.e.height = Number(t);
    if (t.code == Rotation)
        r.e.rotation = Number(t) / DegreesPerRadian;
    if (t.code == Style)
        r.e.style = r.Name(t);
    if (t.code == Generation) {
        // Both bits come from the one flags tag: a value of 6 sets backward and upside down.
        r.e.backward = (Integer(t) & BackwardBit) != 0;
        r.e.upsideDown = (Integer(t) & UpsideDownBit) != 0;
    }
    if (t.code == Horizontal)
        r.horizontal = Integer(t);
    if (t.code == Vertical)
        r.vertical = Integer(t);
}

// Insertion and alignment points are gathered apart, because only the justification, known after
// the last tag, tells which point the text stands at.
void Finish(EntityReading& r) {
    // An aligned text stands at its alignment point; a left-aligned one at its first point.
    r.e.alignment = CodeOf(AlignmentFromDxf(r.horizontal, r.vertical));
    // With alignment 0 the first point is used even when an alignment point was read; with a
    // nonzero alignment but no alignment point read, the first point is used as well.
    r.e.insertion = (r.e.alignment != 0 && r.hasSecond) ? r.second : r.first;
}

// Writes the model's single insertion point at the first point and, for any alignment other than
// 0, again as the alignment point. The AcDbText marker comes twice because the vertical
// justification belongs after a second marker.
void Write(EntityWriting& w, const EntityData& e) {
    const AlignmentRow& justification = AlignmentOf(e.alignment);
    w.Subclass("AcDbText");
    w.AddPoint(Insertion, e.insertion);
    w.Add(Height, Real(e.height));
    w.Add(Contents, w.Encoded(e.text));
    if (e.rotation != 0)
        w.Add(Rotation, Real(e.rotation * DegreesPerRadian));
    w.Add(Style, w.Encoded(e.style));
    // Backward is the model's bit of the generation flags; upside down stays.
    const int flags = (w.keptFlags.value_or(0) & ~BackwardBit) | (e.backward ? BackwardBit : 0);
    if (flags != 0 || w.keptFlags)
        w.Add(Generation, std::to_string(flags));
    // Each justification part is written only when it is nonzero.
    if (justification.dxfHorizontal != 0)
        w.Add(Horizontal, std::to_string(justification.dxfHorizontal));
    if (e.alignment != 0)
        w.AddPoint(Alignment, e.insertion);
    w.Subclass("AcDbText");
    if (justification.dxfVertical != 0)
        w.Add(Vertical, std::to_string(justification.dxfVertical));
}
}  // namespace text

// A multi-line text.
namespace mtext {
constexpr int Contents = 1, Chunk = 3, Style = 7, Insertion = 10, Direction = 11, Height = 40,
              Width = 41, Rotation = 50, Attachment = 71, DrawingDirection = 72;
constexpr int InsertionY = group::YOf(Insertion), InsertionZ = group::ZOf(Insertion),
              DirectionY = group::YOf(Direction), DirectionZ = group::ZOf(Direction);
// The direction vector (11) is the rotation, which the model writes as an angle.
constexpr int Modelled[] = {Contents,   Chunk,     Style,      Insertion,       InsertionY,
                            InsertionZ, Direction, DirectionY, DirectionZ,      Height,
                            Width,      Rotation,  Attachment, DrawingDirection};
// The model writes 1 and 5 for these, but the file's own values stay.
constexpr int FileValueStays[] = {Attachment, DrawingDirection};
constexpr std::size_t ChunkSize = 250;

// Each chunk tag's text is appended in order, and the final contents tag completes the text, so
// the model holds chunks plus tail as one string.
void Read(EntityReading& r, const Tag& t) {
    if (t.code == Chunk)
        r.mtextChunks += r.Text(t);
    if (t.code == Contents)
        r.e.text = r.mtextChunks + r.Text(t);
    PointCoordinate(t, Insertion, r.e.insertion);
    if (t.code == Height)
        r.e.height = Number(t);
    if (t.code == Width)
        r.e.width = Number(t);
    if (t.code == Rotation)
        r.e.rotation = Number(t) / DegreesPerRadian;
    // Only X and Y of the direction vector are read; its Z is ignored.
    if (t.code == Direction)
        r.second.x = Number(t), r.hasSecond = true;
    if (t.code == DirectionY)
        r.second.y = Number(t);
    if (t.code == Style)
        r.e.style = r.Name(t);
}

// The direction vector sets the rotation only when no angle, or an angle of 0, was read: a
// direction of (0, 1) gives pi/2.
void Finish(EntityReading& r) {
    if (r.hasSecond && r.e.rotation == 0)
        r.e.rotation = std::atan2(r.second.y, r.second.x);
}

// The rotation goes out only as an angle, and the direction vector is never written.
void Write(EntityWriting& w, const EntityData& e) {
    w.Subclass("AcDbMText");
    w.AddPoint(Insertion, e.insertion);
    w.Add(Height, Real(e.height));
    w.Add(Width, Real(e.width));
    w.Add(Attachment, "1");
    w.Add(DrawingDirection, "5");
    const std::string contents = w.Encoded(e.text);
    std::size_t at = 0;
    // The encoded bytes are split into runs of ChunkSize. 600 bytes write two chunk tags of 250
    // and a contents tag of 100; exactly 250 bytes write only the contents tag; an empty text
    // writes an empty contents tag.
    while (contents.size() - at > ChunkSize) {
        w.Add(Chunk, contents.substr(at, ChunkSize));
        at += ChunkSize;
    }
    w.Add(Contents, contents.substr(at));
    w.Add(Style, w.Encoded(e.style));
    if (e.rotation != 0)
        w.Add(Rotation, Real(e.rotation * DegreesPerRadian));
}
}  // namespace mtext

// Points, lines and circles: a point or two, and a circle's radius.
namespace plain {
constexpr int First = 10, Second = 11, Radius = 40;
constexpr int FirstY = group::YOf(First), FirstZ = group::ZOf(First), SecondY = group::YOf(Second),
              SecondZ = group::ZOf(Second);
constexpr int Modelled[] = {First, FirstY, FirstZ, Second, SecondY, SecondZ, Radius};

// One read serves points, lines and circles. A radius or second point read for a kind that has
// none is not written back, since each writer below writes only its own fields.
void Read(EntityReading& r, const Tag& t) {
    PointCoordinate(t, First, r.first);
    r.hasSecond = PointCoordinate(t, Second, r.second) || r.hasSecond;
    if (t.code == Radius)
        r.e.radius = Number(t);
}

void FinishOnePoint(EntityReading& r) {
    r.e.points = {r.first};
}
void FinishTwoPoints(EntityReading& r) {
    r.e.points = {r.first, r.second};
}

// A point the model lacks is written as the origin, so a line with one point still writes two.
Point3 PointAt(const EntityData& e, std::size_t index) {
    return index < e.points.size() ? e.points[index] : Point3{};
}

void WritePoint(EntityWriting& w, const EntityData& e) {
    w.Subclass("AcDbPoint");
    w.AddPoint(First, PointAt(e, 0));
}
void WriteLine(EntityWriting& w, const EntityData& e) {
    w.Subclass("AcDbLine");
    w.AddPoint(First, PointAt(e, 0));
    w.AddPoint(Second, PointAt(e, 1));
}
void WriteCircle(EntityWriting& w, const EntityData& e) {
    w.Subclass("AcDbCircle");
    w.AddPoint(First, PointAt(e, 0));
    w.Add(Radius, Real(e.radius));
}
}  // namespace plain

// A lightweight polyline.
namespace lwpolyline {
constexpr int Vertex = 10, Elevation = 38, StartWidth = 40, EndWidth = 41, ConstantWidth = 43,
              Flags = 70, VertexCount = 90;
constexpr int VertexY = group::YOf(Vertex);
constexpr int Modelled[] = {Vertex,   VertexY,       Elevation, StartWidth,
                            EndWidth, ConstantWidth, Flags,     VertexCount};
constexpr int ClosedBit = 1;

// The elevation read into first.z is given to every vertex read after it; vertices read before it
// keep z of 0.
void Read(EntityReading& r, const Tag& t) {
    if (t.code == Flags)
        r.e.closed = (Integer(t) & ClosedBit) != 0;
    if (t.code == ConstantWidth)
        r.e.widths->constantWidth = Number(t);
    if (t.code == Elevation)
        r.first.z = Number(t);
    // The count is only honoured before the first vertex. An unparsable count leaves from_chars'
    // target at 0, and 10000 reserves 4096.
    if (t.code == VertexCount && r.e.points.empty()) {
        // Room for the vertices the polyline says it has: only a hint (the vertices that follow
        // are what is read), so a count that is no number or too large reserves nothing more.
        constexpr std::size_t MostReserved = 4096;
        const std::string_view digits = TrimBlanks(t.value);
        std::size_t count = 0;
        std::from_chars(digits.data(), digits.data() + digits.size(), count);
        r.e.points.reserve(std::min(count, MostReserved));
    }
    // Widths, one for each vertex, only from the first width on: most polylines have none.
    const auto widthsPerVertex = [&r] {
        sim::PolylineWidths& widths = *r.e.widths;
        widths.startWidths.resize(r.e.points.size());
        widths.endWidths.resize(r.e.points.size());
        return &widths;
    };
    if (t.code == Vertex) {
        r.e.points.push_back({Number(t), 0, r.first.z});
        if (r.e.widths.Present())
            widthsPerVertex();
    }
    // Y and width tags are applied to the latest vertex; any that come before the first vertex are
    // dropped.
    if (!r.e.points.empty()) {
        if (t.code == VertexY)
            r.e.points.back().y = Number(t);
        if (t.code == StartWidth)
            widthsPerVertex()->startWidths.back() = Number(t);
        if (t.code == EndWidth)
            widthsPerVertex()->endWidths.back() = Number(t);
    }
}

// Elevation is taken from the first vertex's z, and vertices are written without z. A vertex's
// widths are written as a pair only when either one is nonzero.
void Write(EntityWriting& w, const EntityData& e) {
    w.Subclass("AcDbPolyline");
    w.Add(VertexCount, std::to_string(e.points.size()));
    // Closed is the model's bit of the flags; the line type generation bit stays.
    w.Add(Flags,
          std::to_string((w.keptFlags.value_or(0) & ~ClosedBit) | (e.closed ? ClosedBit : 0)));
    if (e.widths->constantWidth != 0)
        w.Add(ConstantWidth, Real(e.widths->constantWidth));
    if (!e.points.empty() && e.points[0].z != 0)
        w.Add(Elevation, Real(e.points[0].z));
    for (std::size_t v = 0; v < e.points.size(); ++v) {
        w.AddPoint(Vertex, e.points[v], false);
        const double start = v < e.widths->startWidths.size() ? e.widths->startWidths[v] : 0;
        const double end = v < e.widths->endWidths.size() ? e.widths->endWidths[v] : 0;
        if (start != 0 || end != 0) {
            w.Add(StartWidth, Real(start));
            w.Add(EndWidth, Real(end));
        }
    }
}
}  // namespace lwpolyline

// A hatch with polyline boundaries.
namespace hatch {
constexpr int Pattern = 2, Elevation = 10, Scale = 41, Angle = 52, SolidFill = 70, Associative = 71,
              HasBulge = 72, Closed = 73, Style = 75, PatternType = 76, DoubleHatch = 77,
              PatternLines = 78, LoopCount = 91, LoopFlags = 92, LoopVertexCount = 93,
              SourceObjects = 97, SeedCount = 98, ExtrusionX = 210, ExtrusionY = 220,
              ExtrusionZ = 230;
// It shares the elevation point's code, so Read tells the two apart by whether it is inside the
// loops.
constexpr int LoopVertex = 10;  // a boundary vertex, inside a loop
constexpr int ElevationY = group::YOf(Elevation), ElevationZ = group::ZOf(Elevation),
              LoopVertexY = group::YOf(LoopVertex);
constexpr int Modelled[] = {Pattern,    Elevation,       ElevationY,    ElevationZ,   Scale,
                            Angle,      SolidFill,       Associative,   HasBulge,     Closed,
                            Style,      PatternType,     DoubleHatch,   PatternLines, LoopCount,
                            LoopFlags,  LoopVertexCount, SourceObjects, SeedCount,    ExtrusionX,
                            ExtrusionY, ExtrusionZ};
// These are codes the writer fills with fixed values; the values the file held for them stay.
constexpr int FileValueStays[] = {ElevationZ,  Associative,  HasBulge,  Closed,        Style,
                                  DoubleHatch, PatternLines, LoopFlags, SourceObjects, SeedCount,
                                  ExtrusionX,  ExtrusionY,   ExtrusionZ};
constexpr int ExternalPolylineBoundary = 3;

// Loops are read only between the loop count and the style or seed count. Each loop vertex count
// starts a new loop, and each following X then Y pair adds one vertex and counts down. With a
// count of 3, three vertex pairs fill that loop; tags with the vertex code after the count reaches
// 0 are not taken as vertices.
void Read(EntityReading& r, const Tag& t) {
    if (t.code == Pattern)
        r.e.hatch->patternName = r.Text(t);
    if (t.code == Angle)
        r.e.hatch->patternAngle = Number(t) / DegreesPerRadian;
    if (t.code == Scale)
        r.e.hatch->patternScale = Number(t);
    if (t.code == PatternType)
        r.e.hatch->patternType = Integer(t);
    if (t.code == LoopCount)
        r.inHatchLoops = true;
    if (t.code == Style || t.code == SeedCount)
        r.inHatchLoops = false;
    if (r.inHatchLoops && t.code == LoopVertexCount) {
        r.hatchLoopVertices = Integer(t);
        r.e.hatch->loops.emplace_back();
    }
    if (r.inHatchLoops && r.hatchLoopVertices > 0 && t.code == LoopVertex)
        r.e.hatch->loops.back().push_back({Number(t), 0, 0});
    // The Y tag ends the vertex, so the countdown happens here rather than on X.
    if (r.inHatchLoops && r.hatchLoopVertices > 0 && t.code == LoopVertexY &&
        !r.e.hatch->loops.empty() && !r.e.hatch->loops.back().empty()) {
        r.e.hatch->loops.back().back().y = Number(t);
        --r.hatchLoopVertices;
    }
}

// Writes fixed values for what the model does not hold: an origin elevation, an extrusion of (0,
// 0, 1), no association, and each loop as a closed polyline boundary with no bulges and no source
// objects. Angle, scale and the line-pattern tags are written only for a pattern whose name
// SameName does not match to SOLID.
void Write(EntityWriting& w, const EntityData& e) {
    const bool solid = SameName(e.hatch->patternName, u"SOLID");
    w.Subclass("AcDbHatch");
    w.AddPoint(Elevation, Point3{});
    w.Add(ExtrusionX, "0.0");
    w.Add(ExtrusionY, "0.0");
    w.Add(ExtrusionZ, "1.0");
    w.Add(Pattern, w.Encoded(e.hatch->patternName));
    w.Add(SolidFill, solid ? "1" : "0");
    w.Add(Associative, "0");
    w.Add(LoopCount, std::to_string(e.hatch->loops.size()));
    for (const auto& loop : e.hatch->loops) {
        w.Add(LoopFlags, std::to_string(ExternalPolylineBoundary));
        w.Add(HasBulge, "0");
        w.Add(Closed, "1");
        w.Add(LoopVertexCount, std::to_string(loop.size()));
        for (const Point3& p : loop)
            w.AddPoint(LoopVertex, p, false);
        w.Add(SourceObjects, "0");
    }
    w.Add(Style, "0");
    w.Add(PatternType, std::to_string(e.hatch->patternType));
    if (!solid) {
        w.Add(Angle, Real(e.hatch->patternAngle * DegreesPerRadian));
        w.Add(Scale, Real(e.hatch->patternScale));
        w.Add(DoubleHatch, "0");
        w.Add(PatternLines, "0");
    }
    w.Add(SeedCount, "0");
}
}  // namespace hatch

// A block reference.
namespace insert {
constexpr int Block = 2, Insertion = 10, XScale = 41, YScale = 42, ZScale = 43, Rotation = 50,
              AttributesFollow = 66;
constexpr int InsertionY = group::YOf(Insertion), InsertionZ = group::ZOf(Insertion);
constexpr int Modelled[] = {Block,  Insertion, InsertionY, InsertionZ,      XScale,
                            YScale, ZScale,    Rotation,   AttributesFollow};

// The insertion point fills the model directly, since a block reference has one point.
void Read(EntityReading& r, const Tag& t) {
    if (t.code == Block)
        r.e.block->blockName = r.Text(t);
    PointCoordinate(t, Insertion, r.e.insertion);
    if (t.code == XScale)
        r.e.block->xScale = Number(t);
    if (t.code == YScale)
        r.e.block->yScale = Number(t);
    if (t.code == ZScale)
        r.e.block->zScale = Number(t);
    if (t.code == Rotation)
        r.e.rotation = Number(t) / DegreesPerRadian;
}

// The attributes-follow tag is written only when the writing asks for it, and scales of exactly 1
// and a rotation of 0 write nothing.
void Write(EntityWriting& w, const EntityData& e) {
    w.Subclass("AcDbBlockReference");
    if (w.attributesFollow)
        w.Add(AttributesFollow, "1");
    w.Add(Block, w.Encoded(e.block->blockName));
    w.AddPoint(Insertion, e.insertion);
    if (e.block->xScale != 1)
        w.Add(XScale, Real(e.block->xScale));
    if (e.block->yScale != 1)
        w.Add(YScale, Real(e.block->yScale));
    if (e.block->zScale != 1)
        w.Add(ZScale, Real(e.block->zScale));
    if (e.rotation != 0)
        w.Add(Rotation, Real(e.rotation * DegreesPerRadian));
}
}  // namespace insert

// A leader: its type (path and arrowhead) and vertices; the rest are the file's or the host's
// defaults.
namespace leader {
constexpr int DimensionStyle = 3, Vertex = 10, TextHeight = 40, TextWidth = 41, Arrow = 71,
              Path = 72, Creation = 73, HookDirection = 74, Hook = 75, VertexCount = 76;
constexpr int VertexY = group::YOf(Vertex), VertexZ = group::ZOf(Vertex);
constexpr int Modelled[] = {DimensionStyle, Vertex,        VertexY, VertexZ,
                            TextHeight,     TextWidth,     Arrow,   Path,
                            Creation,       HookDirection, Hook,    VertexCount};
// Dimension style, arrow, path, hook line, text size.
constexpr int FileValueStays[] = {DimensionStyle, Arrow, Path,       Creation,
                                  HookDirection,  Hook,  TextHeight, TextWidth};

// Arrow and path each rebuild the leader type while keeping the other half, so they can come in
// either order.
void Read(EntityReading& r, const Tag& t) {
    if (t.code == Arrow)
        r.e.leaderType = sim::LeaderTypeOf(sim::IsSpline(r.e.leaderType), Integer(t) != 0);
    if (t.code == Path)
        r.e.leaderType = sim::LeaderTypeOf(Integer(t) != 0, sim::HasArrowhead(r.e.leaderType));
    if (t.code == Vertex)
        r.e.points.push_back({Number(t), 0, 0});
    if (!r.e.points.empty() && t.code == VertexY)
        r.e.points.back().y = Number(t);
    if (!r.e.points.empty() && t.code == VertexZ)
        r.e.points.back().z = Number(t);
}

// Everything except the leader type and the vertices is written as fixed values; the file's values
// for those codes stay.
void Write(EntityWriting& w, const EntityData& e) {
    w.Subclass("AcDbLeader");
    w.Add(DimensionStyle, "Standard");
    w.Add(Arrow, sim::HasArrowhead(e.leaderType) ? "1" : "0");
    w.Add(Path, sim::IsSpline(e.leaderType) ? "1" : "0");
    w.Add(Creation, "3");
    w.Add(HookDirection, "0");
    w.Add(Hook, "0");
    w.Add(TextHeight, "0.0");
    w.Add(TextWidth, "0.0");
    w.Add(VertexCount, std::to_string(e.points.size()));
    for (const Point3& p : e.points)
        w.AddPoint(Vertex, p);
}
}  // namespace leader

// One row per modelled kind. Points, lines and circles share one reader and differ only in finish
// and write. Rows without a finish function build their model entirely in read.
const EntityFormat Formats[] = {
    {.kind = EntityKind::Text,
     .modelled = text::Modelled,
     .flagCode = text::Generation,
     .read = text::Read,
     .finish = text::Finish,
     .write = text::Write},
    {.kind = EntityKind::MText,
     .modelled = mtext::Modelled,
     .fileValueStays = mtext::FileValueStays,
     .read = mtext::Read,
     .finish = mtext::Finish,
     .write = mtext::Write},
    {.kind = EntityKind::Point,
     .modelled = plain::Modelled,
     .read = plain::Read,
     .finish = plain::FinishOnePoint,
     .write = plain::WritePoint},
    {.kind = EntityKind::Line,
     .modelled = plain::Modelled,
     .read = plain::Read,
     .finish = plain::FinishTwoPoints,
     .write = plain::WriteLine},
    {.kind = EntityKind::Circle,
     .modelled = plain::Modelled,
     .read = plain::Read,
     .finish = plain::FinishOnePoint,
     .write = plain::WriteCircle},
    {.kind = EntityKind::LwPolyline,
     .modelled = lwpolyline::Modelled,
     .flagCode = lwpolyline::Flags,
     .vertexLists = true,
     .read = lwpolyline::Read,
     .write = lwpolyline::Write},
    // The model covers a hatch's tags up to its seed point count; the seed points are the file's.
    {.kind = EntityKind::Hatch,
     .modelled = hatch::Modelled,
     .fileValueStays = hatch::FileValueStays,
     .vertexLists = true,
     .modelEndCode = hatch::SeedCount,
     .read = hatch::Read,
     .write = hatch::Write},
    {.kind = EntityKind::Insert,
     .modelled = insert::Modelled,
     .read = insert::Read,
     .write = insert::Write},
    {.kind = EntityKind::Leader,
     .modelled = leader::Modelled,
     .fileValueStays = leader::FileValueStays,
     .vertexLists = true,
     .read = leader::Read,
     .write = leader::Write},
};

// A linear search; the lists hold at most about two dozen codes.
bool Contains(std::span<const int> codes, int code) {
    return std::find(codes.begin(), codes.end(), code) != codes.end();
}

}  // namespace

// Decodes each distinct raw value only once and hands out the same shared text for later repeats,
// so a layer name repeated on many entities is decoded and stored once.
sim::SharedText SharedNames::operator()(std::string_view value) {
    const auto [place, added] = names_.try_emplace(value);
    if (added)
        place->second = encoding_.Decode(value);
    return place->second;
}

// A point without Z is written as X and Y only, for vertices whose elevation is written apart.
void TagsWriting::AddPoint(int code, const Point3& p, bool withZ) {
    Add(code, Real(p.x));
    Add(group::YOf(code), Real(p.y));
    if (withZ)
        Add(group::ZOf(code), Real(p.z));
}

// A common field that is read but never written from the model, such as the handle or visibility,
// is not the model's and keeps the file's value.
bool EntityFormat::Modelled(int code) const {
    // Subclass markers are matched in order; the common fields written from the model are the
    // model's, the others the file's.
    if (code == group::Subclass || Contains(modelled, code))
        return true;
    const CommonField* field = CommonFieldOf(code);
    return field != nullptr && field->write != nullptr;
}

bool EntityFormat::FileValueStays(int code) const {
    return Contains(fileValueStays, code);
}

// An unknown kind falls back to the first row, the single-line text format.
const EntityFormat& FormatOf(EntityKind kind) {
    for (const EntityFormat& format : Formats) {
        if (format.kind == kind)
            return format;
    }
    return Formats[0];
}

// Common fields take priority, so a code one of them claims never reaches a kind's read function.
void ReadEntityTag(const EntityFormat& format, EntityReading& reading, const Tag& tag) {
    if (const CommonField* field = CommonFieldOf(tag.code))
        field->read(reading, tag);
    else
        format.read(reading, tag);
}

// The shared fields go out in the table's order, then the kind's own subclass and fields.
void WriteEntity(EntityWriting& writing, const EntityData& e) {
    writing.Subclass("AcDbEntity");
    for (const CommonField& field : CommonFields) {
        if (field.write != nullptr)
            field.write(writing, e);
    }
    FormatOf(e.kind).write(writing, e);
}

// Fifteen significant digits. 2 prints as "2" and gets ".0" added; 0.5 and 1e+20 stay as printed;
// "inf" and "nan" contain an n and are left unchanged.
std::string Real(double value) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.15g", value);
    std::string text = buffer;
    if (text.find_first_of(".eEn") == std::string::npos)
        text += ".0";
    return text;
}

}  // namespace navisaz::dxf

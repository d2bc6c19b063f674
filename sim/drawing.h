#pragma once

// The substitute host's drawing model: plain data, with no automation objects. The automation
// wrappers (sim_objects.h) and the DXF reader and writer work on it.

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "contract/automation.h"
#include "contract/variant.h"
#include "sim/shared_text.h"
#include "sim/short_text.h"
#include "sim/undo_history.h"

namespace navisaz::sim {

// One byte: a drawing holds many entities. (On one line, as a list of names.)
// clang-format off
enum class EntityKind : std::uint8_t { Text, MText, Point, Line, LwPolyline, Circle, Hatch, Insert,
                                       Leader };
// clang-format on

inline constexpr std::int32_t LineweightByLayer = -1;

// What a file's reader keeps of a drawing or an entity beyond the model, for writing it back.
// The host only carries it; the reader derives its own kind and checks the kind on the way back.
class Preserved {
  public:
    virtual ~Preserved() = default;
};
using PreservedRef = std::shared_ptr<const Preserved>;

// The preserved data as the kind its reader made; nullptr when there is none or another kind.
template <typename Kind>
std::shared_ptr<const Kind> PreservedAs(const PreservedRef& preserved) {
    return std::dynamic_pointer_cast<const Kind>(preserved);
}

// A part of an entity that only some kinds have, held apart so that the others do not carry it:
// absent until written, and read as its defaults while absent. Copies copy the part; two
// entities compare by its values, absent or not.
template <typename Fields>
class EntityPart {
  public:
    EntityPart() = default;
    EntityPart(const EntityPart& other)
        : fields_(other.fields_ ? std::make_unique<Fields>(*other.fields_) : nullptr) {}
    EntityPart(EntityPart&&) noexcept = default;
    EntityPart& operator=(const EntityPart& other) {
        if (this != &other)
            fields_ = other.fields_ ? std::make_unique<Fields>(*other.fields_) : nullptr;
        return *this;
    }
    EntityPart& operator=(EntityPart&&) noexcept = default;

    const Fields& operator*() const { return fields_ ? *fields_ : Defaults(); }
    const Fields* operator->() const { return &**this; }
    Fields& operator*() {
        if (!fields_)
            fields_ = std::make_unique<Fields>();
        return *fields_;
    }
    Fields* operator->() { return &**this; }

    bool operator==(const EntityPart& other) const { return **this == *other; }
    // Whether the part was ever written (reading it does not make it present).
    bool Present() const { return fields_ != nullptr; }

  private:
    static const Fields& Defaults() {
        static const Fields defaults{};
        return defaults;
    }
    std::unique_ptr<Fields> fields_;
};

// A lightweight polyline's widths.
struct PolylineWidths {
    std::vector<double> startWidths{};  // per vertex
    std::vector<double> endWidths{};
    double constantWidth = 0.0;

    bool operator==(const PolylineWidths&) const = default;
};

// A hatch's pattern and boundaries.
struct HatchPattern {
    std::u16string patternName = u"SOLID";
    std::int32_t patternType = 1;  // predefined
    double patternAngle = 0.0;     // radians
    double patternScale = 1.0;
    std::vector<std::vector<Point3>> loops{};

    bool operator==(const HatchPattern&) const = default;
};

// A block reference's block and scales.
struct BlockReference {
    std::u16string blockName{};
    double xScale = 1.0;
    double yScale = 1.0;
    double zScale = 1.0;

    bool operator==(const BlockReference&) const = default;
};

// What a leader of a type draws: straight segments or a spline through its vertices, with or
// without an arrowhead at the first one.
constexpr bool IsSpline(LeaderType type) {
    return type == LeaderType::SplineNoArrow || type == LeaderType::SplineWithArrow;
}
constexpr bool HasArrowhead(LeaderType type) {
    return type == LeaderType::LineWithArrow || type == LeaderType::SplineWithArrow;
}
constexpr LeaderType LeaderTypeOf(bool spline, bool arrowhead) {
    if (spline)
        return arrowhead ? LeaderType::SplineWithArrow : LeaderType::SplineNoArrow;
    return arrowhead ? LeaderType::LineWithArrow : LeaderType::LineNoArrow;
}

// What a new entity's shared names start as.
const SharedText& DefaultLayerName();      // "0"
const SharedText& DefaultLinetypeName();   // "ByLayer"
const SharedText& DefaultTextStyleName();  // "Standard"

// The fields are laid out so that they leave no gaps, and names that many entities hold alike
// are shared: a large drawing holds many entities.
struct EntityData {
    EntityKind kind = EntityKind::Point;
    bool erased = false;  // set when the entity leaves the drawing
    bool backward = false;
    bool upsideDown = false;  // a text drawn mirrored top to bottom
    bool invisible = false;   // kept in the drawing, never drawn
    bool closed = false;
    std::int32_t color = ColorByLayer;
    LeaderType leaderType = LeaderType::LineWithArrow;  // leaders only
    ShortText handle{};
    SharedText layer = DefaultLayerName();
    SharedText linetype = DefaultLinetypeName();
    double linetypeScale = 1.0;
    std::int32_t lineweight = LineweightByLayer;

    // Texts (single and multi-line).
    std::int32_t alignment = 0;
    std::u16string text{};
    Point3 insertion{};
    double height = 1.0;
    double rotation = 0.0;  // radians
    SharedText style = DefaultTextStyleName();
    double width = 0.0;  // multi-line text: the width that wraps its lines

    // Geometry: a point's position, a line's two ends, a polyline's or leader's vertices, a
    // circle's centre.
    std::vector<Point3> points{};
    double radius = 0.0;

    EntityPart<PolylineWidths> widths{};
    EntityPart<HatchPattern> hatch{};
    EntityPart<BlockReference> block{};

    bool operator==(const EntityData&) const = default;

    // Whatever a file held for this entity that the host does not model, kept for writing back.
    PreservedRef preserved{};
};
using EntityRef = std::shared_ptr<EntityData>;

struct TextStyleData {
    std::u16string name{};
    std::u16string fontFile{};
    std::u16string bigFontFile{};
    std::int32_t generationFlag = 0;  // 2 backwards, 4 upside down
    double height = 0.0;
    double widthFactor = 1.0;
    std::u16string typeface{};  // a Windows font chosen with SetFont
    bool bold = false;
    bool italic = false;
    std::int32_t charset = 0;
    std::int32_t pitchAndFamily = 0;

    bool operator==(const TextStyleData&) const = default;
};

struct LayerData {
    std::u16string name{};
    std::int32_t color = 7;
    std::int32_t lineweight = -3;  // default
    std::u16string linetype = u"Continuous";
    bool off = false;     // its entities are not drawn
    bool frozen = false;  // nor are they while it is frozen

    bool operator==(const LayerData&) const = default;
};

struct LinetypeData {
    std::u16string name{};
    std::u16string description{};
    std::vector<double> pattern{};  // dash lengths: positive drawn, negative gaps, 0 dots
    std::u16string definition{};    // the pattern line as the .lin file wrote it

    bool operator==(const LinetypeData&) const = default;
};

struct BlockDefinition {
    std::u16string name{};
    Point3 basePoint{};
    std::vector<EntityRef> entities{};

    bool operator==(const BlockDefinition&) const = default;
};

struct SelectionSetData {
    std::u16string name{};
    std::vector<EntityRef> entities{};
};

// An attribute of a block reference, or an attribute definition of a block, as a drawing's file
// holds it: the host does not model them as entities of their own.
struct AttributeValues {
    bool definition = false;  // an attribute definition (ATTDEF), not an attribute (ATTRIB)
    bool multiLine = false;   // it holds a multi-line text of its own
    std::u16string handle{};
    std::u16string text{};  // a definition's default value
    std::u16string style{};
    bool backward = false;
    Point3 insertion{};  // its alignment point where it has one
    double height = 1.0;
    double rotation = 0.0;  // radians
};

// The attributes and attribute definitions of a drawing read from a file, kept by what read the
// file: each is known by an identifier of its own, read and changed there, and what saves the
// drawing writes the changes.
class FileAttributes {
  public:
    virtual ~FileAttributes() = default;
    // The attributes of a block reference read from the file (none for another entity).
    virtual std::vector<std::size_t> OfReference(const EntityData& reference) const = 0;
    // The attribute definitions of a block definition read from the file, by the block's name.
    virtual std::vector<std::size_t> OfBlock(const std::u16string& block) const = 0;
    virtual AttributeValues Read(std::size_t attribute) const = 0;
    virtual void SetText(std::size_t attribute, const std::u16string& text) = 0;
    virtual void SetStyle(std::size_t attribute, const std::u16string& style) = 0;
    virtual void SetBackward(std::size_t attribute, bool backward) = 0;
    // Moves it so that its insertion point (or alignment point) is at the point given.
    virtual void MoveTo(std::size_t attribute, const Point3& point) = 0;
};

// One open drawing.
class Drawing {
  public:
    Drawing();

    std::u16string name = u"Drawing1.dwg";
    std::u16string path{};  // empty for a drawing never saved

    std::vector<EntityRef> modelSpace{};
    std::vector<EntityRef> paperSpace{};
    bool modelSpaceActive = true;

    std::vector<TextStyleData> textStyles{};
    std::vector<LayerData> layers{};
    std::vector<LinetypeData> linetypes{};
    std::vector<BlockDefinition> blocks{};
    std::vector<SelectionSetData> selectionSets{};

    // What the file the drawing came from held beyond the model, for writing it back.
    PreservedRef preserved{};
    // Its attributes, where the file held any; nullptr for a drawing not read from a file.
    std::shared_ptr<FileAttributes> attributes{};

    // A fresh handle, and the seed the next one comes from.
    std::u16string NewHandle();
    std::uint64_t handleSeed = 0x100;

    // System variables by name (any case).
    Variant Variable(const std::u16string& name) const;
    void SetVariable(const std::u16string& name, const Variant& value);
    const std::map<std::u16string, Variant>& Variables() const { return variables_; }

    // Lookups by name (any case); nullptr when absent.
    TextStyleData* FindTextStyle(const std::u16string& name);
    const TextStyleData* FindTextStyle(const std::u16string& name) const;
    LayerData* FindLayer(const std::u16string& name);
    const LayerData* FindLayer(const std::u16string& name) const;
    LinetypeData* FindLinetype(const std::u16string& name);
    const LinetypeData* FindLinetype(const std::u16string& name) const;
    BlockDefinition* FindBlock(const std::u16string& name);
    const BlockDefinition* FindBlock(const std::u16string& name) const;

    std::vector<EntityRef>& ActiveSpace() { return modelSpaceActive ? modelSpace : paperSpace; }
    const std::vector<EntityRef>& ActiveSpace() const {
        return modelSpaceActive ? modelSpace : paperSpace;
    }
    EntityRef FindEntity(const std::u16string& handle) const;
    // Removes the entity from its space; selection sets keep it, marked erased.
    void Erase(EntityData* entity);

    // Adds an entity with a fresh handle on the current layer, line type and colour.
    EntityRef AddEntity(std::vector<EntityRef>& space, EntityKind kind);

    // Every change to the drawing is reported here: an entity about to change through Changing,
    // entities added and erased by the functions above.
    UndoHistory undo;

  private:
    friend class UndoDrawing;  // the history swaps the tables and settings whole
    std::map<std::u16string, Variant> variables_;  // by folded name
};

// The DXF type name ("TEXT", "LWPOLYLINE", ...) and automation object name ("AcDbText", ...) of
// an entity kind, and the host's entity type code.
std::u16string DxfTypeName(EntityKind kind);
// The kind a DXF type name ("TEXT") stands for; nullopt for a kind the host does not model.
std::optional<EntityKind> KindOfDxfTypeName(std::u16string_view name);

// The colour a CECOLOR value stands for ("BYLAYER", "BYBLOCK" or a number), and the value that
// stands for a colour.
std::int32_t ColorOfVariable(const Variant& value);
std::u16string ColorVariableText(std::int32_t color);
std::u16string AutomationObjectName(EntityKind kind);
EntityTypeCode TypeCodeOf(EntityKind kind);

}  // namespace navisaz::sim

// Entities: one automation object for every kind of entity, answering only for what its kind has.

#include <algorithm>
#include <cmath>
#include <initializer_list>

#include "sim/sim_object_base.h"
#include "sim/sim_objects.h"

namespace navisaz::sim {

namespace {

// The message joins the kind's automation object name and the member, as "<object
// name>.Coordinates". Being noreturn lets the switch default and the bounding-box branch end
// without a value.
[[noreturn]] void Unsupported(const EntityData& entity, const char* member) {
    throw HostError("Object doesn't support this property or method: " +
                    Narrow(AutomationObjectName(entity.kind)) + "." + member);
}

// The table's own spelling of a name an entity takes; a name the table lacks is the host's error.
template <typename Record>
const std::u16string& KnownName(const Record* found, const char* table,
                                const std::u16string& name) {
    if (found == nullptr)
        throw HostError(std::string("Key not found: ") + table + " " + Narrow(name));
    // The table's spelling is returned, so the entity stores the record's own case, not the
    // caller's.
    return found->name;
}

// Holds an EntityRef to the drawing's entity. Every member passes through Get, which checks that
// the host is free and the entity is not erased. Members for particular kinds go through Of, and
// every setter wraps the entity in Changed before it writes.
class SimEntity : public AcadEntity, SimObject {
  public:
    SimEntity(std::shared_ptr<SimApplication> host, std::shared_ptr<Drawing> drawing, EntityRef e)
        : SimObject(std::move(host), std::move(drawing)), e_(std::move(e)) {}

    std::u16string ObjectName() override { return AutomationObjectName(Get().kind); }
    EntityTypeCode EntityType() override { return TypeCodeOf(Get().kind); }
    std::u16string Handle() override { return Get().handle; }

    std::u16string TextString() override { return Text("TextString").text; }
    void put_TextString(const std::u16string& text) override {
        // Text runs first, so an entity of an unsupported kind fails before Changed records an
        // undo step.
        Changed(Text("TextString")).text = text;
    }
    double Height() override { return Text("Height").height; }
    void put_Height(double height) override {
        // The negated comparison also refuses NaN, along with zero and negative heights.
        if (!(height > 0))
            InvalidArgument("Height: must be positive");
        Changed(Text("Height")).height = height;
    }
    double Rotation() override { return Text("Rotation").rotation; }
    void put_Rotation(double radians) override { Changed(Text("Rotation")).rotation = radians; }
    Variant InsertionPoint() override {
        EntityData& e = Get();
        // Block references keep their insertion point in the same field. Every other kind must be
        // a text.
        if (e.kind == EntityKind::Insert)
            return PointVariant(e.insertion);
        return PointVariant(Text("InsertionPoint").insertion);
    }
    void put_InsertionPoint(const Variant& point) override {
        EntityData& e = Get();
        const Point3 p = PointFromVariant(point);
        if (e.kind == EntityKind::Insert) {
            Changed(e).insertion = p;
        } else {
            Changed(Text("InsertionPoint")).insertion = p;
        }
    }
    TextAlignment Alignment() override {
        // The alignment is stored as its integer code and cast back.
        return static_cast<TextAlignment>(SingleLine("Alignment").alignment);
    }
    void put_Alignment(TextAlignment alignment) override {
        // Codes outside Left..BottomRight are refused; those inside are stored as their code.
        if (CodeOf(alignment) < CodeOf(TextAlignment::Left) ||
            CodeOf(alignment) > CodeOf(TextAlignment::BottomRight))
            InvalidArgument("Alignment");
        Changed(SingleLine("Alignment")).alignment = CodeOf(alignment);
    }
    bool Backward() override { return SingleLine("Backward").backward; }
    void put_Backward(bool backward) override {
        Changed(SingleLine("Backward")).backward = backward;
    }
    std::u16string StyleName() override { return Text("StyleName").style; }
    void put_StyleName(const std::u16string& style) override {
        EntityData& e = Text("StyleName");
        // C++17 evaluates an assignment's right side first, so an unknown style throws before
        // Changed records anything. The same holds for the layer and linetype setters.
        Changed(e).style = KnownName(Data().FindTextStyle(style), "text style", style);
    }
    double Width() override { return Of({EntityKind::MText}, "Width").width; }
    // A point gives one x,y,z triple. A lightweight polyline gives flat x,y pairs with z dropped,
    // so vertices (0,0,5) and (2,3,5) give {0,0,2,3}. A leader gives x,y,z triples for every
    // vertex.
    Variant Coordinates() override {
        EntityData& e = Get();
        std::vector<double> values;
        switch (e.kind) {
            case EntityKind::Point:
                values = {e.points[0].x, e.points[0].y, e.points[0].z};
                break;
            case EntityKind::LwPolyline:
                for (const Point3& p : e.points) {
                    values.push_back(p.x);
                    values.push_back(p.y);
                }
                break;
            case EntityKind::Leader:
                for (const Point3& p : e.points) {
                    values.insert(values.end(), {p.x, p.y, p.z});
                }
                break;
            default:
                Unsupported(e, "Coordinates");
        }
        return DoublesVariant(values);
    }

    std::int32_t color() override { return Get().color; }
    void put_color(std::int32_t color) override {
        // 0..256 inclusive passes.
        if (color < 0 || color > 256)
            InvalidArgument("color");
        Changed(Get()).color = color;
    }
    std::u16string Layer() override { return Get().layer; }
    void put_Layer(const std::u16string& layer) override {
        EntityData& e = Get();
        Changed(e).layer = KnownName(Data().FindLayer(layer), "layer", layer);
    }
    std::u16string Linetype() override { return Get().linetype; }
    void put_Linetype(const std::u16string& linetype) override {
        EntityData& e = Get();
        Changed(e).linetype = KnownName(Data().FindLinetype(linetype), "line type", linetype);
    }
    double LinetypeScale() override { return Get().linetypeScale; }
    void put_LinetypeScale(double scale) override {
        if (!(scale > 0))
            InvalidArgument("LinetypeScale: must be positive");
        Changed(Get()).linetypeScale = scale;
    }

    void Move(const Variant& fromPoint, const Variant& toPoint) override {
        EntityData& e = Get();
        const Point3 from = PointFromVariant(fromPoint);
        const Point3 to = PointFromVariant(toPoint);
        // The offset is to minus from. From (1,1,0) to (4,5,0) it is (3,4,0), added to the
        // insertion point, every vertex and every hatch loop point.
        const Point3 d{to.x - from.x, to.y - from.y, to.z - from.z};
        // Changed runs before any point shifts, so the undo history keeps the unmoved entity.
        Changed(e);
        const auto shift = [&d](Point3& p) {
            p.x += d.x;
            p.y += d.y;
            p.z += d.z;
        };
        shift(e.insertion);
        for (Point3& p : e.points)
            shift(p);
        for (auto& loop : e.hatch->loops) {
            for (Point3& p : loop)
                shift(p);
        }
    }
    void Delete() override {
        EntityData& e = Get();
        Data().Erase(&e);
    }
    // Update does nothing beyond Get's checks, so it fails only for a busy host or an erased
    // entity.
    void Update() override { Get(); }
    void GetBoundingBox(Variant& minPoint, Variant& maxPoint) override {
        EntityData& e = Get();
        Point3 low, high;
        // Single-line texts are measured with their style. Circles use centre ± radius at the
        // centre's z, so centre (2,3,0) with radius 1 gives (1,2,0)–(3,4,0). Other kinds get the
        // min/max over their vertices, and kinds with no vertices are unsupported.
        if (e.kind == EntityKind::Text) {
            TextExtents(e, Data().FindTextStyle(e.style), low, high);
        } else if (e.kind == EntityKind::Circle) {
            const Point3& c = e.points.at(0);
            low = {c.x - e.radius, c.y - e.radius, c.z};
            high = {c.x + e.radius, c.y + e.radius, c.z};
        } else if (!e.points.empty()) {
            low = high = e.points[0];
            for (const Point3& p : e.points) {
                low = {std::min(low.x, p.x), std::min(low.y, p.y), std::min(low.z, p.z)};
                high = {std::max(high.x, p.x), std::max(high.y, p.y), std::max(high.z, p.z)};
            }
        } else {
            Unsupported(e, "GetBoundingBox");
        }
        minPoint = PointVariant(low);
        maxPoint = PointVariant(high);
    }

    void SetPattern(HatchPatternType patternType, const std::u16string& name) override {
        EntityData& e = Hatch("SetPattern");
        // Only codes from UserDefined to CustomDefined and a non-empty name pass. Changed is
        // called once, before both fields are written.
        if (CodeOf(patternType) < CodeOf(HatchPatternType::UserDefined) ||
            CodeOf(patternType) > CodeOf(HatchPatternType::CustomDefined) || name.empty())
            InvalidArgument("SetPattern");
        Changed(e).hatch->patternType = CodeOf(patternType);
        e.hatch->patternName = name;
    }
    std::u16string PatternName() override { return Hatch("PatternName").hatch->patternName; }
    double PatternAngle() override { return Hatch("PatternAngle").hatch->patternAngle; }
    void put_PatternAngle(double radians) override {
        Changed(Hatch("PatternAngle")).hatch->patternAngle = radians;
    }
    double PatternScale() override { return Hatch("PatternScale").hatch->patternScale; }
    void put_PatternScale(double scale) override {
        if (!(scale > 0))
            InvalidArgument("PatternScale: must be positive");
        Changed(Hatch("PatternScale")).hatch->patternScale = scale;
    }

    // A block reference's Name is the name of its block.
    std::u16string Name() override { return Insert("Name").block->blockName; }
    double XScaleFactor() override { return Insert("XScaleFactor").block->xScale; }
    void put_XScaleFactor(double scale) override {
        // Only zero is refused; negative scales are stored as given.
        if (scale == 0)
            InvalidArgument("XScaleFactor");
        Changed(Insert("XScaleFactor")).block->xScale = scale;
    }
    double YScaleFactor() override { return Insert("YScaleFactor").block->yScale; }
    void put_YScaleFactor(double scale) override {
        if (scale == 0)
            InvalidArgument("YScaleFactor");
        Changed(Insert("YScaleFactor")).block->yScale = scale;
    }

    // A block reference's attributes, as the drawing's file holds them.
    bool HasAttributes() override { return !Attributes("HasAttributes").empty(); }
    // The entities of the host's own drawings are never attributes (those stay in the file).
    bool MTextAttribute() override { Unsupported(Get(), "MTextAttribute"); }
    Variant GetAttributes() override {
        Variant::Array objects;
        // Each attribute index becomes its own attribute object, put in the array as a Dispatch
        // pointer. With no attributes the array is empty.
        for (const std::size_t attribute : Attributes("GetAttributes"))
            objects.emplace_back(std::static_pointer_cast<Dispatch>(
                MakeAttributeObject(host_, drawing_, attribute)));
        return Variant(std::move(objects));
    }

  private:
    std::vector<std::size_t> Attributes(const char* member) {
        const EntityData& e = Insert(member);
        const Drawing& drawing = Data();
        // A drawing without file attributes gives an empty list. HasAttributes is then false and
        // GetAttributes empty, while an attribute object in that state throws "Object was erased".
        return drawing.attributes ? drawing.attributes->OfReference(e) : std::vector<std::size_t>{};
    }
    EntityData& Get() {
        Host();
        // The erased flag is checked on every call, so an object kept after Delete fails with the
        // host's error.
        if (e_->erased) {
            throw HostError("Object was erased");
        }
        return *e_;
    }
    // The entity, when its kind has the member.
    EntityData& Of(std::initializer_list<EntityKind> kinds, const char* member) {
        EntityData& e = Get();
        // The entity's kind must be in the list; otherwise the host's unsupported-member error
        // names the member.
        if (std::find(kinds.begin(), kinds.end(), e.kind) == kinds.end())
            Unsupported(e, member);
        return e;
    }
    EntityData& Text(const char* member) {
        return Of({EntityKind::Text, EntityKind::MText}, member);
    }
    EntityData& SingleLine(const char* member) { return Of({EntityKind::Text}, member); }
    EntityData& Hatch(const char* member) { return Of({EntityKind::Hatch}, member); }
    EntityData& Insert(const char* member) { return Of({EntityKind::Insert}, member); }
    // The entity, about to change: the drawing's undo history keeps it as it is.
    EntityData& Changed(EntityData& e) {
        // The undo history takes the shared reference, not the plain reference, and this happens
        // before the caller writes.
        drawing_->undo.Changing(e_);
        return e;
    }

    EntityRef e_;
};

}  // namespace

namespace {

// Length is characters × height × 0.8 × width factor, counting UTF-16 code units. "AB" at height
// 2.5 and factor 1 is 4 long. At rotation 0 from (0,0) the corners are (0,0), (4,0), (0,2.5) and
// (4,2.5). Backward makes along −4, giving the box (−4,0)–(0,2.5).
void Extents(const EntityData& text, double widthFactor, bool backward, Point3& minPoint,
             Point3& maxPoint) {
    const double length =
        static_cast<double>(text.text.size()) * text.height * CharacterWidthInHeights * widthFactor;
    const double along = backward ? -length : length;
    const double c = std::cos(text.rotation);
    const double s = std::sin(text.rotation);
    const Point3& o = text.insertion;
    const Point3 corners[4] = {
        o,
        {o.x + along * c, o.y + along * s, o.z},
        {o.x - text.height * s, o.y + text.height * c, o.z},
        {o.x + along * c - text.height * s, o.y + along * s + text.height * c, o.z},
    };
    // Starting at the first corner lets the loop take min and max over all four, with z kept at
    // the insertion z.
    minPoint = maxPoint = corners[0];
    for (const Point3& p : corners) {
        minPoint = {std::min(minPoint.x, p.x), std::min(minPoint.y, p.y), o.z};
        maxPoint = {std::max(maxPoint.x, p.x), std::max(maxPoint.y, p.y), o.z};
    }
}

}  // namespace

// This overload uses only the text's own backward flag and the width factor the caller gives.
void TextExtents(const EntityData& text, double widthFactor, Point3& minPoint, Point3& maxPoint) {
    Extents(text, widthFactor, text.backward, minPoint, maxPoint);
}

void TextExtents(const EntityData& text, const TextStyleData* style, Point3& minPoint,
                 Point3& maxPoint) {
    constexpr std::int32_t BackwardFlag = 2;
    // Bit value 2 of the style's generation flags also makes the text backward. Without a style,
    // the width factor is 1 and only the text's flag counts.
    const bool backward = text.backward || (style && (style->generationFlag & BackwardFlag) != 0);
    Extents(text, style ? style->widthFactor : 1.0, backward, minPoint, maxPoint);
}

std::shared_ptr<AcadEntity> MakeEntityObject(std::shared_ptr<SimApplication> host,
                                             std::shared_ptr<Drawing> drawing, EntityRef entity) {
    return std::make_shared<SimEntity>(std::move(host), std::move(drawing), std::move(entity));
}

}  // namespace navisaz::sim

/*
 * Simulates the host's automation objects over an in-memory drawing. Each wrapper holds shared
 * pointers to the simulated application and to one drawing, and keeps almost no state of its own.
 * Entities keep a reference to their record and check it is not erased. Layers, text styles and
 * selection sets keep only a name and look the record up again on every call, so a deleted record
 * raises HostError. Each access first goes through Host() or Data(), which call CheckFree, so a
 * busy host fails the call before any data is touched. Failures are HostError exceptions with
 * host-style messages. The factory functions at the end are the only way in from outside.
 */
#include "cad/sim/sim_objects.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unordered_map>
#include <unordered_set>

#include "cad/host_error.h"
#include "cad/names.h"
#include "cad/sim/lin_file.h"
#include "cad/sim/sim_application.h"

namespace navisaz::sim {

namespace {

// The one message used for every cancelled prompt: GetPoint, GetInteger and SelectOnScreen all
// throw it, so callers can test a single text.
constexpr const char* UserCancelled = "Input cancelled by the user";

// Thrown when an entity's kind lacks the member asked for; the message joins the kind's automation
// object name and the member, as in "<object name>.Width".
[[noreturn]] void Unsupported(const EntityData& entity, const char* member) {
    throw HostError("Object doesn't support this property or method: " +
                    Narrow(AutomationObjectName(entity.kind)) + "." + member);
}

[[noreturn]] void InvalidArgument(const char* what) {
    throw HostError(std::string("Invalid argument ") + what);
}

// The index of an Item call: an integer within 0..count-1.
std::size_t IndexOf(const Variant& index, std::size_t count) {
    // Strings are refused here even though ItemRecord accepts names; collections that only have
    // positions (layouts, block contents, selection set members) reach this directly.
    if (index.IsString())
        InvalidArgument("index: a number expected");
    const std::int32_t i = index.ToInt32();
    // The index is converted with ToInt32 and checked against 0..count-1: with count 2, index 1
    // passes and 2 or -1 fail; with count 0 every index fails.
    if (i < 0 || static_cast<std::size_t>(i) >= count)
        InvalidArgument("index: out of range");
    return static_cast<std::size_t>(i);
}

// The record an Item call means: by name (any case) or by position.
template <typename Record>
Record& ItemRecord(std::vector<Record>& records, const Variant& index) {
    // A string index is a name, compared with SameName; the first matching record wins, so the
    // vector's order decides between names that differ only in case.
    if (index.IsString()) {
        for (Record& record : records) {
            if (SameName(record.name, index.ToString()))
                return record;
        }
        // A missing name throws rather than returning anything, so callers never get a null
        // record.
        throw HostError("Key not found: " + Narrow(index.ToString()));
    }
    // Any non-string index (a number of any width) goes through IndexOf and its range check.
    return records[IndexOf(index, records.size())];
}

// Hashing and comparing handles without regard to case, without copying them.
struct FoldedHash {
    // Mixes each UTF-16 unit into the hash by xor and then multiply. Lower-case a..z are first
    // turned into A..Z, so "1a" and "1A" hash alike and land in the same bucket before FoldedEqual
    // compares them.
    std::size_t operator()(std::u16string_view text) const {
        std::size_t hash = 1469598103934665603ULL;
        for (char16_t c : text) {
            if (c >= u'a' && c <= u'z')
                c = static_cast<char16_t>(c - 32);
            hash = (hash ^ c) * 1099511628211ULL;
        }
        return hash;
    }
};
// Equality goes through SameName, so the map built in SelectOnScreen matches handles the same way
// the rest of the file compares names.
struct FoldedEqual {
    bool operator()(std::u16string_view a, std::u16string_view b) const { return SameName(a, b); }
};

// Shared base of the wrappers that need the host and a drawing. It holds shared ownership of both,
// so a wrapper keeps them alive for as long as it exists.
class SimObject {
  public:
    SimObject(std::shared_ptr<SimApplication> host, std::shared_ptr<Drawing> drawing)
        : host_(std::move(host)), drawing_(std::move(drawing)) {}

  protected:
    // Many members call Host() only for its CheckFree side effect, which throws while the host is
    // not free. New members must call it (or Data()) before touching state, or they would skip the
    // busy check.
    SimApplication& Host() const {
        host_->CheckFree();
        return *host_;
    }
    // Same busy check as Host(), then the drawing; every read or write of drawing data in this
    // file goes through here.
    Drawing& Data() const {
        host_->CheckFree();
        return *drawing_;
    }
    std::shared_ptr<SimApplication> host_;
    std::shared_ptr<Drawing> drawing_;
};

// ---------------------------------------------------------------- entities

class SimEntity : public AcadEntity, SimObject {
  public:
    // Wraps one entity record of any kind. The members of all kinds live on this one class, and
    // per-kind helpers (Text, SingleLine, Hatch, Insert) throw Unsupported when the record's kind
    // lacks the member.
    SimEntity(std::shared_ptr<SimApplication> host, std::shared_ptr<Drawing> drawing, EntityRef e)
        : SimObject(std::move(host), std::move(drawing)), e_(std::move(e)) {}

    std::u16string ObjectName() override { return AutomationObjectName(Get().kind); }
    EntityTypeCode EntityType() override { return TypeCodeOf(Get().kind); }
    std::u16string Handle() override { return Get().handle; }

    // Text() lets both Text and MText through, so text, height, rotation, insertion and style work
    // on either; Alignment and Backward use SingleLine and work on Text only.
    std::u16string TextString() override { return Text("TextString").text; }
    void put_TextString(const std::u16string& text) override { Text("TextString").text = text; }
    double Height() override { return Text("Height").height; }
    void put_Height(double height) override {
        // Written as !(height > 0), so NaN is refused along with zero and negative heights.
        if (!(height > 0))
            InvalidArgument("Height: must be positive");
        Text("Height").height = height;
    }
    double Rotation() override { return Text("Rotation").rotation; }
    void put_Rotation(double radians) override { Text("Rotation").rotation = radians; }
    // Inserts keep their position in the same insertion field. They are tested first because
    // Text() would reject them; any other kind, such as a line, ends in Unsupported.
    Variant InsertionPoint() override {
        EntityData& e = Get();
        if (e.kind == EntityKind::Insert)
            return PointVariant(e.insertion);
        return PointVariant(Text("InsertionPoint").insertion);
    }
    // Get() runs first, then the point conversion, then the kind test: an erased entity reports
    // erasure before a malformed point is noticed.
    void put_InsertionPoint(const Variant& point) override {
        EntityData& e = Get();
        const Point3 p = PointFromVariant(point);
        if (e.kind == EntityKind::Insert) {
            e.insertion = p;
        } else {
            Text("InsertionPoint").insertion = p;
        }
    }
    TextAlignment Alignment() override {
        // The alignment is stored on the record as a plain integer code and cast back to the
        // enumeration on read.
        return static_cast<TextAlignment>(SingleLine("Alignment").alignment);
    }
    void put_Alignment(TextAlignment alignment) override {
        // Codes outside the span from Left to BottomRight, inclusive, are refused before anything
        // is stored.
        if (CodeOf(alignment) < CodeOf(TextAlignment::Left) ||
            CodeOf(alignment) > CodeOf(TextAlignment::BottomRight))
            InvalidArgument("Alignment");
        SingleLine("Alignment").alignment = CodeOf(alignment);
    }
    bool Backward() override { return SingleLine("Backward").backward; }
    void put_Backward(bool backward) override { SingleLine("Backward").backward = backward; }
    std::u16string StyleName() override { return Text("StyleName").style; }
    // The kind check runs before the lookup. The stored value is the style record's own spelling,
    // so setting "standard" stores whatever case the record has; an unknown style throws "Key not
    // found".
    void put_StyleName(const std::u16string& style) override {
        EntityData& e = Text("StyleName");
        const TextStyleData* found = Data().FindTextStyle(style);
        if (found == nullptr) {
            throw HostError("Key not found: text style " + Narrow(style));
        }
        e.style = found->name;
    }
    // Width is readable on MText only, and there is no setter here; the value comes from AddMText.
    double Width() override {
        EntityData& e = Get();
        if (e.kind != EntityKind::MText)
            Unsupported(e, "Width");
        return e.width;
    }
    // The flat list depends on the kind. A point gives its first vertex as x,y,z. A lightweight
    // polyline gives x,y per vertex, so two vertices make 4 doubles and z is dropped. A leader
    // gives x,y,z per point. Any other kind throws.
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

    // An entity accepts 0 to 256 inclusive, a wider range than a layer's 1 to 255 in
    // SimLayer::put_color.
    std::int32_t color() override { return Get().color; }
    void put_color(std::int32_t color) override {
        if (color < 0 || color > 256)
            InvalidArgument("color");
        Get().color = color;
    }
    std::u16string Layer() override { return Get().layer; }
    // The layer must exist in this drawing; the record's spelling is stored, as with StyleName.
    void put_Layer(const std::u16string& layer) override {
        EntityData& e = Get();
        const LayerData* found = Data().FindLayer(layer);
        if (found == nullptr)
            throw HostError("Key not found: layer " + Narrow(layer));
        e.layer = found->name;
    }
    std::u16string Linetype() override { return Get().linetype; }
    // Resolved against the drawing's loaded linetypes, so a linetype must be loaded with
    // SimLinetypes::Load before an entity can use it.
    void put_Linetype(const std::u16string& linetype) override {
        EntityData& e = Get();
        const LinetypeData* found = Data().FindLinetype(linetype);
        if (found == nullptr)
            throw HostError("Key not found: line type " + Narrow(linetype));
        e.linetype = found->name;
    }
    double LinetypeScale() override { return Get().linetypeScale; }
    void put_LinetypeScale(double scale) override {
        // !(scale > 0) refuses zero, negative and NaN scales.
        if (!(scale > 0))
            InvalidArgument("LinetypeScale: must be positive");
        Get().linetypeScale = scale;
    }

    // Translates by to minus from: from (1,1,0) to (4,5,0) gives d = (3,4,0). The insertion point,
    // every vertex and every hatch loop point are shifted whatever the kind, while radius, scales
    // and rotation stay as they are.
    void Move(const Variant& fromPoint, const Variant& toPoint) override {
        EntityData& e = Get();
        const Point3 from = PointFromVariant(fromPoint);
        const Point3 to = PointFromVariant(toPoint);
        const Point3 d{to.x - from.x, to.y - from.y, to.z - from.z};
        const auto shift = [&d](Point3& p) {
            p.x += d.x;
            p.y += d.y;
            p.z += d.z;
        };
        shift(e.insertion);
        for (Point3& p : e.points)
            shift(p);
        for (auto& loop : e.loops) {
            for (Point3& p : loop)
                shift(p);
        }
    }
    void Delete() override {
        // Get() runs first, so deleting an entity already seen as erased throws "Object was
        // erased" before Erase is reached.
        EntityData& e = Get();
        Data().Erase(&e);
    }
    // Only checks the busy state and erasure; there is nothing to redraw.
    void Update() override { Get(); }
    // Text uses TextExtents with the style's width factor, or 1.0 when the style is missing. A
    // circle gives centre ± radius in x and y at the centre's z: centre (2,3,0) with radius 1
    // gives (1,2,0) to (3,4,0). Other kinds take the min and max over their points, and a kind
    // with no points throws. The output variants are written only after all of this succeeds.
    void GetBoundingBox(Variant& minPoint, Variant& maxPoint) override {
        EntityData& e = Get();
        Point3 low, high;
        if (e.kind == EntityKind::Text) {
            const TextStyleData* style = Data().FindTextStyle(e.style);
            TextExtents(e, style ? style->widthFactor : 1.0, low, high);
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
        // The pattern type must lie between the UserDefined and CustomDefined codes inclusive, and
        // the name must be non-empty; both are checked before anything is stored.
        if (CodeOf(patternType) < CodeOf(HatchPatternType::UserDefined) ||
            CodeOf(patternType) > CodeOf(HatchPatternType::CustomDefined) || name.empty())
            InvalidArgument("SetPattern");
        e.patternType = CodeOf(patternType);
        e.patternName = name;
    }
    std::u16string PatternName() override { return Hatch("PatternName").patternName; }
    double PatternAngle() override { return Hatch("PatternAngle").patternAngle; }
    void put_PatternAngle(double radians) override { Hatch("PatternAngle").patternAngle = radians; }
    double PatternScale() override { return Hatch("PatternScale").patternScale; }
    void put_PatternScale(double scale) override {
        if (!(scale > 0))
            InvalidArgument("PatternScale: must be positive");
        Hatch("PatternScale").patternScale = scale;
    }

    // On a block reference, Name is the name of the referenced block.
    std::u16string Name() override { return Insert("Name").blockName; }
    double XScaleFactor() override { return Insert("XScaleFactor").xScale; }
    void put_XScaleFactor(double scale) override {
        // Only zero is refused; negative factors pass and are stored as given.
        if (scale == 0)
            InvalidArgument("XScaleFactor");
        Insert("XScaleFactor").xScale = scale;
    }
    double YScaleFactor() override { return Insert("YScaleFactor").yScale; }
    void put_YScaleFactor(double scale) override {
        if (scale == 0)
            InvalidArgument("YScaleFactor");
        Insert("YScaleFactor").yScale = scale;
    }

    // Late-bound calls for a few members are answered here. A put happens only for PropertyPut
    // with at least one argument, so a put with no arguments reads the value instead. For example,
    // PropertyPut "Height" with [5.0] calls put_Height and returns Empty. Any other member falls
    // through to Dispatch::Invoke.
    Variant Invoke(std::u16string_view member, CallKind kind,
                   const std::vector<Variant>& args) override {
        const bool put = kind == CallKind::PropertyPut && !args.empty();
        if (SameName(member, u"ObjectName"))
            return ObjectName();
        if (SameName(member, u"Handle"))
            return Handle();
        if (SameName(member, u"EntityType"))
            return CodeOf(EntityType());
        if (SameName(member, u"TextString")) {
            if (put)
                put_TextString(args[0].ToString());
            return put ? Variant() : Variant(TextString());
        }
        if (SameName(member, u"Height")) {
            if (put)
                put_Height(args[0].ToDouble());
            return put ? Variant() : Variant(Height());
        }
        if (SameName(member, u"Layer")) {
            if (put)
                put_Layer(args[0].ToString());
            return put ? Variant() : Variant(Layer());
        }
        if (SameName(member, u"color")) {
            if (put)
                put_color(args[0].ToInt32());
            return put ? Variant() : Variant(color());
        }
        return Dispatch::Invoke(member, kind, args);
    }

  private:
    // Host() runs before the erased test, so a busy host is reported ahead of an erased entity.
    EntityData& Get() {
        Host();
        if (e_->erased) {
            throw HostError("Object was erased");
        }
        return *e_;
    }
    // The per-kind guards below all start with Get(), so each member keeps both the busy and the
    // erased checks.
    EntityData& Text(const char* member) {
        EntityData& e = Get();
        if (e.kind != EntityKind::Text && e.kind != EntityKind::MText)
            Unsupported(e, member);
        return e;
    }
    EntityData& SingleLine(const char* member) {
        EntityData& e = Get();
        if (e.kind != EntityKind::Text)
            Unsupported(e, member);
        return e;
    }
    EntityData& Hatch(const char* member) {
        EntityData& e = Get();
        if (e.kind != EntityKind::Hatch)
            Unsupported(e, member);
        return e;
    }
    EntityData& Insert(const char* member) {
        EntityData& e = Get();
        if (e.kind != EntityKind::Insert)
            Unsupported(e, member);
        return e;
    }

    EntityRef e_;
};

// ---------------------------------------------------------------- spaces and layouts

class SimLayout : public AcadLayout {
  public:
    // Holds only a name, with no host or drawing, so its Name never runs the busy check.
    explicit SimLayout(std::u16string name) : name_(std::move(name)) {}
    std::u16string Name() override { return name_; }

  private:
    std::u16string name_;
};

// Always reports two layouts: position 0 is "Model" and 1 is "Layout1". Names are refused because
// Item goes through IndexOf.
class SimLayouts : public AcadLayouts, SimObject {
  public:
    using SimObject::SimObject;
    std::int32_t Count() override {
        Host();
        return 2;
    }
    std::shared_ptr<AcadLayout> Item(const Variant& index) override {
        Host();
        return std::make_shared<SimLayout>(IndexOf(index, 2) == 0 ? u"Model" : u"Layout1");
    }
};

class SimPlot : public AcadPlot {};

// Stands for model space (model_ true) or paper space. Count, Item and every Add call read the
// drawing's vector for that space anew each time, so wrappers made at different times agree.
class SimBlock : public AcadBlock, SimObject {
  public:
    SimBlock(std::shared_ptr<SimApplication> host, std::shared_ptr<Drawing> drawing, bool model)
        : SimObject(std::move(host), std::move(drawing)), model_(model) {}

    std::u16string Name() override {
        Host();
        return model_ ? u"*Model_Space" : u"*Paper_Space";
    }
    std::int32_t Count() override { return static_cast<std::int32_t>(Space().size()); }
    EntityPtr Item(const Variant& index) override {
        auto& space = Space();
        // A new entity wrapper is made on every call; two Item calls on the same index give
        // distinct wrappers over one record.
        return Wrap(space[IndexOf(index, space.size())]);
    }
    EntityPtr AddText(const std::u16string& text, const Variant& insertionPoint,
                      double height) override {
        // The point is converted and the height checked before AddEntity, so bad input leaves the
        // space unchanged.
        const Point3 at = PointFromVariant(insertionPoint);
        if (!(height > 0))
            InvalidArgument("Height: must be positive");
        EntityRef e = Data().AddEntity(Space(), EntityKind::Text);
        e->text = text;
        e->insertion = at;
        e->height = height;
        return Wrap(e);
    }
    EntityPtr AddMText(const Variant& insertionPoint, double width,
                       const std::u16string& text) override {
        const Point3 at = PointFromVariant(insertionPoint);
        // A zero width passes; only negative widths are refused.
        if (width < 0)
            InvalidArgument("Width");
        EntityRef e = Data().AddEntity(Space(), EntityKind::MText);
        e->text = text;
        e->insertion = at;
        e->width = width;
        const Variant size = Data().Variable(u"TEXTSIZE");
        // The height comes from the TEXTSIZE variable, or 2.5 when the variable is Empty.
        e->height = size.IsEmpty() ? 2.5 : size.ToDouble();
        return Wrap(e);
    }
    EntityPtr AddLeader(const Variant& points, const Variant& annotation,
                        LeaderType leaderType) override {
        // A flat list of x,y,z triples with at least two points: 6 doubles make 2 points, while 7
        // or 3 are refused.
        const std::vector<double> values = DoublesFromVariant(points);
        if (values.size() < 6 || values.size() % 3 != 0)
            InvalidArgument("PointsArray");
        // The annotation may be null, Empty or an object; it is checked only for that and not used
        // further here.
        if (!annotation.IsNull() && !annotation.IsEmpty() && !annotation.IsObject()) {
            InvalidArgument("Annotation");
        }
        if (CodeOf(leaderType) < CodeOf(LeaderType::LineNoArrow) ||
            CodeOf(leaderType) > CodeOf(LeaderType::SplineWithArrow))
            InvalidArgument("Type");
        EntityRef e = Data().AddEntity(Space(), EntityKind::Leader);
        for (std::size_t i = 0; i < values.size(); i += 3) {
            e->points.push_back({values[i], values[i + 1], values[i + 2]});
        }
        e->alignment = CodeOf(leaderType);  // kept as the leader's type
        return Wrap(e);
    }
    EntityPtr InsertBlock(const Variant& insertionPoint, const std::u16string& name, double xScale,
                          double yScale, double zScale, double rotation, const Variant&) override {
        // Each of the three scales must be non-zero. The final argument is ignored, and the
        // rotation is stored as given.
        const Point3 at = PointFromVariant(insertionPoint);
        if (xScale == 0 || yScale == 0 || zScale == 0)
            InvalidArgument("scale");
        Drawing& drawing = Data();
        std::u16string blockName = name;
        // A name is a file when it holds a slash or backslash or ends in .DWG or .DXF in any case.
        // So "parts\bolt.dwg" defines or redefines block "bolt" from the file, while a plain name
        // must already be a block.
        const bool isFile = name.find_first_of(u"\\/") != std::u16string::npos ||
                            FoldCase(name).ends_with(u".DWG") || FoldCase(name).ends_with(u".DXF");
        if (isFile) {
            blockName = DefineBlockFromFile(drawing, name);
        } else if (drawing.FindBlock(name) == nullptr) {
            throw HostError("Invalid input: no block named " + Narrow(name));
        }
        EntityRef e = drawing.AddEntity(Space(), EntityKind::Insert);
        // Looked up again so the stored name is the definition's own spelling; for a file this is
        // the stem returned by DefineBlockFromFile.
        e->blockName = drawing.FindBlock(blockName)->name;
        e->insertion = at;
        e->xScale = xScale;
        e->yScale = yScale;
        e->zScale = zScale;
        e->rotation = rotation;
        return Wrap(e);
    }
    // Model space reports the "Model" layout and paper space "Layout1", the same names SimLayouts
    // gives.
    std::shared_ptr<AcadLayout> Layout() override {
        Host();
        return std::make_shared<SimLayout>(model_ ? u"Model" : u"Layout1");
    }

  private:
    // Returned by reference, so entities added through it land in the drawing itself.
    std::vector<EntityRef>& Space() const { return model_ ? Data().modelSpace : Data().paperSpace; }
    EntityPtr Wrap(EntityRef e) const { return MakeEntityObject(host_, drawing_, std::move(e)); }

    // Reads a drawing file and (re)defines the block named after it from its model space.
    std::u16string DefineBlockFromFile(Drawing& drawing, const std::u16string& path) {
        // The reader is an optional callback on the host; without it, inserting from a file fails
        // before anything changes.
        if (!host_->drawingFileReader) {
            throw HostError("Cannot read drawing files: " + Narrow(path));
        }
        const std::shared_ptr<Drawing> source = host_->drawingFileReader(path);
        // Takes the text after the last slash or backslash (npos + 1 gives 0 when there is none),
        // then drops the last extension. "C:\lib\bolt.dwg" gives "bolt", and a name without a dot
        // is kept whole.
        std::u16string stem = path.substr(path.find_last_of(u"\\/") + 1);
        stem = stem.substr(0, stem.find_last_of(u'.'));
        BlockDefinition* block = drawing.FindBlock(stem);
        if (block == nullptr) {
            drawing.blocks.push_back({.name = stem});
            block = &drawing.blocks.back();
        }
        // The old contents are cleared, so inserting the same file twice replaces the definition
        // rather than doubling it.
        block->entities.clear();
        // INSBASE gives the base point when it is an array; otherwise the block's base is the
        // origin.
        const Variant base = source->Variable(u"INSBASE");
        block->basePoint = base.IsArray() ? PointFromVariant(base) : Point3{};
        for (const EntityRef& entity : source->modelSpace) {
            // Each model-space entity is copied deeply and given a new handle from this drawing,
            // so the copies do not share records or handles with the source.
            auto copy = std::make_shared<EntityData>(*entity);
            copy->handle = drawing.NewHandle();
            block->entities.push_back(std::move(copy));
        }
        // The blocks the file's own inserts need come along.
        for (const BlockDefinition& nested : source->blocks) {
            // Only blocks this drawing lacks are copied; existing blocks of the same name stay,
            // and names starting with '*' (the space blocks) are skipped.
            if (drawing.FindBlock(nested.name) == nullptr && !nested.name.starts_with(u"*")) {
                drawing.blocks.push_back(nested);
            }
        }
        return stem;
    }

    bool model_;
};

// ---------------------------------------------------------------- prompting

class SimUtility : public AcadUtility, SimObject {
  public:
    using SimObject::SimObject;

    // The message goes both to the host's output log and to the simulated user.
    void Prompt(const std::u16string& message) override {
        SimApplication& host = Host();
        host.WriteLine(message);
        host.User().ShowText(message);
    }
    // The base point is optional and used only when not Empty. Input rules are consumed before
    // asking, so an earlier InitializeUserInput applies to this prompt only, even though GetPoint
    // does not read the bits.
    Variant GetPoint(const Variant& basePoint, const Variant& prompt) override {
        SimApplication& host = Host();
        std::optional<Point3> base;
        if (!basePoint.IsEmpty())
            base = PointFromVariant(basePoint);
        const std::u16string text = prompt.IsEmpty() ? u"" : prompt.ToString();
        ConsumeInputRules();
        const PointAnswer answer = host.AskPoint(text, base);
        switch (answer.kind) {
            case PointAnswer::Kind::Point:
                return PointVariant(answer.point);
            case PointAnswer::Kind::Enter:
                throw HostError("Method GetPoint failed: no point was given");
            // Cancel leaves the switch and reaches the throw after it, so every path either
            // returns a point or throws.
            case PointAnswer::Kind::Cancel:
                break;
        }
        throw HostError(UserCancelled);
    }
    // Stores the rules for the next Get call only; ConsumeInputRules clears them whether or not
    // that call reads them.
    void InitializeUserInput(std::int32_t bits, const Variant& keywords) override {
        Host();
        bits_ = bits;
        keywords_ = keywords.IsEmpty() ? u"" : keywords.ToString();
    }
    // Asks again until an answer is accepted. Take bits = 129: typed text throws the keyword
    // error, and Enter prints the message and asks again. With bits = 0, text asks again and Enter
    // throws "no value was given".
    std::int32_t GetInteger(const Variant& prompt) override {
        SimApplication& host = Host();
        const std::u16string text = prompt.IsEmpty() ? u"" : prompt.ToString();
        const std::int32_t bits = ConsumeInputRules();
        for (;;) {
            const TypedAnswer answer = host.AskInput(text);
            switch (answer.kind) {
                case TypedAnswer::Kind::Integer:
                    return answer.integer;
                case TypedAnswer::Kind::Text:
                    // Free text comes back as a "keyword" when the caller allowed it (bit 128).
                    if (bits & 128)
                        throw HostError(UserInputIsAKeyword);
                    host.WriteLine(u"Requires an integer value.");
                    continue;
                case TypedAnswer::Kind::Enter:
                    if (bits & 1) {
                        host.WriteLine(u"Requires an integer value.");
                        continue;
                    }
                    throw HostError("Method GetInteger failed: no value was given");
                case TypedAnswer::Kind::Cancel:
                    throw HostError(UserCancelled);
            }
        }
    }

  private:
    // Input rules hold for the next prompt only.
    std::int32_t ConsumeInputRules() {
        // Returns the pending bits and resets bits and keywords, so a rule never carries over to a
        // second prompt.
        const std::int32_t bits = bits_;
        bits_ = 0;
        keywords_.clear();
        return bits;
    }
    std::int32_t bits_ = 0;
    std::u16string keywords_;
};

// ---------------------------------------------------------------- selection

// What a selection filter of DXF group codes keeps: code 0 (type names, comma-separated, '*'
// for any) and code 8 (layer names).
EntityFilter FilterFrom(const Variant& filterType, const Variant& filterData) {
    // With both arrays Empty every entity passes. Otherwise the two arrays must have the same
    // non-zero length, and only group codes 0 and 8 are accepted.
    if (filterType.IsEmpty() && filterData.IsEmpty()) {
        return [](const EntityData&) { return true; };
    }
    const Variant::Array& codes = filterType.ToArray();
    const Variant::Array& values = filterData.ToArray();
    if (codes.size() != values.size() || codes.empty())
        InvalidArgument("FilterType");
    std::vector<std::pair<std::int32_t, std::vector<std::u16string>>> tests;
    for (std::size_t i = 0; i < codes.size(); ++i) {
        const std::int32_t code = codes[i].ToInt32();
        if (code != 0 && code != 8)
            InvalidArgument("FilterType: unsupported group code");
        std::vector<std::u16string> names;
        // Values are case-folded once here and each entity's value is folded in the lambda, which
        // makes the comparison case-blind.
        const std::u16string list = FoldCase(values[i].ToString());
        std::size_t start = 0;
        // Splits on commas and keeps empty pieces. "A,B" gives "A" and "B"; "A," gives "A" and "";
        // an empty value gives one empty name. The <= lets a trailing comma produce its empty
        // piece.
        while (start <= list.size()) {
            const std::size_t comma = std::min(list.find(u',', start), list.size());
            names.push_back(list.substr(start, comma - start));
            start = comma + 1;
        }
        tests.emplace_back(code, std::move(names));
    }
    // The lambda copies the tests so it outlives this call. Every code must match (and across
    // codes), while any name in a code's list may match (or within a list), with "*" matching
    // anything.
    return [tests](const EntityData& e) {
        for (const auto& [code, names] : tests) {
            const std::u16string value = FoldCase(code == 0 ? DxfTypeName(e.kind) : e.layer);
            const bool matches = std::any_of(
                names.begin(), names.end(), [&](const auto& n) { return n == u"*" || n == value; });
            if (!matches)
                return false;
        }
        return true;
    };
}

// Holds only the set's name; each member finds the set record again by name, so a set deleted
// through another wrapper raises HostError.
class SimSelectionSet : public AcadSelectionSet, SimObject {
  public:
    SimSelectionSet(std::shared_ptr<SimApplication> host, std::shared_ptr<Drawing> drawing,
                    std::u16string name)
        : SimObject(std::move(host), std::move(drawing)), name_(std::move(name)) {}

    std::u16string Name() override { return Set().name; }
    std::int32_t Count() override { return static_cast<std::int32_t>(Set().entities.size()); }
    EntityPtr Item(const Variant& index) override {
        SelectionSetData& set = Set();
        return MakeEntityObject(host_, drawing_, set.entities[IndexOf(index, set.entities.size())]);
    }
    void Clear() override { Set().entities.clear(); }
    void SelectOnScreen(const Variant& filterType, const Variant& filterData) override {
        SelectionSetData& set = Set();
        // The filter is built before the user is asked, so a bad filter throws without prompting.
        const EntityFilter accepts = FilterFrom(filterType, filterData);
        Drawing& drawing = Data();
        const SelectionAnswer answer = host_->AskSelection(u"Select objects: ", drawing, accepts);
        if (answer.cancelled)
            throw HostError(UserCancelled);
        // Picks count only for entities of the active space that pass the filter, each once.
        const std::vector<EntityRef>& space = drawing.ActiveSpace();
        // Maps handles to the active space's entity references. The keys are views into the
        // records' handle strings and stay valid while the space is not changed during this loop.
        std::unordered_map<std::u16string_view, const EntityRef*, FoldedHash, FoldedEqual> onScreen;
        onScreen.reserve(space.size());
        for (const EntityRef& e : space)
            onScreen.emplace(e->handle, &e);
        // Seeded with the set's current members, so picking an entity already in the set, or the
        // same handle twice, adds it only once.
        std::unordered_set<const EntityData*> taken(set.entities.size() + answer.handles.size());
        for (const EntityRef& e : set.entities)
            taken.insert(e.get());
        for (const std::u16string& handle : answer.handles) {
            const auto found = onScreen.find(handle);
            // Handles outside the active space, or entities the filter rejects, are skipped even
            // if the selection answer returned them.
            if (found == onScreen.end() || !accepts(**found->second))
                continue;
            if (taken.insert(found->second->get()).second) {
                set.entities.push_back(*found->second);
            }
        }
    }
    void Delete() override {
        // Set() runs first so deleting an already deleted set throws. Every set whose name matches
        // in any case is removed.
        Set();
        std::erase_if(Data().selectionSets,
                      [this](const SelectionSetData& s) { return SameName(s.name, name_); });
    }

  private:
    SelectionSetData& Set() const {
        for (SelectionSetData& set : Data().selectionSets) {
            if (SameName(set.name, name_))
                return set;
        }
        throw HostError("Selection set " + Narrow(name_) + " was deleted");
    }
    std::u16string name_;
};

class SimSelectionSets : public AcadSelectionSets, SimObject {
  public:
    using SimObject::SimObject;
    std::int32_t Count() override { return static_cast<std::int32_t>(Data().selectionSets.size()); }
    std::shared_ptr<AcadSelectionSet> Item(const Variant& index) override {
        return Wrap(ItemRecord(Data().selectionSets, index).name);
    }
    // Unlike text styles and layers, adding an existing name (any case) is an error here rather
    // than returning the existing record; an empty name is refused too.
    std::shared_ptr<AcadSelectionSet> Add(const std::u16string& name) override {
        auto& sets = Data().selectionSets;
        if (name.empty())
            InvalidArgument("Name");
        for (const SelectionSetData& set : sets) {
            if (SameName(set.name, name))
                throw HostError("Duplicate record name: " + Narrow(name));
        }
        sets.push_back({name, {}});
        return Wrap(name);
    }

  private:
    std::shared_ptr<AcadSelectionSet> Wrap(const std::u16string& name) const {
        return std::make_shared<SimSelectionSet>(host_, drawing_, name);
    }
};

// ---------------------------------------------------------------- tables

class SimTextStyle : public AcadTextStyle, SimObject {
  public:
    SimTextStyle(std::shared_ptr<SimApplication> host, std::shared_ptr<Drawing> drawing,
                 std::u16string name)
        : SimObject(std::move(host), std::move(drawing)), name_(std::move(name)) {}
    std::u16string Name() override { return Style().name; }
    std::u16string fontFile() override { return Style().fontFile; }
    // Setting a font file clears the typeface, and SetFont clears the font file, so after either
    // call only one of the two is set.
    void put_fontFile(const std::u16string& file) override {
        TextStyleData& style = Style();
        style.fontFile = file;
        style.typeface.clear();
    }
    std::int32_t TextGenerationFlag() override { return Style().generationFlag; }
    void put_TextGenerationFlag(std::int32_t flag) override {
        // Only 0, 2, 4 and 6 are accepted; any other value throws before the style is touched.
        if (flag != 0 && flag != 2 && flag != 4 && flag != 6)
            InvalidArgument("TextGenerationFlag");
        Style().generationFlag = flag;
    }
    void SetFont(const std::u16string& typeface, bool bold, bool italic, std::int32_t charset,
                 std::int32_t pitchAndFamily) override {
        TextStyleData& style = Style();
        if (typeface.empty())
            InvalidArgument("Typeface");
        style.typeface = typeface;
        style.fontFile.clear();
        style.bold = bold;
        style.italic = italic;
        style.charset = charset;
        style.pitchAndFamily = pitchAndFamily;
    }
    std::u16string Typeface() override { return Style().typeface; }
    // Late-bound access for Name, fontFile and TextGenerationFlag, with a put only when
    // PropertyPut carries an argument; other members go to Dispatch::Invoke.
    Variant Invoke(std::u16string_view member, CallKind kind,
                   const std::vector<Variant>& args) override {
        if (SameName(member, u"Name"))
            return Name();
        if (SameName(member, u"fontFile")) {
            if (kind == CallKind::PropertyPut && !args.empty()) {
                put_fontFile(args[0].ToString());
                return {};
            }
            return fontFile();
        }
        if (SameName(member, u"TextGenerationFlag")) {
            if (kind == CallKind::PropertyPut && !args.empty()) {
                put_TextGenerationFlag(args[0].ToInt32());
                return {};
            }
            return TextGenerationFlag();
        }
        return Dispatch::Invoke(member, kind, args);
    }

  private:
    // A wrapper outlives its record; once the style is gone every member throws "was deleted".
    TextStyleData& Style() const {
        TextStyleData* style = Data().FindTextStyle(name_);
        if (style == nullptr)
            throw HostError("Text style " + Narrow(name_) + " was deleted");
        return *style;
    }
    std::u16string name_;
};

class SimTextStyles : public AcadTextStyles, SimObject {
  public:
    using SimObject::SimObject;
    std::int32_t Count() override { return static_cast<std::int32_t>(Data().textStyles.size()); }
    std::shared_ptr<AcadTextStyle> Item(const Variant& index) override {
        return Wrap(ItemRecord(Data().textStyles, index).name);
    }
    // An existing name in any case returns a wrapper on the existing record, with its own
    // spelling. A new style starts with font file "txt".
    std::shared_ptr<AcadTextStyle> Add(const std::u16string& name) override {
        Drawing& drawing = Data();
        if (name.empty())
            InvalidArgument("Name");
        if (const TextStyleData* existing = drawing.FindTextStyle(name)) {
            return Wrap(existing->name);
        }
        drawing.textStyles.push_back({.name = name, .fontFile = u"txt"});
        return Wrap(name);
    }

  private:
    std::shared_ptr<AcadTextStyle> Wrap(const std::u16string& name) const {
        return std::make_shared<SimTextStyle>(host_, drawing_, name);
    }
};

// Accepts exactly the codes in this fixed list; anything else is refused by put_Lineweight.
bool IsLineweightCode(std::int32_t code) {
    static constexpr std::int32_t Codes[] = {-3, -2,  0,   5,   9,   13,  15,  18, 20,
                                             25, 30,  35,  40,  50,  53,  60,  70, 80,
                                             90, 100, 106, 120, 140, 158, 200, 211};
    return std::find(std::begin(Codes), std::end(Codes), code) != std::end(Codes);
}

class SimLayer : public AcadLayer, SimObject {
  public:
    SimLayer(std::shared_ptr<SimApplication> host, std::shared_ptr<Drawing> drawing,
             std::u16string name)
        : SimObject(std::move(host), std::move(drawing)), name_(std::move(name)) {}
    std::u16string Name() override { return Layer().name; }
    std::int32_t color() override { return Layer().color; }
    void put_color(std::int32_t color) override {
        // A layer accepts 1 to 255 only, narrower than an entity's 0 to 256.
        if (color < 1 || color > 255)
            InvalidArgument("color: a layer takes 1 to 255");
        Layer().color = color;
    }
    std::int32_t Lineweight() override { return Layer().lineweight; }
    void put_Lineweight(std::int32_t lineweight) override {
        if (!IsLineweightCode(lineweight))
            InvalidArgument("Lineweight");
        Layer().lineweight = lineweight;
    }
    Variant Invoke(std::u16string_view member, CallKind kind,
                   const std::vector<Variant>& args) override {
        if (SameName(member, u"Name"))
            return Name();
        if (SameName(member, u"color")) {
            if (kind == CallKind::PropertyPut && !args.empty()) {
                put_color(args[0].ToInt32());
                return {};
            }
            return color();
        }
        return Dispatch::Invoke(member, kind, args);
    }

  private:
    LayerData& Layer() const {
        LayerData* layer = Data().FindLayer(name_);
        if (layer == nullptr)
            throw HostError("Layer " + Narrow(name_) + " was deleted");
        return *layer;
    }
    std::u16string name_;
};

class SimLayers : public AcadLayers, SimObject {
  public:
    using SimObject::SimObject;
    std::int32_t Count() override { return static_cast<std::int32_t>(Data().layers.size()); }
    std::shared_ptr<AcadLayer> Item(const Variant& index) override {
        return Wrap(ItemRecord(Data().layers, index).name);
    }
    std::shared_ptr<AcadLayer> Add(const std::u16string& name) override {
        Drawing& drawing = Data();
        // Names that are empty or hold any of these characters are refused before the lookup; an
        // existing name returns the existing layer.
        if (name.empty() || name.find_first_of(u"<>/\\\":;?*|,=`") != std::u16string::npos) {
            InvalidArgument("Name");
        }
        if (const LayerData* existing = drawing.FindLayer(name))
            return Wrap(existing->name);
        drawing.layers.push_back({.name = name});
        return Wrap(name);
    }

  private:
    std::shared_ptr<AcadLayer> Wrap(const std::u16string& name) const {
        return std::make_shared<SimLayer>(host_, drawing_, name);
    }
};

// Holds a copy of the linetype record, so it does not follow later changes in the drawing and
// never runs the busy check.
class SimLinetype : public AcadLinetype {
  public:
    explicit SimLinetype(LinetypeData data) : data_(std::move(data)) {}
    std::u16string Name() override { return data_.name; }
    std::u16string Description() override { return data_.description; }

  private:
    LinetypeData data_;
};

class SimLinetypes : public AcadLinetypes, SimObject {
  public:
    using SimObject::SimObject;
    std::int32_t Count() override { return static_cast<std::int32_t>(Data().linetypes.size()); }
    std::shared_ptr<AcadLinetype> Item(const Variant& index) override {
        return std::make_shared<SimLinetype>(ItemRecord(Data().linetypes, index));
    }
    // The file is found through the host's support search, read whole and parsed. Name "*" loads
    // every linetype not yet present and leaves present ones as they are. A single name that is
    // already loaded throws "Duplicate record name". If no linetype in the file matched the name,
    // the call throws too.
    void Load(const std::u16string& name, const std::u16string& fileName) override {
        Drawing& drawing = Data();
        const auto path = host_->FindSupportFile(fileName);
        if (!path)
            throw HostError("Error loading file: " + Narrow(fileName));
        std::ifstream file(Narrow(*path), std::ios::binary);
        std::stringstream contents;
        contents << file.rdbuf();
        const std::vector<LinetypeData> loaded = ParseLinFile(contents.str(), Narrow(fileName));
        bool any = false;
        for (const LinetypeData& linetype : loaded) {
            if (name != u"*" && !SameName(linetype.name, name))
                continue;
            any = true;
            if (drawing.FindLinetype(linetype.name) != nullptr) {
                if (name == u"*")
                    continue;  // all: the loaded ones stay as they are
                throw HostError("Duplicate record name: " + Narrow(linetype.name));
            }
            drawing.linetypes.push_back(linetype);
        }
        if (!any)
            throw HostError("Linetype " + Narrow(name) + " not found in " + Narrow(fileName));
    }
};

// ---------------------------------------------------------------- document

class SimDocument : public AcadDocument, SimObject {
  public:
    using SimObject::SimObject;

    std::u16string Name() override { return Data().name; }
    // Each call makes a new SimBlock; the wrappers read the drawing afresh, so results from
    // different calls behave alike.
    std::shared_ptr<AcadBlock> ModelSpace() override {
        Host();
        return std::make_shared<SimBlock>(host_, drawing_, true);
    }
    std::shared_ptr<AcadBlock> PaperSpace() override {
        Host();
        return std::make_shared<SimBlock>(host_, drawing_, false);
    }
    SpaceCode ActiveSpace() override {
        return Data().modelSpaceActive ? SpaceCode::ModelSpace : SpaceCode::PaperSpace;
    }
    void put_ActiveSpace(SpaceCode space) override {
        if (space != SpaceCode::PaperSpace && space != SpaceCode::ModelSpace)
            InvalidArgument("ActiveSpace");
        Data().modelSpaceActive = space == SpaceCode::ModelSpace;
    }
    std::shared_ptr<AcadLayers> Layers() override {
        Host();
        return std::make_shared<SimLayers>(host_, drawing_);
    }
    // The layer named by CLAYER is resolved through Layers()->Item by name, which throws "Key not
    // found" when no layer has that name.
    std::shared_ptr<AcadLayer> ActiveLayer() override {
        const std::u16string name = Data().Variable(u"CLAYER").ToString();
        return Layers()->Item(Variant(name));
    }
    // Only the given layer's name is used, and it must name a layer of this drawing; a null object
    // or an unknown name throws before CLAYER changes.
    void put_ActiveLayer(const std::shared_ptr<AcadLayer>& layer) override {
        Drawing& drawing = Data();
        if (!layer)
            InvalidArgument("ActiveLayer");
        const std::u16string name = layer->Name();
        if (drawing.FindLayer(name) == nullptr)
            InvalidArgument("ActiveLayer: not of this drawing");
        drawing.SetVariable(u"CLAYER", Variant(name));
    }
    std::shared_ptr<AcadLayouts> Layouts() override {
        Host();
        return std::make_shared<SimLayouts>(host_, drawing_);
    }
    // Follows modelSpaceActive with the same two names as SimLayouts.
    std::shared_ptr<AcadLayout> ActiveLayout() override {
        return std::make_shared<SimLayout>(Data().modelSpaceActive ? u"Model" : u"Layout1");
    }
    std::shared_ptr<AcadPlot> Plot() override {
        Host();
        return std::make_shared<SimPlot>();
    }
    std::shared_ptr<AcadSelectionSets> SelectionSets() override {
        Host();
        return std::make_shared<SimSelectionSets>(host_, drawing_);
    }
    std::shared_ptr<AcadUtility> Utility() override {
        Host();
        return std::make_shared<SimUtility>(host_, drawing_);
    }
    std::shared_ptr<AcadTextStyles> TextStyles() override {
        Host();
        return std::make_shared<SimTextStyles>(host_, drawing_);
    }
    std::shared_ptr<AcadLinetypes> Linetypes() override {
        Host();
        return std::make_shared<SimLinetypes>(host_, drawing_);
    }
    void SendCommand(const std::u16string& command) override {
        // The command is logged before it runs, so it stays in the log even when TypeCommand
        // throws.
        SimApplication& host = Host();
        host.commandLog.push_back(command);
        host.TypeCommand(*drawing_, command);
    }
    void SetVariable(const std::u16string& name, const Variant& value) override {
        Drawing& drawing = Data();
        // An Empty value marks a variable the drawing does not know, so new variables cannot be
        // created through this call.
        if (drawing.Variable(name).IsEmpty()) {
            throw HostError("Error setting system variable " + Narrow(name));
        }
        drawing.SetVariable(name, value);
    }
    Variant GetVariable(const std::u16string& name) override {
        const Variant value = Data().Variable(name);
        if (value.IsEmpty())
            throw HostError("Error getting system variable " + Narrow(name));
        return value;
    }
    void LoadShapeFile(const std::u16string& fullPath) override {
        SimApplication& host = Host();
        std::error_code error;
        // The error_code form of is_regular_file reports failure through the flag instead of
        // throwing, so a missing path becomes a HostError.
        if (!std::filesystem::is_regular_file(Narrow(fullPath), error)) {
            throw HostError("Error loading shape file: " + Narrow(fullPath));
        }
        host.WriteLine(u"Shape file loaded: " + fullPath);
        Data().SetVariable(u"SHPNAME", Variant(fullPath));
    }
    // Does nothing beyond the busy check.
    void Regen(std::int32_t) override { Host(); }

    // ActiveTextStyle is served here only, through the TEXTSTYLE variable. An argument that is not
    // a layer or style object casts to null and is refused. SendCommand, GetVariable and
    // SetVariable are routed only with enough arguments; otherwise they fall through to
    // Dispatch::Invoke.
    Variant Invoke(std::u16string_view member, CallKind kind,
                   const std::vector<Variant>& args) override {
        const bool put = kind == CallKind::PropertyPut && !args.empty();
        if (SameName(member, u"Name"))
            return Name();
        if (SameName(member, u"ActiveLayer")) {
            if (put) {
                put_ActiveLayer(std::dynamic_pointer_cast<AcadLayer>(args[0].ToObject()));
                return {};
            }
            return Variant(std::static_pointer_cast<Dispatch>(ActiveLayer()));
        }
        if (SameName(member, u"ActiveTextStyle")) {
            if (put) {
                const auto style = std::dynamic_pointer_cast<AcadTextStyle>(args[0].ToObject());
                if (!style)
                    InvalidArgument("ActiveTextStyle");
                Drawing& drawing = Data();
                const TextStyleData* found = drawing.FindTextStyle(style->Name());
                if (found == nullptr)
                    InvalidArgument("ActiveTextStyle: not of this drawing");
                drawing.SetVariable(u"TEXTSTYLE", Variant(found->name));
                return {};
            }
            return Variant(std::static_pointer_cast<Dispatch>(
                TextStyles()->Item(Variant(Data().Variable(u"TEXTSTYLE").ToString()))));
        }
        if (SameName(member, u"ActiveSpace")) {
            if (put)
                put_ActiveSpace(static_cast<SpaceCode>(args[0].ToInt32()));
            return put ? Variant() : Variant(CodeOf(ActiveSpace()));
        }
        if (SameName(member, u"SendCommand") && !args.empty()) {
            SendCommand(args[0].ToString());
            return {};
        }
        if (SameName(member, u"GetVariable") && !args.empty())
            return GetVariable(args[0].ToString());
        if (SameName(member, u"SetVariable") && args.size() >= 2) {
            SetVariable(args[0].ToString(), args[1]);
            return {};
        }
        return Dispatch::Invoke(member, kind, args);
    }
};

// Lists the host's drawings by position or by name in any case, and gets each document object from
// the host's DocumentObject.
class SimDocuments : public AcadDocuments {
  public:
    explicit SimDocuments(std::shared_ptr<SimApplication> host) : host_(std::move(host)) {}
    std::int32_t Count() override {
        host_->CheckFree();
        return static_cast<std::int32_t>(host_->drawings.size());
    }
    std::shared_ptr<AcadDocument> Item(const Variant& index) override {
        host_->CheckFree();
        if (index.IsString()) {
            for (const auto& drawing : host_->drawings) {
                if (SameName(drawing->name, index.ToString())) {
                    return host_->DocumentObject(drawing);
                }
            }
            throw HostError("Key not found: " + Narrow(index.ToString()));
        }
        return host_->DocumentObject(host_->drawings[IndexOf(index, host_->drawings.size())]);
    }

  private:
    std::shared_ptr<SimApplication> host_;
};

class SimPreferencesOutput : public AcadPreferencesOutput {};

class SimPreferencesFiles : public AcadPreferencesFiles {
  public:
    explicit SimPreferencesFiles(std::shared_ptr<SimApplication> host) : host_(std::move(host)) {}
    // Joins the folders with ';': {"a","b"} gives "a;b", and an empty list gives an empty string.
    std::u16string SupportPath() override {
        host_->CheckFree();
        std::u16string path;
        for (const std::u16string& folder : host_->supportFolders) {
            if (!path.empty())
                path += u';';
            path += folder;
        }
        return path;
    }

  private:
    std::shared_ptr<SimApplication> host_;
};

class SimPreferences : public AcadPreferences {
  public:
    explicit SimPreferences(std::shared_ptr<SimApplication> host) : host_(std::move(host)) {}
    std::shared_ptr<AcadPreferencesOutput> Output() override {
        host_->CheckFree();  // the busy test reads this
        return std::make_shared<SimPreferencesOutput>();
    }
    std::shared_ptr<AcadPreferencesFiles> Files() override {
        host_->CheckFree();
        return std::make_shared<SimPreferencesFiles>(host_);
    }

  private:
    std::shared_ptr<SimApplication> host_;
};

}  // namespace

// Length is characters × height × CharacterWidthInHeights × width factor, and it is negated for
// backward text. The four corners are the insertion point, the baseline's end, and the two points
// a height above them, all rotated by the text's rotation. With rotation π/2 (c = 0, s = 1) the
// box runs from (x−h, y) to (x, y+L). The result's z is the insertion point's z.
void TextExtents(const EntityData& text, double widthFactor, Point3& minPoint, Point3& maxPoint) {
    const double length =
        static_cast<double>(text.text.size()) * text.height * CharacterWidthInHeights * widthFactor;
    const double along = text.backward ? -length : length;
    const double c = std::cos(text.rotation);
    const double s = std::sin(text.rotation);
    const Point3& o = text.insertion;
    const Point3 corners[4] = {
        o,
        {o.x + along * c, o.y + along * s, o.z},
        {o.x - text.height * s, o.y + text.height * c, o.z},
        {o.x + along * c - text.height * s, o.y + along * s + text.height * c, o.z},
    };
    minPoint = maxPoint = corners[0];
    for (const Point3& p : corners) {
        minPoint = {std::min(minPoint.x, p.x), std::min(minPoint.y, p.y), o.z};
        maxPoint = {std::max(maxPoint.x, p.x), std::max(maxPoint.y, p.y), o.z};
    }
}

// These factories are the only way code outside this file creates the simulated objects; each
// returns a new wrapper over shared data.
std::shared_ptr<AcadDocument> MakeDocumentObject(std::shared_ptr<SimApplication> host,
                                                 std::shared_ptr<Drawing> drawing) {
    return std::make_shared<SimDocument>(std::move(host), std::move(drawing));
}

std::shared_ptr<AcadEntity> MakeEntityObject(std::shared_ptr<SimApplication> host,
                                             std::shared_ptr<Drawing> drawing, EntityRef entity) {
    return std::make_shared<SimEntity>(std::move(host), std::move(drawing), std::move(entity));
}

std::shared_ptr<AcadDocuments> MakeDocumentsObject(std::shared_ptr<SimApplication> host) {
    return std::make_shared<SimDocuments>(std::move(host));
}

std::shared_ptr<AcadPreferences> MakePreferencesObject(std::shared_ptr<SimApplication> host) {
    return std::make_shared<SimPreferences>(std::move(host));
}

}  // namespace navisaz::sim

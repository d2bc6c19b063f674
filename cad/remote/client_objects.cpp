// The host contract's interfaces as client objects: each method is one call of its member row
// through the object's reference.

#include <optional>
#include <string>

#include "cad/host_error.h"
#include "cad/names.h"
#include "cad/remote/channel.h"

namespace navisaz::remote {

namespace {

using O = ObjectType;

// Re-wraps an object that a call returned as a client of the given type, built on that object's
// own channel, so callers can cast it to the typed interface. Anything that is not a remote object
// comes back unchanged: a number, a string, an empty or null value, or an object without a
// channel. For example, an AddText result arrives as a plain reference and leaves as a client
// entity whose kind is already text.
Variant Typed(ObjectType type, Variant value) {
    if (!value.IsObject() || value.ToObject() == nullptr)
        return value;
    // ChannelOf is null for objects that are not remote ends, and those keep their own identity
    // instead of being replaced.
    std::shared_ptr<Channel> channel = ChannelOf(*value.ToObject());
    if (channel == nullptr)
        return value;
    // A new wrapper is made on every call, so two calls that reach the same host object give two
    // distinct client objects.
    return Variant(MakeClientObject(type, std::move(channel)));
}

// What every client object does: find the member's row for its type and call it.
template <typename Interface, ObjectType Type>
class Client : public Interface, public RemoteEnd {
  public:
    // The channel is the client's only state; it is held by shared pointer, so it lives as long as
    // any client built on it.
    explicit Client(std::shared_ptr<Channel> channel) : channel_(std::move(channel)) {}
    // Lets ChannelOf recover the channel from a plain Dispatch without knowing the concrete client
    // class.
    const std::shared_ptr<Channel>& channel() const override { return channel_; }

    // The by-name path, used where no typed method exists (ClientBlocks has none): the call goes
    // out through CallByName without a row, and the table is consulted only afterwards, to type an
    // object result.
    Variant Invoke(std::u16string_view member, CallKind kind,
                   const std::vector<Variant>& args) override {
        // The caller's arguments are const, so a local copy is what gets handed on; nothing
        // written into it reaches the caller.
        std::vector<Variant> sent = args;
        Variant result = channel_->CallByName(member, kind, sent);
        // A member the table knows hands back an object of its known type.
        const ObjectType type = TypeFor(member);
        // The row is looked up for the call's own kind first and then as a property get, so a
        // member reached by another kind whose table row is a read is still typed; when kind is
        // already PropertyGet the same lookup just runs twice. Example: Invoke(u"Item", Method) on
        // a ClientBlocks finds the Blocks Item row, whose result object is Block, so the returned
        // reference becomes a ClientBlock.
        for (const CallKind rowKind : {kind, CallKind::PropertyGet}) {
            if (const MemberRow* row = FindMember(type, member, rowKind);
                row != nullptr && row->result == ValueType::Object) {
                // Only rows whose result is an object cause wrapping; a row with another result
                // type, or no row at all, leaves the result as the channel returned it.
                return Typed(row->resultObject, std::move(result));
            }
        }
        return result;
    }

  protected:
    // The type whose rows a member is looked up in (an entity's kind, for some members).
    virtual ObjectType TypeFor(std::u16string_view) { return Type; }

    // The typed path. Unlike Invoke, it needs a table row for the exact name and kind and throws
    // HostError naming the member and type when there is none, so a typed method without a row
    // fails before anything is sent.
    Variant Do(std::u16string_view name, CallKind kind, std::vector<Variant>& args) {
        const ObjectType type = TypeFor(name);
        const MemberRow* row = FindMember(type, name, kind);
        if (row == nullptr) {
            throw HostError("Unknown member " + Narrow(name) + " of a " + ObjectTypeName(type));
        }
        // args goes on by reference; GetBoundingBox depends on the channel writing its out values
        // into this vector.
        Variant result = channel_->Call(type, *row, args);
        return row->result == ValueType::Object ? Typed(row->resultObject, std::move(result))
                                                : result;
    }
    Variant Get(std::u16string_view name) {
        // Do takes its arguments by non-const reference, so even an empty list needs a named
        // vector.
        std::vector<Variant> none;
        return Do(name, CallKind::PropertyGet, none);
    }
    // A put always sends exactly one argument, the new value, matching the single argument the
    // table's put rows declare.
    void Put(std::u16string_view name, Variant value) {
        std::vector<Variant> args{std::move(value)};
        Do(name, CallKind::PropertyPut, args);
    }
    // Arguments are taken by value so callers can pass a braced list; this local copy is what Do
    // may write into, and the caller never sees those writes.
    Variant Call(std::u16string_view name, std::vector<Variant> args = {}) {
        return Do(name, CallKind::Method, args);
    }
    // Gives null for an empty or null result, and also when the object does not implement Result,
    // for instance when Typed left an object unwrapped; callers get null rather than an exception.
    template <typename Result>
    std::shared_ptr<Result> As(const Variant& value) {
        if (value.IsEmpty() || value.IsNull())
            return nullptr;
        return std::dynamic_pointer_cast<Result>(value.ToObject());
    }
    template <typename Result>
    std::shared_ptr<Result> GetObject(std::u16string_view name) {
        return As<Result>(Get(name));
    }

  private:
    std::shared_ptr<Channel> channel_;
};

// One class serves every entity kind. Members common to all entities use the common rows, while
// members that some kind has its own row for (TextString on a text, for example) are looked up
// under the entity's kind, which is found lazily.
class ClientEntity : public Client<AcadEntity, O::Entity> {
  public:
    // The kind, when the call that handed the entity out says it (AddText gives a text).
    ClientEntity(std::shared_ptr<Channel> channel, ObjectType kind) : Client(std::move(channel)) {
        // O::Entity says nothing about the kind, so kind_ stays empty and the first kind-dependent
        // call asks the host for ObjectName; Item on a block gives O::Entity here, while AddText
        // gives O::Text.
        if (kind != O::Entity)
            kind_ = kind;
    }

    std::u16string ObjectName() override {
        // ObjectName has only a common entity row, so TypeFor answers O::Entity for it without
        // recursing back into ObjectName.
        std::u16string name = Get(u"ObjectName").ToString();
        // Every read refreshes kind_; a name outside the known list maps to O::Entity, and later
        // lookups then use the common entity rows.
        kind_ = EntityTypeOfObjectName(name);
        return name;
    }
    EntityTypeCode EntityType() override {
        return static_cast<EntityTypeCode>(Get(u"EntityType").ToInt32());
    }
    std::u16string Handle() override { return Get(u"Handle").ToString(); }
    std::u16string TextString() override { return Get(u"TextString").ToString(); }
    void put_TextString(const std::u16string& text) override { Put(u"TextString", text); }
    double Height() override { return Get(u"Height").ToDouble(); }
    void put_Height(double height) override { Put(u"Height", height); }
    double Rotation() override { return Get(u"Rotation").ToDouble(); }
    void put_Rotation(double radians) override { Put(u"Rotation", radians); }
    Variant InsertionPoint() override { return Get(u"InsertionPoint"); }
    void put_InsertionPoint(const Variant& point) override { Put(u"InsertionPoint", point); }
    TextAlignment Alignment() override {
        return static_cast<TextAlignment>(Get(u"Alignment").ToInt32());
    }
    // The enum goes out as its integer code, matching the Int32 type of the table's Alignment
    // rows.
    void put_Alignment(TextAlignment alignment) override { Put(u"Alignment", CodeOf(alignment)); }
    bool Backward() override { return Get(u"Backward").ToBool(); }
    void put_Backward(bool backward) override { Put(u"Backward", backward); }
    std::u16string StyleName() override { return Get(u"StyleName").ToString(); }
    void put_StyleName(const std::u16string& style) override { Put(u"StyleName", style); }
    double Width() override { return Get(u"Width").ToDouble(); }
    Variant Coordinates() override { return Get(u"Coordinates"); }
    std::int32_t color() override { return Get(u"color").ToInt32(); }
    void put_color(std::int32_t color) override { Put(u"color", color); }
    std::u16string Layer() override { return Get(u"Layer").ToString(); }
    void put_Layer(const std::u16string& layer) override { Put(u"Layer", layer); }
    std::u16string Linetype() override { return Get(u"Linetype").ToString(); }
    void put_Linetype(const std::u16string& linetype) override { Put(u"Linetype", linetype); }
    double LinetypeScale() override { return Get(u"LinetypeScale").ToDouble(); }
    void put_LinetypeScale(double scale) override { Put(u"LinetypeScale", scale); }
    void Move(const Variant& fromPoint, const Variant& toPoint) override {
        Call(u"Move", {fromPoint, toPoint});
    }
    void Delete() override { Call(u"Delete"); }
    void Update() override { Call(u"Update"); }
    // Both points go out as arguments and come back as out values. Do is used directly instead of
    // Call because Call's argument vector is a local copy, while here the written copies in args
    // are read back into the caller's variants.
    void GetBoundingBox(Variant& minPoint, Variant& maxPoint) override {
        std::vector<Variant> args{minPoint, maxPoint};
        Do(u"GetBoundingBox", CallKind::Method, args);
        minPoint = args.at(0);
        maxPoint = args.at(1);
    }
    void SetPattern(HatchPatternType patternType, const std::u16string& name) override {
        // CodeOf turns the pattern type into the integer that the SetPattern rows declare as their
        // first argument.
        Call(u"SetPattern", {CodeOf(patternType), name});
    }
    std::u16string PatternName() override { return Get(u"PatternName").ToString(); }
    double PatternAngle() override { return Get(u"PatternAngle").ToDouble(); }
    void put_PatternAngle(double radians) override { Put(u"PatternAngle", radians); }
    double PatternScale() override { return Get(u"PatternScale").ToDouble(); }
    void put_PatternScale(double scale) override { Put(u"PatternScale", scale); }
    std::u16string Name() override { return Get(u"Name").ToString(); }
    double XScaleFactor() override { return Get(u"XScaleFactor").ToDouble(); }
    void put_XScaleFactor(double scale) override { Put(u"XScaleFactor", scale); }
    double YScaleFactor() override { return Get(u"YScaleFactor").ToDouble(); }
    void put_YScaleFactor(double scale) override { Put(u"YScaleFactor", scale); }

  protected:
    // Members whose identifier differs between kinds need the entity's kind: it is known from
    // the entity's ObjectName, read once (callers usually read it first anyway).
    ObjectType TypeFor(std::u16string_view member) override {
        // Members with only a common row, such as color or Delete, go straight to O::Entity with
        // no round trip to the host.
        if (!DependsOnKind(member))
            return O::Entity;
        // The kind is fetched once per object and then reused. Example: on a block's Item result,
        // reading TextString first calls ObjectName; if the host answers AcDbText, kind_ becomes
        // Text and the Text row for TextString is used.
        if (!kind_)
            ObjectName();
        // After ObjectName, kind_ always holds a value, because an unrecognised name becomes
        // O::Entity.
        return *kind_;
    }

  private:
    // True when a row for some specific entity kind shares the member's name; the whole table is
    // scanned on each call. Example: Height has Text and MText rows, so it depends on the kind;
    // Handle has only a common row, so it does not.
    static bool DependsOnKind(std::u16string_view member) {
        for (const MemberRow& row : MemberTable()) {
            if (IsEntity(row.object) && row.object != O::Entity && SameName(row.name, member))
                return true;
        }
        return false;
    }
    // Empty until the kind is known, either from construction or from an ObjectName read.
    std::optional<ObjectType> kind_;
};

class ClientLayout : public Client<AcadLayout, O::Layout> {
  public:
    using Client::Client;
    // Each getter here and below is one property read through Get, with the result converted to
    // the interface's type.
    std::u16string Name() override { return Get(u"Name").ToString(); }
};

class ClientLayouts : public Client<AcadLayouts, O::Layouts> {
  public:
    using Client::Client;
    std::int32_t Count() override { return Get(u"Count").ToInt32(); }
    // The result arrives already wrapped as a layout client, because the Item row's result object
    // is Layout; As only casts it.
    std::shared_ptr<AcadLayout> Item(const Variant& index) override {
        return As<AcadLayout>(Call(u"Item", {index}));
    }
};

// No typed members: a plot is reached only through Invoke by name.
class ClientPlot : public Client<AcadPlot, O::Plot> {
  public:
    using Client::Client;
};

// The entities that the Add methods and InsertBlock return learn their kind from their row's
// result object (text, multi-line text, leader, block reference). Item's row says only Entity, so
// those entities find their kind on first need.
class ClientBlock : public Client<AcadBlock, O::Block> {
  public:
    using Client::Client;
    std::u16string Name() override { return Get(u"Name").ToString(); }
    std::int32_t Count() override { return Get(u"Count").ToInt32(); }
    EntityPtr Item(const Variant& index) override { return As<AcadEntity>(Call(u"Item", {index})); }
    EntityPtr AddText(const std::u16string& text, const Variant& insertionPoint,
                      double height) override {
        return As<AcadEntity>(Call(u"AddText", {text, insertionPoint, height}));
    }
    EntityPtr AddMText(const Variant& insertionPoint, double width,
                       const std::u16string& text) override {
        return As<AcadEntity>(Call(u"AddMText", {insertionPoint, width, text}));
    }
    EntityPtr AddLeader(const Variant& points, const Variant& annotation,
                        LeaderType leaderType) override {
        return As<AcadEntity>(Call(u"AddLeader", {points, annotation, CodeOf(leaderType)}));
    }
    // All seven arguments are always sent, password included, although the table marks only the
    // first six as required.
    EntityPtr InsertBlock(const Variant& insertionPoint, const std::u16string& name, double xScale,
                          double yScale, double zScale, double rotation,
                          const Variant& password) override {
        return As<AcadEntity>(Call(
            u"InsertBlock", {insertionPoint, name, xScale, yScale, zScale, rotation, password}));
    }
    // Layout's row names Layout as its result object, so the value comes back as a layout client.
    std::shared_ptr<AcadLayout> Layout() override { return GetObject<AcadLayout>(u"Layout"); }
};

// The drawing's blocks: the contract has no interface for them, so they are reached by name.
class ClientBlocks : public Client<Dispatch, O::Blocks> {
  public:
    using Client::Client;
};

// GetPoint and GetInteger return the host's answer as they receive it; GetPoint's row result is
// Variant, so it is never wrapped.
class ClientUtility : public Client<AcadUtility, O::Utility> {
  public:
    using Client::Client;
    void Prompt(const std::u16string& message) override { Call(u"Prompt", {message}); }
    Variant GetPoint(const Variant& basePoint, const Variant& prompt) override {
        return Call(u"GetPoint", {basePoint, prompt});
    }
    // bits and keywords go out in the order of the InitializeUserInput row's Int32 and Variant
    // arguments.
    void InitializeUserInput(std::int32_t bits, const Variant& keywords) override {
        Call(u"InitializeUserInput", {bits, keywords});
    }
    std::int32_t GetInteger(const Variant& prompt) override {
        return Call(u"GetInteger", {prompt}).ToInt32();
    }
};

// Item results are entities of unknown kind, as the SelectionSet Item row says only Entity.
class ClientSelectionSet : public Client<AcadSelectionSet, O::SelectionSet> {
  public:
    using Client::Client;
    std::u16string Name() override { return Get(u"Name").ToString(); }
    std::int32_t Count() override { return Get(u"Count").ToInt32(); }
    EntityPtr Item(const Variant& index) override { return As<AcadEntity>(Call(u"Item", {index})); }
    void Clear() override { Call(u"Clear"); }
    void SelectOnScreen(const Variant& filterType, const Variant& filterData) override {
        Call(u"SelectOnScreen", {filterType, filterData});
    }
    void Delete() override { Call(u"Delete"); }
};

// Add returns the new set already wrapped as a selection set client, from its row's result object.
class ClientSelectionSets : public Client<AcadSelectionSets, O::SelectionSets> {
  public:
    using Client::Client;
    std::int32_t Count() override { return Get(u"Count").ToInt32(); }
    std::shared_ptr<AcadSelectionSet> Item(const Variant& index) override {
        return As<AcadSelectionSet>(Call(u"Item", {index}));
    }
    std::shared_ptr<AcadSelectionSet> Add(const std::u16string& name) override {
        return As<AcadSelectionSet>(Call(u"Add", {name}));
    }
};

class ClientTextStyle : public Client<AcadTextStyle, O::TextStyle> {
  public:
    using Client::Client;
    std::u16string Name() override { return Get(u"Name").ToString(); }
    std::u16string fontFile() override { return Get(u"fontFile").ToString(); }
    void put_fontFile(const std::u16string& file) override { Put(u"fontFile", file); }
    std::int32_t TextGenerationFlag() override { return Get(u"TextGenerationFlag").ToInt32(); }
    void put_TextGenerationFlag(std::int32_t flag) override { Put(u"TextGenerationFlag", flag); }
    // The font settings go out in the SetFont row's order: typeface, two Bools, then charset and
    // pitch-and-family as Int32.
    void SetFont(const std::u16string& typeface, bool bold, bool italic, std::int32_t charset,
                 std::int32_t pitchAndFamily) override {
        Call(u"SetFont", {typeface, bold, italic, charset, pitchAndFamily});
    }
    std::u16string Typeface() override { return Get(u"Typeface").ToString(); }
};

class ClientTextStyles : public Client<AcadTextStyles, O::TextStyles> {
  public:
    using Client::Client;
    std::int32_t Count() override { return Get(u"Count").ToInt32(); }
    std::shared_ptr<AcadTextStyle> Item(const Variant& index) override {
        return As<AcadTextStyle>(Call(u"Item", {index}));
    }
    std::shared_ptr<AcadTextStyle> Add(const std::u16string& name) override {
        return As<AcadTextStyle>(Call(u"Add", {name}));
    }
};

// Layer colour and lineweight are plain Int32 properties, read and written one call each.
class ClientLayer : public Client<AcadLayer, O::Layer> {
  public:
    using Client::Client;
    std::u16string Name() override { return Get(u"Name").ToString(); }
    std::int32_t color() override { return Get(u"color").ToInt32(); }
    void put_color(std::int32_t color) override { Put(u"color", color); }
    std::int32_t Lineweight() override { return Get(u"Lineweight").ToInt32(); }
    void put_Lineweight(std::int32_t lineweight) override { Put(u"Lineweight", lineweight); }
};

// Item and Add both give layer clients through their rows' result object.
class ClientLayers : public Client<AcadLayers, O::Layers> {
  public:
    using Client::Client;
    std::int32_t Count() override { return Get(u"Count").ToInt32(); }
    std::shared_ptr<AcadLayer> Item(const Variant& index) override {
        return As<AcadLayer>(Call(u"Item", {index}));
    }
    std::shared_ptr<AcadLayer> Add(const std::u16string& name) override {
        return As<AcadLayer>(Call(u"Add", {name}));
    }
};

class ClientLinetype : public Client<AcadLinetype, O::Linetype> {
  public:
    using Client::Client;
    std::u16string Name() override { return Get(u"Name").ToString(); }
    std::u16string Description() override { return Get(u"Description").ToString(); }
};

// Load returns nothing; a caller that needs the loaded line type reads it back through Item.
class ClientLinetypes : public Client<AcadLinetypes, O::Linetypes> {
  public:
    using Client::Client;
    std::int32_t Count() override { return Get(u"Count").ToInt32(); }
    std::shared_ptr<AcadLinetype> Item(const Variant& index) override {
        return As<AcadLinetype>(Call(u"Item", {index}));
    }
    void Load(const std::u16string& name, const std::u16string& fileName) override {
        Call(u"Load", {name, fileName});
    }
};

// Each object-valued property comes back as the typed client its row names; ModelSpace and
// PaperSpace both become block clients.
class ClientDocument : public Client<AcadDocument, O::Document> {
  public:
    using Client::Client;
    std::u16string Name() override { return Get(u"Name").ToString(); }
    std::shared_ptr<AcadBlock> ModelSpace() override { return GetObject<AcadBlock>(u"ModelSpace"); }
    std::shared_ptr<AcadBlock> PaperSpace() override { return GetObject<AcadBlock>(u"PaperSpace"); }
    SpaceCode ActiveSpace() override {
        return static_cast<SpaceCode>(Get(u"ActiveSpace").ToInt32());
    }
    // The space goes out as its integer code, the Int32 that the ActiveSpace put row declares.
    void put_ActiveSpace(SpaceCode space) override { Put(u"ActiveSpace", CodeOf(space)); }
    std::shared_ptr<AcadLayers> Layers() override { return GetObject<AcadLayers>(u"Layers"); }
    std::shared_ptr<AcadLayer> ActiveLayer() override {
        return GetObject<AcadLayer>(u"ActiveLayer");
    }
    void put_ActiveLayer(const std::shared_ptr<AcadLayer>& layer) override {
        // The layer is upcast to Dispatch, which is how a Variant carries an object here.
        Put(u"ActiveLayer", Variant(std::static_pointer_cast<Dispatch>(layer)));
    }
    std::shared_ptr<AcadLayouts> Layouts() override { return GetObject<AcadLayouts>(u"Layouts"); }
    std::shared_ptr<AcadLayout> ActiveLayout() override {
        return GetObject<AcadLayout>(u"ActiveLayout");
    }
    std::shared_ptr<AcadPlot> Plot() override { return GetObject<AcadPlot>(u"Plot"); }
    std::shared_ptr<AcadSelectionSets> SelectionSets() override {
        return GetObject<AcadSelectionSets>(u"SelectionSets");
    }
    std::shared_ptr<AcadUtility> Utility() override { return GetObject<AcadUtility>(u"Utility"); }
    std::shared_ptr<AcadTextStyles> TextStyles() override {
        return GetObject<AcadTextStyles>(u"TextStyles");
    }
    std::shared_ptr<AcadLinetypes> Linetypes() override {
        return GetObject<AcadLinetypes>(u"Linetypes");
    }
    void SendCommand(const std::u16string& command) override { Call(u"SendCommand", {command}); }
    void SetVariable(const std::u16string& name, const Variant& value) override {
        Call(u"SetVariable", {name, value});
    }
    Variant GetVariable(const std::u16string& name) override {
        return Call(u"GetVariable", {name});
    }
    void LoadShapeFile(const std::u16string& fullPath) override {
        Call(u"LoadShapeFile", {fullPath});
    }
    void Regen(std::int32_t which) override { Call(u"Regen", {which}); }
};

// Item gives document clients through the Documents Item row.
class ClientDocuments : public Client<AcadDocuments, O::Documents> {
  public:
    using Client::Client;
    std::int32_t Count() override { return Get(u"Count").ToInt32(); }
    std::shared_ptr<AcadDocument> Item(const Variant& index) override {
        return As<AcadDocument>(Call(u"Item", {index}));
    }
};

// No typed members; output preferences are reached by name only.
class ClientPreferencesOutput : public Client<AcadPreferencesOutput, O::PreferencesOutput> {
  public:
    using Client::Client;
};

class ClientPreferencesFiles : public Client<AcadPreferencesFiles, O::PreferencesFiles> {
  public:
    using Client::Client;
    std::u16string SupportPath() override { return Get(u"SupportPath").ToString(); }
};

// Both sub-objects come back as their typed clients through the rows' result objects.
class ClientPreferences : public Client<AcadPreferences, O::Preferences> {
  public:
    using Client::Client;
    std::shared_ptr<AcadPreferencesOutput> Output() override {
        return GetObject<AcadPreferencesOutput>(u"Output");
    }
    std::shared_ptr<AcadPreferencesFiles> Files() override {
        return GetObject<AcadPreferencesFiles>(u"Files");
    }
};

// The root client made by MakeClientApplication; every other client is reached from it through
// object-valued properties.
class ClientApplication : public Client<AcadApplication, O::Application> {
  public:
    using Client::Client;
    std::shared_ptr<AcadDocument> ActiveDocument() override {
        return GetObject<AcadDocument>(u"ActiveDocument");
    }
    std::shared_ptr<AcadDocuments> Documents() override {
        return GetObject<AcadDocuments>(u"Documents");
    }
    std::shared_ptr<AcadPreferences> Preferences() override {
        return GetObject<AcadPreferences>(u"Preferences");
    }
    bool Visible() override { return Get(u"Visible").ToBool(); }
    void put_Visible(bool visible) override { Put(u"Visible", visible); }
    // The table declares HWND as Int32, so the value is read as a 32-bit integer and widened to
    // the 64-bit return type.
    std::int64_t HWND() override { return Get(u"HWND").ToInt32(); }
};

}  // namespace

// Gives null for objects that are not remote ends; Typed relies on that to leave them alone.
std::shared_ptr<Channel> ChannelOf(const Dispatch& object) {
    const auto* end = dynamic_cast<const RemoteEnd*>(&object);
    return end != nullptr ? end->channel() : nullptr;
}

// The untyped fallback for objects of unknown type: a plain by-name call with no table lookup, so
// object results stay generic references.
Variant RemoteReference::Invoke(std::u16string_view member, CallKind kind,
                                const std::vector<Variant>& args) {
    std::vector<Variant> sent = args;
    return channel_->CallByName(member, kind, sent);
}

// Every type not listed, which includes O::Entity and each entity kind, becomes a ClientEntity
// that keeps the type as its kind; O::Unknown becomes an untyped RemoteReference.
std::shared_ptr<Dispatch> MakeClientObject(ObjectType type, std::shared_ptr<Channel> channel) {
    switch (type) {
        case O::Application:
            return std::make_shared<ClientApplication>(std::move(channel));
        case O::Preferences:
            return std::make_shared<ClientPreferences>(std::move(channel));
        case O::PreferencesOutput:
            return std::make_shared<ClientPreferencesOutput>(std::move(channel));
        case O::PreferencesFiles:
            return std::make_shared<ClientPreferencesFiles>(std::move(channel));
        case O::Documents:
            return std::make_shared<ClientDocuments>(std::move(channel));
        case O::Document:
            return std::make_shared<ClientDocument>(std::move(channel));
        case O::Block:
            return std::make_shared<ClientBlock>(std::move(channel));
        case O::Blocks:
            return std::make_shared<ClientBlocks>(std::move(channel));
        case O::Layouts:
            return std::make_shared<ClientLayouts>(std::move(channel));
        case O::Layout:
            return std::make_shared<ClientLayout>(std::move(channel));
        case O::Plot:
            return std::make_shared<ClientPlot>(std::move(channel));
        case O::Utility:
            return std::make_shared<ClientUtility>(std::move(channel));
        case O::SelectionSets:
            return std::make_shared<ClientSelectionSets>(std::move(channel));
        case O::SelectionSet:
            return std::make_shared<ClientSelectionSet>(std::move(channel));
        case O::TextStyles:
            return std::make_shared<ClientTextStyles>(std::move(channel));
        case O::TextStyle:
            return std::make_shared<ClientTextStyle>(std::move(channel));
        case O::Layers:
            return std::make_shared<ClientLayers>(std::move(channel));
        case O::Layer:
            return std::make_shared<ClientLayer>(std::move(channel));
        case O::Linetypes:
            return std::make_shared<ClientLinetypes>(std::move(channel));
        case O::Linetype:
            return std::make_shared<ClientLinetype>(std::move(channel));
        case O::Unknown:
            return std::make_shared<RemoteReference>(std::move(channel));
        default:
            return std::make_shared<ClientEntity>(std::move(channel), type);
    }
}

// The entry point: wraps the channel as the application's root client directly, without going
// through the switch.
std::shared_ptr<AcadApplication> MakeClientApplication(std::shared_ptr<Channel> channel) {
    return std::make_shared<ClientApplication>(std::move(channel));
}

}  // namespace navisaz::remote

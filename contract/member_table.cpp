/*
 * Builds the table of host members once, from a single declarative list in which each line names
 * contract member pointers. Templates read each member's signature to fill the row's argument
 * types, result type and serve function. The builders then adjust the rows: Requires and Yields
 * change them in place, and On copies the shared Entity rows onto particular kinds with their own
 * identifiers. Lookups scan the finished table and prefer a kind's own row over the shared Entity
 * row. An object's type comes from the interface it implements, and an entity's kind from its
 * ObjectName.
 */
#include "contract/member_table.h"

#include <algorithm>
#include <initializer_list>
#include <string>
#include <type_traits>
#include <utility>

#include "contract/host_error.h"
#include "contract/names.h"

namespace navisaz {

namespace {

using O = ObjectType;
using V = ValueType;

// How a C++ type of the contract travels, as the host's type library declares it.
template <typename T>
constexpr ValueType ValueTypeOf() {
    using Plain = std::remove_cvref_t<T>;
    if constexpr (std::is_void_v<T>) {
        return V::None;
    } else if constexpr (std::is_same_v<T, Variant&>) {
        return V::OutVariant;
    } else if constexpr (std::is_same_v<Plain, Variant>) {
        return V::Variant;
    } else if constexpr (std::is_same_v<Plain, bool>) {
        return V::Bool;
    } else if constexpr (std::is_same_v<Plain, double>) {
        return V::Double;
    } else if constexpr (std::is_same_v<Plain, std::u16string>) {
        return V::String;
    } else if constexpr (std::is_enum_v<Plain> || std::is_integral_v<Plain>) {
        return V::Int32;  // window handles too: 32-bit on the wire
    } else {
        // Anything left must expose element_type, as an object pointer does; any other type stops
        // compilation here.
        static_assert(requires { typename Plain::element_type; });
        return V::Object;
    }
}

// For a pointer-like result this is the pointee's type through ObjectTypeOf, which is Unknown for
// an interface without a specialisation. Any other result gets Unknown, which Yields may later
// replace.
template <typename T>
constexpr ObjectType ResultObjectOf() {
    if constexpr (requires { typename T::element_type; })
        return ObjectTypeOf<typename T::element_type>;
    return O::Unknown;
}

// Expands one ValueTypeOf per argument index, in declaration order.
template <typename Traits, std::size_t... I>
std::vector<ValueType> ArgumentTypes(std::index_sequence<I...>) {
    return {ValueTypeOf<typename Traits::template Argument<I>>()...};
}

// The rows one line of the table makes: a member (both rows of a property) on one object type,
// and the same on each entity kind named with On.
struct Rows {
    // A plain line has one row and a property has two (get, then put). Each On appends copies
    // after them.
    std::vector<MemberRow> rows;

    // The result is an object of a more particular type than the method says (AddText gives a
    // text), or an array of such objects.
    Rows Yields(ObjectType type) && {
        for (MemberRow& row : rows) {
            // Only rows whose result can carry an object are marked. A put row or a scalar result
            // keeps its Unknown resultObject.
            if (row.result == V::Object || row.result == V::Variant)
                row.resultObject = type;
        }
        // Each builder works only on a temporary and moves its rows on, so a chain such as
        // .Requires(6).Yields(...) copies no vector.
        return std::move(*this);
    }
    // Only the first arguments must be given; the others are optional.
    Rows Requires(std::size_t count) && {
        // Replaces the default taken from the arity. InsertBlock's Requires(6) makes the arguments
        // after the sixth optional, and Close's Requires(0) makes all of them optional.
        for (MemberRow& row : rows)
            row.required = count;
        return std::move(*this);
    }
    // The member, on an entity kind, has this identifier.
    Rows On(ObjectType kind, std::int32_t dispId) && {
        // Counts the original Entity rows, which sit at the front; copies made by an earlier On
        // carry a kind instead and are skipped. For example, TextString starts with 2 rows,
        // .On(Text, 1) adds 2, and .On(MText, 1) again copies only the first 2, giving 6.
        const std::size_t common = std::count_if(
            rows.begin(), rows.end(), [](const MemberRow& r) { return r.object == O::Entity; });
        for (std::size_t i = 0; i < common; ++i) {
            // The row is copied into a local before push_back, since a reallocation would
            // invalidate a reference into rows.
            MemberRow row = rows[i];
            row.object = kind;
            row.dispId = dispId;
            rows.push_back(std::move(row));
        }
        return std::move(*this);
    }
};

template <auto Member>
MemberRow RowOf(O object, std::u16string_view name, std::int32_t dispId, CallKind kind) {
    using Traits = MethodTraits<decltype(Member)>;
    using Result = typename Traits::Result;
    // Fields follow MemberRow's order. required starts at the full arity, so every argument is
    // required until Requires says otherwise, and serve is the address of Serve<Member>, which
    // FindMemberServing compares.
    return {object,
            name,
            dispId,
            kind,
            ArgumentTypes<Traits>(std::make_index_sequence<Traits::Arity>{}),
            Traits::Arity,
            ValueTypeOf<Result>(),
            ResultObjectOf<Result>(),
            &Serve<Member>};
}

template <auto Getter>
Rows Get(O object, std::u16string_view name, std::int32_t dispId = NoDispId) {
    // A single get row; the identifier defaults to NoDispId, so the member is called by name.
    return {{RowOf<Getter>(object, name, dispId, CallKind::PropertyGet)}};
}
template <auto Getter, auto Setter>
Rows Property(O object, std::u16string_view name, std::int32_t dispId = NoDispId) {
    // Both rows share the name and identifier and differ only in call kind and serve function.
    return {{RowOf<Getter>(object, name, dispId, CallKind::PropertyGet),
             RowOf<Setter>(object, name, dispId, CallKind::PropertyPut)}};
}
template <auto Member>
Rows Method(O object, std::u16string_view name, std::int32_t dispId = NoDispId) {
    return {{RowOf<Member>(object, name, dispId, CallKind::Method)}};
}

std::vector<MemberRow> MakeTable() {
    using App = AcadApplication;
    using Doc = AcadDocument;
    using Ent = AcadEntity;
    // Order matters only among rows that answer the same lookup, because FindRow takes the first
    // own-kind row and otherwise the first Entity row.
    const std::initializer_list<Rows> lines = {
        // The application.
        Get<&App::ActiveDocument>(O::Application, u"ActiveDocument", 5),
        Get<&App::Documents>(O::Application, u"Documents", 0x20),
        Get<&App::Preferences>(O::Application, u"Preferences", 0x0E),
        Property<&App::Visible, &App::put_Visible>(O::Application, u"Visible", 1),
        Get<&App::HWND>(O::Application, u"HWND", 0x2C),
        // Its preferences.
        Get<&AcadPreferences::Output>(O::Preferences, u"Output", 0x60020004),
        Get<&AcadPreferences::Files>(O::Preferences, u"Files", 0x60020001),
        Get<&AcadPreferencesFiles::SupportPath>(O::PreferencesFiles, u"SupportPath", 0),
        // The open drawings.
        Get<&AcadDocuments::Count>(O::Documents, u"Count"),
        Method<&AcadDocuments::Item>(O::Documents, u"Item"),
        Method<&AcadDocuments::Open>(O::Documents, u"Open"),
        // A drawing.
        Get<&Doc::Name>(O::Document, u"Name"),
        Get<&Doc::ModelSpace>(O::Document, u"ModelSpace", 1),
        Get<&Doc::PaperSpace>(O::Document, u"PaperSpace", 2),
        Property<&Doc::ActiveSpace, &Doc::put_ActiveSpace>(O::Document, u"ActiveSpace", 0x1F),
        Get<&Doc::Layers>(O::Document, u"Layers", 7),
        Property<&Doc::ActiveLayer, &Doc::put_ActiveLayer>(O::Document, u"ActiveLayer"),
        Get<&Doc::Layouts>(O::Document, u"Layouts", 0x14),
        Get<&Doc::ActiveLayout>(O::Document, u"ActiveLayout", 0x3E),
        Get<&Doc::Plot>(O::Document, u"Plot", 0x17),
        Get<&Doc::SelectionSets>(O::Document, u"SelectionSets", 0x20),
        Get<&Doc::Utility>(O::Document, u"Utility", 0x29),
        Get<&Doc::TextStyles>(O::Document, u"TextStyles", 0x0B),
        Get<&Doc::Linetypes>(O::Document, u"Linetypes", 8),
        Method<&Doc::SendCommand>(O::Document, u"SendCommand", 0x3F),
        Method<&Doc::SetVariable>(O::Document, u"SetVariable", 0x34),
        Method<&Doc::GetVariable>(O::Document, u"GetVariable"),
        Method<&Doc::LoadShapeFile>(O::Document, u"LoadShapeFile", 53),
        Method<&Doc::Regen>(O::Document, u"Regen", 54),
        Get<&Doc::Blocks>(O::Document, u"Blocks"),
        Method<&Doc::Save>(O::Document, u"Save"),
        Method<&Doc::SaveAs>(O::Document, u"SaveAs"),
        Method<&Doc::Close>(O::Document, u"Close").Requires(0),
        // Every block of a drawing.
        Get<&AcadBlocks::Count>(O::Blocks, u"Count"),
        Method<&AcadBlocks::Item>(O::Blocks, u"Item"),
        // Model space and paper space.
        Get<&AcadBlock::Name>(O::Block, u"Name"),
        Get<&AcadBlock::Count>(O::Block, u"Count"),
        Method<&AcadBlock::Item>(O::Block, u"Item"),
        Get<&AcadBlock::IsXRef>(O::Block, u"IsXRef"),
        Method<&AcadBlock::AddText>(O::Block, u"AddText", 0x624).Yields(O::Text),
        Method<&AcadBlock::AddMText>(O::Block, u"AddMText", 0x619).Yields(O::MText),
        Method<&AcadBlock::AddLeader>(O::Block, u"AddLeader", 0x618).Yields(O::Leader),
        Method<&AcadBlock::InsertBlock>(O::Block, u"InsertBlock", 1578)
            .Requires(6)
            .Yields(O::BlockReference),
        Get<&AcadBlock::Layout>(O::Block, u"Layout", 0x62F),
        // Layouts.
        Get<&AcadLayouts::Count>(O::Layouts, u"Count"),
        Method<&AcadLayouts::Item>(O::Layouts, u"Item"),
        Get<&AcadLayout::Name>(O::Layout, u"Name"),
        // Prompting.
        Method<&AcadUtility::Prompt>(O::Utility, u"Prompt", 0x60020014),
        Method<&AcadUtility::GetPoint>(O::Utility, u"GetPoint", 0x60020010).Requires(0),
        Method<&AcadUtility::InitializeUserInput>(O::Utility, u"InitializeUserInput", 0x60020005)
            .Requires(1),
        Method<&AcadUtility::GetInteger>(O::Utility, u"GetInteger", 0x60020006).Requires(0),
        // Selection sets.
        Get<&AcadSelectionSets::Count>(O::SelectionSets, u"Count", 1),
        Method<&AcadSelectionSets::Item>(O::SelectionSets, u"Item", 0),
        Method<&AcadSelectionSets::Add>(O::SelectionSets, u"Add", 2),
        Get<&AcadSelectionSet::Name>(O::SelectionSet, u"Name"),
        Get<&AcadSelectionSet::Count>(O::SelectionSet, u"Count", 1),
        Method<&AcadSelectionSet::Item>(O::SelectionSet, u"Item", 0),
        Method<&AcadSelectionSet::Clear>(O::SelectionSet, u"Clear", 9),
        Method<&AcadSelectionSet::SelectOnScreen>(O::SelectionSet, u"SelectOnScreen", 13)
            .Requires(0),
        Method<&AcadSelectionSet::Delete>(O::SelectionSet, u"Delete"),
        // Text styles.
        Get<&AcadTextStyles::Count>(O::TextStyles, u"Count"),
        Method<&AcadTextStyles::Item>(O::TextStyles, u"Item"),
        Method<&AcadTextStyles::Add>(O::TextStyles, u"Add", 2),
        Get<&AcadTextStyle::Name>(O::TextStyle, u"Name"),
        Property<&AcadTextStyle::fontFile, &AcadTextStyle::put_fontFile>(O::TextStyle, u"fontFile",
                                                                         2),
        Property<&AcadTextStyle::TextGenerationFlag, &AcadTextStyle::put_TextGenerationFlag>(
            O::TextStyle, u"TextGenerationFlag", 7),
        Method<&AcadTextStyle::SetFont>(O::TextStyle, u"SetFont", 16),
        Get<&AcadTextStyle::Typeface>(O::TextStyle, u"Typeface"),
        // Layers.
        Get<&AcadLayers::Count>(O::Layers, u"Count"),
        Method<&AcadLayers::Item>(O::Layers, u"Item"),
        Method<&AcadLayers::Add>(O::Layers, u"Add", 2),
        Get<&AcadLayer::Name>(O::Layer, u"Name"),
        Property<&AcadLayer::color, &AcadLayer::put_color>(O::Layer, u"color", 1),
        Property<&AcadLayer::Lineweight, &AcadLayer::put_Lineweight>(O::Layer, u"Lineweight", 10),
        // Line types.
        Get<&AcadLinetypes::Count>(O::Linetypes, u"Count"),
        Method<&AcadLinetypes::Item>(O::Linetypes, u"Item"),
        Method<&AcadLinetypes::Load>(O::Linetypes, u"Load", 3),
        Get<&AcadLinetype::Name>(O::Linetype, u"Name"),
        Get<&AcadLinetype::Description>(O::Linetype, u"Description"),
        // What every entity has.
        Get<&Ent::ObjectName>(O::Entity, u"ObjectName", 0x575),
        Get<&Ent::EntityType>(O::Entity, u"EntityType", 0x576),
        Get<&Ent::Handle>(O::Entity, u"Handle"),
        Property<&Ent::color, &Ent::put_color>(O::Entity, u"color", 0x500),
        Property<&Ent::Layer, &Ent::put_Layer>(O::Entity, u"Layer", 0x501),
        Property<&Ent::Linetype, &Ent::put_Linetype>(O::Entity, u"Linetype", 0x502),
        Property<&Ent::LinetypeScale, &Ent::put_LinetypeScale>(O::Entity, u"LinetypeScale", 0x503),
        Method<&Ent::Delete>(O::Entity, u"Delete", 0x404),
        Method<&Ent::Move>(O::Entity, u"Move", 0x509),
        Method<&Ent::Update>(O::Entity, u"Update", 0x510),
        Method<&Ent::GetBoundingBox>(O::Entity, u"GetBoundingBox", 0x511),
        // Members of some kinds only, with the identifier of each kind that has it; by name on the
        // kinds the table has no identifier for.
        Property<&Ent::TextString, &Ent::put_TextString>(O::Entity, u"TextString")
            .On(O::Text, 1)
            .On(O::MText, 1),
        Property<&Ent::Height, &Ent::put_Height>(O::Entity, u"Height")
            .On(O::Text, 6)
            .On(O::MText, 6),
        Property<&Ent::Rotation, &Ent::put_Rotation>(O::Entity, u"Rotation")
            .On(O::Text, 7)
            .On(O::MText, 7),
        Property<&Ent::InsertionPoint, &Ent::put_InsertionPoint>(O::Entity, u"InsertionPoint")
            .On(O::Text, 11)
            .On(O::MText, 8),
        Property<&Ent::Alignment, &Ent::put_Alignment>(O::Entity, u"Alignment").On(O::Text, 3),
        Property<&Ent::Backward, &Ent::put_Backward>(O::Entity, u"Backward").On(O::Text, 16),
        Property<&Ent::StyleName, &Ent::put_StyleName>(O::Entity, u"StyleName").On(O::Text, 2),
        Get<&Ent::Width>(O::Entity, u"Width"),
        Get<&Ent::Coordinates>(O::Entity, u"Coordinates").On(O::LwPolyline, 1),
        Method<&Ent::SetPattern>(O::Entity, u"SetPattern").On(O::Hatch, 13),
        Get<&Ent::PatternName>(O::Entity, u"PatternName"),
        Property<&Ent::PatternAngle, &Ent::put_PatternAngle>(O::Entity, u"PatternAngle")
            .On(O::Hatch, 5),
        Property<&Ent::PatternScale, &Ent::put_PatternScale>(O::Entity, u"PatternScale")
            .On(O::Hatch, 6),
        Get<&Ent::Name>(O::Entity, u"Name"),
        Property<&Ent::XScaleFactor, &Ent::put_XScaleFactor>(O::Entity, u"XScaleFactor")
            .On(O::BlockReference, 5),
        Property<&Ent::YScaleFactor, &Ent::put_YScaleFactor>(O::Entity, u"YScaleFactor")
            .On(O::BlockReference, 6),
        Get<&Ent::HasAttributes>(O::Entity, u"HasAttributes"),
        Method<&Ent::GetAttributes>(O::Entity, u"GetAttributes").Yields(O::Entity),
        Get<&Ent::MTextAttribute>(O::Entity, u"MTextAttribute"),
    };
    // Flattens the lines in order, so each line's kind copies come right after its own Entity
    // rows.
    std::vector<MemberRow> table;
    for (const Rows& line : lines)
        table.insert(table.end(), line.rows.begin(), line.rows.end());
    return table;
}

struct KindName {
    std::u16string_view objectName;
    ObjectType type;
};
// Joining u"" with the narrow literal makes the whole name a UTF-16 literal, pairing each
// ObjectName with its enumerator.
#define NAVISAZ_KIND_NAME(type, objectName, ...) {u"" objectName, O::type},
constexpr KindName EntityKinds[] = {NAVISAZ_ENTITY_KINDS(NAVISAZ_KIND_NAME)};
#undef NAVISAZ_KIND_NAME

bool Answers(const MemberRow& row, ObjectType type) {
    // A row answers its own type, and an Entity row also answers every entity kind.
    return row.object == type || (IsEntity(type) && row.object == O::Entity);
}

// The row of a member for an object type that fits, a kind's own row before that of every entity.
template <typename Fits>
const MemberRow* FindRow(ObjectType type, Fits fits) {
    // Remembers the first fitting Entity row but goes on scanning, because a kind's own row may
    // come later.
    const MemberRow* common = nullptr;
    for (const MemberRow& row : MemberTable()) {
        if (!Answers(row, type) || !fits(row))
            continue;
        // For example, Text looking up Height reaches the shared Entity row first and keeps it,
        // then returns the Text row with identifier 6. LwPolyline finds only the Entity row and
        // gets NoDispId.
        if (row.object == type)
            return &row;
        if (common == nullptr)
            common = &row;
    }
    // Null when no row fits.
    return common;
}

}  // namespace

bool IsEntity(ObjectType type) {
    // Depends on the enum's order: Entity and every kind declared after it are entities, while
    // Unknown and the automation objects come before it.
    return type >= O::Entity;
}

ObjectType EntityTypeOfObjectName(std::u16string_view objectName) {
    // A linear scan with SameName. A name not listed gives Entity, so such an entity is served
    // only by the shared rows.
    for (const KindName& kind : EntityKinds) {
        if (SameName(kind.objectName, objectName))
            return kind.type;
    }
    return O::Entity;
}

const char* ObjectTypeName(ObjectType type) {
#define NAVISAZ_TYPE_NAME(type, first, name) name,
    // The array mirrors the enum: "object" for Unknown, then the automation objects, "entity",
    // then the kinds, so an enumerator's value is its index.
    static constexpr const char* Names[] = {"object",
                                            NAVISAZ_AUTOMATION_OBJECTS(NAVISAZ_TYPE_NAME) "entity",
                                            NAVISAZ_ENTITY_KINDS(NAVISAZ_TYPE_NAME)};
#undef NAVISAZ_TYPE_NAME
    return Names[static_cast<std::size_t>(type)];
}

ObjectType TypeOfObject(Dispatch& object) {
    // Entities are tested first, since their kind comes from ObjectName rather than from the
    // interface they implement.
    if (auto* entity = dynamic_cast<AcadEntity*>(&object)) {
        try {
            return EntityTypeOfObjectName(entity->ObjectName());
        } catch (const HostError&) {
            return O::Entity;  // erased: its calls fail as the host says
        }
    }
// Tries each automation interface in list order and returns the first one the object implements;
// Unknown when none matches.
#define NAVISAZ_TYPE_OF_OBJECT(type, interface, ...)        \
    if (dynamic_cast<const interface*>(&object) != nullptr) \
        return O::type;
    NAVISAZ_AUTOMATION_OBJECTS(NAVISAZ_TYPE_OF_OBJECT)
#undef NAVISAZ_TYPE_OF_OBJECT
    return O::Unknown;
}

std::span<const MemberRow> MemberTable() {
    // Built on the first call and kept for the rest of the program, so the row pointers returned
    // by the lookups stay valid.
    static const std::vector<MemberRow> table = MakeTable();
    return table;
}

const MemberRow* FindMember(ObjectType type, std::u16string_view name, CallKind kind) {
    // The call kind must match too, which tells a property's get and put rows apart under one
    // name.
    return FindRow(
        type, [&](const MemberRow& row) { return row.kind == kind && SameName(row.name, name); });
}

const MemberRow* FindMemberServing(ObjectType type, ServeFunction method) {
    // Matches on the identity of Serve<Member>. A row copied by On shares its Entity row's
    // function, so for an entity kind the kind's row wins.
    return FindRow(type, [method](const MemberRow& row) { return row.serve == method; });
}

bool DependsOnEntityKind(std::u16string_view member) {
    // True only for members with a row on a particular kind, such as InsertionPoint (11 on Text, 8
    // on MText). False for Width, which has only the shared Entity row.
    return std::any_of(MemberTable().begin(), MemberTable().end(), [member](const MemberRow& row) {
        return IsEntity(row.object) && row.object != O::Entity && SameName(row.name, member);
    });
}

}  // namespace navisaz

/*
 * Holds the member table shared by both sides of remote calls: one row per property get, property
 * put or method of each object type, giving its fixed or served id, argument types, required
 * count, result type and, for object results, the type of the object returned. Each row's serve
 * function is built at compile time from a pointer to the contract method it reaches; it converts
 * the argument Variants to the method's parameter types and the return value back to a Variant.
 * Lookups go by name and call kind, or by id and call flags, and for an entity kind both prefer
 * the kind's own row over the row common to all entities. ServedDispId gives rows without a fixed
 * id an id derived from their table position.
 */
#include "cad/remote/member_table.h"

#include <algorithm>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>

#include "cad/host_error.h"
#include "cad/names.h"
#include "cad/variant_conversions.h"

namespace navisaz::remote {

namespace {

// --- Serving a row: the contract method it reaches, with the arguments converted as the
// method takes them. A Variant& parameter is an out argument and receives the call's value.

template <typename Method>
struct MethodTraits;
// Splits a non-const member-function pointer type into its class, result and parameter types, so
// each argument can be converted to its own parameter type.
template <typename R, typename C, typename... A>
struct MethodTraits<R (C::*)(A...)> {
    using Class = C;
    using Result = R;
    static constexpr std::size_t Arity = sizeof...(A);
    template <std::size_t I>
    using Argument = std::tuple_element_t<I, std::tuple<A...>>;
};

// Throws HostError when the served object lacks the class that the row's method belongs to.
template <typename Class>
Class& As(Dispatch& object) {
    auto* typed = dynamic_cast<Class*>(&object);
    if (typed == nullptr)
        throw HostError("Object does not support this property or method");
    return *typed;
}

// For a Variant& parameter the argument slot itself is passed, which makes it an out argument: the
// parentheses make decltype(auto) deduce a reference, so what the method writes lands in args.
// Every other parameter gets a fresh value converted by FromVariant to the parameter type stripped
// of const and reference.
template <typename Parameter>
decltype(auto) Pass(Variant& argument) {
    if constexpr (std::is_same_v<Parameter, Variant&>) {
        return (argument);
    } else {
        return FromVariant<std::remove_cvref_t<Parameter>>(argument);
    }
}

// Calls the method with args[0] through args[N-1], one per parameter; a void method yields an
// empty Variant, and any other result goes through ToVariant.
template <auto Method, std::size_t... I>
Variant CallWith(Dispatch& object, std::vector<Variant>& args, std::index_sequence<I...>) {
    using Traits = MethodTraits<decltype(Method)>;
    auto& target = As<typename Traits::Class>(object);
    if constexpr (std::is_void_v<typename Traits::Result>) {
        (target.*Method)(Pass<typename Traits::template Argument<I>>(args[I])...);
        return {};
    } else {
        return ToVariant((target.*Method)(Pass<typename Traits::template Argument<I>>(args[I])...));
    }
}

// Pads args with empty Variants up to the method's arity before indexing, so the call never reads
// past the vector; arguments beyond the arity are ignored.
template <auto Method>
Variant Serve(Dispatch& object, std::vector<Variant>& args) {
    using Traits = MethodTraits<decltype(Method)>;
    if (args.size() < Traits::Arity)
        args.resize(Traits::Arity);
    return CallWith<Method>(object, args, std::make_index_sequence<Traits::Arity>{});
}

using O = ObjectType;
using V = ValueType;

// Row makers: a property's get, its put, a method.
MemberRow Get(O object, std::u16string_view name, std::int32_t id, V result, ServeFunction serve,
              O resultObject = O::Unknown) {
    // A get row takes no arguments and requires none.
    return {object, name, id, CallKind::PropertyGet, {}, 0, result, resultObject, serve};
}
MemberRow Put(O object, std::u16string_view name, std::int32_t id, V value, ServeFunction serve) {
    // A put row takes exactly one required argument of the property's type and returns nothing.
    return {object, name, id, CallKind::PropertyPut, {value}, 1, V::None, O::Unknown, serve};
}
// required counts the leading arguments a caller must send; the dispatcher pads the rest up to the
// full list.
MemberRow Call(O object, std::u16string_view name, std::int32_t id, std::vector<V> arguments,
               std::size_t required, V result, ServeFunction serve, O resultObject = O::Unknown) {
    return {object, name,         id,   CallKind::Method, std::move(arguments), required,
            result, resultObject, serve};
}

// Rows marked None have no fixed id; ServedDispId gives them one from their position.
constexpr std::int32_t None = NoDispId;

// Row order matters. ServedDispId numbers an id-less member by its first row for that object and
// name, and FindMember keeps the earliest common entity row when a kind has none of its own. Rows
// with a null serve function are forwarded by the dispatcher to the object by name, so the object
// must answer those names itself. A name may have a common O::Entity row and also rows of its own
// for particular kinds; lookups on those kinds take the kind's row.
std::vector<MemberRow> MakeTable() {
    using App = AcadApplication;
    using Doc = AcadDocument;
    using Ent = AcadEntity;
    return {
        // The application.
        Get(O::Application, u"ActiveDocument", 5, V::Object, Serve<&App::ActiveDocument>,
            O::Document),
        Get(O::Application, u"Documents", 0x20, V::Object, Serve<&App::Documents>, O::Documents),
        Get(O::Application, u"Preferences", 0x0E, V::Object, Serve<&App::Preferences>,
            O::Preferences),
        Get(O::Application, u"Visible", 1, V::Bool, Serve<&App::Visible>),
        Put(O::Application, u"Visible", 1, V::Bool, Serve<&App::put_Visible>),
        Get(O::Application, u"HWND", 0x2C, V::Int32, Serve<&App::HWND>),
        // Its preferences.
        Get(O::Preferences, u"Output", 0x60020004, V::Object, Serve<&AcadPreferences::Output>,
            O::PreferencesOutput),
        Get(O::Preferences, u"Files", 0x60020001, V::Object, Serve<&AcadPreferences::Files>,
            O::PreferencesFiles),
        Get(O::PreferencesFiles, u"SupportPath", 0, V::String,
            Serve<&AcadPreferencesFiles::SupportPath>),
        // The open drawings.
        Get(O::Documents, u"Count", None, V::Int32, Serve<&AcadDocuments::Count>),
        Call(O::Documents, u"Item", None, {V::Variant}, 1, V::Object, Serve<&AcadDocuments::Item>,
             O::Document),
        // A drawing.
        Get(O::Document, u"Name", None, V::String, Serve<&Doc::Name>),
        Get(O::Document, u"ModelSpace", 1, V::Object, Serve<&Doc::ModelSpace>, O::Block),
        Get(O::Document, u"PaperSpace", 2, V::Object, Serve<&Doc::PaperSpace>, O::Block),
        Get(O::Document, u"ActiveSpace", 0x1F, V::Int32, Serve<&Doc::ActiveSpace>),
        Put(O::Document, u"ActiveSpace", 0x1F, V::Int32, Serve<&Doc::put_ActiveSpace>),
        Get(O::Document, u"Layers", 7, V::Object, Serve<&Doc::Layers>, O::Layers),
        Get(O::Document, u"ActiveLayer", None, V::Object, Serve<&Doc::ActiveLayer>, O::Layer),
        Put(O::Document, u"ActiveLayer", None, V::Object, Serve<&Doc::put_ActiveLayer>),
        Get(O::Document, u"Layouts", 0x14, V::Object, Serve<&Doc::Layouts>, O::Layouts),
        Get(O::Document, u"ActiveLayout", 0x3E, V::Object, Serve<&Doc::ActiveLayout>, O::Layout),
        Get(O::Document, u"Plot", 0x17, V::Object, Serve<&Doc::Plot>, O::Plot),
        Get(O::Document, u"SelectionSets", 0x20, V::Object, Serve<&Doc::SelectionSets>,
            O::SelectionSets),
        Get(O::Document, u"Utility", 0x29, V::Object, Serve<&Doc::Utility>, O::Utility),
        Get(O::Document, u"TextStyles", 0x0B, V::Object, Serve<&Doc::TextStyles>, O::TextStyles),
        Get(O::Document, u"Linetypes", 8, V::Object, Serve<&Doc::Linetypes>, O::Linetypes),
        Call(O::Document, u"SendCommand", 0x3F, {V::String}, 1, V::None, Serve<&Doc::SendCommand>),
        Call(O::Document, u"SetVariable", 0x34, {V::String, V::Variant}, 2, V::None,
             Serve<&Doc::SetVariable>),
        Call(O::Document, u"GetVariable", None, {V::String}, 1, V::Variant,
             Serve<&Doc::GetVariable>),
        Call(O::Document, u"LoadShapeFile", 53, {V::String}, 1, V::None,
             Serve<&Doc::LoadShapeFile>),
        Call(O::Document, u"Regen", 54, {V::Int32}, 1, V::None, Serve<&Doc::Regen>),
        // Model space and paper space.
        Get(O::Block, u"Name", None, V::String, Serve<&AcadBlock::Name>),
        Get(O::Block, u"Count", None, V::Int32, Serve<&AcadBlock::Count>),
        Call(O::Block, u"Item", None, {V::Variant}, 1, V::Object, Serve<&AcadBlock::Item>,
             O::Entity),
        Call(O::Block, u"AddText", 0x624, {V::String, V::Variant, V::Double}, 3, V::Object,
             Serve<&AcadBlock::AddText>, O::Text),
        Call(O::Block, u"AddMText", 0x619, {V::Variant, V::Double, V::String}, 3, V::Object,
             Serve<&AcadBlock::AddMText>, O::MText),
        Call(O::Block, u"AddLeader", 0x618, {V::Variant, V::Variant, V::Int32}, 3, V::Object,
             Serve<&AcadBlock::AddLeader>, O::Leader),
        Call(O::Block, u"InsertBlock", 1578,
             {V::Variant, V::String, V::Double, V::Double, V::Double, V::Double, V::Variant}, 6,
             V::Object, Serve<&AcadBlock::InsertBlock>, O::BlockReference),
        Get(O::Block, u"Layout", 0x62F, V::Object, Serve<&AcadBlock::Layout>, O::Layout),
        // Members the contract has no method for, which a batch conversion calls by name: the
        // host's object answers them by name, and the table says what their results are.
        Call(O::Documents, u"Open", None, {V::String, V::Variant, V::Variant}, 1, V::Object,
             nullptr, O::Document),
        Get(O::Document, u"Blocks", None, V::Object, nullptr, O::Blocks),
        Call(O::Document, u"Save", None, {}, 0, V::None, nullptr),
        Call(O::Document, u"SaveAs", None, {V::String, V::Variant, V::Variant}, 1, V::None,
             nullptr),
        Call(O::Document, u"Close", None, {V::Variant, V::Variant}, 0, V::None, nullptr),
        Get(O::Blocks, u"Count", None, V::Int32, nullptr),
        Call(O::Blocks, u"Item", None, {V::Variant}, 1, V::Object, nullptr, O::Block),
        Get(O::Block, u"IsXRef", None, V::Bool, nullptr),
        // Layouts.
        Get(O::Layouts, u"Count", None, V::Int32, Serve<&AcadLayouts::Count>),
        Call(O::Layouts, u"Item", None, {V::Variant}, 1, V::Object, Serve<&AcadLayouts::Item>,
             O::Layout),
        Get(O::Layout, u"Name", None, V::String, Serve<&AcadLayout::Name>),
        // Prompting.
        Call(O::Utility, u"Prompt", 0x60020014, {V::String}, 1, V::None,
             Serve<&AcadUtility::Prompt>),
        Call(O::Utility, u"GetPoint", 0x60020010, {V::Variant, V::Variant}, 0, V::Variant,
             Serve<&AcadUtility::GetPoint>),
        Call(O::Utility, u"InitializeUserInput", 0x60020005, {V::Int32, V::Variant}, 1, V::None,
             Serve<&AcadUtility::InitializeUserInput>),
        Call(O::Utility, u"GetInteger", 0x60020006, {V::Variant}, 0, V::Int32,
             Serve<&AcadUtility::GetInteger>),
        // Selection sets.
        Get(O::SelectionSets, u"Count", 1, V::Int32, Serve<&AcadSelectionSets::Count>),
        Call(O::SelectionSets, u"Item", 0, {V::Variant}, 1, V::Object,
             Serve<&AcadSelectionSets::Item>, O::SelectionSet),
        Call(O::SelectionSets, u"Add", 2, {V::String}, 1, V::Object, Serve<&AcadSelectionSets::Add>,
             O::SelectionSet),
        Get(O::SelectionSet, u"Name", None, V::String, Serve<&AcadSelectionSet::Name>),
        Get(O::SelectionSet, u"Count", 1, V::Int32, Serve<&AcadSelectionSet::Count>),
        Call(O::SelectionSet, u"Item", 0, {V::Variant}, 1, V::Object,
             Serve<&AcadSelectionSet::Item>, O::Entity),
        Call(O::SelectionSet, u"Clear", 9, {}, 0, V::None, Serve<&AcadSelectionSet::Clear>),
        Call(O::SelectionSet, u"SelectOnScreen", 13, {V::Variant, V::Variant}, 0, V::None,
             Serve<&AcadSelectionSet::SelectOnScreen>),
        Call(O::SelectionSet, u"Delete", None, {}, 0, V::None, Serve<&AcadSelectionSet::Delete>),
        // Text styles.
        Get(O::TextStyles, u"Count", None, V::Int32, Serve<&AcadTextStyles::Count>),
        Call(O::TextStyles, u"Item", None, {V::Variant}, 1, V::Object, Serve<&AcadTextStyles::Item>,
             O::TextStyle),
        Call(O::TextStyles, u"Add", 2, {V::String}, 1, V::Object, Serve<&AcadTextStyles::Add>,
             O::TextStyle),
        Get(O::TextStyle, u"Name", None, V::String, Serve<&AcadTextStyle::Name>),
        Get(O::TextStyle, u"fontFile", 2, V::String, Serve<&AcadTextStyle::fontFile>),
        Put(O::TextStyle, u"fontFile", 2, V::String, Serve<&AcadTextStyle::put_fontFile>),
        Get(O::TextStyle, u"TextGenerationFlag", 7, V::Int32,
            Serve<&AcadTextStyle::TextGenerationFlag>),
        Put(O::TextStyle, u"TextGenerationFlag", 7, V::Int32,
            Serve<&AcadTextStyle::put_TextGenerationFlag>),
        Call(O::TextStyle, u"SetFont", 16, {V::String, V::Bool, V::Bool, V::Int32, V::Int32}, 5,
             V::None, Serve<&AcadTextStyle::SetFont>),
        Get(O::TextStyle, u"Typeface", None, V::String, Serve<&AcadTextStyle::Typeface>),
        // Layers.
        Get(O::Layers, u"Count", None, V::Int32, Serve<&AcadLayers::Count>),
        Call(O::Layers, u"Item", None, {V::Variant}, 1, V::Object, Serve<&AcadLayers::Item>,
             O::Layer),
        Call(O::Layers, u"Add", 2, {V::String}, 1, V::Object, Serve<&AcadLayers::Add>, O::Layer),
        Get(O::Layer, u"Name", None, V::String, Serve<&AcadLayer::Name>),
        Get(O::Layer, u"color", 1, V::Int32, Serve<&AcadLayer::color>),
        Put(O::Layer, u"color", 1, V::Int32, Serve<&AcadLayer::put_color>),
        Get(O::Layer, u"Lineweight", 10, V::Int32, Serve<&AcadLayer::Lineweight>),
        Put(O::Layer, u"Lineweight", 10, V::Int32, Serve<&AcadLayer::put_Lineweight>),
        // Line types.
        Get(O::Linetypes, u"Count", None, V::Int32, Serve<&AcadLinetypes::Count>),
        Call(O::Linetypes, u"Item", None, {V::Variant}, 1, V::Object, Serve<&AcadLinetypes::Item>,
             O::Linetype),
        Call(O::Linetypes, u"Load", 3, {V::String, V::String}, 2, V::None,
             Serve<&AcadLinetypes::Load>),
        Get(O::Linetype, u"Name", None, V::String, Serve<&AcadLinetype::Name>),
        Get(O::Linetype, u"Description", None, V::String, Serve<&AcadLinetype::Description>),
        // What every entity has.
        Get(O::Entity, u"ObjectName", 0x575, V::String, Serve<&Ent::ObjectName>),
        Get(O::Entity, u"EntityType", 0x576, V::Int32, Serve<&Ent::EntityType>),
        Get(O::Entity, u"Handle", None, V::String, Serve<&Ent::Handle>),
        Get(O::Entity, u"color", 0x500, V::Int32, Serve<&Ent::color>),
        Put(O::Entity, u"color", 0x500, V::Int32, Serve<&Ent::put_color>),
        Get(O::Entity, u"Layer", 0x501, V::String, Serve<&Ent::Layer>),
        Put(O::Entity, u"Layer", 0x501, V::String, Serve<&Ent::put_Layer>),
        Get(O::Entity, u"Linetype", 0x502, V::String, Serve<&Ent::Linetype>),
        Put(O::Entity, u"Linetype", 0x502, V::String, Serve<&Ent::put_Linetype>),
        Get(O::Entity, u"LinetypeScale", 0x503, V::Double, Serve<&Ent::LinetypeScale>),
        Put(O::Entity, u"LinetypeScale", 0x503, V::Double, Serve<&Ent::put_LinetypeScale>),
        Call(O::Entity, u"Delete", 0x404, {}, 0, V::None, Serve<&Ent::Delete>),
        Call(O::Entity, u"Move", 0x509, {V::Variant, V::Variant}, 2, V::None, Serve<&Ent::Move>),
        Call(O::Entity, u"Update", 0x510, {}, 0, V::None, Serve<&Ent::Update>),
        Call(O::Entity, u"GetBoundingBox", 0x511, {V::OutVariant, V::OutVariant}, 2, V::None,
             Serve<&Ent::GetBoundingBox>),
        // Members of some kinds only: reached by name on a kind the table has no row for.
        Get(O::Entity, u"TextString", None, V::String, Serve<&Ent::TextString>),
        Put(O::Entity, u"TextString", None, V::String, Serve<&Ent::put_TextString>),
        Get(O::Entity, u"Height", None, V::Double, Serve<&Ent::Height>),
        Put(O::Entity, u"Height", None, V::Double, Serve<&Ent::put_Height>),
        Get(O::Entity, u"Rotation", None, V::Double, Serve<&Ent::Rotation>),
        Put(O::Entity, u"Rotation", None, V::Double, Serve<&Ent::put_Rotation>),
        Get(O::Entity, u"InsertionPoint", None, V::Variant, Serve<&Ent::InsertionPoint>),
        Put(O::Entity, u"InsertionPoint", None, V::Variant, Serve<&Ent::put_InsertionPoint>),
        Get(O::Entity, u"Alignment", None, V::Int32, Serve<&Ent::Alignment>),
        Put(O::Entity, u"Alignment", None, V::Int32, Serve<&Ent::put_Alignment>),
        Get(O::Entity, u"Backward", None, V::Bool, Serve<&Ent::Backward>),
        Put(O::Entity, u"Backward", None, V::Bool, Serve<&Ent::put_Backward>),
        Get(O::Entity, u"StyleName", None, V::String, Serve<&Ent::StyleName>),
        Put(O::Entity, u"StyleName", None, V::String, Serve<&Ent::put_StyleName>),
        Get(O::Entity, u"Width", None, V::Double, Serve<&Ent::Width>),
        Get(O::Entity, u"Coordinates", None, V::Variant, Serve<&Ent::Coordinates>),
        Call(O::Entity, u"SetPattern", None, {V::Int32, V::String}, 2, V::None,
             Serve<&Ent::SetPattern>),
        Get(O::Entity, u"PatternName", None, V::String, Serve<&Ent::PatternName>),
        Get(O::Entity, u"PatternAngle", None, V::Double, Serve<&Ent::PatternAngle>),
        Put(O::Entity, u"PatternAngle", None, V::Double, Serve<&Ent::put_PatternAngle>),
        Get(O::Entity, u"PatternScale", None, V::Double, Serve<&Ent::PatternScale>),
        Put(O::Entity, u"PatternScale", None, V::Double, Serve<&Ent::put_PatternScale>),
        Get(O::Entity, u"Name", None, V::String, Serve<&Ent::Name>),
        Get(O::Entity, u"XScaleFactor", None, V::Double, Serve<&Ent::XScaleFactor>),
        Put(O::Entity, u"XScaleFactor", None, V::Double, Serve<&Ent::put_XScaleFactor>),
        Get(O::Entity, u"YScaleFactor", None, V::Double, Serve<&Ent::YScaleFactor>),
        Put(O::Entity, u"YScaleFactor", None, V::Double, Serve<&Ent::put_YScaleFactor>),
        // A single-line text.
        Get(O::Text, u"TextString", 1, V::String, Serve<&Ent::TextString>),
        Put(O::Text, u"TextString", 1, V::String, Serve<&Ent::put_TextString>),
        Get(O::Text, u"StyleName", 2, V::String, Serve<&Ent::StyleName>),
        Put(O::Text, u"StyleName", 2, V::String, Serve<&Ent::put_StyleName>),
        Get(O::Text, u"Alignment", 3, V::Int32, Serve<&Ent::Alignment>),
        Put(O::Text, u"Alignment", 3, V::Int32, Serve<&Ent::put_Alignment>),
        Get(O::Text, u"Height", 6, V::Double, Serve<&Ent::Height>),
        Put(O::Text, u"Height", 6, V::Double, Serve<&Ent::put_Height>),
        Get(O::Text, u"Rotation", 7, V::Double, Serve<&Ent::Rotation>),
        Put(O::Text, u"Rotation", 7, V::Double, Serve<&Ent::put_Rotation>),
        Get(O::Text, u"InsertionPoint", 11, V::Variant, Serve<&Ent::InsertionPoint>),
        Put(O::Text, u"InsertionPoint", 11, V::Variant, Serve<&Ent::put_InsertionPoint>),
        Get(O::Text, u"Backward", 16, V::Bool, Serve<&Ent::Backward>),
        Put(O::Text, u"Backward", 16, V::Bool, Serve<&Ent::put_Backward>),
        // A multi-line text.
        Get(O::MText, u"TextString", 1, V::String, Serve<&Ent::TextString>),
        Put(O::MText, u"TextString", 1, V::String, Serve<&Ent::put_TextString>),
        Get(O::MText, u"Height", 6, V::Double, Serve<&Ent::Height>),
        Put(O::MText, u"Height", 6, V::Double, Serve<&Ent::put_Height>),
        Get(O::MText, u"Rotation", 7, V::Double, Serve<&Ent::Rotation>),
        Put(O::MText, u"Rotation", 7, V::Double, Serve<&Ent::put_Rotation>),
        Get(O::MText, u"InsertionPoint", 8, V::Variant, Serve<&Ent::InsertionPoint>),
        Put(O::MText, u"InsertionPoint", 8, V::Variant, Serve<&Ent::put_InsertionPoint>),
        // A lightweight polyline.
        Get(O::LwPolyline, u"Coordinates", 1, V::Variant, Serve<&Ent::Coordinates>),
        // A hatch.
        Call(O::Hatch, u"SetPattern", 13, {V::Int32, V::String}, 2, V::None,
             Serve<&Ent::SetPattern>),
        Get(O::Hatch, u"PatternAngle", 5, V::Double, Serve<&Ent::PatternAngle>),
        Put(O::Hatch, u"PatternAngle", 5, V::Double, Serve<&Ent::put_PatternAngle>),
        Get(O::Hatch, u"PatternScale", 6, V::Double, Serve<&Ent::PatternScale>),
        Put(O::Hatch, u"PatternScale", 6, V::Double, Serve<&Ent::put_PatternScale>),
        // A block reference.
        Get(O::BlockReference, u"XScaleFactor", 5, V::Double, Serve<&Ent::XScaleFactor>),
        Put(O::BlockReference, u"XScaleFactor", 5, V::Double, Serve<&Ent::put_XScaleFactor>),
        Get(O::BlockReference, u"YScaleFactor", 6, V::Double, Serve<&Ent::YScaleFactor>),
        Put(O::BlockReference, u"YScaleFactor", 6, V::Double, Serve<&Ent::put_YScaleFactor>),
    };
}

// Pairs an ObjectName, as the host reports it, with the entity kind it maps to.
struct KindName {
    std::u16string_view objectName;
    ObjectType type;
};
// Only these names map to a specific kind; EntityTypeOfObjectName gives O::Entity for any other.
constexpr KindName EntityKinds[] = {
    {u"AcDbText", O::Text},           {u"AcDbMText", O::MText},
    {u"AcDbPoint", O::Point},         {u"AcDbLine", O::Line},
    {u"AcDbPolyline", O::LwPolyline}, {u"AcDbCircle", O::Circle},
    {u"AcDbHatch", O::Hatch},         {u"AcDbBlockReference", O::BlockReference},
    {u"AcDbLeader", O::Leader},
};

// Base of the ids given to rows without a fixed id: this value plus the row's index in the table.
constexpr std::int32_t FirstOwnDispId = 0x40000000;

// A row answers a type if it is that type's own row, or if the type is an entity kind and the row
// is common to all entities.
bool Answers(const MemberRow& row, ObjectType type) {
    return row.object == type || (IsEntity(type) && row.object == O::Entity);
}

}  // namespace

// Relies on the enum's order: O::Entity and every entity kind come after all other object types.
bool IsEntity(ObjectType type) {
    return type >= O::Entity;
}

// Names are compared with SameName, and the first matching entry decides.
ObjectType EntityTypeOfObjectName(std::u16string_view objectName) {
    for (const KindName& kind : EntityKinds) {
        if (SameName(kind.objectName, objectName))
            return kind.type;
    }
    return O::Entity;
}

const char* ObjectTypeName(ObjectType type) {
    // Indexed by the enum's value, so entry i names the type whose value is i, and the list must
    // follow the enum's order.
    static constexpr const char* Names[] = {
        "object",
        "application",
        "preferences",
        "output preferences",
        "files preferences",
        "documents",
        "document",
        "block",
        "blocks",
        "layouts",
        "layout",
        "plot",
        "utility",
        "selection sets",
        "selection set",
        "text styles",
        "text style",
        "layers",
        "layer",
        "line types",
        "line type",
        "entity",
        "text",
        "multi-line text",
        "point",
        "line",
        "lightweight polyline",
        "circle",
        "hatch",
        "block reference",
        "leader",
    };
    return Names[static_cast<std::size_t>(type)];
}

std::span<const MemberRow> MemberTable() {
    // Built on first use and kept for the program's life, so the row pointers and spans handed out
    // stay valid; the local static is initialised once even when first calls run concurrently.
    static const std::vector<MemberRow> table = MakeTable();
    return table;
}

// The call kind must match exactly. Example: FindMember(O::Text, "Height", PropertyGet) meets the
// common Entity row first and remembers it, then returns the Text row with id 6; for O::Circle
// only the common row answers, and it is returned at the end. With no match the result is null.
const MemberRow* FindMember(ObjectType type, std::u16string_view name, CallKind kind) {
    const MemberRow* common = nullptr;
    for (const MemberRow& row : MemberTable()) {
        if (row.kind != kind || !Answers(row, type) || !SameName(row.name, name))
            continue;
        if (row.object == type)
            return &row;
        if (common == nullptr)
            common = &row;
    }
    return common;
}

// Example: the Document's Name get has no fixed id, so at table index 10 it would get 0x40000000 +
// 10. An id-less get and put of the same member, such as ActiveLayer, both resolve to the get's
// index, because find_if stops at the first row with that object and name, so the two share one
// id.
std::int32_t ServedDispId(const MemberRow& row) {
    if (row.dispId != NoDispId)
        return row.dispId;
    const std::span<const MemberRow> table = MemberTable();
    const auto first = std::find_if(table.begin(), table.end(), [&row](const MemberRow& other) {
        return other.object == row.object && SameName(other.name, row.name);
    });
    return FirstOwnDispId + static_cast<std::int32_t>(first - table.begin());
}

// A put flag matches put rows, a get or method flag matches get rows, and a method flag matches
// method rows. Each id-less row runs a table scan inside ServedDispId, so one lookup walks the
// table again for every such row.
const MemberRow* FindMemberById(ObjectType type, std::int32_t dispId, InvokeFlags flags) {
    const MemberRow* found = nullptr;
    for (const MemberRow& row : MemberTable()) {
        if (!Answers(row, type) || ServedDispId(row) != dispId)
            continue;
        // Example: dispId 1 on a text with only the put flag finds the TextString put row, and
        // with the get flag the get row. With both get and put set, the earlier get row is kept,
        // since a later row of the same object does not replace it.
        const bool fits = (row.kind == CallKind::PropertyPut && flags.put) ||
                          (row.kind == CallKind::PropertyGet && (flags.get || flags.method)) ||
                          (row.kind == CallKind::Method && flags.method);
        if (!fits)
            continue;
        // A kind's own row before the rows of every entity; a method or get before nothing.
        if (found == nullptr || (row.object == type && found->object != type))
            found = &row;
    }
    return found;
}

}  // namespace navisaz::remote

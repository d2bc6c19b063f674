#pragma once

// The members of the host's automation objects, one row each: the object type, the member's name
// as the host spells it, the call kind, the dispatch identifier where the host's type library
// fixes it (the program calls those by identifier), the arguments and the result, and the
// contract method the row serves. Everything that calls or answers a member by identifier or by
// name reads this table: the contract's late binding, the client objects across a boundary and
// the serving side behind them.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "contract/automation.h"

namespace navisaz {

// The automation objects: type, contract interface, what messages call it.
#define NAVISAZ_AUTOMATION_OBJECTS(X)                                 \
    X(Application, AcadApplication, "application")                    \
    X(Preferences, AcadPreferences, "preferences")                    \
    X(PreferencesOutput, AcadPreferencesOutput, "output preferences") \
    X(PreferencesFiles, AcadPreferencesFiles, "files preferences")    \
    X(Documents, AcadDocuments, "documents")                          \
    X(Document, AcadDocument, "document")                             \
    X(Block, AcadBlock, "block") /* a space or a block definition */  \
    X(Blocks, AcadBlocks, "blocks")                                   \
    X(Layouts, AcadLayouts, "layouts")                                \
    X(Layout, AcadLayout, "layout")                                   \
    X(Plot, AcadPlot, "plot")                                         \
    X(Utility, AcadUtility, "utility")                                \
    X(SelectionSets, AcadSelectionSets, "selection sets")             \
    X(SelectionSet, AcadSelectionSet, "selection set")                \
    X(TextStyles, AcadTextStyles, "text styles")                      \
    X(TextStyle, AcadTextStyle, "text style")                         \
    X(Layers, AcadLayers, "layers")                                   \
    X(Layer, AcadLayer, "layer")                                      \
    X(Linetypes, AcadLinetypes, "line types")                         \
    X(Linetype, AcadLinetype, "line type")

// The kinds of entity (all AcadEntity) whose members the table lists apart: type, the host's
// ObjectName, what messages call it.
#define NAVISAZ_ENTITY_KINDS(X)                                \
    X(Text, "AcDbText", "text")                                \
    X(MText, "AcDbMText", "multi-line text")                   \
    X(Point, "AcDbPoint", "point")                             \
    X(Line, "AcDbLine", "line")                                \
    X(LwPolyline, "AcDbPolyline", "lightweight polyline")      \
    X(Circle, "AcDbCircle", "circle")                          \
    X(Hatch, "AcDbHatch", "hatch")                             \
    X(BlockReference, "AcDbBlockReference", "block reference") \
    X(Leader, "AcDbLeader", "leader")

#define NAVISAZ_OBJECT_ENUMERATOR(type, ...) type,
enum class ObjectType : std::uint8_t {
    Unknown,
    NAVISAZ_AUTOMATION_OBJECTS(NAVISAZ_OBJECT_ENUMERATOR)
    // Entities: the members every entity has, then those of each kind.
    Entity,
    NAVISAZ_ENTITY_KINDS(NAVISAZ_OBJECT_ENUMERATOR)
};
#undef NAVISAZ_OBJECT_ENUMERATOR

// The object type of a contract interface.
template <typename Interface>
inline constexpr ObjectType ObjectTypeOf = ObjectType::Unknown;
#define NAVISAZ_OBJECT_TYPE_OF(type, interface, ...) \
    template <>                                      \
    inline constexpr ObjectType ObjectTypeOf<interface> = ObjectType::type;
NAVISAZ_AUTOMATION_OBJECTS(NAVISAZ_OBJECT_TYPE_OF)
#undef NAVISAZ_OBJECT_TYPE_OF
template <>
inline constexpr ObjectType ObjectTypeOf<AcadEntity> = ObjectType::Entity;

bool IsEntity(ObjectType type);
// The entity kind of an ObjectName ("AcDbText" is Text); Entity for a kind the table has no
// members of its own for.
ObjectType EntityTypeOfObjectName(std::u16string_view objectName);
const char* ObjectTypeName(ObjectType type);
// The type of an object, from the contract interface it implements (an entity's kind from its
// ObjectName; Entity for an entity that cannot tell).
ObjectType TypeOfObject(Dispatch& object);

// How a value travels: the type library's declared type of an argument or a result.
enum class ValueType : std::uint8_t {
    None,
    Variant,  // any value; optional when left Empty
    Bool,
    Int16,
    Int32,
    Double,
    String,
    Object,
    OutVariant,  // a variant by reference the host fills
};

// Identifier for members whose identifier the type library fixes and this program does not
// know: the client looks these up by name.
inline constexpr std::int32_t NoDispId = INT32_MIN;

struct MemberRow {
    ObjectType object;
    std::u16string_view name;
    std::int32_t dispId;
    CallKind kind;
    std::vector<ValueType> arguments;
    std::size_t required;  // arguments that may not be left out
    ValueType result;
    ObjectType resultObject;  // for objects and arrays of them: what the result is
    // The contract method: called with the row's arguments (left-out optional ones Empty) on an
    // object of the row's type, or an entity of its kind.
    ServeFunction serve;
};

std::span<const MemberRow> MemberTable();

// The row of a member of an object of the given type by name (any case), for the call kind; for
// an entity kind the kind's own rows come first, then those of every entity.
const MemberRow* FindMember(ObjectType type, std::u16string_view name, CallKind kind);

// The row by which an object of the given type answers a contract method, in the same order.
const MemberRow* FindMemberServing(ObjectType type, ServeFunction method);

// Whether the row of a member differs between kinds of entity (an entity's kind must be known to
// call it by identifier).
bool DependsOnEntityKind(std::u16string_view member);

}  // namespace navisaz

#pragma once

// The members of the host's automation objects as they cross a process boundary: for each
// object type and member, the call kind, the dispatch identifier where the host's type library
// fixes it (the program calls those by identifier), the arguments and the result. One table,
// read by the client side (which identifier to call, which arguments are optional) and by the
// serving side (which contract method a call reaches).

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "cad/automation.h"

namespace navisaz::remote {

enum class ObjectType : std::uint8_t {
    Unknown,
    Application,
    Preferences,
    PreferencesOutput,
    PreferencesFiles,
    Documents,
    Document,
    Block,  // model space, paper space or a block definition
    Blocks,
    Layouts,
    Layout,
    Plot,
    Utility,
    SelectionSets,
    SelectionSet,
    TextStyles,
    TextStyle,
    Layers,
    Layer,
    Linetypes,
    Linetype,
    // Entities: the members every entity has, then those of each kind.
    Entity,
    Text,
    MText,
    Point,
    Line,
    LwPolyline,
    Circle,
    Hatch,
    BlockReference,
    Leader,
};

bool IsEntity(ObjectType type);
// The entity kind of an ObjectName ("AcDbText" is Text); Entity for a kind the table has no
// members of its own for.
ObjectType EntityTypeOfObjectName(std::u16string_view objectName);
const char* ObjectTypeName(ObjectType type);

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

// Serves one call on the serving side: the object is of the row's type (or an entity of its
// kind), the arguments are as many as the row declares (left-out optional ones Empty), and
// out arguments are written back into them. A member the contract has no method for has none:
// the host's object answers it by name.
using ServeFunction = Variant (*)(Dispatch& object, std::vector<Variant>& args);

struct MemberRow {
    ObjectType object;
    std::u16string_view name;
    std::int32_t dispId;
    CallKind kind;
    std::vector<ValueType> arguments;
    std::size_t required;  // arguments that may not be left out
    ValueType result;
    ObjectType resultObject;  // for objects: what the result is
    ServeFunction serve;
};

std::span<const MemberRow> MemberTable();

// The row of a member of an object of the given type by name (any case), for the call kind; for
// an entity kind the kind's own rows come first, then those of every entity.
const MemberRow* FindMember(ObjectType type, std::u16string_view name, CallKind kind);

// The identifier the serving side answers for a member: the type library's where the table has
// it, otherwise one of its own, the same for the member's get, put and method rows.
std::int32_t ServedDispId(const MemberRow& row);

// The row an identifier reaches on an object of the given type, for a call that may be a
// property get, a property put or a method (as IDispatch::Invoke's flags say).
struct InvokeFlags {
    bool method = false;
    bool get = false;
    bool put = false;
};
const MemberRow* FindMemberById(ObjectType type, std::int32_t dispId, InvokeFlags flags);

}  // namespace navisaz::remote

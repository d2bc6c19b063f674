/*
 * Answers automation calls from the member table. IdOfName turns a name into an identifier, and
 * Invoke uses that identifier and the invoke flags to find a row, then runs the row's serve
 * function on the target object. A member without a type-library identifier gets one from the
 * table position of its first row, counted up from FirstOwnDispId. A name the table lacks is kept
 * in this dispatcher's list and given an identifier from FirstOtherNameId; Invoke then passes such
 * calls on to the object by name. Each call that reaches a row or a listed name is counted under
 * "type.member".
 */
#include "remote/dispatcher.h"

#include <algorithm>
#include <numeric>
#include <span>

#include "contract/names.h"

namespace navisaz::remote {

namespace {

// Identifiers from here up stand for listed names outside the table; Invoke treats one as such
// only while it falls inside the list.
constexpr std::int32_t FirstOtherNameId = 0x50000000;

// Own identifiers are this plus a row index, so a member whose first row is at index 12 gets
// 0x4000000C.
constexpr std::int32_t FirstOwnDispId = 0x40000000;

// A put flag wins over the others; method with get reads as Method.
CallKind KindOf(InvokeFlags flags) {
    if (flags.put)
        return CallKind::PropertyPut;
    return flags.method ? CallKind::Method : CallKind::PropertyGet;
}

}  // namespace

// The search matches by object and name, not kind, so a member's get, put and method rows share
// their first row's index and answer to one identifier.
std::int32_t ServedDispId(const MemberRow& row) {
    if (row.dispId != NoDispId)
        return row.dispId;
    const std::span<const MemberRow> table = MemberTable();
    const auto first = std::find_if(table.begin(), table.end(), [&row](const MemberRow& other) {
        return other.object == row.object && SameName(other.name, row.name);
    });
    return FirstOwnDispId + static_cast<std::int32_t>(first - table.begin());
}

// A row fits an entity kind if it is the kind's own or a row of Entity. A method flag also reaches
// get rows, and the kind's own row is chosen over an Entity row.
const MemberRow* FindMemberById(ObjectType type, std::int32_t dispId, InvokeFlags flags) {
    const MemberRow* found = nullptr;
    for (const MemberRow& row : MemberTable()) {
        const bool answers =
            row.object == type || (IsEntity(type) && row.object == ObjectType::Entity);
        if (!answers || ServedDispId(row) != dispId)
            continue;
        const bool fits = (row.kind == CallKind::PropertyPut && flags.put) ||
                          (row.kind == CallKind::PropertyGet && (flags.get || flags.method)) ||
                          (row.kind == CallKind::Method && flags.method);
        if (!fits)
            continue;
        // A kind's own row before the rows of every entity.
        if (found == nullptr || (row.object == type && found->object != type))
            found = &row;
    }
    return found;
}

ServedObject Serve(std::shared_ptr<Dispatch> object) {
    const ObjectType type = object != nullptr ? TypeOfObject(*object) : ObjectType::Unknown;
    return {std::move(object), type};
}

std::int32_t Dispatcher::IdOfName(const ServedObject& target, std::u16string_view name) {
    ++nameLookups;
    // Kinds are tried in this order and the first row found gives the identifier.
    for (const CallKind kind : {CallKind::PropertyGet, CallKind::Method, CallKind::PropertyPut}) {
        if (const MemberRow* row = FindMember(target.type, name, kind))
            return ServedDispId(*row);
    }
    // An empty name is refused rather than given an identifier of its own.
    if (name.empty())
        throw UnknownMemberName("Unknown name.");
    // Names compare by SameName, so a repeated name reuses its identifier; a third new name gets
    // FirstOtherNameId + 2.
    for (std::size_t i = 0; i < otherNames_.size(); ++i) {
        if (SameName(otherNames_[i], name))
            return FirstOtherNameId + static_cast<std::int32_t>(i);
    }
    otherNames_.emplace_back(name);
    return FirstOtherNameId + static_cast<std::int32_t>(otherNames_.size() - 1);
}

Variant Dispatcher::Invoke(const ServedObject& target, std::int32_t dispId, InvokeFlags flags,
                           std::vector<Variant>& args) {
    if (target.object == nullptr)
        throw HostError("Object is gone");
    const std::size_t other = static_cast<std::size_t>(dispId - FirstOtherNameId);
    if (dispId >= FirstOtherNameId && other < otherNames_.size()) {
        const std::u16string& name = otherNames_[other];
        ++calls[std::string(ObjectTypeName(target.type)) + "." + Narrow(name)];
        return target.object->Invoke(name, KindOf(flags), args);
    }
    const MemberRow* row = FindMemberById(target.type, dispId, flags);
    if (row == nullptr)
        throw UnknownMemberName("Member not found.");
    // The call is counted before its arguments are checked, so calls refused for their count are
    // counted too.
    ++calls[std::string(ObjectTypeName(target.type)) + "." + Narrow(std::u16string(row->name))];
    // With a row of three arguments of which one is required, two arguments pass and are padded
    // with a default Variant to three.
    if (args.size() < row->required || args.size() > row->arguments.size())
        throw BadArgumentCount("Invalid number of parameters.");
    args.resize(row->arguments.size());
    return row->serve(*target.object, args);
}

// Sums every per-member count.
std::size_t Dispatcher::TotalCalls() const {
    return std::accumulate(calls.begin(), calls.end(), std::size_t{0},
                           [](std::size_t sum, const auto& entry) { return sum + entry.second; });
}

}  // namespace navisaz::remote

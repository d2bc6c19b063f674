/*
 * Serves local objects to callers that address members by numeric id. Serve fixes an object's type
 * once, IdOfName turns a member name into an id, and Invoke runs the call that id stands for.
 * Names in the member table get the table's served id, while any other name gets an id from a list
 * kept by the dispatcher, and calls under such ids are passed to the object by name. Every call is
 * counted under its type and member name.
 */
#include "cad/remote/dispatcher.h"

#include <numeric>

#include "cad/names.h"

namespace navisaz::remote {

namespace {

// Ids from here up are indexes into otherNames_, above the range ServedDispId gives table rows,
// which starts at 0x40000000 plus a row index.
constexpr std::int32_t FirstOtherNameId = 0x50000000;

template <typename Interface>
bool Is(const std::shared_ptr<Dispatch>& object) {
    return dynamic_cast<Interface*>(object.get()) != nullptr;
}

// Entities are identified by their ObjectName, so a text gets O::Text and its own rows. Other
// objects are matched by interface in a fixed order, the first match wins, and anything else is
// O::Unknown.
ObjectType TypeOf(const std::shared_ptr<Dispatch>& object) {
    using O = ObjectType;
    if (auto* entity = dynamic_cast<AcadEntity*>(object.get())) {
        try {
            return EntityTypeOfObjectName(entity->ObjectName());
        } catch (const HostError&) {
            return O::Entity;  // erased: its calls fail as the host says
        }
    }
    if (Is<AcadApplication>(object))
        return O::Application;
    if (Is<AcadPreferences>(object))
        return O::Preferences;
    if (Is<AcadPreferencesOutput>(object))
        return O::PreferencesOutput;
    if (Is<AcadPreferencesFiles>(object))
        return O::PreferencesFiles;
    if (Is<AcadDocuments>(object))
        return O::Documents;
    if (Is<AcadDocument>(object))
        return O::Document;
    if (Is<AcadBlock>(object))
        return O::Block;
    if (Is<AcadLayouts>(object))
        return O::Layouts;
    if (Is<AcadLayout>(object))
        return O::Layout;
    if (Is<AcadPlot>(object))
        return O::Plot;
    if (Is<AcadUtility>(object))
        return O::Utility;
    if (Is<AcadSelectionSets>(object))
        return O::SelectionSets;
    if (Is<AcadSelectionSet>(object))
        return O::SelectionSet;
    if (Is<AcadTextStyles>(object))
        return O::TextStyles;
    if (Is<AcadTextStyle>(object))
        return O::TextStyle;
    if (Is<AcadLayers>(object))
        return O::Layers;
    if (Is<AcadLayer>(object))
        return O::Layer;
    if (Is<AcadLinetypes>(object))
        return O::Linetypes;
    if (Is<AcadLinetype>(object))
        return O::Linetype;
    return O::Unknown;
}

// A put wins over a method and a method over a get; with none of the three flags set, the call is
// treated as a get.
CallKind KindOf(InvokeFlags flags) {
    if (flags.put)
        return CallKind::PropertyPut;
    return flags.method ? CallKind::Method : CallKind::PropertyGet;
}

}  // namespace

// The type is resolved once, when the object is served, and reused for every lookup on it; for an
// entity that costs one ObjectName call.
ServedObject Serve(std::shared_ptr<Dispatch> object) {
    const ObjectType type = TypeOf(object);
    return {std::move(object), type};
}

std::int32_t Dispatcher::IdOfName(const ServedObject& target, std::u16string_view name) {
    ++nameLookups;
    // Gets are tried before methods and puts; the get and put rows of each table property share
    // one served id, so a property name gets the same id either way.
    for (const CallKind kind : {CallKind::PropertyGet, CallKind::Method, CallKind::PropertyPut}) {
        if (const MemberRow* row = FindMember(target.type, name, kind))
            return ServedDispId(*row);
    }
    // An empty name that the table does not know is refused instead of being given an id.
    if (name.empty())
        throw UnknownMemberName("Unknown name.");
    // A repeated name gets back the id it was first given, and the list is shared by every target
    // of this dispatcher. Example: the first unknown name gets 0x50000000, the next 0x50000001,
    // and the first again 0x50000000.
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
    // An id below FirstOtherNameId is ruled out by the signed comparison, and one past the list
    // falls through to the table lookup.
    if (dispId >= FirstOtherNameId && other < otherNames_.size()) {
        const std::u16string& name = otherNames_[other];
        ++calls[std::string(ObjectTypeName(target.type)) + "." + Narrow(name)];
        // This path does no count check or padding; the object receives the arguments exactly as
        // sent.
        return target.object->Invoke(name, KindOf(flags), args);
    }
    const MemberRow* row = FindMemberById(target.type, dispId, flags);
    if (row == nullptr)
        throw UnknownMemberName("Member not found.");
    // The call is counted before its argument count is checked, so a call refused for its count
    // still shows up in calls.
    ++calls[std::string(ObjectTypeName(target.type)) + "." + Narrow(std::u16string(row->name))];
    if (args.size() < row->required || args.size() > row->arguments.size())
        throw BadArgumentCount("Invalid number of parameters.");
    // Optional arguments that were left out are padded with empty Variants, so a serve function
    // can index every declared argument.
    args.resize(row->arguments.size());
    // Rows without a serve function are answered by the object itself, by name.
    if (row->serve == nullptr)
        return target.object->Invoke(row->name, row->kind, args);
    return row->serve(*target.object, args);
}

std::size_t Dispatcher::TotalCalls() const {
    return std::accumulate(calls.begin(), calls.end(), std::size_t{0},
                           [](std::size_t sum, const auto& entry) { return sum + entry.second; });
}

}  // namespace navisaz::remote

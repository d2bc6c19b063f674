#pragma once

// The serving side of the member table: calls by identifier or by name on the host's objects,
// as an automation server answers them. Platform-neutral: the COM server and the in-process
// loopback both stand on it, and it counts what it serves.

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "contract/automation.h"
#include "contract/host_error.h"
#include "contract/member_table.h"

namespace navisaz::remote {

// A name no member of the object has (DISP_E_UNKNOWNNAME).
class UnknownMemberName : public HostError {
  public:
    using HostError::HostError;
};

// A call with too few or too many arguments for its member (DISP_E_BADPARAMCOUNT).
class BadArgumentCount : public HostError {
  public:
    using HostError::HostError;
};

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

// What the serving side knows of an object: the object and its type (an entity's kind).
struct ServedObject {
    std::shared_ptr<Dispatch> object;
    ObjectType type = ObjectType::Unknown;
};

// The object's type, from the contract interface it implements (an entity's kind from its
// ObjectName).
ServedObject Serve(std::shared_ptr<Dispatch> object);

class Dispatcher {
  public:
    // IDispatch::GetIDsOfNames for one name.
    std::int32_t IdOfName(const ServedObject& target, std::u16string_view name);
    // IDispatch::Invoke. Arguments in call order; out arguments are written back. Object
    // results (also inside arrays) are the host's objects.
    Variant Invoke(const ServedObject& target, std::int32_t dispId, InvokeFlags flags,
                   std::vector<Variant>& args);

    // Calls served, by "object.member", and name lookups.
    std::map<std::string, std::size_t> calls;
    std::size_t nameLookups = 0;
    std::size_t TotalCalls() const;

  private:
    // Names the table does not have (the host's own members reached by late binding): each
    // gets an identifier of its own.
    std::vector<std::u16string> otherNames_;
};

}  // namespace navisaz::remote

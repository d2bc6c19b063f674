/*
 * Late-bound calls on host objects by member name, answered through the member table rows of the
 * object's type.
 */
#include "contract/automation.h"

#include "contract/host_error.h"
#include "contract/member_table.h"
#include "contract/names.h"

namespace navisaz {

Variant Dispatch::Invoke(std::u16string_view member, CallKind kind,
                         const std::vector<Variant>& args) {
    const ObjectType type = TypeOfObject(*this);
    std::vector<Variant> values = args;
    // A method row wins over a property of the same name; with too few arguments the call falls
    // through to the unknown-name error.
    if (const MemberRow* method = FindMember(type, member, CallKind::Method)) {
        if (args.size() >= method->required)
            return method->serve(*this, values);
    } else if (const MemberRow* get = FindMember(type, member, CallKind::PropertyGet)) {
        const MemberRow* put = FindMember(type, member, CallKind::PropertyPut);
        // Only a put with a value on a writable property writes; any other call, including a put
        // on a read-only property, returns the getter's value.
        if (kind == CallKind::PropertyPut && put != nullptr && !args.empty()) {
            put->serve(*this, values);
            return {};
        }
        return get->serve(*this, values);
    }
    throw HostError("Unknown name: " + Narrow(member));
}

// Every call fails here; objects that serve contract methods must override this.
Variant Dispatch::CallMember(ServeFunction, std::vector<Variant>&) {
    throw HostError("Object does not support this property or method");
}

}  // namespace navisaz

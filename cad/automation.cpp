/*
 * Gives the base Dispatch its default answers: late-bound Invoke and CallMember both throw
 * HostError, so only subclasses that override them serve calls.
 */
#include "cad/automation.h"

#include "cad/host_error.h"
#include "cad/names.h"

namespace navisaz {

Variant Dispatch::Invoke(std::u16string_view member, CallKind, const std::vector<Variant>&) {
    throw HostError("Unknown name: " + Narrow(member));
}

Variant Dispatch::CallMember(ServeFunction, std::vector<Variant>&) {
    throw HostError("Object does not support this property or method");
}

}  // namespace navisaz

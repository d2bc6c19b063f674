#pragma once

// Members some of the substitute host's objects answer by name beyond the host contract's (which
// every object answers through the member table): each such object lists them, and its Invoke
// looks a name up there (in any case) before the contract's. They answer as the contract's do: a
// property its value to a get and to a put without a value, a put with a value writes it when the
// property can be written; a method runs with at least its number of arguments.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "contract/automation.h"
#include "contract/names.h"
#include "contract/variant_conversions.h"

namespace navisaz::sim {

template <typename Object>
struct Member {
    std::u16string_view name;
    Variant (*get)(Object&) = nullptr;
    void (*put)(Object&, const Variant&) = nullptr;
    Variant (*call)(Object&, const std::vector<Variant>&) = nullptr;
    std::size_t arguments = 0;  // the fewest a method takes
};

template <typename Object>
Variant InvokeMember(std::span<const Member<Object>> members, Object& object,
                     std::u16string_view name, CallKind kind, const std::vector<Variant>& args) {
    for (const Member<Object>& member : members) {
        if (!SameName(member.name, name))
            continue;
        if (member.call != nullptr) {
            if (args.size() < member.arguments)
                break;
            return member.call(object, args);
        }
        if (member.put != nullptr && kind == CallKind::PropertyPut && !args.empty()) {
            member.put(object, args[0]);
            return {};
        }
        return member.get(object);
    }
    return object.Dispatch::Invoke(name, kind, args);
}

template <typename Setter>
struct SetterValue;
template <typename Class, typename Value>
struct SetterValue<void (Class::*)(Value)> {
    using Type = std::remove_cvref_t<Value>;
};

// A row's reader and writer, made from the object's own getter and put_ setter.
template <auto Getter, typename Object>
Variant Read(Object& object) {
    return ToVariant((object.*Getter)());
}

template <auto Setter, typename Object>
void Write(Object& object, const Variant& value) {
    (object.*Setter)(FromVariant<typename SetterValue<decltype(Setter)>::Type>(value));
}

}  // namespace navisaz::sim

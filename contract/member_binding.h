#pragma once

// How a member of the host contract is called with values: the C++ signature of a contract
// method read off its member pointer, and the one function per method that calls it on an
// object with Variant arguments (its identity is what the member table and the client objects
// know the method by).

#include <cstddef>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "contract/host_error.h"
#include "contract/variant.h"
#include "contract/variant_conversions.h"

namespace navisaz {

template <typename Method>
struct MethodTraits;
template <typename R, typename C, typename... A>
struct MethodTraits<R (C::*)(A...)> {
    using Class = C;
    using Result = R;
    using Arguments = std::tuple<A...>;
    static constexpr std::size_t Arity = sizeof...(A);
    template <std::size_t I>
    using Argument = std::tuple_element_t<I, Arguments>;
};

// Calls one contract method on an object: the object is of the method's interface, the
// arguments are at least as many as the method takes (left-out optional ones Empty) and out
// arguments are written back into them.
using ServeFunction = Variant (*)(Dispatch& object, std::vector<Variant>& args);

namespace binding {

template <typename Class>
Class& As(Dispatch& object) {
    auto* typed = dynamic_cast<Class*>(&object);
    if (typed == nullptr)
        throw HostError("Object does not support this property or method");
    return *typed;
}

// A Variant& parameter is an out argument: it receives the call's value itself.
template <typename Parameter>
decltype(auto) Pass(Variant& argument) {
    if constexpr (std::is_same_v<Parameter, Variant&>) {
        return (argument);
    } else {
        return FromVariant<std::remove_cvref_t<Parameter>>(argument);
    }
}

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

}  // namespace binding

template <auto Method>
Variant Serve(Dispatch& object, std::vector<Variant>& args) {
    using Traits = MethodTraits<decltype(Method)>;
    if (args.size() < Traits::Arity)
        args.resize(Traits::Arity);
    return binding::CallWith<Method>(object, args, std::make_index_sequence<Traits::Arity>{});
}

}  // namespace navisaz

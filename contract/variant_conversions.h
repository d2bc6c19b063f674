#pragma once

// How a member's C++ value crosses into a Variant and back: enumerations as their codes, objects
// as the automation objects they are. Used wherever a member is served or called by name.

#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>

#include "contract/variant.h"

namespace navisaz {

template <typename T>
Variant ToVariant(T value) {
    if constexpr (std::is_enum_v<T>) {
        return Variant(static_cast<std::int32_t>(value));
    } else if constexpr (requires { std::static_pointer_cast<Dispatch>(value); }) {
        return Variant(std::static_pointer_cast<Dispatch>(std::move(value)));
    } else if constexpr (std::is_same_v<T, std::int64_t>) {
        // Window handles are 32-bit on the wire, as the host's type library declares them.
        return Variant(static_cast<std::int32_t>(value));
    } else {
        return Variant(std::move(value));
    }
}

template <typename T>
T FromVariant(const Variant& value) {
    if constexpr (std::is_same_v<T, Variant>) {
        return value;
    } else if constexpr (std::is_same_v<T, std::u16string>) {
        return value.ToString();
    } else if constexpr (std::is_same_v<T, double>) {
        return value.ToDouble();
    } else if constexpr (std::is_same_v<T, std::int32_t> || std::is_same_v<T, std::int64_t>) {
        return value.ToInt32();
    } else if constexpr (std::is_same_v<T, bool>) {
        return value.ToBool();
    } else if constexpr (std::is_enum_v<T>) {
        return static_cast<T>(value.ToInt32());
    } else {
        return std::dynamic_pointer_cast<typename T::element_type>(value.ToObject());
    }
}

}  // namespace navisaz

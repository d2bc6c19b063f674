#pragma once

// The identifiers a client looked up by name, kept per object type and member: a name is asked
// of the host once per type, as the type library would have told it.

#include <cstdint>
#include <functional>
#include <string_view>

#include "contract/member_table.h"

namespace navisaz::remote {

// The identifier of the row's member on objects of the given type: the row's own, or the one
// lookUp answers, asked only the first time.
std::int32_t DispIdOf(ObjectType type, const MemberRow& row,
                      const std::function<std::int32_t(std::u16string_view)>& lookUp);

}  // namespace navisaz::remote

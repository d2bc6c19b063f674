/*
 * Converts a header variable's value between its tag and the host's Variant, choosing the spelling
 * by the variable's group code: a real number, a colour number, or otherwise text in the file's
 * encoding.
 */
#include "dxf/header_variables.h"

#include "dxf/entity_formats.h"
#include "dxf/tag_values.h"
#include "sim/drawing.h"

namespace navisaz::dxf {

Variant ReadVariable(const HeaderVariable& variable, const Tag& tag, const TextEncoding& encoding) {
    if (variable.code == group::RealValue)
        return Variant(Number(tag));
    // A colour's tag must hold a whole number, so Integer raises with the file's line for any
    // other value.
    if (variable.code == group::Color)
        return Variant(sim::ColorVariableText(Integer(tag)));
    return Variant(encoding.Decode(tag.value));
}

std::string WrittenVariable(const HeaderVariable& variable, const Variant& value,
                            const TextEncoding& encoding) {
    if (variable.code == group::RealValue)
        return Real(value.ToDouble());
    if (variable.code == group::Color)
        return std::to_string(sim::ColorOfVariable(value));
    return encoding.Encode(value.ToString());
}

}  // namespace navisaz::dxf

#pragma once

// The drawing state the host's commands set that a drawing's header carries: read from the
// header, and written back to it where the commands changed it.

#include <string>

#include "contract/variant.h"
#include "dxf/group_codes.h"
#include "dxf/tags.h"
#include "dxf/text_encoding.h"

namespace navisaz::dxf {

struct HeaderVariable {
    const char16_t* name;  // the host's system variable
    const char* dxfName;   // the header's name for it
    int code;              // the group code of its value: how the value is spelled
};

// A variable the header lacks is added in this order.
inline constexpr HeaderVariable DrawingVariables[] = {
    {u"TEXTSTYLE", "$TEXTSTYLE", group::TextStyle}, {u"CLAYER", "$CLAYER", group::Layer},
    {u"CELTYPE", "$CELTYPE", group::Linetype},      {u"CELTSCALE", "$CELTSCALE", group::RealValue},
    {u"CECOLOR", "$CECOLOR", group::Color},         {u"LTSCALE", "$LTSCALE", group::RealValue},
    {u"TEXTSIZE", "$TEXTSIZE", group::RealValue},
};

// The variable's value as its tag holds it, and back.
Variant ReadVariable(const HeaderVariable& variable, const Tag& tag, const TextEncoding& encoding);
std::string WrittenVariable(const HeaderVariable& variable, const Variant& value,
                            const TextEncoding& encoding);

}  // namespace navisaz::dxf

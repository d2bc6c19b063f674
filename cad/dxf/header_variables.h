#pragma once

// The drawing state the host's commands set and a saved drawing carries in its header.

#include "cad/dxf/group_codes.h"

namespace navisaz::dxf {

struct HeaderVariable {
    const char16_t* name;  // the host's system variable
    const char* dxfName;   // the header's name for it
    int code;              // the group code of its value
};

inline constexpr HeaderVariable WrittenVariables[] = {
    {u"TEXTSTYLE", "$TEXTSTYLE", group::TextStyle}, {u"CLAYER", "$CLAYER", group::Layer},
    {u"CELTYPE", "$CELTYPE", group::Linetype},      {u"CELTSCALE", "$CELTSCALE", group::RealValue},
    {u"CECOLOR", "$CECOLOR", group::Color},
};

}  // namespace navisaz::dxf

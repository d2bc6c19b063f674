#pragma once

// The drawing state the host's commands set and a saved drawing carries in its header.

namespace navisaz::dxf {

struct HeaderVariable {
    const char16_t* name;  // the host's system variable
    const char* dxfName;   // the header's name for it
    int code;              // the group code of its value
};

inline constexpr HeaderVariable WrittenVariables[] = {
    {u"TEXTSTYLE", "$TEXTSTYLE", 7},  {u"CLAYER", "$CLAYER", 8},    {u"CELTYPE", "$CELTYPE", 6},
    {u"CELTSCALE", "$CELTSCALE", 40}, {u"CECOLOR", "$CECOLOR", 62},
};

}  // namespace navisaz::dxf

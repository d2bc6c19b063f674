#pragma once

#include <iosfwd>

#include "contract/automation.h"

namespace navisaz {

// The batch converter navisaz-convert: converts the texts of whole folders of drawings
// between glyph fonts and Windows fonts. Progress goes to err while showProgress (a terminal).
// Returns the exit status: 0 when every drawing was converted (or had nothing to convert), 1 when
// some drawing failed, 2 for bad usage. With --host com the drawings go through the running host
// that hosts finds (the system's running-object table when null, on Windows only).
int ConvertTool(int argc, const char* const* argv, std::ostream& out, std::ostream& err,
                bool showProgress, HostLocator* hosts = nullptr);

}  // namespace navisaz

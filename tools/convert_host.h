#pragma once

// Converting drawings through a running host instead of the DXF layer: the host opens each
// drawing (a DWG file, which no library here can write), the same steps convert its texts
// through the host's automation objects, and the host saves and closes it.

#include <memory>
#include <optional>
#include <string>

#include "contract/automation.h"
#include "tools/convert_drawing.h"
#include "tools/convert_files.h"
#include "tools/convert_report.h"

namespace navisaz {

// Converts the texts of a drawing the host has open: single-line and multi-line texts, the
// attributes of block references and attribute definitions, in every block the drawing's Blocks
// lists (model space, the layouts' blocks and the block definitions; external references are left
// alone). The converted texts' style is set up when any text converts.
DrawingConversion ConvertDocument(AcadDocument& document, const ConversionOptions& options);

// Where a drawing converted through the host goes.
enum class HostSave { AsOutput, InPlace, Nowhere };

// One drawing: opened by the host, converted, saved (over itself, or as its output; a drawing
// with nothing to convert is copied there as it is), and closed. A drawing that fails is closed
// unsaved, and the outcome says why.
FileOutcome ConvertFileThroughHost(AcadApplication& host, const DrawingFile& file,
                                   const ConversionOptions& options, HostSave save);

// Why the host no longer answers, or nothing while it does.
std::optional<std::string> HostSilence(AcadApplication& host);

}  // namespace navisaz

// The batch converter's work on one drawing: every file that reads is converted each way (and
// with its multi-line texts kept), written with the attributes' patches, and must read back. A
// converted file that does not read is a fault, reported as a crash.
#include <cstddef>
#include <cstdint>
#include <string>

#include "dxf/dxf_file.h"
#include "tools/convert_drawing.h"

using namespace navisaz;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string file(reinterpret_cast<const char*>(data), size);
    const ConversionOptions conversions[] = {
        {.target = ConversionTarget::Windows},
        {.target = ConversionTarget::Windows, .keepMText = true},
        {.target = ConversionTarget::Naskh},
    };
    for (const ConversionOptions& options : conversions) {
        std::shared_ptr<sim::Drawing> drawing;
        DrawingConversion conversion;
        std::string saved;
        try {
            drawing = dxf::ReadDxf(file);
            conversion = ConvertDrawing(drawing, options);
            saved = dxf::WriteDxf(*drawing, conversion.patches);
        } catch (const dxf::DxfError&) {
            return 0;  // not a drawing, or a value the conversion reads is not a number
        }
        dxf::ReadDxf(saved);  // throws, and so crashes, when the converted file is broken
    }
    return 0;
}

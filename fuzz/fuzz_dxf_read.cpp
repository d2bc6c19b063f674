// Any bytes as a DXF file: read, or refused with a DxfError.
#include <cstddef>
#include <cstdint>
#include <string>

#include "dxf/dxf_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    try {
        navisaz::dxf::ReadDxf(std::string(reinterpret_cast<const char*>(data), size));
    } catch (const navisaz::dxf::DxfError&) {
    }
    return 0;
}

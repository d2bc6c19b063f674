// Any bytes as a line type file: read, or refused with a HostError naming the line.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "contract/host_error.h"
#include "sim/lin_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    try {
        navisaz::sim::ParseLinFile(std::string_view(reinterpret_cast<const char*>(data), size),
                                   "fuzz.lin");
    } catch (const navisaz::HostError&) {
    }
    return 0;
}

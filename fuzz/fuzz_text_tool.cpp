// navisaz-text with any input: the first byte chooses the command, the rest is standard input.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "tools/text_tool.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Six fixed command lines, built once per process because the vector is static.
    static const std::vector<std::vector<const char*>> commands = {
        {"navisaz-text", "encode", "--font", "naskh"},
        {"navisaz-text", "encode", "--font", "ipt"},
        {"navisaz-text", "encode", "--font", "naskh", "--in", "cp1256", "--out", "hex"},
        {"navisaz-text", "decode", "--font", "naskh"},
        {"navisaz-text", "decode", "--font", "shiraz2"},
        {"navisaz-text", "words"},
    };
    // An empty input has no first byte to choose a command with.
    if (size == 0)
        return 0;
    // The first byte modulo six picks the command: a byte of 7 gives 7 % 6 = 1, the ipt encoder.
    const auto& argv = commands[data[0] % commands.size()];
    // The other size - 1 bytes become standard input, so a one-byte input runs the command on
    // empty input.
    std::istringstream in(std::string(reinterpret_cast<const char*>(data) + 1, size - 1));
    std::ostringstream out, err;
    navisaz::RunTextTool(static_cast<int>(argv.size()), argv.data(), in, out, err);
    return 0;
}

// Any text as a runner scenario, run in a folder of its own. Paths the scenario names are kept
// inside that folder: the harness drops drawing, save and support folder keys that leave it.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "tools/run_tool.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::filesystem::path folder = [] {
        auto f = std::filesystem::temp_directory_path() /
                 ("navisaz-fuzz-scenario-" + std::to_string(::getpid()));
        std::filesystem::create_directories(f);
        return f;
    }();
    std::string text(reinterpret_cast<const char*>(data), size);
    for (const char* key : {"\"save\"", "\"supportFolder\"", "\"drawing\"", "/", "\\\\"}) {
        if (text.find(key) != std::string::npos)
            return 0;  // a scenario that names files: outside what a harness may touch
    }
    const std::string path = (folder / "scenario.json").string();
    std::ofstream(path, std::ios::binary) << text;
    const char* argv[] = {"navisaz-run", path.c_str()};
    std::ostringstream out, err;
    navisaz::RunScenarioTool(2, argv, out, err);
    return 0;
}

#pragma once

// Files and programs for the DXF tests: a scratch folder, and the other programs that read and
// write DXF (ezdxf under Debian's Python, GDAL's ogrinfo and ogr2ogr).

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "scratch_folder.h"

namespace navisaz::testing {

struct CommandResult {
    int status = -1;
    std::string output;
};

// Debian's Python with ezdxf and GDAL's programs are Linux programs: the Windows build of the
// tests, which runs under wine, cannot start them, and skips the tests that need them.
#ifdef _WIN32
#define NAVISAZ_NEEDS_LINUX_PROGRAMS() \
    GTEST_SKIP() << "ezdxf (Debian's Python) and GDAL run on Linux only"
#else
#define NAVISAZ_NEEDS_LINUX_PROGRAMS() static_cast<void>(0)
#endif

inline CommandResult RunCommand(const std::string& command) {
    CommandResult result;
#ifdef _WIN32
    FILE* pipe = ::_popen((command + " 2>&1").c_str(), "r");
#else
    FILE* pipe = ::popen((command + " 2>&1").c_str(), "r");
#endif
    if (pipe == nullptr)
        return result;
    char buffer[4096];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
        result.output.append(buffer, n);
#ifdef _WIN32
    result.status = ::_pclose(pipe);
#else
    result.status = ::pclose(pipe);
#endif
    return result;
}

// Runs a Python program with Debian's interpreter, where python3-ezdxf lives.
inline CommandResult RunPython(const std::filesystem::path& folder, const std::string& program) {
    const std::filesystem::path script = folder / "script.py";
    std::ofstream(script) << program;
    return RunCommand("/usr/bin/python3 " + script.string());
}

inline std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::stringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

inline void WriteFile(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

}  // namespace navisaz::testing

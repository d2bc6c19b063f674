#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

#include <cstdio>
#include <iostream>

#include "tools/text_tool.h"
#include "tools/utf8_arguments.h"

int main(int argc, char** argv) {
    std::ios::sync_with_stdio(false);
    // Reading from std::cin flushes std::cout first, a system call for every line. Only someone
    // typing at a terminal needs each answer before the next line; from a file or a pipe the
    // output is flushed before a message and at the end.
#ifdef _WIN32
    const bool terminal = _isatty(_fileno(stdin)) != 0;
#else
    const bool terminal = isatty(STDIN_FILENO) != 0;
#endif
    if (!terminal) {
        std::cin.tie(nullptr);
    }
    const navisaz::Utf8Arguments arguments(argc, argv);
    return navisaz::RunTextTool(arguments.argc(), arguments.argv(), std::cin, std::cout, std::cerr);
}

#include <unistd.h>

#include <iostream>

#include "tools/text_tool.h"

int main(int argc, char** argv) {
    std::ios::sync_with_stdio(false);
    // Reading from std::cin flushes std::cout first, a system call for every line. Only someone
    // typing at a terminal needs each answer before the next line; from a file or a pipe the
    // output is flushed before a message and at the end.
    if (isatty(STDIN_FILENO) == 0) {
        std::cin.tie(nullptr);
    }
    return navisaz::RunTextTool(argc, argv, std::cin, std::cout, std::cerr);
}

/*
 * Passes the command line, as UTF-8 arguments, to the conversion tool on the standard streams,
 * telling it whether standard error is a terminal.
 */
#include <cstdio>
#include <iostream>

#include "tools/convert_tool.h"
#include "tools/utf8_arguments.h"

#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

int main(int argc, char** argv) {
    const navisaz::Utf8Arguments arguments(argc, argv);
#ifdef _WIN32
    const bool terminal = _isatty(_fileno(stderr)) != 0;
#else
    const bool terminal = isatty(STDERR_FILENO) != 0;
#endif
    return navisaz::ConvertTool(arguments.argc(), arguments.argv(), std::cout, std::cerr, terminal);
}

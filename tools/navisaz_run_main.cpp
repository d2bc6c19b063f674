/*
 * Runs the scenario tool with UTF-8 arguments on the standard streams.
 */
#include <iostream>

#include "tools/run_tool.h"
#include "tools/utf8_arguments.h"

int main(int argc, char** argv) {
    const navisaz::Utf8Arguments arguments(argc, argv);
    return navisaz::RunScenarioTool(arguments.argc(), arguments.argv(), std::cout, std::cerr);
}

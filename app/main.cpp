// The zelvane command: runs the calendar companion app headless.
#include <iostream>
#include <string>
#include <vector>

#include "app/cli/CommandLine.h"

int main(int argc, char** argv) {
    return Zelvane::App::RunCommandLine(std::vector<std::string>(argv + 1, argv + argc), std::cout,
                                        std::cerr);
}

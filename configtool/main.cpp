#include "configtool/CommandLine.h"

#include <unistd.h>

#include <iostream>

int main(int argc, char** argv)
{
    // The progress bar goes to standard error, so a terminal there enables drawing.
    vordel::configtool::ToolIo io{std::cout, std::cerr, std::cin, isatty(STDERR_FILENO) != 0};
    return vordel::configtool::runCommandLine(argc, argv, io);
}

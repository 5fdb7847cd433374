/*
 * Reads a whole state file in binary mode as a string, giving nullopt when the file cannot be
 * opened or the stream reports a read error.
 */
#include "dvrsim/StateFiles.h"

#include <fstream>
#include <sstream>

namespace dvrsim::stateFiles {

std::optional<std::string> read(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad())
        return std::nullopt;
    return text.str();
}

} // namespace dvrsim::stateFiles

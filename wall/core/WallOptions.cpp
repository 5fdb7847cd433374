/*
 * Turns vordel-wall's arguments into WallOptions, a help request or a usage error, and supplies
 * the usage text. Arguments are read left to right, and the first help flag or error ends the
 * parse and is returned alone, so later arguments are never looked at. Options that take a value
 * read the next argument through a helper that advances the shared loop index.
 */
#include "wall/core/WallOptions.h"

#include <charconv>

namespace vordel::wall {

WallOptionsResult parseWallOptions(const std::vector<std::string>& args)
{
    WallOptions options;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // The helper moves i itself, so the outer loop skips the consumed value; it returns false
        // when the option is the last argument.
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size())
                return false;
            out = args[++i];
            return true;
        };
        std::string text;
        // Help wins only when it comes before an error: "--layout x --help" reports the layout
        // error.
        if (arg == "-h" || arg == "--help")
            return WallHelp{};
        if (arg == "--full-screen") {
            options.fullScreen = true;
        } else if (arg == "--sites") {
            if (!value(text) || text.empty())
                return WallUsageError{"--sites needs a site file"};
            options.siteFile = text;
        } else if (arg == "--layout") {
            if (!value(text))
                return WallUsageError{"--layout needs 2x2, 3x3 or auto"};
            // A repeated option overrides the earlier one, while site arguments accumulate.
            options.layout = parseLayout(text);
            if (!options.layout)
                return WallUsageError{"--layout takes 2x2, 3x3 or auto, not \"" + text + "\""};
        } else if (arg == "--smoke") {
            if (!value(text) || text.empty())
                return WallUsageError{"--smoke needs a screenshot file"};
            options.smokeFile = text;
        } else if (arg == "--smoke-timeout") {
            int seconds = 0;
            const bool read = value(text);
            // from_chars runs even when no value was read; the text is then empty, so the check
            // below refuses it either way. Example: "10s" stops at 's', end misses the text's end
            // and it is refused; "0" fails the lower bound.
            const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), seconds);
            if (!read || error != std::errc() || end != text.data() + text.size() || seconds < 1)
                return WallUsageError{"--smoke-timeout needs a number of seconds (1 or more)"};
            options.smokeTimeoutSec = seconds;
        } else if (arg.starts_with("-")) {
            return WallUsageError{"unknown option " + arg};
        } else {
            // A site named twice is kept twice, in the order given.
            const auto site = parseSiteReference(arg);
            if (!site)
                return WallUsageError{"\"" + arg + "\" is neither a site number nor an address"};
            options.sites.push_back(*site);
        }
    }
    return options;
}

std::string wallUsage()
{
    return "usage: vordel-wall [--sites FILE] [--layout 2x2|3x3|auto] [--full-screen] [SITE...]\n"
           "\n"
           "Shows several recorders at once, one viewer per cell, each connected to its site.\n"
           "\n"
           "  SITE                 a site number of the site file (1 = the first) or an address\n"
           "                       (HOST, HOST:PORT, [IPv6]:PORT) of one of its sites; without\n"
           "                       sites the wall shows the sites of its last run, else all sites\n"
           "  --sites FILE         the site file (H264Site.ini); default: the launcher's\n"
           "  --layout L           2x2, 3x3 or auto (a grid that holds every site); default:\n"
           "                       the last run's, else auto\n"
           "  --full-screen        start full screen (F11 switches)\n"
           "  --smoke FILE.png     wait until every cell shows live video, save a screenshot, exit\n"
           "  --smoke-timeout SEC  how long the smoke run waits (default 30)\n"
           "  -h, --help           this text\n"
           "\n"
           "Double-click a cell to show it alone, and again to return to the grid.\n"
           "The layout and sites are remembered in VordelWall.ini in the settings folder\n"
           "(addresses and ports only, never a password).\n";
}

} // namespace vordel::wall

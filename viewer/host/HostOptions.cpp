/*
 * Turns the host program's arguments into HostOptions, a help request or a usage error, and
 * supplies the matching usage text. parseHostOptions walks the list once, left to right. The
 * value-less switches are handled first, and every other argument then takes the following one as
 * its value before its name is checked. A later occurrence overwrites an earlier one, except
 * --library, which accumulates.
 */
#include "viewer/host/HostOptions.h"

#include <charconv>

namespace zazviewer {

std::string hostUsage()
{
    // Must list the same spellings parseHostOptions compares against; nothing here checks that
    // they agree.
    return "usage: zazviewer [options]\n"
           "Opens an embeddable control (by default the viewer) in a host window.\n"
           "  --clsid ID             class identifier of the control to open\n"
           "  --progid NAME          ProgID of the control to open\n"
           "  --setup                open the remote setup control (its ProgID)\n"
           "  --library PATH         register another control library (repeatable)\n"
           "  --url ADDRESS          connection property 1 (address or host name)\n"
           "  --port PORT            connection property 2\n"
           "  --user ID              connection property 3\n"
           "  --password TEXT        connection property 4\n"
           "  --connect              send the connect command after SetAddr\n"
           "  --smoke FILE.png       connect, wait for live video (the viewer) or the menu\n"
           "                         pages (the setup control), save a screenshot of the\n"
           "                         window and exit 0; exit 1 with the reason otherwise\n"
           "  --smoke-timeout SEC    how long --smoke waits (default 30)\n"
           "  --help                 this text\n";
}

HostOptionsResult parseHostOptions(const std::vector<std::string>& args)
{
    HostOptions options;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Consumes the next argument by advancing the loop index itself, so the loop's own ++i
        // then moves past the value; false only when the list has run out.
        auto value = [&](std::string& out) -> bool {
            if (i + 1 >= args.size())
                return false;
            out = args[++i];
            return true;
        };
        std::string text;
        // Help returns at once, so arguments after it are never checked.
        if (arg == "--help" || arg == "-h")
            return HostHelp{};
        if (arg == "--connect") {
            options.connect = true;
            continue;
        }
        if (arg == "--setup") {
            // Overrides any --progid given before it, and a later --progid overrides it in turn.
            options.progId = kSetupProgId;
            continue;
        }
        // Reached for every other argument, known or not, so an unknown argument swallows the word
        // after it before being rejected below. With nothing left, an argument starting with "--"
        // reads as "needs a value" and any other as unknown.
        if (!value(text))
            return HostUsageError{arg.rfind("--", 0) == 0 ? arg + " needs a value" : "unknown argument " + arg};
        if (arg == "--clsid")
            options.classId = text;
        else if (arg == "--progid")
            options.progId = text;
        else if (arg == "--library")
            options.libraries.push_back(text);
        else if (arg == "--url")
            options.url = text;
        else if (arg == "--port")
            options.port = text;
        else if (arg == "--user")
            options.user = text;
        else if (arg == "--password")
            options.password = text;
        else if (arg == "--smoke")
            options.smokeFile = text;
        else if (arg == "--smoke-timeout") {
            int seconds = 0;
            // from_chars accepts only an optional minus sign and digits: "10s" stops early and
            // fails the end check, "+5" or " 5" fail outright, a value beyond int range sets an
            // error, and "0" or "-3" parse but fail the positive test.
            const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), seconds);
            if (error != std::errc{} || end != text.data() + text.size() || seconds <= 0)
                return HostUsageError{"--smoke-timeout needs a positive number of seconds"};
            options.smokeTimeoutSec = seconds;
        } else
            return HostUsageError{"unknown argument " + arg};
    }
    // A smoke run needs a live connection, so it implies --connect wherever --smoke stood.
    if (options.smokeFile)
        options.connect = true;
    return options;
}

} // namespace zazviewer

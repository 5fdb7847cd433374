/*
 * Turns the launcher's command-line arguments into one of three results: options to run with, a
 * request for help, or a usage error. It also supplies the usage text that goes with the last two.
 * parseLauncherOptions walks the arguments in order. The first help flag, unknown argument or bad
 * value ends the walk with its result, so nothing after it is read.
 */
#include "launcher/app/LauncherOptions.h"

#include <charconv>

namespace vordel::launcher {

std::string launcherUsage()
{
    return "usage: tavik [options]\n"
           "Opens the launcher: the site list and the tools of the DVR client suite.\n"
           "  --smoke FILE.png       open the viewer for the first site, wait for live video, save\n"
           "                         a screenshot of the launcher with the viewer, then open the\n"
           "                         remote setup tool and wait for its menu; exit 0, or non-zero\n"
           "                         with the reason\n"
           "  --smoke-timeout SEC    how long each smoke step waits (default 30)\n"
           "  --exit-when-shown      end as soon as the main window is shown (start-up timing)\n"
           "  --help                 this text\n"
           "The site list is CONFIG/H264Site.ini: $VORDEL_CONFIG_DIR, else CONFIG beside the\n"
           "program when it is writable, else in the user's settings folder.\n";
}

LauncherOptionsResult parseLauncherOptions(const std::vector<std::string>& args)
{
    LauncherOptions options;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--help" || arg == "-h")
            return LauncherHelp{};
        if (arg == "--exit-when-shown") {
            options.exitWhenShown = true;
            continue;
        }
        // Only the two options that take a value get past this point. Anything else is refused,
        // including a bare value with no option before it.
        if (arg != "--smoke" && arg != "--smoke-timeout")
            return LauncherUsageError{"unknown argument " + arg};
        // The option is the last argument, so it has no value: for args {"--smoke"}, the size is 1
        // and 0 + 1 >= 1.
        if (i + 1 >= args.size())
            return LauncherUsageError{arg + " needs a value"};
        // The pre-increment consumes the value, so the loop's ++i moves on to the next option. If
        // an option is repeated, the later value overwrites the earlier one.
        const std::string& value = args[++i];
        if (arg == "--smoke") {
            options.smokeFile = value;
            continue;
        }
        int seconds = 0;
        const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), seconds);
        // The whole text must be the number. For "10s", from_chars stops at 's', so end falls
        // short and the check fails. "0" and "-5" parse but fail the positive check, and a value
        // too big for int gives an error.
        if (error != std::errc{} || end != value.data() + value.size() || seconds <= 0)
            return LauncherUsageError{"--smoke-timeout needs a positive number of seconds"};
        options.smokeTimeoutSec = seconds;
    }
    return options;
}

} // namespace vordel::launcher

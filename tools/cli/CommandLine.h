#pragma once
// The tools' command lines through CLI11, with the same answers to --help and to a wrong line.
#include <CLI/CLI.hpp>
#include <iostream>
#include <optional>

namespace zortools {

// Parses argv into the app's options. Answers an exit status when the program stops here: 0 after
// the help for --help, usageStatus after a message for a command line it cannot take.
inline std::optional<int> ParseCommandLine(CLI::App& app, int argc, char** argv, int usageStatus) {
    try {
        app.parse(argc, argv);
        return std::nullopt;
    } catch (const CLI::CallForHelp&) {
        std::cout << app.help();
        return 0;
    } catch (const CLI::ParseError& e) {
        std::cerr << app.get_name() << ": " << e.what() << "\n(" << app.get_name()
                  << " --help lists the options)\n";
        return usageStatus;
    }
}

} // namespace zortools

// zorhost --progid ID [--script FILE|-] [--do JSON]... [--window N] [--no-init]
// zorhost --short-path PATH
//
// The host harness: creates the add-in object of the ProgID as the host does (win32: through COM
// after registration; natively from the component's class table), runs Init with its own
// connection object, runs the calls of the script (one JSON object per line, "-" for standard
// input) and of every --do in that order, then Done and the release, and prints one JSON line per
// call (ScriptRunner.h lists the calls). Exit status: 0 when every call ran, 1 when the object
// could not be made, 2 when a call could not be run, 3 for a wrong command line.
//
// --short-path prints what the system gives as the short (8.3) form of an existing path, for the
// end-to-end run to compare with the registered library path.
#include "HarnessText.h"
#include "Hosted.h"
#include "ScriptRunner.h"
#include "platform/Module.h"

#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#ifdef _WIN32
// clang-format off
#include <windows.h>
#include <objbase.h>
// clang-format on
#endif

namespace {

struct Args {
    std::string progId;
    std::string shortPath;
    std::string script;
    std::vector<std::string> calls;
    uintptr_t window = 0;
    bool init = true;
};

bool ParseArgs(int argc, char** argv, Args& args) {
    for (int i = 1; i < argc; ++i) {
        std::string key = argv[i];
        if (key == "--no-init") {
            args.init = false;
            continue;
        }
        if (i + 1 >= argc)
            return false;
        std::string value = argv[++i];
        if (key == "--progid")
            args.progId = value;
        else if (key == "--short-path")
            args.shortPath = value;
        else if (key == "--script")
            args.script = value;
        else if (key == "--do")
            args.calls.push_back(value);
        else if (key == "--window") {
            try {
                args.window = uintptr_t(std::stoull(value, nullptr, 0));
            } catch (const std::exception&) {
                return false;
            }
        } else
            return false;
    }
    return args.progId.empty() != args.shortPath.empty();
}

int PrintShortPath(const std::string& path) {
    std::string shortPath;
    bool ok = platform::ShortPathName(path, shortPath);
    nlohmann::ordered_json line{{"op", "shortPath"}, {"path", path}, {"ok", ok}, {"short", shortPath}};
    std::cout << line.dump() << '\n';
    return ok ? 0 : 1;
}

int Run(const Args& args) {
    host::HResult failure = 0;
    auto hosted = zorhost::CreateHosted(args.progId, args.window, failure);
    if (!hosted) {
        nlohmann::ordered_json line{{"op", "create"}, {"progId", args.progId}, {"hr", failure}};
        std::cout << line.dump() << '\n';
        return 1;
    }
    zorhost::ScriptRunner runner(*hosted, std::cout);
    bool ok = true;
    if (args.init)
        ok = runner.Run(nlohmann::ordered_json{{"op", "init"}}) && ok;
    if (!args.script.empty()) {
        if (args.script == "-") {
            ok = runner.RunScript(std::cin) && ok;
        } else {
            std::ifstream file(args.script, std::ios::binary);
            if (!file) {
                std::cerr << "zorhost: cannot read " << args.script << '\n';
                return 3;
            }
            ok = runner.RunScript(file) && ok;
        }
    }
    for (const auto& call : args.calls)
        ok = runner.Run(call) && ok;
    runner.Finish();
    return ok ? 0 : 2;
}

} // namespace

int main(int argc, char** argv) {
    Args args;
    if (!ParseArgs(argc, argv, args)) {
        std::cerr << "usage: zorhost --progid ID [--script FILE|-] [--do JSON]... [--window N] [--no-init]\n"
                     "       zorhost --short-path PATH\n";
        return 3;
    }
    if (!args.shortPath.empty())
        return PrintShortPath(args.shortPath);
#ifdef _WIN32
    if (FAILED(CoInitialize(nullptr))) {
        std::cerr << "zorhost: COM could not be initialised\n";
        return 1;
    }
    int status = Run(args);
    CoUninitialize();
    return status;
#else
    return Run(args);
#endif
}

#include "ScriptRunner.h"

#include "HarnessValue.h"
#include "ScriptOperations.h"

#include <istream>
#include <ostream>

namespace zorhost {

using json = nlohmann::ordered_json;

bool ScriptRunner::Run(const std::string& line) {
    json call;
    try {
        call = json::parse(line);
    } catch (const json::parse_error& e) {
        Print({{"error", std::string("not JSON: ") + e.what()}, {"line", line}});
        return false;
    }
    return Run(call);
}

bool ScriptRunner::Run(const json& call) {
    json line;
    try {
        if (!call.is_object())
            throw EScriptError("a call is a JSON object");
        line = Execute(call);
    } catch (const EScriptError& e) {
        line = {{"error", e.what()}};
        if (call.is_object() && call.contains("op"))
            line["op"] = call["op"];
        Print(line);
        return false;
    } catch (const std::exception& e) {
        // The object raised through the host-neutral face (natively there is no COM boundary).
        line = {{"error", std::string("exception: ") + e.what()}};
        if (call.contains("op"))
            line["op"] = call["op"];
        Print(line);
        return false;
    }
    Print(line);
    return true;
}

bool ScriptRunner::RunScript(std::istream& script) {
    bool ok = true;
    std::string text;
    while (std::getline(script, text)) {
        if (!text.empty() && text.back() == '\r')
            text.pop_back();
        if (text.find_first_not_of(" \t") == std::string::npos)
            continue;
        ok = Run(text) && ok;
    }
    return ok;
}

void ScriptRunner::Finish() {
    if (released_)
        return;
    Run(json{{"op", "done"}});
    Run(json{{"op", "release"}});
}

void ScriptRunner::Print(const json& line) {
    out_ << line.dump(-1, ' ', false, json::error_handler_t::replace) << '\n';
    out_.flush();
}

json ScriptRunner::Execute(const json& call) {
    if (!call.contains("op"))
        throw EScriptError("missing \"op\"");
    const json& opField = call["op"];
    if (!opField.is_string())
        throw EScriptError("\"op\" is not a text");
    const std::string op = opField.get<std::string>();
    json line{{"op", op}};

    const ScriptOperation* operation = FindOperation(op);
    if (released_ && !(operation && operation->WhileReleased))
        throw EScriptError("the object is released");
    if (!operation)
        throw EScriptError("unknown op " + op);
    ScriptCall step{hosted_, call, line, saved_, released_};
    operation->Run(step);
    return line;
}

} // namespace zorhost

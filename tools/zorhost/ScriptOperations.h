#pragma once
// The script runner's operations, by the name a call gives in "op" (the list is in
// ScriptRunner.h): each one makes its calls on the hosted object and fills the call's line.
#include "Hosted.h"

#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace zorhost {

// One call on its way: what an operation reads, the line it fills (already holding "op"), and the
// runner's state that some operations change.
struct ScriptCall {
    Hosted& hosted;
    const nlohmann::ordered_json& call;
    nlohmann::ordered_json& line;
    std::map<std::string, nlohmann::ordered_json>& saved;
    bool& released;
};

struct ScriptOperation {
    // The operations that also run once the object is released (they ask its library or the
    // connection, not the object).
    bool WhileReleased = false;
    void (*Run)(ScriptCall& call) = nullptr;
};

// The operation of the name, or nullptr. Each raises EScriptError for a call it cannot make.
const ScriptOperation* FindOperation(std::string_view name);

} // namespace zorhost

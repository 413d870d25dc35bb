#pragma once
// Runs the harness's calls, one JSON object per call, and prints one JSON line per call with its
// HRESULT ("hr") and its out-parameters. The calls (field "op"):
//   init, done, info, extension, props, methods, interfaces, release, canUnload, typeInfoCount,
//   pages, query {"interface"}, findProp {"name"}, propName {"number", "alias"},
//   get / readable / writable {"prop": name or number}, set {"prop", "value"},
//   findMethod {"name"}, methodName {"number", "alias"}, nParams / hasRetVal {"method"},
//   defValue {"method", "param"}, call / func / proc {"method", "args": [values]}
// (get and defValue take the out value the host passes in as "value", empty when none is given).
// ("call" asks HasRetVal which of CallAsFunc and CallAsProc to use). Values: HarnessValue.h.
// A call's "save": {"name": N} keeps out-parameter N under the name, and a later argument
// {"saved": "name"} stands for it (an identifier that one call hands out and later calls take).
// A number or flag out-parameter starts at -1 and a text at "", a value empty, so that one the
// object leaves alone shows.
#include "Hosted.h"

#include <iosfwd>
#include <map>
#include <nlohmann/json.hpp>

namespace zorhost {

class ScriptRunner {
public:
    ScriptRunner(Hosted& hosted, std::ostream& out) : hosted_(hosted), out_(out) {}

    // One call given as JSON text; false when it could not be run (its line then has "error").
    bool Run(const std::string& line);
    bool Run(const nlohmann::ordered_json& call);
    // Every non-blank line of the stream; false when any of them could not be run.
    bool RunScript(std::istream& script);
    // Done and release, unless the calls already released the object.
    void Finish();
    bool Released() const { return released_; }

private:
    nlohmann::ordered_json Execute(const nlohmann::ordered_json& call);
    void Print(const nlohmann::ordered_json& line);
    Hosted& hosted_;
    std::ostream& out_;
    std::map<std::string, nlohmann::ordered_json> saved_;
    bool released_ = false;
};

} // namespace zorhost

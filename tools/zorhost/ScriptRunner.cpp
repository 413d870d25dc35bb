#include "ScriptRunner.h"

#include "HarnessText.h"
#include "HarnessValue.h"
#include "host/ParamArray.h"

#include <istream>
#include <ostream>

namespace zorhost {

namespace {

using host::HResult;
using json = nlohmann::ordered_json;

const json& Field(const json& call, const char* name) {
    if (!call.contains(name))
        throw EScriptError(std::string("missing \"") + name + "\"");
    return call[name];
}

int32_t IntegerField(const json& call, const char* name, std::optional<int32_t> fallback = std::nullopt) {
    if (!call.contains(name) && fallback)
        return *fallback;
    const json& v = Field(call, name);
    if (!v.is_number_integer())
        throw EScriptError(std::string("\"") + name + "\" is not an integer");
    return v.get<int32_t>();
}

std::u16string TextField(const json& call, const char* name) {
    const json& v = Field(call, name);
    if (!v.is_string())
        throw EScriptError(std::string("\"") + name + "\" is not a text");
    return Utf8ToUtf16(v.get<std::string>());
}

// The out value the host passes in: the call's "value", else empty.
host::Variant PassedIn(const json& call) {
    if (!call.contains("value"))
        return {};
    std::vector<std::shared_ptr<HarnessArray>> arrays;
    return ValueFromJson(call["value"], arrays);
}

json Names(const std::vector<host::Guid>& ids) {
    json out = json::array();
    for (const auto& id : ids)
        out.push_back(InterfaceName(id));
    return out;
}

} // namespace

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

json ScriptRunner::Substituted(const json& args) const {
    if (args.is_object() && args.size() == 1 && args.contains("saved")) {
        const json& name = args["saved"];
        auto kept = name.is_string() ? saved_.find(name.get<std::string>()) : saved_.end();
        if (kept == saved_.end())
            throw EScriptError("nothing saved as " + name.dump());
        return kept->second;
    }
    if (!args.is_array() && !args.is_object())
        return args;
    json out = args;
    for (auto& element : out)
        element = Substituted(element);
    return out;
}

void ScriptRunner::Print(const json& line) {
    out_ << line.dump(-1, ' ', false, json::error_handler_t::replace) << '\n';
    out_.flush();
}

json ScriptRunner::Execute(const json& call) {
    const json& opField = Field(call, "op");
    if (!opField.is_string())
        throw EScriptError("\"op\" is not a text");
    const std::string op = opField.get<std::string>();
    json line{{"op", op}};

    if (op == "canUnload") {
        auto answer = hosted_.CanUnloadNow();
        if (!answer)
            throw EScriptError("no library to ask natively");
        line["hr"] = *answer;
        return line;
    }
    if (op == "interfaces") {
        line["interfaces"] = Names(hosted_.AskedInterfaces());
        return line;
    }
    if (released_)
        throw EScriptError("the object is released");
    if (op == "release") {
        hosted_.Release();
        released_ = true;
        return line;
    }

    host::AddInObject& object = hosted_.Object();
    // A property or method given by name is looked up first; the lookup's failure is the call's.
    auto number = [&](const char* field, bool method) -> std::optional<int32_t> {
        const json& v = Field(call, field);
        if (v.is_number_integer())
            return v.get<int32_t>();
        if (!v.is_string())
            throw EScriptError(std::string("\"") + field + "\" is a name or a number");
        int32_t n = -1;
        HResult hr = method ? object.FindMethod(Utf8ToUtf16(v.get<std::string>()), n)
                            : object.FindProp(Utf8ToUtf16(v.get<std::string>()), n);
        if (hr != host::HR_S_OK) {
            line["hr"] = hr;
            line["found"] = false;
            return std::nullopt;
        }
        line["number"] = n;
        return n;
    };

    if (op == "init") {
        line["hr"] = hosted_.Init();
        line["interfaces"] = Names(hosted_.AskedInterfaces());
    } else if (op == "done") {
        line["hr"] = object.Done();
    } else if (op == "info") {
        host::VectorParamArray info({host::Variant()});
        line["hr"] = object.GetInfo(info);
        line["info"] = ValueToJson(info.Elements()[0]);
    } else if (op == "extension") {
        std::u16string name;
        line["hr"] = object.RegisterExtensionAs(name);
        line["name"] = Utf16ToUtf8(name);
    } else if (op == "props" || op == "methods") {
        int32_t count = -1;
        line["hr"] = op == "props" ? object.GetNProps(count) : object.GetNMethods(count);
        line["count"] = count;
    } else if (op == "findProp" || op == "findMethod") {
        int32_t n = -1;
        line["hr"] = op == "findProp" ? object.FindProp(TextField(call, "name"), n)
                                      : object.FindMethod(TextField(call, "name"), n);
        line["number"] = n;
    } else if (op == "propName" || op == "methodName") {
        std::u16string name;
        int32_t n = IntegerField(call, "number"), alias = IntegerField(call, "alias", 0);
        line["hr"] =
            op == "propName" ? object.GetPropName(n, alias, name) : object.GetMethodName(n, alias, name);
        line["name"] = Utf16ToUtf8(name);
    } else if (op == "get") {
        if (auto n = number("prop", false)) {
            host::Variant value = PassedIn(call);
            line["hr"] = object.GetPropVal(*n, value);
            line["value"] = ValueToJson(value);
        }
    } else if (op == "set") {
        std::vector<std::shared_ptr<HarnessArray>> arrays;
        host::Variant value = ValueFromJson(Field(call, "value"), arrays);
        if (auto n = number("prop", false))
            line["hr"] = object.SetPropVal(*n, value);
    } else if (op == "readable" || op == "writable") {
        if (auto n = number("prop", false)) {
            int32_t flag = -1;
            line["hr"] = op == "readable" ? object.IsPropReadable(*n, flag) : object.IsPropWritable(*n, flag);
            line["flag"] = flag;
        }
    } else if (op == "nParams" || op == "hasRetVal") {
        if (auto n = number("method", true)) {
            int32_t value = -1;
            line["hr"] = op == "nParams" ? object.GetNParams(*n, value) : object.HasRetVal(*n, value);
            line[op == "nParams" ? "count" : "flag"] = value;
        }
    } else if (op == "defValue") {
        if (auto n = number("method", true)) {
            host::Variant value = PassedIn(call);
            line["hr"] = object.GetParamDefValue(*n, IntegerField(call, "param"), value);
            line["value"] = ValueToJson(value);
        }
    } else if (op == "call" || op == "func" || op == "proc") {
        std::vector<std::shared_ptr<HarnessArray>> arrays;
        std::vector<host::Variant> args;
        if (call.contains("args")) {
            if (!call["args"].is_array())
                throw EScriptError("\"args\" is a list of values");
            for (const auto& a : Substituted(call["args"]))
                args.push_back(ValueFromJson(a, arrays));
        }
        if (auto n = number("method", true)) {
            bool function = op == "func";
            if (op == "call") {
                int32_t flag = 0;
                HResult hr = object.HasRetVal(*n, flag);
                if (hr != host::HR_S_OK) {
                    line["hr"] = hr;
                    return line;
                }
                function = flag != 0;
            }
            host::VectorParamArray params(std::move(args));
            if (function) {
                host::Variant result;
                line["hr"] = object.CallAsFunc(*n, result, params);
                line["result"] = ValueToJson(result);
            } else {
                line["hr"] = object.CallAsProc(*n, params);
            }
            json after = json::array();
            for (const auto& p : params.Elements())
                after.push_back(ValueToJson(p));
            line["params"] = after;
            if (call.contains("save")) {
                if (!call["save"].is_object())
                    throw EScriptError("\"save\" names out-parameters: {\"name\": index}");
                for (const auto& [name, index] : call["save"].items()) {
                    if (!index.is_number_integer() || index.get<int64_t>() < 0 ||
                        std::size_t(index.get<int64_t>()) >= params.Elements().size())
                        throw EScriptError("no out-parameter " + index.dump() + " to save");
                    saved_[name] = ValueToJson(params.Elements()[std::size_t(index.get<int64_t>())]);
                }
            }
            if (!arrays.empty()) {
                json lists = json::array();
                for (const auto& a : arrays)
                    lists.push_back(ArrayToJson(*a));
                line["arrays"] = lists;
            }
        }
    } else if (op == "query") {
        const std::string name = Field(call, "interface").get<std::string>();
        auto iid = InterfaceId(name);
        if (!iid)
            throw EScriptError("unknown interface " + name);
        line["interface"] = name;
        line["hr"] = hosted_.Query(*iid);
    } else if (op == "typeInfoCount") {
        uint32_t count = 77;
        line["hr"] = hosted_.TypeInfoCount(count);
        line["count"] = count;
    } else if (op == "pages") {
        std::vector<host::Guid> pages;
        line["hr"] = hosted_.GetPages(pages);
        json ids = json::array();
        for (const auto& p : pages)
            ids.push_back(host::GuidToString(p));
        line["pages"] = ids;
    } else {
        throw EScriptError("unknown op " + op);
    }
    return line;
}

} // namespace zorhost

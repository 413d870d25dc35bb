#include "ScriptOperations.h"

#include "HarnessText.h"
#include "HarnessValue.h"
#include "host/ParamArray.h"

#include <optional>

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

// args with every {"saved": name} replaced by the value kept under the name.
json Substituted(const json& args, const std::map<std::string, json>& saved) {
    if (args.is_object() && args.size() == 1 && args.contains("saved")) {
        const json& name = args["saved"];
        auto kept = name.is_string() ? saved.find(name.get<std::string>()) : saved.end();
        if (kept == saved.end())
            throw EScriptError("nothing saved as " + name.dump());
        return kept->second;
    }
    if (!args.is_array() && !args.is_object())
        return args;
    json out = args;
    for (auto& element : out)
        element = Substituted(element, saved);
    return out;
}

// A property or method given by name is looked up first; the lookup's failure is the call's, and
// its line then says so.
std::optional<int32_t> Number(ScriptCall& c, const char* field, bool method) {
    const json& v = Field(c.call, field);
    if (v.is_number_integer())
        return v.get<int32_t>();
    if (!v.is_string())
        throw EScriptError(std::string("\"") + field + "\" is a name or a number");
    host::AddInObject& object = c.hosted.Object();
    int32_t n = -1;
    HResult hr = method ? object.FindMethod(Utf8ToUtf16(v.get<std::string>()), n)
                        : object.FindProp(Utf8ToUtf16(v.get<std::string>()), n);
    if (hr != host::HR_S_OK) {
        c.line["hr"] = hr;
        c.line["found"] = false;
        return std::nullopt;
    }
    c.line["number"] = n;
    return n;
}

void CanUnload(ScriptCall& c) {
    auto answer = c.hosted.CanUnloadNow();
    if (!answer)
        throw EScriptError("no library to ask natively");
    c.line["hr"] = *answer;
}

void Interfaces(ScriptCall& c) {
    c.line["interfaces"] = Names(c.hosted.AskedInterfaces());
}

void Release(ScriptCall& c) {
    c.hosted.Release();
    c.released = true;
}

void Init(ScriptCall& c) {
    c.line["hr"] = c.hosted.Init();
    c.line["interfaces"] = Names(c.hosted.AskedInterfaces());
}

void Done(ScriptCall& c) {
    c.line["hr"] = c.hosted.Object().Done();
}

void Info(ScriptCall& c) {
    host::VectorParamArray info({host::Variant()});
    c.line["hr"] = c.hosted.Object().GetInfo(info);
    c.line["info"] = ValueToJson(info.Elements()[0]);
}

void Extension(ScriptCall& c) {
    std::u16string name;
    c.line["hr"] = c.hosted.Object().RegisterExtensionAs(name);
    c.line["name"] = Utf16ToUtf8(name);
}

void Props(ScriptCall& c) {
    int32_t count = -1;
    c.line["hr"] = c.hosted.Object().GetNProps(count);
    c.line["count"] = count;
}

void Methods(ScriptCall& c) {
    int32_t count = -1;
    c.line["hr"] = c.hosted.Object().GetNMethods(count);
    c.line["count"] = count;
}

void FindProp(ScriptCall& c) {
    int32_t n = -1;
    c.line["hr"] = c.hosted.Object().FindProp(TextField(c.call, "name"), n);
    c.line["number"] = n;
}

void FindMethod(ScriptCall& c) {
    int32_t n = -1;
    c.line["hr"] = c.hosted.Object().FindMethod(TextField(c.call, "name"), n);
    c.line["number"] = n;
}

void PropName(ScriptCall& c) {
    std::u16string name;
    int32_t n = IntegerField(c.call, "number"), alias = IntegerField(c.call, "alias", 0);
    c.line["hr"] = c.hosted.Object().GetPropName(n, alias, name);
    c.line["name"] = Utf16ToUtf8(name);
}

void MethodName(ScriptCall& c) {
    std::u16string name;
    int32_t n = IntegerField(c.call, "number"), alias = IntegerField(c.call, "alias", 0);
    c.line["hr"] = c.hosted.Object().GetMethodName(n, alias, name);
    c.line["name"] = Utf16ToUtf8(name);
}

void Get(ScriptCall& c) {
    if (auto n = Number(c, "prop", false)) {
        host::Variant value = PassedIn(c.call);
        c.line["hr"] = c.hosted.Object().GetPropVal(*n, value);
        c.line["value"] = ValueToJson(value);
    }
}

void Set(ScriptCall& c) {
    std::vector<std::shared_ptr<HarnessArray>> arrays;
    host::Variant value = ValueFromJson(Field(c.call, "value"), arrays);
    if (auto n = Number(c, "prop", false))
        c.line["hr"] = c.hosted.Object().SetPropVal(*n, value);
}

// readable and writable: the property's flag, which starts at -1.
template <HResult (host::ILanguageExtender::*Ask)(int32_t, int32_t&)> void PropFlag(ScriptCall& c) {
    if (auto n = Number(c, "prop", false)) {
        int32_t flag = -1;
        c.line["hr"] = (c.hosted.Object().*Ask)(*n, flag);
        c.line["flag"] = flag;
    }
}

// nParams and hasRetVal: the method's count or flag under the key, starting at -1.
template <HResult (host::ILanguageExtender::*Ask)(int32_t, int32_t&)>
void MethodValue(ScriptCall& c, const char* key) {
    if (auto n = Number(c, "method", true)) {
        int32_t value = -1;
        c.line["hr"] = (c.hosted.Object().*Ask)(*n, value);
        c.line[key] = value;
    }
}

void DefValue(ScriptCall& c) {
    if (auto n = Number(c, "method", true)) {
        host::Variant value = PassedIn(c.call);
        c.line["hr"] = c.hosted.Object().GetParamDefValue(*n, IntegerField(c.call, "param"), value);
        c.line["value"] = ValueToJson(value);
    }
}

enum class CallKind { AsAsked, Function, Procedure };

// call, func and proc: the method with its arguments, then its out-parameters, the saved ones
// kept, and the harness's arrays as the call left them.
void CallMethod(ScriptCall& c, CallKind kind) {
    std::vector<std::shared_ptr<HarnessArray>> arrays;
    std::vector<host::Variant> args;
    if (c.call.contains("args")) {
        if (!c.call["args"].is_array())
            throw EScriptError("\"args\" is a list of values");
        for (const auto& a : Substituted(c.call["args"], c.saved))
            args.push_back(ValueFromJson(a, arrays));
    }
    auto n = Number(c, "method", true);
    if (!n)
        return;
    host::AddInObject& object = c.hosted.Object();
    bool function = kind == CallKind::Function;
    if (kind == CallKind::AsAsked) {
        int32_t flag = 0;
        HResult hr = object.HasRetVal(*n, flag);
        if (hr != host::HR_S_OK) {
            c.line["hr"] = hr;
            return;
        }
        function = flag != 0;
    }
    host::VectorParamArray params(std::move(args));
    if (function) {
        host::Variant result;
        c.line["hr"] = object.CallAsFunc(*n, result, params);
        c.line["result"] = ValueToJson(result);
    } else {
        c.line["hr"] = object.CallAsProc(*n, params);
    }
    json after = json::array();
    for (const auto& p : params.Elements())
        after.push_back(ValueToJson(p));
    c.line["params"] = after;
    if (c.call.contains("save")) {
        if (!c.call["save"].is_object())
            throw EScriptError("\"save\" names out-parameters: {\"name\": index}");
        for (const auto& [name, index] : c.call["save"].items()) {
            if (!index.is_number_integer() || index.get<int64_t>() < 0 ||
                std::size_t(index.get<int64_t>()) >= params.Elements().size())
                throw EScriptError("no out-parameter " + index.dump() + " to save");
            c.saved[name] = ValueToJson(params.Elements()[std::size_t(index.get<int64_t>())]);
        }
    }
    if (!arrays.empty()) {
        json lists = json::array();
        for (const auto& a : arrays)
            lists.push_back(ArrayToJson(*a));
        c.line["arrays"] = lists;
    }
}

void Query(ScriptCall& c) {
    const std::string name = Field(c.call, "interface").get<std::string>();
    auto iid = InterfaceId(name);
    if (!iid)
        throw EScriptError("unknown interface " + name);
    c.line["interface"] = name;
    c.line["hr"] = c.hosted.Query(*iid);
}

void TypeInfoCount(ScriptCall& c) {
    uint32_t count = 77;
    c.line["hr"] = c.hosted.TypeInfoCount(count);
    c.line["count"] = count;
}

void Pages(ScriptCall& c) {
    std::vector<host::Guid> pages;
    c.line["hr"] = c.hosted.GetPages(pages);
    json ids = json::array();
    for (const auto& p : pages)
        ids.push_back(host::GuidToString(p));
    c.line["pages"] = ids;
}

const std::map<std::string, ScriptOperation, std::less<>>& Operations() {
    static const std::map<std::string, ScriptOperation, std::less<>> operations{
        {"canUnload", {true, CanUnload}},
        {"interfaces", {true, Interfaces}},
        {"release", {false, Release}},
        {"init", {false, Init}},
        {"done", {false, Done}},
        {"info", {false, Info}},
        {"extension", {false, Extension}},
        {"props", {false, Props}},
        {"methods", {false, Methods}},
        {"findProp", {false, FindProp}},
        {"findMethod", {false, FindMethod}},
        {"propName", {false, PropName}},
        {"methodName", {false, MethodName}},
        {"get", {false, Get}},
        {"set", {false, Set}},
        {"readable", {false, PropFlag<&host::ILanguageExtender::IsPropReadable>}},
        {"writable", {false, PropFlag<&host::ILanguageExtender::IsPropWritable>}},
        {"nParams",
         {false, [](ScriptCall& c) { MethodValue<&host::ILanguageExtender::GetNParams>(c, "count"); }}},
        {"hasRetVal",
         {false, [](ScriptCall& c) { MethodValue<&host::ILanguageExtender::HasRetVal>(c, "flag"); }}},
        {"defValue", {false, DefValue}},
        {"call", {false, [](ScriptCall& c) { CallMethod(c, CallKind::AsAsked); }}},
        {"func", {false, [](ScriptCall& c) { CallMethod(c, CallKind::Function); }}},
        {"proc", {false, [](ScriptCall& c) { CallMethod(c, CallKind::Procedure); }}},
        {"query", {false, Query}},
        {"typeInfoCount", {false, TypeInfoCount}},
        {"pages", {false, Pages}},
    };
    return operations;
}

} // namespace

const ScriptOperation* FindOperation(std::string_view name) {
    auto found = Operations().find(name);
    return found == Operations().end() ? nullptr : &found->second;
}

} // namespace zorhost

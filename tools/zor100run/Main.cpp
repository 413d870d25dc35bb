// zor100run STEP...: creates the main object "AddIn.zor100" host-neutrally, starts it as the host
// does (Init on a connection of its own), runs the steps in order and ends it with Done. Each step
// writes one JSON line; the exit status is 1 when a step's host call did not answer 0 or a method
// answered 0.
//
//   set:NAME=VALUE   SetPropVal of the property NAME (English or Russian); VALUE an integer, or a
//                    text for the text properties
//   get:NAME         GetPropVal
//   call:NAME[=ARG]  CallAsProc or CallAsFunc of the method NAME, by its HasRetVal; ARG a number
//
// The settings file and the trace log are those of the user's data folder (XDG_CONFIG_HOME); on
// posix serial port n is the device named by ZOR100_COM<n>.
#include "addin/Zor1cobj.h"
#include "platform/Text.h"

#include <cstdio>
#include <iostream>
#include <string>

namespace {

class Frames : public host::ExtWndsSupport {
public:
    host::HResult GetAppMainFrame(uintptr_t& window) override {
        window = 0;
        return host::HR_S_OK;
    }
};

class Connection : public host::HostConnection {
public:
    host::HResult QueryInterface(const host::Guid& iid, std::shared_ptr<host::HostInterface>& out) override {
        out.reset();
        if (iid == host::ExtWndsSupportId)
            out = std::make_shared<Frames>();
        return out ? host::HR_S_OK : host::HR_E_NOINTERFACE;
    }
};

std::string Utf8(const std::u16string& text) {
    return platform::Cp1251ToUtf8(platform::Utf16ToCp1251(text));
}

std::u16string Utf16(const std::string& utf8) {
    return platform::Cp1251ToUtf16(platform::Utf8ToCp1251(utf8));
}

std::string Quoted(const std::string& text) {
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\')
            out += '\\';
        if (c == '\r')
            out += "\\r";
        else if (c == '\n')
            out += "\\n";
        else
            out += c;
    }
    return out + "\"";
}

std::string Json(const host::Variant& value) {
    if (const auto* i = value.Get<int32_t>())
        return std::to_string(*i);
    if (const auto* d = value.Get<double>())
        return std::to_string(*d);
    if (const auto* t = value.Get<std::u16string>())
        return Quoted(Utf8(*t));
    return "null";
}

// An integer when the text is one, a double with a point, else the text.
host::Variant Argument(const std::string& text, bool asText) {
    if (!asText && !text.empty()) {
        std::size_t used = 0;
        try {
            if (text.find('.') == std::string::npos) {
                long v = std::stol(text, &used);
                if (used == text.size())
                    return host::Variant::I4(int32_t(v));
            } else {
                double v = std::stod(text, &used);
                if (used == text.size())
                    return host::Variant::R8(v);
            }
        } catch (const std::exception&) {
        }
    }
    return host::Variant::Text(Utf16(text));
}

bool Step(addin::TDudo1zAdazObject& object, const std::string& step) {
    const std::size_t colon = step.find(':');
    if (colon == std::string::npos) {
        std::cout << "{\"step\":" << Quoted(step) << ",\"error\":\"not kind:name\"}" << std::endl;
        return false;
    }
    const std::string kind = step.substr(0, colon);
    std::string name = step.substr(colon + 1), arg;
    const std::size_t eq = name.find('=');
    const bool hasArg = eq != std::string::npos;
    if (hasArg) {
        arg = name.substr(eq + 1);
        name.resize(eq);
    }
    int32_t number = -1;
    host::HResult hr =
        kind == "call" ? object.FindMethod(Utf16(name), number) : object.FindProp(Utf16(name), number);
    std::cout << "{\"step\":" << Quoted(step) << ",\"number\":" << number;
    bool ok = hr == host::HR_S_OK;
    if (ok && kind == "set") {
        const bool text = number == 2 || number == 7;
        hr = object.SetPropVal(number, Argument(arg, text));
        ok = hr == host::HR_S_OK;
    } else if (ok && kind == "get") {
        host::Variant value;
        hr = object.GetPropVal(number, value);
        ok = hr == host::HR_S_OK;
        std::cout << ",\"value\":" << Json(value);
    } else if (ok && kind == "call") {
        int32_t withValue = 0, count = 0;
        object.HasRetVal(number, withValue);
        object.GetNParams(number, count);
        host::VectorParamArray params{std::vector<host::Variant>(std::size_t(count))};
        if (hasArg && count > 0)
            params.Elements()[0] = Argument(arg, false);
        if (withValue) {
            host::Variant result;
            hr = object.CallAsFunc(number, result, params);
            std::cout << ",\"result\":" << Json(result);
            const int32_t* answer = result.Get<int32_t>();
            ok = hr == host::HR_S_OK && (number == addin::mGetFrErr || !answer || *answer != 0);
        } else {
            hr = object.CallAsProc(number, params);
            ok = hr == host::HR_S_OK;
        }
        if (count > 1) {
            std::cout << ",\"params\":[";
            for (std::size_t i = 0; i < params.Elements().size(); ++i)
                std::cout << (i ? "," : "") << Json(params.Elements()[i]);
            std::cout << "]";
        }
    } else if (ok) {
        hr = host::HR_E_INVALIDARG;
        ok = false;
    }
    std::cout << ",\"hresult\":" << hr << "}" << std::endl;
    return ok;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::cerr << "usage: zor100run set:NAME=VALUE|get:NAME|call:NAME[=ARG] ...\n";
        return 2;
    }
    addin::TDudo1zAdazObject object;
    Connection connection;
    const host::HResult init = object.Init(&connection);
    std::cout << "{\"step\":\"Init\",\"hresult\":" << init << "}" << std::endl;
    bool ok = init == host::HR_S_OK;
    for (int i = 1; init == host::HR_S_OK && i < argc; ++i)
        ok = Step(object, argv[i]) && ok;
    object.Done();
    return ok ? 0 : 1;
}

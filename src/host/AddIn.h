#pragma once
// The host's add-in interfaces mirrored one to one as plain C++: the same methods in the same order,
// HRESULT results, out-parameters by reference. The COM adapter on win32 and the tests on both
// targets call the add-in objects through these.
//
// An out-parameter arrives holding what the host passed in; a method that leaves it alone leaves
// the host's value as it was.
#include "host/Guid.h"
#include "host/HResult.h"
#include "host/HostConnection.h"
#include "host/ParamArray.h"
#include "host/Variant.h"

#include <cstdint>
#include <string>
#include <vector>

namespace host {

class IInitDone {
public:
    virtual ~IInitDone() = default;
    // connection may be null.
    virtual HResult Init(HostConnection* connection) = 0;
    virtual HResult Done() = 0;
    virtual HResult GetInfo(ParamArray& info) = 0;
};

class ILanguageExtender {
public:
    virtual ~ILanguageExtender() = default;
    virtual HResult RegisterExtensionAs(std::u16string& name) = 0;
    virtual HResult GetNProps(int32_t& count) = 0;
    virtual HResult FindProp(const std::u16string& name, int32_t& number) = 0;
    virtual HResult GetPropName(int32_t number, int32_t alias, std::u16string& name) = 0;
    virtual HResult GetPropVal(int32_t number, Variant& value) = 0;
    virtual HResult SetPropVal(int32_t number, const Variant& value) = 0;
    virtual HResult IsPropReadable(int32_t number, int32_t& flag) = 0;
    virtual HResult IsPropWritable(int32_t number, int32_t& flag) = 0;
    virtual HResult GetNMethods(int32_t& count) = 0;
    virtual HResult FindMethod(const std::u16string& name, int32_t& number) = 0;
    virtual HResult GetMethodName(int32_t number, int32_t alias, std::u16string& name) = 0;
    virtual HResult GetNParams(int32_t number, int32_t& count) = 0;
    virtual HResult GetParamDefValue(int32_t method, int32_t param, Variant& value) = 0;
    virtual HResult HasRetVal(int32_t number, int32_t& flag) = 0;
    virtual HResult CallAsProc(int32_t number, ParamArray& params) = 0;
    virtual HResult CallAsFunc(int32_t number, Variant& result, ParamArray& params) = 0;
};

// ISpecifyPropertyPages: the class identifiers of the object's property pages.
class ISpecifyPropertyPages {
public:
    virtual ~ISpecifyPropertyPages() = default;
    virtual HResult GetPages(std::vector<Guid>& pages) = 0;
};

// What the host sees of an add-in object.
class AddInObject : public IInitDone, public ILanguageExtender {};

} // namespace host

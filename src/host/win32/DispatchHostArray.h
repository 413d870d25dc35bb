#pragma once
// The host's array object (an automation object) as a host::HostArray: each call is late-bound,
// GetIDsOfNames then Invoke. A call that fails raises host::EHostArrayError.
#include "host/HostArray.h"
#include "host/win32/Zor1clib.h"

#include <vector>

namespace zor1c {

class DispatchHostArray : public host::HostArray {
public:
    // Holds a reference to dispatch while it lives.
    explicit DispatchHostArray(IDispatch* dispatch);
    ~DispatchHostArray() override;
    DispatchHostArray(const DispatchHostArray&) = delete;
    DispatchHostArray& operator=(const DispatchHostArray&) = delete;

    // Invoked as a method or a property get, without arguments.
    host::Variant Count() override;
    host::Variant Get(int32_t index) override;
    void Set(int32_t index, const std::u16string& text) override;

    IDispatch* Dispatch() const { return dispatch_; }

private:
    // arguments in the order of the call; Invoke gets them reversed.
    host::Variant Call(const wchar_t* name, WORD flags, std::vector<host::Variant> arguments);
    IDispatch* dispatch_;
};

} // namespace zor1c

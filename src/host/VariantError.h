#pragma once
// A host value that could not be converted.
#include "host/HResult.h"
#include "host/Variant.h"
#include "platform/Exceptions.h"

namespace host {

// "Could not convert variant of type (String) into type (Integer)"; Code() is the system's failure
// code of the conversion.
class EVariantError : public platform::Exception {
public:
    EVariantError(VarType from, VarType to, HResult code);
    HResult Code() const noexcept { return code_; }

private:
    HResult code_;
};

} // namespace host

#include "host/win32/ComVariant.h"

#include "host/win32/DispatchHostArray.h"
#include "host/win32/HostArrayDispatch.h"

#include <new>

namespace zor1c {

namespace {

host::Variant ObjectToHost(IDispatch* dispatch) {
    if (!dispatch)
        return host::Variant::Object(nullptr);
    return host::Variant::Object(std::make_shared<DispatchHostArray>(dispatch));
}

IDispatch* ObjectFromHost(const std::shared_ptr<host::HostArray>& array) {
    if (!array)
        return nullptr;
    if (auto* late = dynamic_cast<DispatchHostArray*>(array.get())) {
        IDispatch* dispatch = late->Dispatch();
        dispatch->AddRef();
        return dispatch;
    }
    return NewHostArrayDispatch(array);
}

// An interface that answers as an automation object is one; any other has no form.
host::Variant UnknownToHost(IUnknown* unknown) {
    if (!unknown)
        return host::Variant::Object(nullptr);
    IDispatch* dispatch = nullptr;
    if (FAILED(unknown->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&dispatch))) || !dispatch)
        return host::Variant::Without(VT_UNKNOWN);
    host::Variant object = ObjectToHost(dispatch);
    dispatch->Release();
    return object;
}

host::Variant DecimalToHost(const DECIMAL& value) {
    return host::Variant::Dec({value.Hi32, value.Lo64, value.scale, value.sign});
}

host::Variant ValueToHost(VARTYPE type, const void* data) {
    switch (type) {
    case VT_I1:
        return host::Variant::I1(*static_cast<const CHAR*>(data));
    case VT_I2:
        return host::Variant::I2(*static_cast<const SHORT*>(data));
    case VT_I4:
    case VT_INT:
        return host::Variant::I4(*static_cast<const LONG*>(data));
    case VT_UI1:
        return host::Variant::UI1(*static_cast<const BYTE*>(data));
    case VT_UI2:
        return host::Variant::UI2(*static_cast<const USHORT*>(data));
    case VT_UI4:
    case VT_UINT:
        return host::Variant::UI4(*static_cast<const ULONG*>(data));
    case VT_I8:
        return host::Variant::I8(*static_cast<const LONGLONG*>(data));
    case VT_UI8:
        return host::Variant::UI8(*static_cast<const ULONGLONG*>(data));
    case VT_R4:
        return host::Variant::R4(*static_cast<const FLOAT*>(data));
    case VT_R8:
        return host::Variant::R8(*static_cast<const DOUBLE*>(data));
    case VT_CY:
        return host::Variant::Cy({static_cast<const CY*>(data)->int64});
    case VT_DECIMAL:
        return DecimalToHost(*static_cast<const DECIMAL*>(data));
    case VT_DATE:
        return host::Variant::FromDate({*static_cast<const DATE*>(data)});
    case VT_BSTR:
        return host::Variant::Text(ToHostText(*static_cast<const BSTR*>(data)));
    case VT_BOOL:
        return host::Variant::Boolean(*static_cast<const VARIANT_BOOL*>(data) != VARIANT_FALSE);
    case VT_DISPATCH:
        return ObjectToHost(*static_cast<IDispatch* const*>(data));
    case VT_UNKNOWN:
        return UnknownToHost(*static_cast<IUnknown* const*>(data));
    case VT_ERROR:
        return host::Variant::Error(*static_cast<const SCODE*>(data));
    default:
        // Null, arrays, records and every type no variant may hold.
        return host::Variant::Without(type);
    }
}

host::Variant ReferenceToHost(const VARIANT& value) {
    const auto type = VARTYPE(value.vt & ~VT_BYREF);
    // A reference to nothing, to empty or null, or to an array, has nothing to read through.
    if (!value.byref || type == VT_EMPTY || type == VT_NULL || (type & VT_ARRAY))
        return host::Variant::Without(value.vt);
    if (type != VT_VARIANT)
        return ValueToHost(type, value.byref);
    // A variant by reference holds a value, never another reference (nor a loop of them).
    const VARIANT& inner = *value.pvarVal;
    if (inner.vt & VT_BYREF)
        return host::Variant::Without(value.vt);
    return ToHost(inner);
}

} // namespace

std::u16string ToHostText(BSTR text) {
    if (!text)
        return {};
    return std::u16string(reinterpret_cast<const char16_t*>(text), SysStringLen(text));
}

BSTR NewBstr(const std::u16string& text) {
    BSTR out = SysAllocStringLen(reinterpret_cast<const OLECHAR*>(text.data()), UINT(text.size()));
    if (!out)
        throw std::bad_alloc();
    return out;
}

host::Variant ToHost(const VARIANT& value) {
    if (value.vt & VT_BYREF)
        return ReferenceToHost(value);
    if (value.vt == VT_EMPTY)
        return {};
    // A decimal fills the whole VARIANT, its first field lying under the type.
    if (value.vt == VT_DECIMAL)
        return DecimalToHost(value.decVal);
    if (value.vt == VT_VARIANT || value.vt == VT_RECORD || (value.vt & VT_ARRAY))
        return host::Variant::Without(value.vt);
    // Every other plain value lies at the same place in the VARIANT.
    return ValueToHost(value.vt, &value.lVal);
}

void FromHost(const host::Variant& value, VARIANT& out) {
    VariantInit(&out);
    using host::VarType;
    switch (value.Type()) {
    case VarType::Empty:
        return;
    case VarType::I1:
        out.cVal = CHAR(*value.Get<int8_t>());
        break;
    case VarType::I2:
        out.iVal = *value.Get<int16_t>();
        break;
    case VarType::I4:
        out.lVal = *value.Get<int32_t>();
        break;
    case VarType::UI1:
        out.bVal = *value.Get<uint8_t>();
        break;
    case VarType::UI2:
        out.uiVal = *value.Get<uint16_t>();
        break;
    case VarType::UI4:
        out.ulVal = *value.Get<uint32_t>();
        break;
    case VarType::I8:
        out.llVal = *value.Get<int64_t>();
        break;
    case VarType::UI8:
        out.ullVal = *value.Get<uint64_t>();
        break;
    case VarType::R4:
        out.fltVal = *value.Get<float>();
        break;
    case VarType::R8:
        out.dblVal = *value.Get<double>();
        break;
    case VarType::Currency:
        out.cyVal.int64 = value.Get<host::Currency>()->Value;
        break;
    case VarType::Decimal: {
        const host::Decimal& d = *value.Get<host::Decimal>();
        out.decVal.Hi32 = d.Hi32;
        out.decVal.Lo64 = d.Lo64;
        out.decVal.scale = d.Scale;
        out.decVal.sign = d.Sign;
        break;
    }
    case VarType::Date:
        out.date = value.Get<host::Date>()->Value;
        break;
    case VarType::BStr:
        out.bstrVal = NewBstr(*value.Get<std::u16string>());
        break;
    case VarType::Bool:
        out.boolVal = *value.Get<bool>() ? VARIANT_TRUE : VARIANT_FALSE;
        break;
    case VarType::Dispatch:
        out.pdispVal = ObjectFromHost(*value.Get<std::shared_ptr<host::HostArray>>());
        break;
    case VarType::Null:
        break;
    case VarType::Error:
        out.scode = value.Get<host::NoForm>()->Code;
        break;
    default:
        // What else has no form was not kept: the host gets nothing for it.
        return;
    }
    out.vt = VARTYPE(value.Type());
}

} // namespace zor1c

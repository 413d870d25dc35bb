#pragma once
// COM tests under Wine: COM initialised for the test, the server libraries loaded by their path,
// and small helpers for the host's side of the calls.
#include "host/Guid.h"
#include "host/win32/Zor1clib.h"
#include "zorhost/win32/BoxWatcher.h"

#include <gtest/gtest.h>
#include <string>

namespace hosttest {

// A server library loaded for the test, by the path of its build; its message boxes go to the
// standard error stream while it is loaded.
class ServerLibrary {
public:
    explicit ServerLibrary(const char* unixPath);
    ~ServerLibrary();
    ServerLibrary(const ServerLibrary&) = delete;
    ServerLibrary& operator=(const ServerLibrary&) = delete;

    HRESULT GetClassObject(const host::Guid& classId, REFIID iid, void** object) const;
    HRESULT CanUnloadNow() const;
    HRESULT Register() const;
    HRESULT Unregister() const;
    // The file name the library has in the system.
    std::string FileName() const;
    bool Loaded() const { return module_ != nullptr; }

private:
    zorhost::BoxWatcher boxes_;
    HMODULE module_;
};

class ComTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(SUCCEEDED(CoInitialize(nullptr))); }
    void TearDown() override { CoUninitialize(); }
};

// A one-dimensional array of VARIANTs, lower bound 0, as the host hands it over; destroyed with
// everything in it.
class HostParams {
public:
    explicit HostParams(ULONG count) : array_(SafeArrayCreateVector(VT_VARIANT, 0, count)) {}
    ~HostParams() { SafeArrayDestroy(array_); }
    HostParams(const HostParams&) = delete;
    HostParams& operator=(const HostParams&) = delete;
    SAFEARRAY** operator&() { return &array_; }
    // Element index := a copy of value.
    void Put(LONG index, VARIANT value) {
        ASSERT_EQ(SafeArrayPutElement(array_, &index, &value), S_OK);
        VariantClear(&value);
    }
    // A copy that the caller clears.
    VARIANT Get(LONG index) const {
        VARIANT v;
        VariantInit(&v);
        SafeArrayGetElement(array_, &index, &v);
        return v;
    }

private:
    SAFEARRAY* array_;
};

// Clears on the way out.
struct HostVariant {
    VARIANT v;
    HostVariant() { VariantInit(&v); }
    ~HostVariant() { VariantClear(&v); }
    HostVariant(const HostVariant&) = delete;
    HostVariant& operator=(const HostVariant&) = delete;
};

VARIANT I4(LONG value);
// A decimal with every field set: the system's own readers look at all of them.
VARIANT Decimal(ULONG hi32, ULONGLONG lo64, BYTE scale, BYTE sign);
VARIANT Text(const wchar_t* text);
std::wstring TextOf(BSTR text);

} // namespace hosttest

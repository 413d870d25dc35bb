#pragma once
// No C++ exception may leave a COM method: it would end the host's process. Every COM entry runs
// its body through Guarded, which answers onException for anything the body did not catch.
#include "host/HResult.h"

#include <new>
// clang-format off
#include <windows.h>
// clang-format on

namespace zor1c {

template <class Body> HRESULT Guarded(HRESULT onException, Body&& body) noexcept {
    try {
        return body();
    } catch (...) {
        return onException;
    }
}

// For the exports and factories: out of memory keeps its own code.
template <class Body> HRESULT GuardedServer(HRESULT onException, Body&& body) noexcept {
    try {
        return body();
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    } catch (...) {
        return onException;
    }
}

} // namespace zor1c

#pragma once
// The in-process COM server over a class table: what the library's four exports do.
#include "host/ClassEntry.h"
#include "host/win32/Zor1clib.h"

namespace comserver {

// The classes of the library being built: defined once in each server library (ServedClasses.cpp
// for dudo1zadaz.dll), used by its exports (DllExports.cpp).
const host::ClassTable& ServedClasses();

// The factory of a class of the table for iid (S_OK or E_NOINTERFACE); for any other class
// CLASS_E_CLASSNOTAVAILABLE with *object cleared.
HRESULT GetClassObject(const host::ClassTable& classes, REFCLSID classId, REFIID iid, void** object);
// S_FALSE while an object lives, a factory is locked or referenced; else S_OK.
HRESULT CanUnloadNow();
// The classes' registry entries for this library's file.
HRESULT RegisterServer(const host::ClassTable& classes);
HRESULT UnregisterServer(const host::ClassTable& classes);

} // namespace comserver

#pragma once
// An object of the harness that answers IUnknown and nothing else: what a host hands over when it
// passes an interface that is no automation object.
#include <unknwn.h>
#include <windows.h>

namespace zorhost {

// A new object with one reference, freed at its last Release.
IUnknown* NewHarnessUnknown();

} // namespace zorhost

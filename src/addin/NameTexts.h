#pragma once
// The main object's name texts, one per property and method: English name, a comma, Russian name.
// On Windows they are string resources of the library, loaded at each use; elsewhere the same
// table is compiled in.
#include <cstdint>
#include <string>

namespace addin {

constexpr int32_t PropertyCount = 11;
constexpr int32_t MethodCount = 16;

// Resource identifiers: the property or method number added to its base.
constexpr uint32_t PropertyNameBase = 1000;
constexpr uint32_t MethodNameBase = 1100;

// The name text of property 0..10 or method 0..15; empty for any other number.
std::u16string PropertyNameText(int32_t number);
std::u16string MethodNameText(int32_t number);

} // namespace addin

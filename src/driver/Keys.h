#pragma once
// The register's keys, named by their labels (CP1251, Cyrillic capitals), and the splitting of a
// comma-separated key sequence.
#include <cstdint>
#include <string>
#include <vector>

namespace driver {

constexpr uint8_t NoKey = 255;
constexpr uint8_t KeyShift = 30; // "НЛ": pressed together with the key after it

// The pieces of Text between the occurrences of Delimiter: two delimiters in a row give an empty
// piece, one at the end adds none, an empty Text gives no piece.
std::vector<std::string> SplitString(std::string Text, const std::string& Delimiter);

// The code of the label, 255 when the label is not a key of the table.
uint8_t KeyCodeByName(const std::string& Label);

} // namespace driver

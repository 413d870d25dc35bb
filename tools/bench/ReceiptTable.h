#pragma once
// The benchmark's table: receipt rows NAME C 40, PRICE N 10.2, KOLVO N 8.3, OTDEL N 2, names in
// DOS 866.
#include <string>

// Writes a table of the given number of rows; false when the file cannot be written.
bool WriteReceiptTable(const std::string& path, int rows);

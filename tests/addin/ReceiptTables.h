#pragma once
// The three receipt tables as a configuration writes them: dBase III files with DOS 866 texts.
#include <cstdint>
#include <string>
#include <vector>

namespace addintest {

struct SaleRow {
    std::string name; // CP1251; written as DOS 866
    std::string price, kolvo, otdel;
    bool deleted = false;
};

struct LineRow {
    std::string name;
    bool deleted = false;
};

// "Check.dbf": NAME C 40, PRICE N 12.4, KOLVO N 10.3, OTDEL N 2.
std::string CheckTableBytes(const std::vector<SaleRow>& rows);
// "CheckZG.dbf" and "CheckKN.dbf": NAME C 18.
std::string LineTableBytes(const std::vector<LineRow>& rows);

// A table's bytes whose header declares `count` records, whatever it holds.
std::string WithDeclaredCount(std::string bytes, uint32_t count);
// A table's bytes cut in the middle of its last record, as a copy interrupted leaves them.
std::string CutInLastRecord(const std::string& bytes);

} // namespace addintest

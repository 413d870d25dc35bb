#pragma once
// The three receipt tables as a configuration writes them: dBase III files with DOS 866 texts.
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

} // namespace addintest

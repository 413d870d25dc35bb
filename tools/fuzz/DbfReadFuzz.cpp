// Fuzz target, the fast one: the reader's path as the component walks a table. The input is a
// flag byte, a filter's length and text, then the table's bytes:
//   [flags: bit 0 Windows-1251, bit 1 read-only][n][n bytes of filter][table]
// The table is opened and walked once under the filter, every field of every record the walk shows
// read once in its own type. Any error must come as one of the component's exceptions; anything else (a
// crash, a leak, a sanitizer report, another exception) is a finding. DbfFuzz.cpp is the heavy
// target beside it: every accessor, every walk, edits.
#include "ScratchTable.h"
#include "dbf/TbDBF.h"
#include "platform/Exceptions.h"

#include <algorithm>
#include <cstdint>
#include <string>

namespace {

using namespace dataset;

struct Input {
    uint8_t flags = 0;
    std::string filter;
    const uint8_t* table = nullptr;
    std::size_t tableSize = 0;
};

constexpr uint8_t FlagCp1251 = 1;
constexpr uint8_t FlagReadOnly = 2;
constexpr std::size_t HeadBytes = 2; // flags and the filter's length

Input Split(const uint8_t* data, std::size_t size) {
    Input in;
    if (size < HeadBytes)
        return in;
    in.flags = data[0];
    std::size_t length = std::min<std::size_t>(data[1], size - HeadBytes);
    in.filter.assign(reinterpret_cast<const char*>(data + HeadBytes), length);
    in.table = data + HeadBytes + length;
    in.tableSize = size - HeadBytes - length;
    return in;
}

void ReadInOwnType(const TField& field) {
    switch (field.DataType()) {
    case ftString:
        field.AsString();
        break;
    case ftFloat:
        field.AsFloat();
        break;
    case ftDate:
        field.AsDateTime();
        break;
    case ftBoolean:
        field.AsBoolean();
        break;
    case ftUnknown:
        break;
    }
}

void WalkReading(dbf::TTbDBF& table) {
    for (table.First(); !table.EndOfTable(); table.Next())
        for (int i = 0; i < table.FieldCount(); ++i)
            ReadInOwnType(table.Fields(i));
}

template <class F> void Try(F f) {
    try {
        f();
    } catch (const platform::Exception&) {
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const Input in = Split(data, size);
    fuzz::ScratchTable::Write(in.table, in.tableSize);
    dbf::TTbDBF table;
    table.SetTableName(fuzz::ScratchTable::Path());
    table.SetCharSet(in.flags & FlagCp1251 ? dbf::csCp1251 : dbf::csDos886);
    table.SetReadOnly(in.flags & FlagReadOnly);
    try {
        table.Open();
    } catch (const platform::Exception&) {
        return 0;
    }
    table.SetFilter(in.filter);
    table.SetFiltered(true);
    Try([&] { WalkReading(table); });
    Try([&] { table.Close(); });
    return 0;
}

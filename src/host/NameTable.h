#pragma once
// The names an add-in object shows the host (its properties or its methods), looked up the same
// way for every object: each entry's text holds its English name, a comma and its Russian name,
// and both are found, with letter case counting.
#include "host/HResult.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace host {

// One entry: its names, and for a method how many parameters it takes and whether it answers a
// result.
struct NameRow {
    std::u16string Names;
    int32_t ParamCount = 0;
    bool HasResult = false;
};

// Alias 0: the text before the first comma (all of it without one); any other alias: the text
// after it (empty without one).
std::u16string_view PickAliasName(std::u16string_view names, int32_t alias);

// The entries 0 to count - 1. A row is made each time it is asked for, so its texts may come from
// wherever the object keeps them (a compiled table, the library's string resources).
class NameTable {
public:
    using RowOf = NameRow (*)(int32_t number);
    constexpr NameTable(int32_t count, RowOf row) : count_(count), row_(row) {}

    int32_t Count() const { return count_; }
    bool Holds(int32_t number) const { return number >= 0 && number < count_; }
    // The entry with this English or Russian name, the last one where several have it; -1 for none.
    int32_t Find(std::u16string_view name) const;
    // The row and the name of an entry the table holds.
    NameRow Row(int32_t number) const { return row_(number); }
    std::u16string Name(int32_t number, int32_t alias) const;

    // The host's lookups, answered as its calls answer (the number already read as the object
    // reads its numbers). By name: number := the entry, -1 for none (S_FALSE).
    HResult AnswerFind(std::u16string_view name, int32_t& number) const;
    // By number: name := the entry's name for the alias; empty with S_FALSE for a number the table
    // does not hold.
    HResult AnswerName(int32_t number, int32_t alias, std::u16string& name) const;

private:
    int32_t count_;
    RowOf row_;
};

} // namespace host

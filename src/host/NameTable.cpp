#include "host/NameTable.h"

namespace host {

std::u16string_view PickAliasName(std::u16string_view names, int32_t alias) {
    const std::size_t comma = names.find(u',');
    if (alias == 0)
        return names.substr(0, comma);
    return comma == std::u16string_view::npos ? std::u16string_view() : names.substr(comma + 1);
}

int32_t NameTable::Find(std::u16string_view name) const {
    int32_t found = -1;
    for (int32_t number = 0; number < count_; ++number) {
        const NameRow row = row_(number);
        if (name == PickAliasName(row.Names, 0) || name == PickAliasName(row.Names, 1))
            found = number;
    }
    return found;
}

std::u16string NameTable::Name(int32_t number, int32_t alias) const {
    return std::u16string(PickAliasName(row_(number).Names, alias));
}

HResult NameTable::AnswerFind(std::u16string_view name, int32_t& number) const {
    number = Find(name);
    return number < 0 ? HR_S_FALSE : HR_S_OK;
}

HResult NameTable::AnswerName(int32_t number, int32_t alias, std::u16string& name) const {
    name.clear();
    if (!Holds(number))
        return HR_S_FALSE;
    name = Name(number, alias);
    return HR_S_OK;
}

} // namespace host

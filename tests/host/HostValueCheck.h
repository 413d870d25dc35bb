#pragma once
// The conversions of a value the component read, held against a row of the table.
#include "HostValueTable.h"
#include "platform/FormatSettings.h"

#include <string>

namespace hosttest {

// The table's texts are written for a point and the time as "18:00:00".
class FormatsOfTheTable {
public:
    FormatsOfTheTable();
    ~FormatsOfTheTable();
    FormatsOfTheTable(const FormatsOfTheTable&) = delete;
    FormatsOfTheTable& operator=(const FormatsOfTheTable&) = delete;

private:
    platform::FormatSettings saved_;
};

// Each of the six conversions of value against the row's outcome; an object outcome compares
// null-ness only when sameObject is false (the system's object is wrapped on its way in).
void CheckConversions(const HostValueRow& row, const host::Variant& value, const std::string& what,
                      bool sameObject = true);

} // namespace hosttest

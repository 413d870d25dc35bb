#pragma once
// A dBase table as dbfdump prints it, as JSON in UTF-8: the field definitions, then one object per
// record with its values as the component reads them (texts, numbers, dates as yyyy-mm-dd,
// Booleans, null for no value).
#include "dataset/DataSet.h"

#include <nlohmann/json.hpp>

namespace dbfdump {

using Json = nlohmann::ordered_json;

// A numeric column's value: a whole number up to 2^53 in size as an integer, null where JSON has no
// number for it (NaN, an infinity).
Json Number(double value);

// {"fields":[{"name":...,"type":...,"size":...,"decimals":...},...] in the table's order.
Json Definitions(const dataset::TDataSet& table);

// The active record, {"NAME":value,...} in field order.
Json Record(dataset::TDataSet& table);

} // namespace dbfdump

/*
 * Turns an open table's columns and its current record into JSON values. Definitions describes the
 * columns; Record picks each value's form by field type and leaves moving through the table to the
 * caller. Names and texts pass from Windows-1251 to UTF-8, which the JSON library needs to
 * serialize them.
 */
#include "dbfdump/TableJson.h"

#include "platform/Convert.h"
#include "platform/Text.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>

namespace dbfdump {

using namespace dataset;

namespace {

// Whole numbers beyond this are not all exact in a double; they stay floating-point.
constexpr double LargestExactInteger = 9007199254740992.0; // 2^53

Json Text(const std::string& cp1251) {
    return platform::Cp1251ToUtf8(cp1251);
}

// The decimals of a numeric column, as its display format shows them.
int Decimals(const TDataSet& table, const TFieldDef& def) {
    auto* field = dynamic_cast<const TFloatField*>(table.FindField(def.Name));
    // The lookup goes by name, so with duplicate column names it can find another column's field;
    // the number check rejects that.
    if (!field || field->FieldNo() != def.FieldNo)
        return 0;
    std::size_t point = field->DisplayFormat().find('.');
    // A format "0.00" has its point at 1 and size 4, giving 2.
    return point == std::string::npos ? 0 : int(field->DisplayFormat().size() - point - 1);
}

Json Value(TField& field) {
    // Tested before any conversion, so a missing number or date becomes null and not some default
    // value.
    if (field.IsNull())
        return nullptr;
    switch (field.DataType()) {
    case ftFloat:
        return Number(field.AsFloat());
    case ftDate: {
        int y, m, d;
        platform::DecodeDate(field.AsDateTime(), y, m, d);
        char text[16];
        std::snprintf(text, sizeof text, "%04d-%02d-%02d", y, m, d);
        return text;
    }
    case ftBoolean:
        return field.AsBoolean();
    default:
        return Text(field.AsString());
    }
}

} // namespace

Json Number(double value) {
    if (!std::isfinite(value))
        return nullptr;
    // 5.0 becomes 5 while 2.5 stays floating-point; the bound also keeps the cast within int64_t.
    if (std::trunc(value) == value && std::fabs(value) <= LargestExactInteger)
        return int64_t(value);
    return value;
}

Json Definitions(const TDataSet& table) {
    Json fields = Json::array();
    for (int i = 0; i < table.FieldDefs().Count(); ++i) {
        const TFieldDef& def = table.FieldDefs()[i];
        fields.push_back({{"name", Text(def.Name)},
                          {"type", FieldTypeName(def.DataType)},
                          {"size", def.Size},
                          {"decimals", Decimals(table, def)}});
    }
    return {{"fields", fields}};
}

Json Record(TDataSet& table) {
    Json record = Json::object();
    for (int i = 0; i < table.FieldCount(); ++i) {
        TField& field = table.Fields(i);
        // Assignment by key: of columns sharing a name, the last value wins.
        record[platform::Cp1251ToUtf8(field.FieldName())] = Value(field);
    }
    return record;
}

} // namespace dbfdump

// Field values: the column bytes of the active record in and out of the field buffer forms.
#include "dbf/TbDBF.h"
#include "platform/CodePage866.h"
#include "platform/Convert.h"

#include <cmath>
#include <cstring>

namespace dbf {

using namespace dataset;

namespace {

// Eight characters are read from and written to a date column at most, even where the column is
// wider.
constexpr int DateLength = 8; // yyyymmdd

using platform::Trim;

// The part of the text from position pos (from 0) with at most count characters; shorter, or
// empty, where the text ends first.
std::string Copy(const std::string& text, std::size_t pos, std::size_t count) {
    // std::string::substr throws when pos lies beyond the end, so the size is tested first.
    return pos < text.size() ? text.substr(pos, count) : std::string();
}

} // namespace

// Returns false for a column without a value. The buffer is then left as it was, except for a
// number that cannot be read, which leaves 0.0 in it.
bool TTbDBF::GetFieldData(TField& field, void* buffer) {
    const TRecordBuffer record = ActiveBuffer();
    // Field numbers count from 1 and FFieldLengths from 0, hence k - 1 below and the refusal of k
    // < 1.
    const int k = field.FieldNo();
    if (IsEmpty() || FRecordCount <= 0 || k < 1 || !buffer || !record ||
        std::size_t(k) > FFieldLengths.size())
        return false;
    const char* column = reinterpret_cast<const char*>(Column(record, k));
    const int length = FFieldLengths[std::size_t(k - 1)];

    switch (field.DataType()) {
    case ftString: {
        // The text ends at the first zero byte, at the column's end or at the field's size,
        // whichever comes first. The terminator follows it, so the buffer needs room for
        // field.Size() + 1 bytes. Trailing blanks of the column are kept.
        std::size_t size =
            std::min<std::size_t>(strnlen(column, std::size_t(length)), std::size_t(field.Size()));
        char* out = static_cast<char*>(buffer);
        std::memcpy(out, column, size);
        out[size] = '\0';
        if (FCharSet == csDos886)
            platform::Dos866ToCp1251(out, size);
        return true;
    }
    case ftFloat: {
        std::string text = Trim(std::string(column, std::size_t(length)));
        if (text.empty())
            return false;
        const char separator = platform::Formats().DecimalSeparator;
        // The column holds a point whatever the platform's settings, while TryStrToFloat is given
        // the platform's separator: with a comma, "12.50" is converted as "12,50".
        if (separator != '.')
            if (std::size_t point = text.find('.'); point != std::string::npos)
                text[point] = separator;
        double value = 0;
        bool valid = platform::TryStrToFloat(text, value);
        if (!valid)
            value = 0.0;
        std::memcpy(buffer, &value, sizeof value);
        return valid;
    }
    case ftDate: {
        // A column narrower than a date gives up only its own bytes, so nothing of the next column
        // is read.
        std::string text(column, std::size_t(std::min(length, DateLength)));
        if (Trim(text).empty() || text == "00000000")
            return false;
        const char separator = platform::Formats().DateSeparator;
        // The parts are put in day-month-year order to suit the format set below: "20240315"
        // becomes "15/03/2024" when the separator is a slash.
        std::string date = Copy(text, 6, 2) + separator + Copy(text, 4, 2) + separator + Copy(text, 0, 4);
        platform::TDateTime value;
        {
            // The inner block keeps the changed date format to this one conversion.
            platform::ScopedShortDateFormat format("dd/mm/yyyy");
            value = platform::StrToDate(date);
        }
        // The buffer form is a whole day count moved by DateDelta; SetFieldData takes the same
        // delta off again.
        int32_t day = int32_t(std::trunc(value)) + platform::DateDelta;
        std::memcpy(buffer, &day, sizeof day);
        return true;
    }
    case ftBoolean: {
        if (length < 1)
            return false;
        int16_t value;
        // Only these capitals count. A blank or another byte means that the column has no value,
        // which is not the same as false.
        switch (column[0]) {
        case 'S':
        case 'T':
        case 'Y':
            value = 1;
            break;
        case 'F':
        case 'N':
            value = 0;
            break;
        default:
            return false;
        }
        std::memcpy(buffer, &value, sizeof value);
        return true;
    }
    case ftUnknown:
        break; // such columns have no field object
    }
    return false;
}

// Changes the active record buffer only; the file gets the bytes when InternalPost writes that
// buffer. A null buffer or a field number outside the table's columns is ignored without an error.
void TTbDBF::SetFieldData(TField& field, const void* buffer) {
    const TRecordBuffer record = ActiveBuffer();
    const int k = field.FieldNo();
    if (k < 1 || !buffer || !record || std::size_t(k) > FFieldLengths.size())
        return;
    uint8_t* column = Column(record, k);
    const std::size_t length = std::size_t(FFieldLengths[std::size_t(k - 1)]);

    switch (field.DataType()) {
    case ftString: {
        const char* source = static_cast<const char*>(buffer);
        // Longer text is cut at the column width and shorter text is filled with blanks, so no
        // remnant of the old value stays behind: "AB" in a column of five becomes "AB" and three
        // blanks.
        std::string text(source, strnlen(source, length));
        text.resize(length, ' ');
        if (FCharSet == csDos886)
            platform::Cp1251ToDos866(text.data(), text.size());
        std::memcpy(column, text.data(), length);
        break;
    }
    case ftFloat: {
        double value;
        std::memcpy(&value, buffer, sizeof value);
        // The point is written whatever the platform's separator. Numbers stand at the right: 12.5
        // with two decimals in a column of eight becomes three blanks and "12.50".
        std::string text = platform::FloatToFixed(value, FFieldDecimals[std::size_t(k - 1)], '.');
        if (text.size() < length)
            text.insert(0, length - text.size(), ' ');
        std::memcpy(column, text.data(), length); // a number too wide keeps its first characters
        break;
    }
    case ftDate: {
        int32_t day;
        std::memcpy(&day, buffer, sizeof day);
        std::string text =
            platform::FormatDateTime("yyyymmdd", platform::TDateTime(day - platform::DateDelta));
        // Only the column's own bytes, also in a column shorter than a date.
        std::memcpy(column, text.data(), std::min({text.size(), std::size_t(DateLength), length}));
        break;
    }
    case ftBoolean:
        if (length >= 1)
            column[0] = static_cast<const uint8_t*>(buffer)[0] != 0 ? 'T' : 'F';
        break;
    case ftUnknown:
        return; // such columns have no field object
    }
    // Reached only after the column was handled, so whoever is notified finds the new bytes in the
    // record.
    DataEvent(deFieldChange, &field);
}

} // namespace dbf

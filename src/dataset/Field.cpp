/*
 * Converts field values between the callers' types and the buffer forms the dataset exchanges. The
 * typed readers and writers end in TField::GetData and SetData, which hand the buffer to the
 * owning dataset and raise EDatabaseError while the field has none. A false result from GetData
 * means no value, and passing nullptr to SetData clears it. Each type overrides the conversions it
 * offers; the base versions raise through AccessError.
 */
#include "dataset/Field.h"

#include "dataset/DataSet.h"
#include "dataset/DatabaseError.h"
#include "dataset/FieldDefs.h"
#include "platform/Exceptions.h"

#include <cmath>
#include <cstring>
#include <vector>

namespace dataset {

using platform::TDateTime;

// Works from the floor, so the fraction is never negative and a half goes to whichever neighbour
// is even: 2.5 gives 2, 3.5 gives 4, and -2.5 (floor -3, which is odd) gives -2.
int32_t RoundToInteger(double value) {
    double floor = std::floor(value);
    double fraction = value - floor;
    double rounded = fraction > 0.5               ? floor + 1
                     : fraction < 0.5             ? floor
                     : std::fmod(floor, 2.0) == 0 ? floor
                                                  : floor + 1;
    // Must come before the cast, which is undefined outside the 64-bit range; the negated test
    // also catches NaN, since its comparisons are false.
    if (!(rounded >= -9223372036854775808.0 && rounded < 9223372036854775808.0))
        throw platform::Exception("Invalid floating point operation");
    // Values beyond 32 bits wrap instead of raising: 4294967297 gives 1.
    return int32_t(uint32_t(uint64_t(int64_t(rounded)))); // the low 32 bits, as the integer readers keep them
}

// --- TField

bool TField::GetData(void* buffer) const {
    if (!dataSet_)
        DatabaseErrorFmt("Field '%s' has no dataset", {fieldName_});
    return dataSet_->GetFieldData(const_cast<TField&>(*this), buffer);
}

void TField::SetData(const void* buffer) {
    if (!dataSet_)
        DatabaseErrorFmt("Field '%s' has no dataset", {fieldName_});
    dataSet_->SetFieldData(*this, buffer);
}

bool TField::IsNull() const {
    // GetData needs somewhere to put the value even though only its result matters here, so the
    // scratch buffer covers the type's full DataSize.
    std::vector<uint8_t> scratch(std::size_t(DataSize()) + 1, 0);
    return !GetData(scratch.data());
}

void TField::AccessError(const char* typeName) const {
    DatabaseErrorFmt("Cannot access field '%s' as type %s", {fieldName_, typeName});
}

double TField::AsFloat() const {
    AccessError("Float");
}
int32_t TField::AsInteger() const {
    AccessError("Integer");
}
bool TField::AsBoolean() const {
    AccessError("Boolean");
}
TDateTime TField::AsDateTime() const {
    AccessError("DateTime");
}
void TField::SetAsFloat(double) {
    AccessError("Float");
}
void TField::SetAsInteger(int32_t) {
    AccessError("Integer");
}
void TField::SetAsBoolean(bool) {
    AccessError("Boolean");
}
void TField::SetAsDateTime(TDateTime) {
    AccessError("DateTime");
}

// --- TStringField

std::string TStringField::AsString() const {
    char local[256]; // most columns fit
    std::vector<char> large;
    const std::size_t size = std::size_t(DataSize());
    // DataSize is Size + 1, so texts of up to 255 bytes use the stack buffer and longer ones the
    // vector, which must outlive the pointer.
    char* buffer = size <= sizeof local ? local : (large.resize(size), large.data());
    std::memset(buffer, 0, size);
    if (!GetData(buffer))
        return {};
    // The bound keeps the scan inside the buffer when no zero byte is found.
    return std::string(buffer, strnlen(buffer, size));
}

double TStringField::AsFloat() const {
    return platform::StrToFloat(AsString());
}
int32_t TStringField::AsInteger() const {
    return platform::StrToInt(AsString());
}

bool TStringField::AsBoolean() const {
    std::string text = AsString();
    return !text.empty() && (text[0] == 'T' || text[0] == 't' || text[0] == 'Y' || text[0] == 'y');
}

TDateTime TStringField::AsDateTime() const {
    return platform::StrToDate(AsString());
}

void TStringField::SetAsString(const std::string& value) {
    std::vector<char> buffer(std::size_t(DataSize()), '\0');
    // The text is cut at its first zero byte or at Size, whichever comes first. The buffer has one
    // byte more, so a zero always ends it: with Size 3, "ABCDE" is stored as "ABC" and a zero. An
    // empty text is stored as zero bytes, not cleared through nullptr.
    std::size_t length = std::min(strnlen(value.c_str(), value.size()), std::size_t(Size()));
    std::memcpy(buffer.data(), value.data(), length);
    SetData(buffer.data());
}

void TStringField::SetAsFloat(double value) {
    SetAsString(platform::FloatToStr(value));
}
void TStringField::SetAsInteger(int32_t value) {
    SetAsString(std::to_string(value));
}
void TStringField::SetAsBoolean(bool value) {
    SetAsString(value ? "T" : "F");
}

// --- TFloatField

double TFloatField::AsFloat() const {
    double value = 0;
    return GetData(&value) ? value : 0.0;
}

int32_t TFloatField::AsInteger() const {
    return RoundToInteger(AsFloat());
}

std::string TFloatField::AsString() const {
    double value = 0;
    // Tests the result of GetData rather than going through AsFloat, which gives 0 for a missing
    // value and would show it as a number.
    return GetData(&value) ? platform::FloatToStr(value) : std::string();
}

std::string TFloatField::DisplayText() const {
    double value = 0;
    if (!GetData(&value))
        return {};
    return displayFormat_.empty() ? platform::FloatToStr(value)
                                  : platform::FormatFloat(displayFormat_, value);
}

void TFloatField::SetAsString(const std::string& value) {
    if (value.empty())
        Clear();
    else
        SetAsFloat(platform::StrToFloat(value));
}

void TFloatField::SetAsFloat(double value) {
    SetData(&value);
}
void TFloatField::SetAsInteger(int32_t value) {
    SetAsFloat(double(value));
}

// --- TDateField

TDateTime TDateField::AsDateTime() const {
    int32_t day = 0;
    // The buffer counts days from 0001-01-01 while TDateTime has its own day zero; DateDelta is
    // the distance between them, subtracted on reading and added again in SetAsDateTime.
    return GetData(&day) ? TDateTime(day - platform::DateDelta) : 0.0;
}

double TDateField::AsFloat() const {
    return AsDateTime();
}

std::string TDateField::AsString() const {
    int32_t day = 0;
    return GetData(&day) ? platform::DateToStr(TDateTime(day - platform::DateDelta)) : std::string();
}

std::string TDateField::DisplayText() const {
    int32_t day = 0;
    if (!GetData(&day))
        return {};
    TDateTime date = TDateTime(day - platform::DateDelta);
    return displayFormat_.empty() ? platform::DateToStr(date)
                                  : platform::FormatDateTime(displayFormat_, date);
}

void TDateField::SetAsString(const std::string& value) {
    if (value.empty())
        Clear();
    else
        SetAsDateTime(platform::StrToDate(value));
}

void TDateField::SetAsFloat(double value) {
    SetAsDateTime(value);
}

void TDateField::SetAsDateTime(TDateTime value) {
    // Drops the time of day, as the buffer holds whole days only; trunc goes toward zero, so -1.25
    // becomes day -1.
    double days = std::trunc(value) + platform::DateDelta;
    // Checked while still a double, so the conversion to int32_t below cannot overflow; NaN fails
    // the test and raises too.
    if (!(days >= 1 && days <= 3652059)) // 0001-01-01 .. 9999-12-31
        throw platform::EConvertError("Invalid argument to date encode");
    int32_t day = int32_t(days);
    SetData(&day);
}

// --- TBooleanField

bool TBooleanField::AsBoolean() const {
    int16_t value = 0;
    return GetData(&value) && value != 0;
}

std::string TBooleanField::AsString() const {
    int16_t value = 0;
    if (!GetData(&value))
        return {};
    return value != 0 ? "True" : "False";
}

void TBooleanField::SetAsString(const std::string& value) {
    // The word is cut to the value's length before comparing, so "t" and "TR" match "True", but
    // "Truest" is longer than the word and does not.
    auto beginsWord = [&](const std::string& word) {
        return value.size() <= word.size() && SameName(word.substr(0, value.size()), value);
    };
    // Must be tested first: an empty text is a beginning of either word and would otherwise be
    // stored as True.
    if (value.empty())
        Clear();
    else if (beginsWord("True"))
        SetAsBoolean(true);
    else if (beginsWord("False"))
        SetAsBoolean(false);
    else
        DatabaseErrorFmt("'%s' is not a valid boolean value for field '%s'", {value, FieldName()});
}

void TBooleanField::SetAsBoolean(bool value) {
    int16_t data = value ? 1 : 0;
    SetData(&data);
}

} // namespace dataset

#pragma once
// Field objects: one per field definition of a known type, reading and writing the active record
// of their dataset through its GetFieldData and SetFieldData in the type's buffer form:
//   text      the Windows-1251 bytes and a zero byte (Size + 1 bytes)
//   float     an IEEE 754 double (8 bytes)
//   date      a 32-bit day number, 0001-01-01 being day 1 (4 bytes)
//   Boolean   a 16-bit value, not 0 for True (2 bytes)
#include "dataset/DataSetTypes.h"
#include "platform/Convert.h"

#include <cstdint>
#include <string>

namespace dataset {

class TField {
public:
    virtual ~TField() = default;
    TField(const TField&) = delete;
    TField& operator=(const TField&) = delete;

    const std::string& FieldName() const { return fieldName_; }
    TFieldType DataType() const { return dataType_; }
    // The definition's size: the text length of a text field, 0 for the others.
    int Size() const { return size_; }
    // The position of the field's definition in the dataset's source, from 1; 0 while unbound.
    int FieldNo() const { return fieldNo_; }
    TDataSet* DataSet() const { return dataSet_; }
    // Bytes of the field's buffer form.
    virtual int DataSize() const = 0;

    // True when the active record holds no value for the field.
    bool IsNull() const;
    // The value in the buffer form; false when the record has none.
    bool GetData(void* buffer) const;
    // Stores a value in the buffer form; nullptr clears it.
    void SetData(const void* buffer);
    void Clear() { SetData(nullptr); }

    // Readers give an empty text, 0 or False for a field without a value. Conversions a field type
    // does not offer raise EDatabaseError "Cannot access field '<name>' as type <type>".
    virtual std::string AsString() const = 0;
    virtual double AsFloat() const;
    virtual int32_t AsInteger() const;
    virtual bool AsBoolean() const;
    virtual platform::TDateTime AsDateTime() const;
    virtual void SetAsString(const std::string& value) = 0;
    virtual void SetAsFloat(double value);
    virtual void SetAsInteger(int32_t value);
    virtual void SetAsBoolean(bool value);
    virtual void SetAsDateTime(platform::TDateTime value);
    // The value as shown: by DisplayFormat where the type has one, else as AsString.
    virtual std::string DisplayText() const { return AsString(); }

    // Fired when a value is stored in the field.
    TFieldNotifyEvent OnChange;

protected:
    TField(TFieldType dataType, int size) : dataType_(dataType), size_(size) {}
    [[noreturn]] void AccessError(const char* typeName) const;

private:
    friend class TDataSet;
    std::string fieldName_;
    TFieldType dataType_;
    int size_;
    int fieldNo_ = 0;
    TDataSet* dataSet_ = nullptr;
};

class TStringField final : public TField {
public:
    explicit TStringField(int size) : TField(ftString, size) {}
    int DataSize() const override { return Size() + 1; }
    // The text up to its first zero byte; blanks are part of it.
    std::string AsString() const override;
    double AsFloat() const override;
    int32_t AsInteger() const override;
    // True when the text begins with T, t, Y or y.
    bool AsBoolean() const override;
    platform::TDateTime AsDateTime() const override;
    // Longer texts are cut to Size bytes.
    void SetAsString(const std::string& value) override;
    void SetAsFloat(double value) override;
    void SetAsInteger(int32_t value) override;
    void SetAsBoolean(bool value) override;
};

class TFloatField final : public TField {
public:
    TFloatField() : TField(ftFloat, 0) {}
    int DataSize() const override { return 8; }
    std::string AsString() const override; // 15 significant digits
    double AsFloat() const override;
    // The value rounded to the nearest integer, an exact half to the even one.
    int32_t AsInteger() const override;
    void SetAsString(const std::string& value) override; // an empty text clears the value
    void SetAsFloat(double value) override;
    void SetAsInteger(int32_t value) override;
    // A picture format ("0.00"); the value's DisplayText follows it when it is set.
    const std::string& DisplayFormat() const { return displayFormat_; }
    void SetDisplayFormat(const std::string& format) { displayFormat_ = format; }
    std::string DisplayText() const override;

private:
    std::string displayFormat_;
};

class TDateField final : public TField {
public:
    TDateField() : TField(ftDate, 0) {}
    int DataSize() const override { return 4; }
    std::string AsString() const override; // the short date format
    double AsFloat() const override;
    platform::TDateTime AsDateTime() const override;
    void SetAsString(const std::string& value) override; // an empty text clears the value
    void SetAsFloat(double value) override;
    void SetAsDateTime(platform::TDateTime value) override;
    const std::string& DisplayFormat() const { return displayFormat_; }
    void SetDisplayFormat(const std::string& format) { displayFormat_ = format; }
    std::string DisplayText() const override;

private:
    std::string displayFormat_;
};

class TBooleanField final : public TField {
public:
    TBooleanField() : TField(ftBoolean, 0) {}
    int DataSize() const override { return 2; }
    std::string AsString() const override; // "True" or "False"
    bool AsBoolean() const override;
    // "True"/"False" or a beginning of one of them, letter case ignored; empty clears the value.
    void SetAsString(const std::string& value) override;
    void SetAsBoolean(bool value) override;
};

// Rounds to the nearest integer, an exact half to the even one, into 32 bits as the integer
// readers do; raises platform::Exception for values beyond 64 bits.
int32_t RoundToInteger(double value);

} // namespace dataset

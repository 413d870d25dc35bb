// The table file: header and descriptors, open and close, record input and output.
#include "dbf/TbDBF.h"

#include "platform/CharToOem.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <exception>

namespace dbf {

using namespace dataset;

namespace {

// Header fields.
constexpr int HeaderRecordCount = 4;   // 32-bit record count, deleted records included
constexpr int HeaderLength = 8;        // 16-bit signed offset of the first record
constexpr int HeaderRecordLength = 10; // 16-bit record length, written back at close

// Descriptor fields.
constexpr int DescriptorNameSize = 11;
constexpr int DescriptorType = 11;
constexpr int DescriptorLength = 16;
constexpr int DescriptorDecimals = 17;

uint16_t Get16(const uint8_t* p) {
    return uint16_t(p[0] | p[1] << 8);
}
uint32_t Get32(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
void Put16(uint8_t* p, uint16_t v) {
    p[0] = uint8_t(v);
    p[1] = uint8_t(v >> 8);
}
void Put32(uint8_t* p, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        p[i] = uint8_t(v >> (8 * i));
}

} // namespace

TTbDBF::TTbDBF() {
    FDeletedFlagSize = 1;
}

TTbDBF::~TTbDBF() {
    CloseForDestruction();
}

TFieldType TTbDBF::FieldTypeOf(char typeLetter) {
    switch (typeLetter) {
    case 'C':
        return ftString;
    case 'N':
    case 'F':
        return ftFloat;
    case 'D':
        return ftDate;
    case 'L':
        return ftBoolean;
    default:
        return ftUnknown;
    }
}

int TTbDBF::FieldSizeOf(char typeLetter, int fieldLength) {
    return typeLetter == 'C' ? fieldLength : 0;
}

void TTbDBF::InternalOpen() {
    if (!platform::BinaryFileExists(FTableName))
        throw EDBFError("Open: Table file not found");
    FStream = platform::BinaryFile::OpenExclusive(FTableName);
    FStream->ReadBuffer(FHeader.data(), HeaderSize);
    FCurRec = -1;
    SetBookmarkSize(4);
    InternalInitFieldDefs();
    FBookmarkOffset = FRecordSize;
    FRecordBufferSize = FRecordSize + 8;
    if (DefaultFields())
        CreateFields();
    BindFields(true);
    for (int i = 0; i < FieldCount(); ++i) {
        auto* field = dynamic_cast<TFloatField*>(&Fields(i));
        if (!field)
            continue;
        int decimals = FFieldDecimals[std::size_t(field->FieldNo() - 1)];
        if (decimals > 0)
            field->SetDisplayFormat("0." + std::string(std::size_t(decimals), '0'));
    }
    FRecordCount = int32_t(Get32(&FHeader[HeaderRecordCount]));
    FCursorOpen = true;
}

void TTbDBF::InternalInitFieldDefs() {
    FieldDefs().Clear();
    FStream->Seek(HeaderSize);
    const int headerLength = int16_t(Get16(&FHeader[HeaderLength]));
    const int count = (headerLength - HeaderSize) / DescriptorSize;
    FFieldLengths.clear();
    FFieldDecimals.clear();
    FFieldOffsets.clear();
    if (count < 1) {
        // No columns: each record is its deletion flag alone, and the records start after the
        // header even where the header length says less, so an append is not written over by the
        // header at close.
        FRecordSize = FDeletedFlagSize;
        FDataOffset = std::max(headerLength, HeaderSize);
        return;
    }
    int32_t sum = 0;
    for (int k = 1; k <= count; ++k) {
        uint8_t descriptor[DescriptorSize];
        FStream->ReadBuffer(descriptor, DescriptorSize);
        const char* nameBytes = reinterpret_cast<const char*>(descriptor);
        std::string name(nameBytes, strnlen(nameBytes, DescriptorNameSize));
        const char type = char(descriptor[DescriptorType]);
        const int length = descriptor[DescriptorLength];
        FieldDefs().Add(platform::CharToOem(name), FieldTypeOf(type), FieldSizeOf(type, length), false, k);
        FFieldOffsets.push_back(sum);
        FFieldLengths.push_back(length);
        FFieldDecimals.push_back(descriptor[DescriptorDecimals]);
        sum += length;
    }
    FRecordSize = sum + FDeletedFlagSize;
    FDataOffset = headerLength;
}

void TTbDBF::InternalClose() {
    // Everything the open made is released even when the header cannot be written back, so the
    // file is not left held.
    std::exception_ptr failure;
    try {
        if (FCursorOpen && (int32_t(Get32(&FHeader[HeaderRecordCount])) != FRecordCount ||
                            Get16(&FHeader[HeaderRecordLength]) == 0)) {
            Put16(&FHeader[HeaderRecordLength], uint16_t(FRecordSize));
            Put32(&FHeader[HeaderRecordCount], uint32_t(FRecordCount));
            WriteHeader();
        }
    } catch (...) {
        failure = std::current_exception();
    }
    BindFields(false);
    if (DefaultFields())
        DestroyFields();
    FFieldLengths.clear();
    FFieldDecimals.clear();
    FFieldOffsets.clear();
    FCurRec = -1;
    FCursorOpen = false;
    FStream.reset();
    if (failure)
        std::rethrow_exception(failure);
}

void TTbDBF::WriteHeader() {
    if (!FStream)
        return;
    if (!FStream->Seek(0))
        throw platform::EWriteError();
    FStream->WriteBuffer(FHeader.data(), HeaderSize);
}

int64_t TTbDBF::RecordOffset(int32_t index) const {
    return int64_t(FDataOffset) + int64_t(index) * FRecordSize;
}

int32_t TTbDBF::WholeRecordsInFile() const {
    int64_t bytes = FStream->Size() - FDataOffset;
    if (bytes <= 0 || FRecordSize <= 0)
        return 0;
    int64_t records = bytes / FRecordSize;
    return records > INT32_MAX ? INT32_MAX : int32_t(records);
}

bool TTbDBF::HoldsFewerRecordsThanDeclared() const {
    return FCursorOpen && WholeRecordsInFile() < FRecordCount;
}

bool TTbDBF::ReadRecord(TRecordBuffer buffer, int32_t index) {
    int64_t offset = RecordOffset(index);
    return offset >= 0 && FStream->Seek(offset) && FStream->Read(buffer, FRecordSize) == FRecordSize;
}

void TTbDBF::WriteRecord(const uint8_t* buffer, int32_t index) {
    int64_t offset = RecordOffset(index);
    if (index < 0 || offset < 0 || !FStream->Seek(offset))
        throw platform::EWriteError();
    FStream->WriteBuffer(buffer, FRecordSize);
}

void TTbDBF::AppendRecordToFile(const uint8_t* buffer) {
    // The count must hold one more, and the file's offsets are 32-bit: a table stays below 2^31
    // bytes, so a header count far beyond the file's end cannot make it grow by gigabytes.
    if (FRecordCount == INT32_MAX || RecordOffset(FRecordCount) + FRecordSize > INT32_MAX)
        throw platform::EWriteError();
    WriteRecord(buffer, FRecordCount);
}

const uint8_t* TTbDBF::Column(const uint8_t* buffer, int k) const {
    return buffer + FFieldOffsets[std::size_t(k - 1)] + FDeletedFlagSize;
}

uint8_t* TTbDBF::Column(uint8_t* buffer, int k) const {
    return buffer + FFieldOffsets[std::size_t(k - 1)] + FDeletedFlagSize;
}

} // namespace dbf

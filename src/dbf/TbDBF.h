#pragma once
// TTbDBF: a dataset over one dBase table file. It reads the file's header and field descriptors,
// defines one field per column and reads and writes the fixed-length records one at a time;
// everything else comes from the dataset framework.
//
// File layout (little-endian): a 32-byte header (record count at 4, header length at 8, record
// length at 10), 32-byte field descriptors from offset 32 up to the header length (name at 0,
// type letter at 11, length at 16, decimals at 17), then the records from the header length on,
// each a deletion flag ("*" deleted) and the columns back to back.
#include "dataset/DataSet.h"
#include "platform/BinaryFile.h"
#include "platform/Exceptions.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace dbf {

// Code page of the texts in a table's text columns: DOS 866, converted to and from Windows-1251,
// or Windows-1251 as it stands.
enum TCharSet { csDos886 = 0, csCp1251 = 1 };

// "Open: Table file not found", "Bookmark <n> not found", "GetRecord: Invalid record".
class EDBFError : public platform::Exception {
public:
    using Exception::Exception;
};

class TTbDBF : public dataset::TDataSet {
public:
    TTbDBF();
    // Closes the table, writing its header back where needed.
    ~TTbDBF() override;

    // Path of the table file; a change takes effect at the next open.
    const std::string& TableName() const { return FTableName; }
    void SetTableName(const std::string& name) { FTableName = name; }
    // Edited records are not written back and deletions are not made; appends are written.
    bool ReadOnly() const { return FReadOnly; }
    void SetReadOnly(bool value) { FReadOnly = value; }
    TCharSet CharSet() const { return FCharSet; }
    void SetCharSet(TCharSet value) { FCharSet = value; }

    // True when the table has no records or the cursor has run past the last one: the end of a
    // first-then-next walk.
    bool EndOfTable() const;
    // True while the open file holds fewer whole records than its header declares (a copy cut
    // short, a disk that filled while the table was written); a walk shows the whole ones only.
    bool HoldsFewerRecordsThanDeclared() const;

    bool FindRecord(bool restart, bool goForward) override;
    int32_t GetRecordCount() override;
    int32_t GetRecNo() override;
    void SetRecNo(int32_t value) override;
    bool GetFieldData(dataset::TField& field, void* buffer) override;
    void SetFieldData(dataset::TField& field, const void* buffer) override;

protected:
    dataset::TRecordBuffer AllocRecordBuffer() override;
    void FreeRecordBuffer(dataset::TRecordBuffer& buffer) override;
    void InternalInitRecord(dataset::TRecordBuffer buffer) override;
    uint16_t GetRecordSize() override;
    void GetBookmarkData(dataset::TRecordBuffer buffer, void* data) override;
    void SetBookmarkData(dataset::TRecordBuffer buffer, const void* data) override;
    dataset::TBookmarkFlag GetBookmarkFlag(dataset::TRecordBuffer buffer) override;
    void SetBookmarkFlag(dataset::TRecordBuffer buffer, dataset::TBookmarkFlag flag) override;
    dataset::TGetResult GetRecord(dataset::TRecordBuffer buffer, dataset::TGetMode mode,
                                  bool doCheck) override;
    void InternalFirst() override;
    void InternalLast() override;
    void InternalGotoBookmark(const void* bookmark) override;
    void InternalSetToRecord(dataset::TRecordBuffer buffer) override;
    void InternalPost() override;
    void InternalDelete() override;
    void InternalAddRecord(dataset::TRecordBuffer buffer, bool append) override;
    void InternalOpen() override;
    void InternalClose() override;
    void InternalInitFieldDefs() override;
    bool IsCursorOpen() const override { return FCursorOpen; }

private:
    static constexpr int HeaderSize = 32;
    static constexpr int DescriptorSize = 32;

    void WriteHeader();
    // True when the whole record could be read.
    bool ReadRecord(dataset::TRecordBuffer buffer, int32_t index);
    void WriteRecord(const uint8_t* buffer, int32_t index);
    void AppendRecordToFile(const uint8_t* buffer);
    void AppendActiveBuffer();
    int64_t RecordOffset(int32_t index) const;
    int32_t WholeRecordsInFile() const;
    bool MatchFilter(const uint8_t* buffer);
    // The filter text split into its comparisons; split again only when the text changes, as a
    // walk asks for it at every record.
    struct TFilterComparison {
        std::string text;
        std::size_t sign; // of the operator; npos where there is none
        std::string columnName;
    };
    struct TSplitFilter {
        std::string text;
        bool tooManyWords = false;
        std::vector<TFilterComparison> comparisons;
        std::vector<bool> joinedByOr; // the word before comparison n + 1
    };
    const TSplitFilter& SplitFilter();
    // Bytes of column k (from 1) in a record buffer.
    const uint8_t* Column(const uint8_t* buffer, int k) const;
    uint8_t* Column(uint8_t* buffer, int k) const;
    static dataset::TFieldType FieldTypeOf(char typeLetter);
    static int FieldSizeOf(char typeLetter, int fieldLength);

    std::unique_ptr<platform::BinaryFile> FStream;
    std::string FTableName;
    int32_t FDeletedFlagSize = 0;
    int32_t FRecordCount = 0;
    int32_t FRecordSize = 0;
    int32_t FRecordBufferSize = 0;
    int32_t FBookmarkOffset = 0;
    int32_t FCurRec = 0;
    bool FCursorOpen = false;
    std::vector<int32_t> FFieldLengths;
    std::vector<int32_t> FFieldDecimals;
    std::vector<int32_t> FFieldOffsets;
    bool FReadOnly = false;
    int32_t FDataOffset = 0;
    bool FFindFiltering = false;
    std::unique_ptr<TSplitFilter> FSplitFilter;
    std::array<uint8_t, HeaderSize> FHeader{};
    TCharSet FCharSet = csDos886;
};

} // namespace dbf

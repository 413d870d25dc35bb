#pragma once
// A dataset over records held in memory, to try the framework on its own. Its fields: NAME text
// of 8, QTY float, DAY date, OK Boolean. Inserted records go before the record they were inserted
// at, appended ones at the end.
#include "dataset/DataSet.h"

#include <optional>
#include <string>
#include <vector>

namespace datasettest {

struct Row {
    std::string name;
    std::optional<double> qty;
    std::optional<int32_t> day; // day number, 0001-01-01 = 1
    std::optional<bool> ok;
};

class TMemoryDataSet : public dataset::TDataSet {
public:
    explicit TMemoryDataSet(std::vector<Row> rows = {}) : rows_(std::move(rows)) {}
    ~TMemoryDataSet() override { CloseForDestruction(); }

    std::vector<Row> rows_;
    // Fault injection and counters.
    bool failOpen = false; // InternalOpen raises after making the fields
    int failPosts = 0;     // InternalPost raises EDatabaseError this many times
    int liveBuffers = 0;
    int internalCloses = 0;
    int cursor = -1;

    bool GetFieldData(dataset::TField& field, void* buffer) override;
    void SetFieldData(dataset::TField& field, const void* buffer) override;
    int32_t GetRecordCount() override {
        CheckActive();
        return int32_t(rows_.size());
    }
    int32_t GetRecNo() override {
        UpdateCursorPos();
        return cursor + 1;
    }

protected:
    dataset::TRecordBuffer AllocRecordBuffer() override;
    void FreeRecordBuffer(dataset::TRecordBuffer& buffer) override;
    void InternalInitRecord(dataset::TRecordBuffer buffer) override;
    uint16_t GetRecordSize() override { return sizeof(Slot); }
    void GetBookmarkData(dataset::TRecordBuffer buffer, void* data) override;
    void SetBookmarkData(dataset::TRecordBuffer buffer, const void* data) override;
    dataset::TBookmarkFlag GetBookmarkFlag(dataset::TRecordBuffer buffer) override;
    void SetBookmarkFlag(dataset::TRecordBuffer buffer, dataset::TBookmarkFlag flag) override;
    dataset::TGetResult GetRecord(dataset::TRecordBuffer buffer, dataset::TGetMode mode,
                                  bool doCheck) override;
    void InternalFirst() override { cursor = -1; }
    void InternalLast() override { cursor = int(rows_.size()); }
    void InternalGotoBookmark(const void* bookmark) override;
    void InternalSetToRecord(dataset::TRecordBuffer buffer) override;
    void InternalPost() override;
    void InternalDelete() override;
    void InternalAddRecord(dataset::TRecordBuffer, bool) override {}
    void InternalOpen() override;
    void InternalClose() override;
    void InternalInitFieldDefs() override;
    bool IsCursorOpen() const override { return open_; }

private:
    struct Slot {
        Row row;
        int32_t bookmark;
        dataset::TBookmarkFlag flag;
    };
    static Slot& SlotOf(dataset::TRecordBuffer buffer) { return *reinterpret_cast<Slot*>(buffer); }
    bool open_ = false;
};

} // namespace datasettest

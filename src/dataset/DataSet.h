#pragma once
// The dataset framework: a cursor over the records of some source, with states, navigation,
// editing, bookmarks, field definitions and field objects, a filter text and events. A dataset
// supplies the source through the protected virtual operations; the framework owns the record
// buffers and keeps one active record (no views), plus one buffer to read the next record into.
#include "dataset/DataSetTypes.h"
#include "dataset/Field.h"
#include "dataset/FieldDefs.h"

#include <memory>
#include <string>
#include <vector>

namespace dataset {

class TDataSet {
public:
    TDataSet() = default;
    virtual ~TDataSet();
    TDataSet(const TDataSet&) = delete;
    TDataSet& operator=(const TDataSet&) = delete;

    // --- state, open and close
    TDataSetState State() const { return state_; }
    bool Active() const { return state_ != dsInactive; }
    // Opening runs BeforeOpen, the dataset's InternalOpen and AfterOpen, and leaves the first
    // record active; a failed open closes the dataset again and raises. Closing drops pending
    // changes.
    void SetActive(bool value);
    void Open() { SetActive(true); }
    void Close() { SetActive(false); }
    // Raises "Cannot perform this operation on a closed dataset" while closed.
    void CheckActive() const;
    // Posts or cancels pending changes (posts them when a field was changed).
    void CheckBrowseMode();

    // --- navigation
    void First();
    void Last();
    void Next() { MoveBy(1); }
    void Prior() { MoveBy(-1); }
    // Records moved; fewer when the dataset's end or beginning came first.
    int MoveBy(int distance);
    bool Eof() const { return eof_; }
    bool Bof() const { return bof_; }
    bool IsEmpty() const { return activeRecord_ >= recordCount_; }
    // Rebuilds the record buffers around the dataset's cursor.
    void Resync(TResyncMode mode);

    // --- editing
    void Edit();
    void Insert();
    void Append();
    void Post();
    void Cancel();
    void Delete();
    bool Modified() const { return modified_; }
    // Raises "Dataset not in edit or insert mode" outside edit and insert.
    void UpdateRecord();

    // --- bookmarks, record numbers, search
    // The active record's bookmark; empty when it has none (an empty dataset, a new record).
    TBookmark GetBookmark();
    void GotoBookmark(const TBookmark& bookmark);
    int BookmarkSize() const { return bookmarkSize_; }
    int RecNo() { return GetRecNo(); }
    int RecordCount() { return GetRecordCount(); }
    int RecordSize() { return GetRecordSize(); }
    virtual int32_t GetRecNo() { return -1; }
    virtual void SetRecNo(int32_t) {}
    virtual int32_t GetRecordCount() { return -1; }
    virtual bool FindRecord(bool /*restart*/, bool /*goForward*/) { return false; }
    bool FindFirst() { return FindRecord(true, true); }
    bool FindNext() { return FindRecord(false, true); }
    bool FindLast() { return FindRecord(true, false); }
    bool FindPrior() { return FindRecord(false, false); }

    // --- filter: the dataset applies it; a change takes effect at the next navigation
    const std::string& Filter() const { return filter_; }
    void SetFilter(const std::string& text) { filter_ = text; }
    bool Filtered() const { return filtered_; }
    void SetFiltered(bool value) { filtered_ = value; }

    // --- fields
    TFieldDefs& FieldDefs() { return fieldDefs_; }
    const TFieldDefs& FieldDefs() const { return fieldDefs_; }
    int FieldCount() const { return int(fields_.size()); }
    TField& Fields(int index) const { return *fields_.at(std::size_t(index)); }
    // Letter case ignored; nullptr, or for FieldByName "Field '<name>' not found", when missing.
    TField* FindField(const std::string& name) const;
    TField& FieldByName(const std::string& name) const;
    // The field's value in the active record, in the field type's buffer form (see Field.h).
    virtual bool GetFieldData(TField& /*field*/, void* /*buffer*/) { return false; }
    virtual void SetFieldData(TField& /*field*/, const void* /*buffer*/) {}

    // Notifies the dataset's listeners; a field change marks the record modified and fires the
    // field's OnChange.
    void DataEvent(TDataEvent event, TField* field);

    // --- events
    TDataSetNotifyEvent BeforeOpen, AfterOpen, BeforeClose, AfterClose;
    TDataSetNotifyEvent BeforeInsert, AfterInsert, BeforeEdit, AfterEdit;
    TDataSetNotifyEvent BeforePost, AfterPost, BeforeCancel, AfterCancel;
    TDataSetNotifyEvent BeforeDelete, AfterDelete, BeforeScroll, AfterScroll;
    // Fired for every record read, while the dataset is in the calculation state.
    TDataSetNotifyEvent OnCalcFields;
    TDataSetNotifyEvent OnNewRecord;
    // Fired when the operation raised EDatabaseError; the action decides what follows.
    TDataSetErrorEvent OnDeleteError, OnEditError, OnPostError;

protected:
    // --- what a dataset supplies
    virtual TRecordBuffer AllocRecordBuffer() = 0;
    virtual void FreeRecordBuffer(TRecordBuffer& buffer) = 0;
    virtual void InternalInitRecord(TRecordBuffer buffer) = 0;
    virtual uint16_t GetRecordSize() = 0;
    virtual void GetBookmarkData(TRecordBuffer buffer, void* data) = 0;
    virtual void SetBookmarkData(TRecordBuffer buffer, const void* data) = 0;
    virtual TBookmarkFlag GetBookmarkFlag(TRecordBuffer buffer) = 0;
    virtual void SetBookmarkFlag(TRecordBuffer buffer, TBookmarkFlag flag) = 0;
    // Fills the buffer with the record the mode moves the cursor to; doCheck asks for an error to
    // be raised where the dataset has one for a cursor outside the source.
    virtual TGetResult GetRecord(TRecordBuffer buffer, TGetMode mode, bool doCheck) = 0;
    virtual void InternalFirst() = 0;
    virtual void InternalLast() = 0;
    virtual void InternalGotoBookmark(const void* bookmark) = 0;
    virtual void InternalSetToRecord(TRecordBuffer buffer) = 0;
    virtual void InternalPost() = 0;
    virtual void InternalDelete() = 0;
    virtual void InternalAddRecord(TRecordBuffer buffer, bool append) = 0;
    virtual void InternalOpen() = 0;
    virtual void InternalClose() = 0;
    virtual void InternalInitFieldDefs() = 0;
    virtual bool IsCursorOpen() const = 0;

    // --- services for datasets
    // The record being shown (or calculated); nullptr while there are no buffers.
    TRecordBuffer ActiveBuffer() const;
    // Moves the dataset's cursor to the active record / forgets where the cursor is.
    void UpdateCursorPos();
    void CursorPosChanged() { currentRecord_ = -1; }
    void SetBookmarkSize(int size) { bookmarkSize_ = size; }
    // True when the dataset opened without field objects of its own, so that it makes them from
    // the definitions (CreateFields) and drops them at close (DestroyFields).
    bool DefaultFields() const { return defaultFields_; }
    // One field object per definition of a known type; raises "Field name missing" and
    // "Duplicate field name '<name>'".
    void CreateFields();
    void DestroyFields() { fields_.clear(); }
    // Binds each field to the definition of its name (FieldNo), or unbinds them.
    void BindFields(bool binding);
    void GetCalcFields(TRecordBuffer buffer);
    void DoBeforeScroll();
    void DoAfterScroll();
    // For the destructor of a dataset: closes without events and without raising.
    void CloseForDestruction() noexcept;

private:
    void SetState(TDataSetState value);
    void DoInternalOpen();
    void CloseCursor();
    void SetBufListSize(int value);
    void SetBufferCount(int value);
    void ClearBuffers();
    void ActivateBuffers();
    void MoveBuffer(int curIndex, int newIndex);
    void SetCurrentRecord(int index);
    bool GetNextRecord();
    bool GetPriorRecord();
    int GetNextRecords();
    int GetPriorRecords();
    void InitRecord(TRecordBuffer buffer);
    void BeginInsertAppend();
    void EndInsertAppend();
    bool BookmarkAvailable();
    template <class Operation> void CheckOperation(Operation operation, const TDataSetErrorEvent& errorEvent);
    static void Fire(const TDataSetNotifyEvent& event, TDataSet& dataSet) {
        if (event)
            event(dataSet);
    }

    TDataSetState state_ = dsInactive;
    std::vector<TRecordBuffer> buffers_; // bufferCount_ + 1: the window and one to read into
    int bufferCount_ = 0;
    int recordCount_ = 0;    // buffers holding records
    int activeRecord_ = 0;   // the active record's buffer
    int currentRecord_ = -1; // the buffer whose record the dataset's cursor is on; -1 unknown
    TRecordBuffer calcBuffer_ = nullptr;
    bool bof_ = false, eof_ = false;
    bool modified_ = false;
    bool defaultFields_ = false;
    bool internalOpenComplete_ = false;
    bool destroying_ = false;
    int bookmarkSize_ = 0;
    std::string filter_;
    bool filtered_ = false;
    TFieldDefs fieldDefs_;
    std::vector<std::unique_ptr<TField>> fields_;
};

} // namespace dataset

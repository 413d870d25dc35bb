/*
 * Keeps a source's cursor in step with a small window of record buffers and runs the editing and
 * event sequence around it. Opening allocates the buffers and reads the first record; a navigation
 * step reads into a spare buffer and rotates it into the window only on success. The source's
 * cursor may stand on another record than the active one, so currentRecord_ tracks it and
 * UpdateCursorPos brings it back before an operation. Navigation and the start of an edit or
 * insert first settle pending changes through CheckBrowseMode; Post, Cancel and Delete return to
 * browse state and rebuild the window with Resync.
 */
#include "dataset/DataSet.h"

#include "dataset/DatabaseError.h"

#include <exception>

namespace dataset {

namespace {

// Runs the steps of a finally block on every way out of a scope. While an exception is already
// on its way out, that exception is the one that leaves.
template <class F> class Finally {
public:
    // The count is saved, not just tested for zero, so that a guard created while another
    // exception is unwinding still tells a new exception from the old one.
    explicit Finally(F f) : f_(f), exceptions_(std::uncaught_exceptions()) {}
    // The steps include event handlers that may raise, so on a normal exit the destructor has to
    // let their exceptions out; a destructor is noexcept by default and would terminate the
    // program.
    ~Finally() noexcept(false) {
        if (std::uncaught_exceptions() == exceptions_) {
            f_();
            return;
        }
        try {
            f_();
        } catch (...) {
        }
    }

private:
    F f_;
    int exceptions_;
};

} // namespace

// Does not close the dataset: the derived class's overrides are gone by now, and the record
// buffers can only be freed through them. A derived destructor therefore calls CloseForDestruction
// first.
TDataSet::~TDataSet() = default;

// --- state, open and close

void TDataSet::SetState(TDataSetState value) {
    // A change of state also clears modified_, so code that needs the flag must read it before
    // calling this.
    if (state_ != value) {
        state_ = value;
        modified_ = false;
        DataEvent(deUpdateState, nullptr);
    }
}

void TDataSet::CheckActive() const {
    if (state_ == dsInactive)
        DatabaseError("Cannot perform this operation on a closed dataset");
}

void TDataSet::SetActive(bool value) {
    if (Active() == value)
        return;
    if (value) {
        Fire(BeforeOpen, *this);
        try {
            DoInternalOpen();
        } catch (...) {
            // A failed open closes again; the open's error is the one reported.
            SetState(dsInactive);
            try {
                CloseCursor();
            } catch (...) {
            }
            throw;
        }
        SetState(dsBrowse);
        Fire(AfterOpen, *this);
        if (!IsEmpty())
            DoAfterScroll();
    } else {
        if (!destroying_)
            Fire(BeforeClose, *this);
        SetState(dsInactive);
        CloseCursor();
        if (!destroying_)
            Fire(AfterClose, *this);
    }
}

void TDataSet::DoInternalOpen() {
    // Decided before InternalOpen, which may itself create the field objects and so make the list
    // non-empty.
    defaultFields_ = fields_.empty();
    InternalOpen();
    internalOpenComplete_ = true;
    // Allocates two buffers, the one-record window and the spare, and reads the first record with
    // gmNext. InternalOpen must therefore leave the cursor before the first record.
    SetBufferCount(1);
    // Set after the read, because ActivateBuffers clears both flags when the first record arrives.
    bof_ = true;
    eof_ = recordCount_ == 0;
}

void TDataSet::CloseCursor() {
    internalOpenComplete_ = false;
    ClearBuffers();
    SetBufListSize(0);
    // Back to 0 so that SetBufferCount(1) at the next open sees a change and allocates again.
    bufferCount_ = 0;
    InternalClose();
    // Cleared only after InternalClose, which can still ask DefaultFields whether the field
    // objects are to be dropped.
    defaultFields_ = false;
}

void TDataSet::CloseForDestruction() noexcept {
    destroying_ = true;
    try {
        SetActive(false);
    } catch (...) {
    }
}

// Leaves edit or insert state before the caller moves on: a changed record is posted, an untouched
// one cancelled. An exception from Post reaches the caller, so the navigation that asked for this
// does not start.
void TDataSet::CheckBrowseMode() {
    CheckActive();
    DataEvent(deCheckBrowseMode, nullptr);
    if (state_ == dsEdit || state_ == dsInsert) {
        UpdateRecord();
        if (modified_)
            Post();
        else
            Cancel();
    }
}

// --- record buffers

void TDataSet::SetBufListSize(int value) {
    int size = int(buffers_.size());
    if (value < size) {
        for (int i = value; i < size; ++i)
            FreeRecordBuffer(buffers_[std::size_t(i)]);
        buffers_.resize(std::size_t(value));
        return;
    }
    // Reserving first means push_back cannot fail after AllocRecordBuffer has returned, which
    // would lose the new buffer. If an allocation itself fails, the list shrinks back to its
    // former size.
    buffers_.reserve(std::size_t(value));
    try {
        while (int(buffers_.size()) < value)
            buffers_.push_back(AllocRecordBuffer());
    } catch (...) {
        while (int(buffers_.size()) > size) {
            FreeRecordBuffer(buffers_.back());
            buffers_.pop_back();
        }
        throw;
    }
}

void TDataSet::SetBufferCount(int value) {
    if (bufferCount_ == value)
        return;
    SetBufListSize(value + 1);
    bufferCount_ = value;
    GetNextRecords();
}

void TDataSet::ClearBuffers() {
    recordCount_ = 0;
    activeRecord_ = 0;
    currentRecord_ = -1;
    bof_ = false;
    eof_ = false;
}

void TDataSet::ActivateBuffers() {
    recordCount_ = 1;
    activeRecord_ = 0;
    currentRecord_ = 0;
    bof_ = false;
    eof_ = false;
}

// Moves one buffer and shifts those between by one place; the pointers are permuted, so no buffer
// is lost or duplicated. With two buffers it is a swap.
void TDataSet::MoveBuffer(int curIndex, int newIndex) {
    if (curIndex == newIndex)
        return;
    TRecordBuffer buffer = buffers_[std::size_t(curIndex)];
    if (curIndex < newIndex)
        for (int i = curIndex; i < newIndex; ++i)
            buffers_[std::size_t(i)] = buffers_[std::size_t(i + 1)];
    else
        for (int i = curIndex; i > newIndex; --i)
            buffers_[std::size_t(i)] = buffers_[std::size_t(i - 1)];
    buffers_[std::size_t(newIndex)] = buffer;
}

TRecordBuffer TDataSet::ActiveBuffer() const {
    if (state_ == dsCalcFields)
        return calcBuffer_;
    return buffers_.empty() ? nullptr : buffers_[std::size_t(activeRecord_)];
}

void TDataSet::SetCurrentRecord(int index) {
    if (currentRecord_ == index)
        return;
    TRecordBuffer buffer = buffers_[std::size_t(index)];
    // A record added at either end has no neighbour's bookmark to go by, so its flag sends the
    // cursor to that end instead.
    switch (GetBookmarkFlag(buffer)) {
    case bfCurrent:
    case bfInserted:
        InternalSetToRecord(buffer);
        break;
    case bfBOF:
        InternalFirst();
        break;
    case bfEOF:
        InternalLast();
        break;
    }
    currentRecord_ = index;
}

void TDataSet::UpdateCursorPos() {
    if (recordCount_ > 0)
        SetCurrentRecord(activeRecord_);
}

bool TDataSet::GetNextRecord() {
    TGetMode mode = gmNext;
    if (recordCount_ > 0) {
        SetCurrentRecord(recordCount_ - 1);
        if (state_ == dsInsert && currentRecord_ == activeRecord_ &&
            GetBookmarkFlag(ActiveBuffer()) == bfCurrent)
            mode = gmCurrent;
    }
    // Reads into the spare buffer just past the valid ones. When the window is full, the buffer at
    // 0 then rotates out and becomes the next spare: with A shown and B spare, B receives the
    // record and moves to 0, and A becomes the spare.
    bool result = GetRecord(buffers_[std::size_t(recordCount_)], mode, true) == grOK;
    if (result) {
        if (recordCount_ == 0)
            ActivateBuffers();
        else if (recordCount_ < bufferCount_)
            ++recordCount_;
        else
            MoveBuffer(0, recordCount_);
        currentRecord_ = recordCount_ - 1;
    } else {
        // After a failed read the cursor's place is unknown, and -1 makes the next
        // SetCurrentRecord position it again.
        CursorPosChanged();
    }
    return result;
}

bool TDataSet::GetPriorRecord() {
    if (recordCount_ > 0)
        SetCurrentRecord(0);
    bool result = GetRecord(buffers_[std::size_t(recordCount_)], gmPrior, true) == grOK;
    if (result) {
        if (recordCount_ == 0) {
            ActivateBuffers();
        } else {
            MoveBuffer(recordCount_, 0);
            if (recordCount_ < bufferCount_) {
                ++recordCount_;
                // The records moved up one place, so the index follows to stay on the same record.
                // In a full window it stays put and thus falls on another record.
                ++activeRecord_;
            }
        }
        currentRecord_ = 0;
    } else {
        CursorPosChanged();
    }
    return result;
}

int TDataSet::GetNextRecords() {
    int count = 0;
    while (recordCount_ < bufferCount_ && GetNextRecord())
        ++count;
    return count;
}

int TDataSet::GetPriorRecords() {
    int count = 0;
    while (recordCount_ < bufferCount_ && GetPriorRecord())
        ++count;
    return count;
}

void TDataSet::GetCalcFields(TRecordBuffer buffer) {
    if (!OnCalcFields)
        return;
    TDataSetState saved = state_;
    // Assigned directly, as SetState would clear modified_ and raise a state event for this
    // passing change. While it lasts, ActiveBuffer answers the buffer being calculated.
    state_ = dsCalcFields;
    calcBuffer_ = buffer;
    Finally restore([&] {
        state_ = saved;
        calcBuffer_ = nullptr;
    });
    OnCalcFields(*this);
}

// --- navigation

void TDataSet::DoBeforeScroll() {
    Fire(BeforeScroll, *this);
}
void TDataSet::DoAfterScroll() {
    Fire(AfterScroll, *this);
}

void TDataSet::First() {
    CheckBrowseMode();
    DoBeforeScroll();
    ClearBuffers();
    // Runs after the read below, even when that raises. bof_ has to be set this late because
    // ActivateBuffers clears it; if no record was read, eof_ is set too, so an empty result is at
    // both ends.
    Finally finish([&] {
        bof_ = true;
        eof_ = eof_ || recordCount_ == 0;
        DataEvent(deDataSetChange, nullptr);
        DoAfterScroll();
    });
    InternalFirst();
    GetNextRecords();
}

void TDataSet::Last() {
    CheckBrowseMode();
    DoBeforeScroll();
    ClearBuffers();
    Finally finish([&] {
        eof_ = true;
        bof_ = bof_ || recordCount_ == 0;
        DataEvent(deDataSetChange, nullptr);
        DoAfterScroll();
    });
    InternalLast();
    GetPriorRecords();
    if (recordCount_ > 0)
        activeRecord_ = recordCount_ - 1;
}

// The result is signed and counts completed steps: MoveBy(-5) with two records before the active
// one returns -2 and sets bof_. Eof becomes true only when a step past the last record fails, not
// on reaching that record.
int TDataSet::MoveBy(int distance) {
    CheckBrowseMode();
    int moved = 0;
    DoBeforeScroll();
    if ((distance > 0 && !eof_) || (distance < 0 && !bof_)) {
        bof_ = false;
        eof_ = false;
        Finally finish([&] {
            DataEvent(deDataSetScroll, nullptr);
            DoAfterScroll();
        });
        for (; distance > 0; --distance, ++moved) {
            if (activeRecord_ < recordCount_ - 1) {
                ++activeRecord_;
            } else if (GetNextRecord()) {
                // The index advances only if the window grew. In a one-record window the new
                // record has already taken the active place.
                if (activeRecord_ < recordCount_ - 1)
                    ++activeRecord_;
            } else {
                eof_ = true;
                break;
            }
        }
        for (; distance < 0; ++distance, --moved) {
            if (activeRecord_ > 0) {
                --activeRecord_;
            } else if (GetPriorRecord()) {
                if (activeRecord_ > 0)
                    --activeRecord_;
            } else {
                bof_ = true;
                break;
            }
        }
    }
    return moved;
}

void TDataSet::Resync(TResyncMode mode) {
    if (buffers_.empty())
        return;
    // Reading into the spare keeps the shown record intact until a replacement has been found.
    TRecordBuffer scratch = buffers_[std::size_t(recordCount_)];
    if (mode & rmExact) {
        // An exact resync insists on the cursor's own record. Otherwise the next and then the
        // prior record stand in for it, so after a deletion the following record is shown, or the
        // preceding one if the last was deleted.
        CursorPosChanged();
        if (GetRecord(scratch, gmCurrent, true) != grOK)
            DatabaseError("Record not found");
    } else if (GetRecord(scratch, gmCurrent, false) != grOK && GetRecord(scratch, gmNext, false) != grOK &&
               GetRecord(scratch, gmPrior, false) != grOK) {
        ClearBuffers();
        bof_ = eof_ = true;
        DataEvent(deDataSetChange, nullptr);
        return;
    }
    // How many records to place before the found one: half the window, or as many as before. With
    // a one-record window both are 0.
    int count = (mode & rmCenter) ? (bufferCount_ - 1) / 2 : activeRecord_;
    MoveBuffer(recordCount_, 0);
    ActivateBuffers();
    Finally finish([&] { DataEvent(deDataSetChange, nullptr); });
    while (count > 0 && GetPriorRecord())
        --count;
    GetNextRecords();
    GetPriorRecords();
}

// --- editing

template <class Operation>
void TDataSet::CheckOperation(Operation operation, const TDataSetErrorEvent& errorEvent) {
    // Repeats the operation until it succeeds or the handler's action is daFail or daAbort;
    // without a handler the error is raised at once. The cursor is positioned again on each
    // attempt, and exceptions other than EDatabaseError pass straight through.
    for (;;) {
        try {
            UpdateCursorPos();
            operation();
            return;
        } catch (EDatabaseError& e) {
            TDataAction action = daFail;
            if (errorEvent)
                errorEvent(*this, e, action);
            if (action == daFail)
                throw;
            if (action == daAbort)
                throw EAbort();
        }
    }
}

void TDataSet::UpdateRecord() {
    if (state_ != dsEdit && state_ != dsInsert)
        DatabaseError("Dataset not in edit or insert mode");
    DataEvent(deUpdateRecord, nullptr);
}

void TDataSet::Edit() {
    if (state_ == dsEdit || state_ == dsInsert)
        return;
    // A closed dataset has no records either and also goes this way; CheckBrowseMode inside Insert
    // then raises the error.
    if (recordCount_ == 0) {
        Insert();
        return;
    }
    CheckBrowseMode();
    Fire(BeforeEdit, *this);
    // The empty operation leaves only the cursor positioning, whose errors go to OnEditError.
    CheckOperation([] {}, OnEditError);
    GetCalcFields(ActiveBuffer());
    SetState(dsEdit);
    DataEvent(deRecordChange, nullptr);
    Fire(AfterEdit, *this);
}

void TDataSet::InitRecord(TRecordBuffer buffer) {
    InternalInitRecord(buffer);
    SetBookmarkFlag(buffer, bfInserted);
}

void TDataSet::BeginInsertAppend() {
    CheckBrowseMode();
    Fire(BeforeInsert, *this);
}

void TDataSet::EndInsertAppend() {
    SetState(dsInsert);
    try {
        Fire(OnNewRecord, *this);
    } catch (...) {
        // The cursor is placed from the new record's buffer while that buffer is still active, so
        // that Resync finds the neighbourhood the insert started from.
        UpdateCursorPos();
        SetState(dsBrowse);
        Resync(0);
        throw;
    }
    // Values filled in by OnNewRecord do not count as a change, so leaving the new record
    // untouched cancels it rather than posting it.
    modified_ = false;
    DataEvent(deDataSetChange, nullptr);
    Fire(AfterInsert, *this);
}

void TDataSet::Insert() {
    BeginInsertAppend();
    // Taken before the buffers move, since it is read from the active one. The new record carries
    // this bookmark, which puts the cursor on the record it was inserted at when it is posted or
    // cancelled.
    TBookmark oldCurrent = GetBookmark();
    MoveBuffer(recordCount_, activeRecord_);
    TRecordBuffer buffer = ActiveBuffer();
    InitRecord(buffer);
    if (recordCount_ == 0)
        SetBookmarkFlag(buffer, bfBOF);
    else if (!oldCurrent.empty())
        SetBookmarkData(buffer, oldCurrent.data());
    if (recordCount_ < bufferCount_)
        ++recordCount_;
    EndInsertAppend();
}

void TDataSet::Append() {
    BeginInsertAppend();
    ClearBuffers();
    TRecordBuffer buffer = buffers_[0];
    InitRecord(buffer);
    // Replaces the flag set by InitRecord, so that positioning for the post goes through
    // InternalLast.
    SetBookmarkFlag(buffer, bfEOF);
    recordCount_ = 1;
    bof_ = false;
    GetPriorRecords();
    EndInsertAppend();
}

void TDataSet::Post() {
    UpdateRecord();
    DataEvent(deCheckBrowseMode, nullptr);
    Fire(BeforePost, *this);
    // If this raises, the state change below is not reached and the dataset stays in edit or
    // insert with its changes.
    CheckOperation([this] { InternalPost(); }, OnPostError);
    SetState(dsBrowse);
    Resync(0);
    Fire(AfterPost, *this);
}

void TDataSet::Cancel() {
    if (state_ != dsEdit && state_ != dsInsert)
        return;
    DataEvent(deCheckBrowseMode, nullptr);
    Fire(BeforeCancel, *this);
    // Noted before SetState changes the state. Only a cancelled insert changes the active record,
    // so only it fires the scroll events.
    bool scrolls = state_ == dsInsert;
    if (scrolls)
        DoBeforeScroll();
    UpdateCursorPos();
    SetState(dsBrowse);
    Resync(0);
    Fire(AfterCancel, *this);
    if (scrolls)
        DoAfterScroll();
}

void TDataSet::Delete() {
    CheckActive();
    // A new record is not in the source yet, so deleting it means cancelling the insert. Pending
    // changes of an edited record are dropped with it, not posted.
    if (state_ == dsInsert) {
        Cancel();
        return;
    }
    if (recordCount_ == 0)
        DatabaseError("Cannot perform this operation on an empty dataset");
    DataEvent(deCheckBrowseMode, nullptr);
    Fire(BeforeDelete, *this);
    DoBeforeScroll();
    CheckOperation([this] { InternalDelete(); }, OnDeleteError);
    SetState(dsBrowse);
    Resync(0);
    Fire(AfterDelete, *this);
    DoAfterScroll();
}

// --- bookmarks

bool TDataSet::BookmarkAvailable() {
    // A new record is flagged as inserted or as lying at an end, never bfCurrent, so it yields an
    // empty bookmark.
    return (state_ == dsBrowse || state_ == dsEdit || state_ == dsInsert) && !IsEmpty() &&
           GetBookmarkFlag(ActiveBuffer()) == bfCurrent;
}

TBookmark TDataSet::GetBookmark() {
    TBookmark bookmark;
    if (BookmarkAvailable()) {
        bookmark.resize(std::size_t(bookmarkSize_));
        GetBookmarkData(ActiveBuffer(), bookmark.data());
    }
    return bookmark;
}

void TDataSet::GotoBookmark(const TBookmark& bookmark) {
    if (bookmark.empty())
        return;
    CheckBrowseMode();
    if (int(bookmark.size()) != bookmarkSize_)
        DatabaseError("Invalid bookmark");
    DoBeforeScroll();
    InternalGotoBookmark(bookmark.data());
    // If the record is gone this raises before the window is touched: the old record stays active,
    // and the forgotten cursor position is restored by the next operation.
    Resync(rmExact | rmCenter);
    DoAfterScroll();
}

// --- fields

TField* TDataSet::FindField(const std::string& name) const {
    for (const auto& field : fields_)
        if (SameName(field->FieldName(), name))
            return field.get();
    return nullptr;
}

TField& TDataSet::FieldByName(const std::string& name) const {
    TField* field = FindField(name);
    if (!field)
        DatabaseErrorFmt("Field '%s' not found", {name});
    return *field;
}

void TDataSet::CreateFields() {
    for (int i = 0; i < fieldDefs_.Count(); ++i) {
        const TFieldDef& def = fieldDefs_[i];
        std::unique_ptr<TField> field;
        switch (def.DataType) {
        case ftString:
            field = std::make_unique<TStringField>(def.Size);
            break;
        case ftFloat:
            field = std::make_unique<TFloatField>();
            break;
        case ftDate:
            field = std::make_unique<TDateField>();
            break;
        case ftBoolean:
            field = std::make_unique<TBooleanField>();
            break;
        case ftUnknown:
            // Skipped before the name checks, so such a definition may be unnamed or repeat a
            // name.
            continue; // kept by the dataset, without a field object
        }
        if (def.Name.empty())
            DatabaseError("Field name missing");
        if (FindField(def.Name))
            DatabaseErrorFmt("Duplicate field name '%s'", {def.Name});
        field->fieldName_ = def.Name;
        field->dataSet_ = this;
        fields_.push_back(std::move(field));
    }
}

void TDataSet::BindFields(bool binding) {
    for (auto& field : fields_) {
        if (!binding) {
            // Number 0 marks a field as unbound.
            field->fieldNo_ = 0;
            continue;
        }
        const TFieldDef* def = fieldDefs_.Find(field->FieldName());
        if (!def)
            DatabaseErrorFmt("Field '%s' not found", {field->FieldName()});
        if (def->DataType != field->DataType())
            DatabaseErrorFmt(
                "Type mismatch for field '%s', expecting: %s actual: %s",
                {field->FieldName(), FieldTypeName(field->DataType()), FieldTypeName(def->DataType)});
        if (def->Size != field->Size())
            DatabaseErrorFmt("Size mismatch for field '%s', expecting: %d actual: %d",
                             {field->FieldName(), std::to_string(field->Size()), std::to_string(def->Size)});
        field->fieldNo_ = def->FieldNo;
    }
}

void TDataSet::DataEvent(TDataEvent event, TField* field) {
    if (event == deFieldChange && field) {
        // Set before OnChange runs, so a handler that leaves the record causes it to be posted.
        // Only deFieldChange with a field has an effect here.
        modified_ = true;
        if (field->OnChange)
            field->OnChange(*field);
    }
}

} // namespace dataset

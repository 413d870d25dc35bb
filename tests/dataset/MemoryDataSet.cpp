/*
 * Serves the rows of a vector to TDataSet through its record buffers. Each buffer is a Slot with a
 * copy of a row, its bookmark and its flag. GetRecord moves the cursor and fills a slot, field
 * reads and writes touch only the active slot, and InternalPost copies that slot back into rows_.
 * Navigation, bookmarks, posting and deletion share the cursor, which runs from -1, before the
 * first row, to the row count, past the last. A bookmark is a plain row index, so inserting or
 * deleting a row changes what later bookmarks point at.
 */
#include "MemoryDataSet.h"

#include "dataset/DatabaseError.h"

#include <cstring>

namespace datasettest {

using namespace dataset;

TRecordBuffer TMemoryDataSet::AllocRecordBuffer() {
    ++liveBuffers;
    return reinterpret_cast<TRecordBuffer>(new Slot{});
}

// Call once for each allocated buffer: the count goes down even for a null one. The caller's
// pointer is cleared through the reference.
void TMemoryDataSet::FreeRecordBuffer(TRecordBuffer& buffer) {
    --liveBuffers;
    delete reinterpret_cast<Slot*>(buffer);
    buffer = nullptr;
}

// Leaves bookmark and flag alone; InternalPost needs them to place an inserted row.
void TMemoryDataSet::InternalInitRecord(TRecordBuffer buffer) {
    SlotOf(buffer).row = Row{};
}

void TMemoryDataSet::GetBookmarkData(TRecordBuffer buffer, void* data) {
    std::memcpy(data, &SlotOf(buffer).bookmark, 4);
}

void TMemoryDataSet::SetBookmarkData(TRecordBuffer buffer, const void* data) {
    std::memcpy(&SlotOf(buffer).bookmark, data, 4);
}

TBookmarkFlag TMemoryDataSet::GetBookmarkFlag(TRecordBuffer buffer) {
    return SlotOf(buffer).flag;
}

void TMemoryDataSet::SetBookmarkFlag(TRecordBuffer buffer, TBookmarkFlag flag) {
    SlotOf(buffer).flag = flag;
}

TGetResult TMemoryDataSet::GetRecord(TRecordBuffer buffer, TGetMode mode, bool doCheck) {
    const int count = int(rows_.size());
    // Without rows every mode ends here, with cursor and buffer untouched.
    if (count == 0)
        return grEOF;
    switch (mode) {
    case gmCurrent:
        if (cursor < 0 || cursor >= count) {
            if (doCheck)
                DatabaseError("no current record");
            return grError;
        }
        break;
    case gmNext:
        // With three rows and the cursor at -1, three calls load rows 0, 1 and 2; the fourth parks
        // the cursor at 3, from where gmPrior loads row 2 again.
        if (cursor >= count - 1) {
            cursor = count;
            return grEOF;
        }
        ++cursor;
        break;
    case gmPrior:
        if (cursor <= 0) {
            cursor = -1;
            return grBOF;
        }
        --cursor;
        break;
    }
    Slot& slot = SlotOf(buffer);
    slot.row = rows_[std::size_t(cursor)];
    slot.bookmark = cursor;
    slot.flag = bfCurrent;
    // Comes after the row is copied, as calculated fields are worked out from this buffer.
    GetCalcFields(buffer);
    return grOK;
}

void TMemoryDataSet::InternalGotoBookmark(const void* bookmark) {
    int32_t index;
    std::memcpy(&index, bookmark, 4);
    if (index < 0 || index >= int(rows_.size()))
        DatabaseError("no such bookmark");
    cursor = index;
}

void TMemoryDataSet::InternalSetToRecord(TRecordBuffer buffer) {
    InternalGotoBookmark(&SlotOf(buffer).bookmark);
}

void TMemoryDataSet::InternalPost() {
    // Refuses before rows_ is touched, so a failed post leaves the stored rows as they were.
    if (failPosts > 0) {
        --failPosts;
        DatabaseError("post refused");
    }
    Slot& slot = SlotOf(ActiveBuffer());
    if (State() == dsEdit) {
        rows_[std::size_t(cursor)] = slot.row;
    } else if (slot.flag == bfEOF || rows_.empty()) {
        rows_.push_back(slot.row);
        cursor = int(rows_.size()) - 1;
    } else {
        // Inserting X with bookmark 1 into A, B, C gives A, X, B, C and leaves the cursor on X.
        int at = slot.bookmark;
        rows_.insert(rows_.begin() + at, slot.row);
        cursor = at;
    }
}

void TMemoryDataSet::InternalDelete() {
    rows_.erase(rows_.begin() + cursor);
}

void TMemoryDataSet::InternalInitFieldDefs() {
    FieldDefs().Clear();
    FieldDefs().Add("NAME", ftString, 8, false, 1);
    FieldDefs().Add("QTY", ftFloat, 0, false, 2);
    FieldDefs().Add("DAY", ftDate, 0, false, 3);
    FieldDefs().Add("OK", ftBoolean, 0, false, 4);
}

void TMemoryDataSet::InternalOpen() {
    cursor = -1;
    SetBookmarkSize(4);
    InternalInitFieldDefs();
    if (DefaultFields())
        CreateFields();
    // Fields must exist before they are bound. The injected failure follows, when there are fields
    // to clean up but open_ is still false.
    BindFields(true);
    if (failOpen)
        throw std::runtime_error("open refused");
    open_ = true;
}

void TMemoryDataSet::InternalClose() {
    ++internalCloses;
    BindFields(false);
    if (DefaultFields())
        DestroyFields();
    open_ = false;
}

bool TMemoryDataSet::GetFieldData(TField& field, void* buffer) {
    TRecordBuffer active = ActiveBuffer();
    if (!active || !buffer || IsEmpty())
        return false;
    const Row& row = SlotOf(active).row;
    switch (field.FieldNo()) {
    case 1:
        // Copies the ending zero too, so a full name of 8 characters needs 9 bytes.
        std::memcpy(buffer, row.name.c_str(), row.name.size() + 1);
        return true;
    case 2:
        if (row.qty)
            std::memcpy(buffer, &*row.qty, 8);
        return row.qty.has_value();
    case 3:
        if (row.day)
            std::memcpy(buffer, &*row.day, 4);
        return row.day.has_value();
    case 4:
        if (row.ok) {
            int16_t value = *row.ok ? 1 : 0;
            std::memcpy(buffer, &value, 2);
        }
        return row.ok.has_value();
    }
    return false;
}

void TMemoryDataSet::SetFieldData(TField& field, const void* buffer) {
    TRecordBuffer active = ActiveBuffer();
    if (!active)
        return;
    Row& row = SlotOf(active).row;
    switch (field.FieldNo()) {
    case 1:
        // A null buffer means no value, but a name has no such state and becomes an empty text.
        row.name = buffer ? std::string(static_cast<const char*>(buffer)) : std::string();
        break;
    case 2:
        if (buffer) {
            double value;
            std::memcpy(&value, buffer, 8);
            row.qty = value;
        } else {
            row.qty.reset();
        }
        break;
    case 3:
        if (buffer) {
            int32_t value;
            std::memcpy(&value, buffer, 4);
            row.day = value;
        } else {
            row.day.reset();
        }
        break;
    case 4:
        if (buffer) {
            int16_t value;
            std::memcpy(&value, buffer, 2);
            row.ok = value != 0;
        } else {
            row.ok.reset();
        }
        break;
    }
    // Sent after the row has changed, so that handlers read the new value.
    DataEvent(deFieldChange, &field);
}

} // namespace datasettest

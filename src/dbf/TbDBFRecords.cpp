// Record buffers, navigation, bookmarks, record numbers, search and editing.
#include "dbf/TbDBF.h"

#include <cstring>

namespace dbf {

using namespace dataset;

namespace {
// These flags stand in the first byte of a record.
constexpr uint8_t DeletedFlag = '*';
constexpr uint8_t LiveFlag = ' ';
} // namespace

// --- record buffers: the record, its 4-byte bookmark (the record index), the bookmark flag

TRecordBuffer TTbDBF::AllocRecordBuffer() {
    return new uint8_t[std::size_t(FRecordBufferSize) + 1];
}

void TTbDBF::FreeRecordBuffer(TRecordBuffer& buffer) {
    delete[] buffer;
    buffer = nullptr;
}

void TTbDBF::InternalInitRecord(TRecordBuffer buffer) {
    // A blank is also the live flag, so a fresh record starts out as not deleted. The bookmark
    // bytes are overwritten too and mean nothing until they are set.
    std::memset(buffer, ' ', std::size_t(FRecordBufferSize));
}

uint16_t TTbDBF::GetRecordSize() {
    return uint16_t(FRecordSize);
}

void TTbDBF::GetBookmarkData(TRecordBuffer buffer, void* data) {
    // The four bytes are an int32_t record index counted from 0, copied because the place in the
    // buffer need not be aligned.
    std::memcpy(data, buffer + FBookmarkOffset, 4);
}

void TTbDBF::SetBookmarkData(TRecordBuffer buffer, const void* data) {
    std::memcpy(buffer + FBookmarkOffset, data, 4);
}

TBookmarkFlag TTbDBF::GetBookmarkFlag(TRecordBuffer buffer) {
    return TBookmarkFlag(buffer[FBookmarkOffset + 4]);
}

void TTbDBF::SetBookmarkFlag(TRecordBuffer buffer, TBookmarkFlag flag) {
    buffer[FBookmarkOffset + 4] = flag;
}

// --- cursor

void TTbDBF::InternalFirst() {
    // One before the first record, so that the next gmNext step lands on index 0. InternalLast
    // likewise stands one past the end for gmPrior.
    FCurRec = -1;
}

void TTbDBF::InternalLast() {
    FCurRec = FRecordCount;
}

void TTbDBF::InternalGotoBookmark(const void* bookmark) {
    int32_t index;
    std::memcpy(&index, bookmark, 4);
    // FCurRec is set only after the range test, so a bad bookmark leaves the cursor where it was.
    if (index < 0 || index >= FRecordCount)
        throw EDBFError("Bookmark " + std::to_string(index) + " not found");
    FCurRec = index;
}

void TTbDBF::InternalSetToRecord(TRecordBuffer buffer) {
    InternalGotoBookmark(buffer + FBookmarkOffset);
}

bool TTbDBF::EndOfTable() const {
    return FRecordCount <= 0 || FCurRec >= FRecordCount;
}

// Moves the cursor as mode asks and loops past deleted, filtered out and unreadable records until
// one can be shown or an end is reached. With gmCurrent the cursor stays, so an unsuitable record
// gives grError instead of a search.
TGetResult TTbDBF::GetRecord(TRecordBuffer buffer, TGetMode mode, bool doCheck) {
    if (FRecordCount < 1)
        return grEOF;
    for (;;) {
        TGetResult result = grOK;
        switch (mode) {
        case gmCurrent:
            if (FCurRec < 0 || FCurRec >= FRecordCount)
                result = grError;
            break;
        case gmNext:
            if (FCurRec < FRecordCount - 1) {
                ++FCurRec;
            } else {
                FCurRec = FRecordCount;
                result = grEOF;
            }
            break;
        case gmPrior:
            if (FCurRec > 0) {
                --FCurRec;
            } else {
                FCurRec = -1;
                result = grBOF;
            }
            break;
        }
        if (result == grError && doCheck)
            throw EDBFError("GetRecord: Invalid record");
        if (result != grOK)
            return result;

        if (!ReadRecord(buffer, FCurRec)) {
            // A record that cannot be read whole (the file ends before it does) is not shown:
            // going forward the table ends there; going back, the walk goes on from the last
            // whole record.
            if (mode == gmNext) {
                FCurRec = FRecordCount;
                return grEOF;
            }
            if (mode == gmCurrent)
                return grError;
            // With 10 records counted but 7 whole in the file, index 9 fails, the cursor goes to 7
            // and the next pass steps back to 6, the last whole one.
            FCurRec = std::min(FCurRec, WholeRecordsInFile());
            continue;
        }
        GetCalcFields(buffer);
        SetBookmarkFlag(buffer, bfCurrent);
        SetBookmarkData(buffer, &FCurRec);

        // FFindFiltering applies the filter during FindRecord even when Filtered is off. Deleted
        // records are dropped before the filter is asked.
        bool accepted = buffer[0] != DeletedFlag && (!(Filtered() || FFindFiltering) || MatchFilter(buffer));
        if (accepted)
            return grOK;
        if (mode == gmCurrent)
            return grError;
    }
}

// --- record numbers and counts

int32_t TTbDBF::GetRecordCount() {
    CheckActive();
    return FRecordCount;
}

int32_t TTbDBF::GetRecNo() {
    UpdateCursorPos();
    // Record numbers count from 1; the place before the first record is reported as 1 too.
    return FCurRec < 0 ? 1 : FCurRec + 1;
}

void TTbDBF::SetRecNo(int32_t value) {
    CheckBrowseMode();
    // A number out of range is ignored and the cursor stays.
    if (value >= 1 && value <= FRecordCount) {
        FCurRec = value - 1;
        Resync(0);
    }
}

// --- search

bool TTbDBF::FindRecord(bool restart, bool goForward) {
    // Searches by the filter text from the current record, or from an end of the table when
    // restart is set. DoAfterScroll runs only if a record was found.
    CheckBrowseMode();
    DoBeforeScroll();
    UpdateCursorPos();
    CursorPosChanged();
    bool found = false;
    if (restart) {
        if (goForward)
            First();
        else
            Last();
        // The record the restart reached is the first (or last) candidate itself, not the place
        // to search from.
        found = !IsEmpty() && MatchFilter(ActiveBuffer());
    }
    if (!found) {
        int moved = 0;
        // Makes GetRecord skip non-matching records while MoveBy runs. It has to be reset after an
        // exception as well, or ordinary navigation would go on filtering.
        FFindFiltering = true;
        try {
            moved = MoveBy(goForward ? 1 : -1);
        } catch (...) {
            FFindFiltering = false;
            throw;
        }
        FFindFiltering = false;
        found = moved != 0;
    }
    if (found)
        DoAfterScroll();
    return found;
}

// --- editing

void TTbDBF::AppendActiveBuffer() {
    // Sets the cursor to the old count, which is the new record's index: with 5 records it becomes
    // 5 and the count then 6. The count is raised last, so a write that throws does not add a
    // record to it.
    InternalLast();
    TRecordBuffer buffer = ActiveBuffer();
    buffer[0] = LiveFlag;
    AppendRecordToFile(buffer);
    ++FRecordCount;
}

void TTbDBF::InternalPost() {
    CheckActive();
    // An edited record is rewritten in its place; any other state appends. On a read-only table
    // the edit is dropped silently.
    if (State() == dsEdit) {
        if (!FReadOnly)
            WriteRecord(ActiveBuffer(), FCurRec);
    } else {
        AppendActiveBuffer();
    }
}

void TTbDBF::InternalAddRecord(TRecordBuffer, bool) {
    AppendActiveBuffer();
}

// Only marks the record. It keeps its place in the file and in FRecordCount, and GetRecord passes
// over it from then on.
void TTbDBF::InternalDelete() {
    if (FReadOnly)
        return;
    CheckActive();
    TRecordBuffer buffer = ActiveBuffer();
    buffer[0] = DeletedFlag;
    WriteRecord(buffer, FCurRec);
    Resync(0);
}

} // namespace dbf

#pragma once
// The enumerations and small types shared by the dataset framework and its datasets.
#include <cstdint>
#include <functional>
#include <vector>

namespace dataset {

class TDataSet;
class TField;
class EDatabaseError;

enum TDataSetState { dsInactive, dsBrowse, dsEdit, dsInsert, dsCalcFields };

// How GetRecord moves from the dataset's cursor, and what it found.
enum TGetMode { gmCurrent, gmNext, gmPrior };
enum TGetResult { grOK, grBOF, grEOF, grError };

// What a record buffer holds: a record of the table, the place before the first or after the last
// record, or a record being inserted.
enum TBookmarkFlag : uint8_t { bfCurrent, bfBOF, bfEOF, bfInserted };

enum TDataEvent {
    deFieldChange,
    deRecordChange,
    deDataSetChange,
    deDataSetScroll,
    deUpdateRecord,
    deUpdateState,
    deCheckBrowseMode
};

// Options of Resync.
using TResyncMode = unsigned;
constexpr TResyncMode rmExact = 1;  // the cursor's record must be found again
constexpr TResyncMode rmCenter = 2; // the record goes to the middle of the buffer window

// An error event's answer: raise the error, abandon silently, or try the operation again.
enum TDataAction { daFail, daAbort, daRetry };

enum TFieldType { ftUnknown, ftString, ftFloat, ftDate, ftBoolean };

// The type's name as messages and dumps show it ("String", "Float", ...).
const char* FieldTypeName(TFieldType type);

using TRecordBuffer = uint8_t*;
// A record's bookmark as the dataset writes it; empty for none.
using TBookmark = std::vector<uint8_t>;

using TDataSetNotifyEvent = std::function<void(TDataSet&)>;
using TDataSetErrorEvent = std::function<void(TDataSet&, EDatabaseError&, TDataAction&)>;
using TFieldNotifyEvent = std::function<void(TField&)>;

} // namespace dataset

/*
 * Maps a field type to its fixed display name; ftUnknown and unlisted values both give "Unknown".
 */
#include "dataset/DataSetTypes.h"

namespace dataset {

const char* FieldTypeName(TFieldType type) {
    switch (type) {
    case ftString:
        return "String";
    case ftFloat:
        return "Float";
    case ftDate:
        return "Date";
    case ftBoolean:
        return "Boolean";
    default:
        return "Unknown";
    }
}

} // namespace dataset

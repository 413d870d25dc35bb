/*
 * Keeps the field definitions in the order they are added and looks them up by name. Names are
 * compared byte by byte through a table of lowercase Windows-1251 letters, which SameName builds
 * once, on its first call.
 */
#include "dataset/FieldDefs.h"

#include "platform/Text.h"

namespace dataset {

namespace {

// The lowercase letter of a Windows-1251 byte.
unsigned char LowerCp1251(unsigned char b) {
    char16_t c = platform::Cp1251ToUnicode(b);
    // Basic Cyrillic capitals lie 0x20 below their small letters, but 0x0400 to 0x040F lie 0x50
    // below: 0x0401 becomes 0x0451.
    if ((c >= u'A' && c <= u'Z') || (c >= 0x0410 && c <= 0x042F))
        c = char16_t(c + 0x20);
    else if (c >= 0x0400 && c <= 0x040F)
        c = char16_t(c + 0x50);
    else if (c == 0x0490)
        c = 0x0491;
    int lower = platform::Cp1251FromCodePoint(c);
    return lower < 0 ? b : static_cast<unsigned char>(lower);
}

struct LowerTable {
    unsigned char lower[256];
    LowerTable() {
        for (int b = 0; b < 256; ++b)
            lower[b] = LowerCp1251(static_cast<unsigned char>(b));
    }
};

} // namespace

bool SameName(const std::string& a, const std::string& b) {
    static const LowerTable table;
    if (a.size() != b.size())
        return false;
    // The casts matter where char is signed: Cyrillic bytes would otherwise give negative indexes.
    for (std::size_t i = 0; i < a.size(); ++i)
        if (table.lower[static_cast<unsigned char>(a[i])] != table.lower[static_cast<unsigned char>(b[i])])
            return false;
    return true;
}

void TFieldDefs::Add(const std::string& name, TFieldType dataType, int size, bool required, int fieldNo) {
    items_.push_back(TFieldDef{name, dataType, size, required, fieldNo});
}

const TFieldDef* TFieldDefs::Find(const std::string& name) const {
    for (const TFieldDef& def : items_)
        if (SameName(def.Name, name))
            return &def;
    return nullptr;
}

} // namespace dataset

#pragma once
// The field definitions a dataset makes from its source when it opens.
#include "dataset/DataSetTypes.h"

#include <string>
#include <vector>

namespace dataset {

struct TFieldDef {
    std::string Name;
    TFieldType DataType = ftUnknown;
    int Size = 0;
    bool Required = false;
    int FieldNo = 0; // the field's position in the dataset's source, from 1
};

class TFieldDefs {
public:
    void Clear() { items_.clear(); }
    void Add(const std::string& name, TFieldType dataType, int size, bool required, int fieldNo);
    int Count() const { return int(items_.size()); }
    const TFieldDef& operator[](int index) const { return items_.at(std::size_t(index)); }
    // The first definition of that name, letter case ignored; nullptr when there is none.
    const TFieldDef* Find(const std::string& name) const;

private:
    std::vector<TFieldDef> items_;
};

// Names compare equal ignoring the case of Latin and Cyrillic letters (Windows-1251).
bool SameName(const std::string& a, const std::string& b);

} // namespace dataset

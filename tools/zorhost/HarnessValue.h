#pragma once
// The harness's values as JSON. In: a JSON integer is a 32-bit integer, a number with a fraction
// a double, a string a text, true/false a Boolean, null empty; {"array": [values]} a host array of
// the harness, its elements any of these values; {"vt": "I2", "value": 5} any other type ("I1", "I2", "I4",
// "I8", "UI1", "UI2", "UI4", "UI8", "R4", "R8", "CY" with a decimal text or number, "DECIMAL" with a
// decimal text, "DATE" in days, "BSTR", "BOOL", "EMPTY", "NULL", "ERROR" with its code (the missing
// argument's when none is given), "UNKNOWN" an object that is no automation object). Out: always
// {"vt": ..., "value": ...}; an object as {"vt": "DISPATCH"}, with "array" when it is one of the
// harness's: its elements, a text as a plain string, any other value as {"vt", "value"}; a 64-bit
// integer and a decimal (all its decimals) as texts; a type the harness has no name for as its
// number.
#include "host/HostArray.h"
#include "host/Variant.h"

#include <memory>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <vector>

namespace zorhost {

// A host array: "Count" the number of elements; "Get" one of them as it stands, "Set" stores a
// text in one of them; an index outside the array raises.
class HarnessArray : public host::HostArray {
public:
    explicit HarnessArray(std::vector<host::Variant> elements) : elements_(std::move(elements)) {}
    host::Variant Count() override;
    host::Variant Get(int32_t index) override;
    void Set(int32_t index, const std::u16string& text) override;
    const std::vector<host::Variant>& Elements() const { return elements_; }

private:
    host::Variant& At(int32_t index);
    std::vector<host::Variant> elements_;
};

class EScriptError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The host arrays made while reading values are added to arrays. Raises EScriptError.
host::Variant ValueFromJson(const nlohmann::ordered_json& json,
                            std::vector<std::shared_ptr<HarnessArray>>& arrays);
nlohmann::ordered_json ValueToJson(const host::Variant& value);
nlohmann::ordered_json ArrayToJson(const HarnessArray& array);

} // namespace zorhost

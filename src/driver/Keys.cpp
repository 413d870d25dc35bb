// Key emulation: every key is pressed through an article dialogue of its own.
#include "driver/Keys.h"

#include "driver/DriverState.h"
#include "driver/Waits.h"
#include "driver/ZOR100KClass.h"
#include "platform/Clock.h"
#include "platform/Text.h"

namespace driver {

using namespace platform::literals;

namespace {

// The position of a label is its key code, so the order must not change; KeyShift relies on "НЛ"
// standing at index 30.
const std::array<std::string, 32>& KeyLabels() {
    static const std::array<std::string, 32> labels = {
        "0", "1",     "2",     "3",     "4",     "5",     "6",     "7",     "8",     "9",     "00",
        ".", "1Д"_cp, "2В"_cp, "3Т"_cp, "4С"_cp, "%",     "ВТ"_cp, "-",     "+",     "*",     "/",
        "=", "СБ"_cp, "ФЦ"_cp, "КН"_cp, "КР"_cp, "КЛ"_cp, "КЧ"_cp, "КЗ"_cp, "НЛ"_cp, "ВВ"_cp,
    };
    return labels;
}

template <typename Step> bool Retried(Step step) {
    for (int attempt = 0; attempt < Waits::KeyStepAttempts; ++attempt)
        if (step())
            return true;
    return false;
}

} // namespace

// Consumes its own copy of Text from the front: "1,,2" gives "1", "" and "2". An empty Delimiter
// yields the whole text as one piece.
std::vector<std::string> SplitString(std::string Text, const std::string& Delimiter) {
    std::vector<std::string> pieces;
    while (!Text.empty()) {
        std::size_t at = Delimiter.empty() ? std::string::npos : Text.find(Delimiter);
        if (at == std::string::npos) {
            pieces.push_back(Text);
            break;
        }
        pieces.push_back(Text.substr(0, at));
        Text.erase(0, at + Delimiter.size());
    }
    return pieces;
}

uint8_t KeyCodeByName(const std::string& Label) {
    const auto& labels = KeyLabels();
    for (std::size_t code = 0; code < labels.size(); ++code)
        if (labels[code] == Label)
            return uint8_t(code);
    return NoKey;
}

// Each round enters mode 2, opens a dialogue with article "1", waits for the request and answers
// it with the key. Labels are checked as their turn comes, so keys before a bad label have already
// been pressed. An empty Keys succeeds without pressing anything.
bool TZOR100K::SendKeys(const std::string& Keys, const TakenCheck& Taken) {
    auto fail = [this] {
        SetWorkMode(0);
        // Set after SetWorkMode, so a code that call may leave is overwritten.
        LastError = ErrInterface;
        ReportError();
        return false;
    };
    auto badKey = [this] {
        LastError = ErrBadKey;
        ReportError();
        return false;
    };
    std::vector<std::string> labels = SplitString(Keys, ",");
    for (std::size_t i = 0; i < labels.size(); ++i) {
        uint8_t code = KeyCodeByName(labels[i]);
        if (code == NoKey)
            return badKey();
        if (!Retried([this] { return SetWorkMode(2); }))
            return fail();
        if (!Retried([this] { return ReturnPLU("1"); }))
            return fail();
        if (!WaitArticleRequest())
            return fail();
        // For "НЛ,5" this round sends the pair and the next sends 5 alone. A shift at the very end
        // goes out as a single key, and only single keys pass Taken on.
        if (code == KeyShift && i + 1 < labels.size()) {
            // The pair; the key after it is pressed again on its own in the next round.
            uint8_t next = KeyCodeByName(labels[i + 1]);
            if (next == NoKey)
                return badKey();
            if (!Retried([&] { return TransitPLUWithKeys(code, next); }))
                return fail();
        } else if (!Retried([&] { return TransitPLUWithKey(code, Taken); })) {
            return fail();
        }
    }
    return true;
}

} // namespace driver

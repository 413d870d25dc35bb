// The article dialogue: ReturnPLU announces an article, the AnswerOnPLU commands answer the
// register's request for its data with a sale line.
#include "driver/Check.h"
#include "driver/Frame.h"
#include "driver/FrameTrace.h"
#include "driver/NumberFormat.h"
#include "driver/Waits.h"
#include "driver/ZOR100KClass.h"
#include "platform/Clock.h"
#include "platform/Exceptions.h"
#include "platform/Text.h"
#include "tracelog/TraceLog.h"

#include <limits>

namespace driver {

using namespace platform::literals;

namespace {

constexpr std::size_t ArticleCodeLength = 12;

void AppendName(std::vector<uint8_t>& data, const std::string& name) {
    // The field has a fixed width, so a long name is cut and a short one filled with blanks; the
    // price after it would shift otherwise.
    std::string field = name.substr(0, ArticleNameLength);
    field.resize(ArticleNameLength, ' ');
    data.insert(data.end(), field.begin(), field.end());
}

// A decimal text read as an integer of the field's width (32 or 64 bits); the platform's
// conversion error when it is none.
int64_t ReadInteger(const std::string& text, int fieldBytes) {
    // One leading minus is allowed, but a minus alone is refused, and so are a plus sign, blanks
    // and separators.
    std::size_t first = !text.empty() && text[0] == '-' ? 1 : 0;
    bool ok = text.size() > first && text.find_first_not_of("0123456789", first) == std::string::npos;
    int64_t value = 0;
    if (ok) {
        try {
            value = Decimal::Parse(text).ToInteger();
        } catch (const platform::EConvertError&) {
            ok = false;
        }
    }
    // A value beyond 32 bits must be stopped here, since AppendBigEndian would drop its upper
    // bytes without notice.
    if (ok && fieldBytes == NarrowAmountBytes)
        ok = value >= std::numeric_limits<int32_t>::min() && value <= std::numeric_limits<int32_t>::max();
    if (!ok)
        throw platform::EConvertError("'" + text + "' is not a valid integer value");
    return value;
}

// Highest byte first: 1234 in four bytes is 00 00 04 D2. The cast to unsigned gives a negative
// value its two's complement bytes.
void AppendBigEndian(std::vector<uint8_t>& data, int64_t value, int bytes) {
    for (int i = bytes - 1; i >= 0; --i)
        data.push_back(uint8_t(uint64_t(value) >> (8 * i)));
}

std::string WithoutFirst(std::string text, char c) {
    std::size_t at = text.find(c);
    // Only the first occurrence goes, which is enough for a number with one separator; text
    // without it comes back unchanged.
    if (at != std::string::npos)
        text.erase(at, 1);
    return text;
}

// The price in kopecks, made from its "000000.00" text.
void AppendPrice(std::vector<uint8_t>& data, Money price, int fieldBytes) {
    char separator = SystemDecimalSeparator();
    // A price of 12.5 becomes "000012.50", then "00001250" and is sent as 1250. The separator
    // given to FormatFloat must be the one removed afterwards.
    std::string text = platform::FormatFloat("000000.00", price.ToDecimal().Digits(), separator);
    AppendBigEndian(data, ReadInteger(WithoutFirst(text, separator), fieldBytes), fieldBytes);
}

// The quantity made from its "0.000" text, a final "0" dropped; then its decimals (2 or 3).
void AppendQuantity(std::vector<uint8_t>& data, Money quantity, int fieldBytes) {
    char separator = SystemDecimalSeparator();
    std::string text = platform::FormatFloat("0.000", quantity.ToDecimal().Digits(), separator);
    // Just one zero is dropped, so at least two decimals remain: 1.5 gives "1.50", sent as 150
    // with 2 decimals, and 1.234 is sent as 1234 with 3.
    if (text.back() == '0')
        text.pop_back();
    std::size_t at = text.find(separator);
    uint8_t decimals = at != std::string::npos && text.size() - at - 1 == 3 ? 3 : 2;
    AppendBigEndian(data, ReadInteger(WithoutFirst(text, separator), fieldBytes), fieldBytes);
    data.push_back(decimals);
}

} // namespace

bool TZOR100K::IsWideModel() const {
    return CapsOf(ModelType).Wide;
}

bool TZOR100K::ReturnPLU(const std::string& Code) {
    std::string code = Code;
    // The code always fills its field: "123" gets nine zeros in front, and of a longer code the
    // first twelve characters are sent.
    if (code.size() < ArticleCodeLength)
        code.insert(0, ArticleCodeLength - code.size(), '0');
    code.resize(ArticleCodeLength);
    bool result =
        FramedExchange(DialogueExchange(CmdReturnPLU, {code.begin(), code.end()}, Waits::ArticleAck));
    if (!result)
        tracelog::WriteTrace("ERROR ReturnPLU ошибка вызова ф-ции"_cp);
    return result;
}

// Common to the four answers: name, price and department, then on request the quantity with its
// decimals. A number that does not fit its field is traced and thrown on to the caller, while a
// failed exchange is traced and returned as false.
bool TZOR100K::SendAnswerOnPLU(const char* name, uint8_t command, const TSaleSlot& Sale, bool wide,
                               bool withQuantity) {
    bool result = false;
    try {
        int fieldBytes = wide ? WideAmountBytes : NarrowAmountBytes;
        std::vector<uint8_t> data;
        AppendName(data, Sale.Name);
        AppendPrice(data, Sale.Price, fieldBytes);
        // The wide form sends the department as a number from zero, the other as its digit
        // character: department 3 goes out as byte 2 or as the character "3". The digit form has
        // room for one digit only.
        if (wide)
            data.push_back(uint8_t(Sale.Department - 1));
        else
            data.push_back(uint8_t(std::to_string(Sale.Department)[0]));
        if (withQuantity)
            AppendQuantity(data, Sale.Quantity, fieldBytes);

        // The trace has to come first, because the exchange below moves the data away.
        tracelog::WriteTrace(std::string(name) + ":" + FrameBytesText(BuildRequestFrame(command, data)));
        result = FramedExchange(
            DialogueExchange(command, std::move(data), wide ? Waits::WideArticleAck : Waits::ArticleAck));
    } catch (const platform::EConvertError&) {
        tracelog::WriteTrace("ERROR "_cp + name + " ошибка вызова ф-ции"_cp);
        throw;
    }
    if (!result)
        tracelog::WriteTrace("ERROR "_cp + name + " ошибка вызова ф-ции"_cp);
    return result;
}

bool TZOR100K::AnswerOnPLU(const TSaleSlot& Sale) {
    // The model picks the field widths here, so callers need not know them. Calling AnswerOnPLUMK
    // directly sends the wide form without this test.
    if (IsWideModel())
        return AnswerOnPLUMK(Sale);
    return SendAnswerOnPLU("AnswerOnPLU", CmdAnswerOnPLU, Sale, false, false);
}

bool TZOR100K::AnswerOnPLUMK(const TSaleSlot& Sale) {
    return SendAnswerOnPLU("AnswerOnPLUMK", CmdAnswerOnPLU, Sale, true, false);
}

bool TZOR100K::AnswerOnPLUQTY(const TSaleSlot& Sale) {
    if (IsWideModel())
        return AnswerOnPLUQTYMK(Sale);
    return SendAnswerOnPLU("AnswerOnPLUQTY", CmdAnswerOnPLUQTY, Sale, false, true);
}

bool TZOR100K::AnswerOnPLUQTYMK(const TSaleSlot& Sale) {
    return SendAnswerOnPLU("AnswerOnPLUQTYMK", CmdAnswerOnPLUQTY, Sale, true, true);
}

// The register asks for the data of the announced article (state 2).
bool TZOR100K::WaitArticleRequest() {
    uint32_t start = platform::TickCount();
    TKKMStatus status;
    for (;;) {
        // The unsigned difference stays right when the tick counter wraps around: from 0xFFFFFFF0
        // to 0x10 it is 32. The limit is tested between status reads, so one slow read can overrun
        // it. A failed read is simply tried again.
        if (platform::TickCount() - start > Waits::ArticleRequest)
            return false;
        if (GetKKMStatus(status) && status.State == StateArticleRequested)
            return true;
    }
}

// The register takes the sale line just answered (state 7): counted polls after a pause each; a
// failed read is not counted, but enough of them in a row end the wait too.
bool TZOR100K::WaitArticleTaken() {
    int polls = 0, failedReads = 0;
    while (polls < Waits::AcceptancePolls && failedReads < Waits::AcceptanceFailedReads) {
        platform::Sleep(Waits::AcceptancePause);
        TKKMStatus status;
        if (!GetKKMStatus(status)) {
            ++failedReads;
            continue;
        }
        // A good read starts the count afresh, so scattered failures do not add up to the limit.
        failedReads = 0;
        if (status.State == StateArticleTaken)
            return true;
        ++polls;
    }
    return false;
}

} // namespace driver

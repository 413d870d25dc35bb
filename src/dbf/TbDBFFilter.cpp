// The table's filter language: up to five comparisons of a column with a literal, joined by
// " and " / " or " and combined strictly from left to right; every record is compared afresh.
#include "dbf/TbDBF.h"
#include "platform/Convert.h"

#include <algorithm>
#include <cstring>
#include <optional>

namespace dbf {

using namespace dataset;

namespace {

// Four joining words part five comparisons. A filter with more of them matches no record, as
// MatchFilter tests tooManyWords first.
constexpr std::size_t MaxJoiningWords = 4;

// Position and length cover the blanks on both sides, so cutting the word out leaves just the
// comparisons.
struct JoiningWord {
    std::size_t position; // of its leading blank
    std::size_t length;
    bool isOr;
};

// Joining words are found anywhere in the text, inside what looks like a literal too.
std::vector<JoiningWord> FindJoiningWords(const std::string& text) {
    std::vector<JoiningWord> words;
    // Every position is tried, so two words may share a blank: "A=1 or or B=2" gives words at 3
    // and 6. Only all-small and all-capital spellings count; "Or" stays part of a comparison.
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text.compare(i, 4, " or ") == 0 || text.compare(i, 4, " OR ") == 0)
            words.push_back({i, 4, true});
        else if (text.compare(i, 5, " and ") == 0 || text.compare(i, 5, " AND ") == 0)
            words.push_back({i, 5, false});
    }
    return words;
}

// The comparisons between the joining words.
std::vector<std::string> SplitComparisons(const std::string& text, const std::vector<JoiningWord>& words) {
    // The pieces are one more than the words, even when some are empty, so the word at n - 1 joins
    // piece n to what stands before it.
    std::vector<std::string> pieces;
    std::size_t begin = 0;
    for (const JoiningWord& word : words) {
        // A word sharing its blank with the one before begins ahead of begin, and the subtraction
        // would wrap around. Such a pair gets an empty piece between its words.
        pieces.push_back(word.position > begin ? text.substr(begin, word.position - begin) : std::string());
        begin = word.position + word.length;
    }
    pieces.push_back(begin < text.size() ? text.substr(begin) : std::string());
    return pieces;
}

using platform::Trim;

std::string From(const std::string& text, std::size_t pos) {
    return pos < text.size() ? text.substr(pos) : std::string();
}

std::string Copy(const std::string& text, std::size_t pos, std::size_t count) {
    return pos < text.size() ? text.substr(pos, count) : std::string();
}

// The zero character past the end equals no sign, so operators at the very end of a comparison can
// be looked at without a range test.
char At(const std::string& text, std::size_t pos) {
    return pos < text.size() ? text[pos] : '\0';
}

bool IsSign(char c) {
    return c == '#' || c == '<' || c == '>' || c == '=';
}

bool IsTrueLetter(char c) {
    return c == 'T' || c == 't' || c == 'Y' || c == 'y' || c == 'S' || c == 's';
}

// The operator at p: its sign and the sign after it decide.
enum class Op { Equal, NotEqual, Less, LessEqual, Greater, GreaterEqual };

// p must be the place of a sign within the text. A leading "=" means equality whatever follows it.
// The callers deal with "#" themselves before they come here.
Op OperatorAt(const std::string& comparison, std::size_t p) {
    const char sign = comparison[p], next = At(comparison, p + 1);
    if (sign == '<')
        return next == '>' ? Op::NotEqual : next == '=' ? Op::LessEqual : Op::Less;
    if (sign == '>')
        return next == '=' ? Op::GreaterEqual : Op::Greater;
    return Op::Equal;
}

template <class T> bool Compare(const T& a, Op op, const T& b) {
    switch (op) {
    case Op::Equal:
        return a == b;
    case Op::NotEqual:
        return a != b;
    case Op::Less:
        return a < b;
    case Op::LessEqual:
        return a <= b;
    case Op::Greater:
        return a > b;
    case Op::GreaterEqual:
        return a >= b;
    }
    return false;
}

// The literal of a number or date comparison: after both signs of a two-sign operator.
std::string NumberLiteral(const std::string& comparison, std::size_t p) {
    // In "PRICE>=10" the sign is at 5 and the next one is "=", so the literal starts at 7 and is
    // "10". After "=<" only one sign is skipped, and the "<" left in the literal keeps it from
    // being a number.
    const char sign = comparison[p], next = At(comparison, p + 1);
    bool twoSigns = next == '=' || (sign == '<' && next == '>');
    return Trim(From(comparison, p + (twoSigns ? 2 : 1)));
}

// Takes its own copy of the text, because the point is replaced by the platform's separator before
// the conversion.
bool ToNumber(std::string text, double& value) {
    if (std::size_t point = text.find('.'); point != std::string::npos)
        text[point] = platform::Formats().DecimalSeparator;
    return platform::TryStrToFloat(text, value);
}

// Eight digits year, month, day, read in the year-month-day order of the short date format.
bool ToDate(const std::string& text, platform::TDateTime& date) {
    // With a slash as separator "20240315" becomes "2024/03/15". The caller must have set the
    // matching short date format, as CompareDate does.
    const char separator = platform::Formats().DateSeparator;
    return platform::TryStrToDate(
        Copy(text, 0, 4) + separator + Copy(text, 4, 2) + separator + Copy(text, 6, 2), date);
}

// Without "#" the text is compared byte by byte, so capitals and small letters differ. Quotes are
// not removed: they count as part of the literal.
bool CompareText(const std::string& value, const std::string& comparison, std::size_t p) {
    // Skips the whole run of signs, so one loop serves "=", "<>" and "#>=" alike.
    std::size_t q = p;
    while (q < comparison.size() && IsSign(comparison[q]))
        ++q;
    std::string literal = Trim(From(comparison, q));
    if (comparison[p] != '#')
        return Compare(value, OperatorAt(comparison, p), literal);

    // Integer comparison, colons removed: TIME #>= 12:30 compares with 1230.
    auto withoutColons = [](std::string text) {
        text.erase(std::remove(text.begin(), text.end(), ':'), text.end());
        return text;
    };
    int32_t a, b;
    // If either side is not an integer the comparison fails, "<>" included.
    if (!platform::TryStrToInt(withoutColons(value), a) || !platform::TryStrToInt(withoutColons(literal), b))
        return false;
    // The operator proper has to follow "#" directly; "#" with no sign after it matches nothing.
    const char next = At(comparison, p + 1), after = At(comparison, p + 2);
    switch (next) {
    case '=':
        return a == b;
    case '<':
        return after == '>' ? a != b : after == '=' ? a <= b : a < b;
    case '>':
        return after == '=' ? a >= b : a > b;
    default:
        return false;
    }
}

// A value or literal that does not convert fails the comparison whatever the operator, so such a
// record does not pass "<>" either. "#" is for text columns only.
bool CompareNumber(const std::string& value, const std::string& comparison, std::size_t p) {
    double a, b;
    if (comparison[p] == '#' || !ToNumber(value, a) || !ToNumber(NumberLiteral(comparison, p), b))
        return false;
    return Compare(a, OperatorAt(comparison, p), b);
}

bool CompareDate(const std::string& value, const std::string& comparison, std::size_t p) {
    if (comparison[p] == '#')
        return false;
    // Must be in force before both conversions, since ToDate builds its text in this order.
    platform::ScopedShortDateFormat format("yyyy/mm/dd");
    platform::TDateTime a, b;
    if (!ToDate(value, a) || !ToDate(NumberLiteral(comparison, p), b))
        return false;
    return Compare(a, OperatorAt(comparison, p), b);
}

bool CompareBoolean(bool value, const std::string& comparison, std::size_t p) {
    const char sign = comparison[p];
    if (sign == '#')
        return false;
    const Op op = OperatorAt(comparison, p);
    // The text after the sign at p; a two-sign operator's second sign begins it.
    std::string text = Trim(From(comparison, p + 1));
    bool literal;
    // After "=" the literal is true only if it is one single true letter; "=T" is true and "=True"
    // is false. After "<" or ">" the first letter decides.
    if (sign == '=') {
        literal = text.size() == 1 && IsTrueLetter(text[0]);
    } else if (op == Op::Less || op == Op::Greater) {
        if (text.empty())
            return false;
        literal = IsTrueLetter(text[0]);
    } else {
        // The second sign is still at index 0 here, so the letter is looked for at index 1: "<>T"
        // leaves ">T" and reads the "T".
        literal = text.size() >= 2 && IsTrueLetter(text[1]);
    }
    // The order of bool applies, false before true.
    return Compare(value, op, literal);
}

} // namespace

// Splits the filter once and keeps the result until the filter text changes, as MatchFilter asks
// for it with each record. The reference returned holds only until a call that finds another text.
const TTbDBF::TSplitFilter& TTbDBF::SplitFilter() {
    const std::string& filter = Filter();
    if (FSplitFilter && FSplitFilter->text == filter)
        return *FSplitFilter;
    // Built aside and stored when complete, so an exception on the way leaves the former split in
    // place.
    auto split = std::make_unique<TSplitFilter>();
    split->text = filter;
    std::vector<JoiningWord> words = FindJoiningWords(filter);
    split->tooManyWords = words.size() > MaxJoiningWords;
    if (!split->tooManyWords) {
        for (const JoiningWord& word : words)
            split->joinedByOr.push_back(word.isOr);
        for (std::string& comparison : SplitComparisons(filter, words)) {
            // The order of the search matters. "#" goes first because other signs may follow it,
            // and "=" last because it can be a second sign: in "A>=1" it would otherwise be found
            // at 2 and the column name would come out as "A>".
            std::size_t p = comparison.find('#');
            for (char sign : {'<', '>', '='})
                if (p == std::string::npos)
                    p = comparison.find(sign);
            // The name is cut out before the comparison is moved from below.
            std::string name = p == std::string::npos ? std::string() : Trim(comparison.substr(0, p));
            split->comparisons.push_back({std::move(comparison), p, std::move(name)});
        }
    }
    FSplitFilter = std::move(split);
    return *FSplitFilter;
}

// Tests one record against the split filter, whether or not filtering is switched on; that is up
// to the caller. An empty filter is a single comparison without an operator and so passes all
// records.
bool TTbDBF::MatchFilter(const uint8_t* buffer) {
    const TSplitFilter& split = SplitFilter();
    if (split.tooManyWords)
        return false;

    bool result = false;
    for (std::size_t n = 0; n < split.comparisons.size(); ++n) {
        const std::string& comparison = split.comparisons[n].text;
        const std::size_t p = split.comparisons[n].sign;
        // This ends the whole test at once, even when an earlier comparison has failed.
        if (p == std::string::npos)
            return true; // a comparison without an operator lets every record pass

        bool passes;
        const TFieldDef* def = FieldDefs().Find(split.comparisons[n].columnName);
        if (!def) {
            passes = true; // a column the table does not have
        } else {
            const int k = def->FieldNo;
            const char* column = reinterpret_cast<const char*>(Column(buffer, k));
            const std::size_t length = std::size_t(FFieldLengths[std::size_t(k - 1)]);
            // Trimming takes off the blanks that fill up text on the right and numbers on the
            // left.
            std::string value = Trim(std::string(column, strnlen(column, length)));
            switch (def->DataType) {
            case ftString:
                passes = CompareText(value, comparison, p);
                break;
            case ftFloat:
                passes = CompareNumber(value, comparison, p);
                break;
            case ftDate:
                passes = CompareDate(value, comparison, p);
                break;
            case ftBoolean:
                // The first byte is taken as it stands. A blank counts as false and so passes
                // "=F", though GetFieldData reports no value for it.
                passes = CompareBoolean(length >= 1 && IsTrueLetter(column[0]), comparison, p);
                break;
            default:
                passes = false;
                break;
            }
        }
        // "and" does not bind tighter than "or": with A true, B and C false, "A or B and C" is (A
        // or B) and C, hence false.
        result = n == 0 ? passes : split.joinedByOr[n - 1] ? (result || passes) : (result && passes);
    }
    return result;
}

} // namespace dbf

/*
 * Turns the command line and config files into one Options value, and that value into a configured
 * register. Both sources pass each key and text value to Apply, which parses it and stores the
 * result, so they share syntax and errors. A config key makes Apply read a file whose lines come
 * back to Apply, in the place where the key stood. Bad input is reported by throwing
 * std::runtime_error with the offending text. ParseOptions has to run first, since its range check
 * on the network number guards the narrowing in MakeRegister.
 */
#include "Options.h"

#include <CLI/CLI.hpp>
#include <fstream>
#include <iostream>
#include <map>
#include <stdexcept>

namespace zorsim {

namespace {

// The whole text must be consumed: "12x" stops after 2 of 3 characters and is rejected. Exceptions
// from stoi are swallowed so that the error thrown below names the key. Negative numbers pass,
// which a fault count of -1 needs.
int Int(const std::string& key, const std::string& v, int base = 10) {
    try {
        std::size_t used = 0;
        int n = std::stoi(v, &used, base);
        if (used == v.size())
            return n;
    } catch (const std::exception&) {
    }
    throw std::runtime_error("bad value for " + key + ": " + v);
}

// Always returns at least one part, an empty one for empty input, so callers may read parts[0]
// unchecked. Empty parts are kept: "a::b" gives three.
std::vector<std::string> Split(const std::string& s, char by) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (std::size_t at; (at = s.find(by, start)) != std::string::npos; start = at + 1)
        parts.push_back(s.substr(start, at - start));
    parts.push_back(s.substr(start));
    return parts;
}

// "short:2:A1:3" gives count 2, command 0xA1 and skip 3. Only the command is read as hex, and
// parts left out keep the defaults of sim::Fault.
sim::Fault ParseFault(const std::string& v) {
    static const std::map<std::string, sim::FaultKind> kinds = {
        {"silence", sim::FaultKind::Silence},     {"notready", sim::FaultKind::NotReady},
        {"refuse", sim::FaultKind::Refuse},       {"noecho", sim::FaultKind::NoEcho},
        {"wrongecho", sim::FaultKind::WrongEcho}, {"wrongchecksum", sim::FaultKind::WrongAnswerChecksum},
        {"short", sim::FaultKind::ShortAnswer},   {"corrupt", sim::FaultKind::CorruptAnswer},
        {"noanswer", sim::FaultKind::NoAnswer},   {"garbled", sim::FaultKind::GarbledAnswer},
    };
    auto parts = Split(v, ':');
    auto kind = kinds.find(parts[0]);
    if (kind == kinds.end() || parts.size() > 4)
        throw std::runtime_error("bad fault: " + v);
    sim::Fault f{kind->second};
    if (parts.size() > 1)
        f.count = Int("fault count", parts[1]);
    if (parts.size() > 2)
        f.command = Int("fault command", parts[2], 16);
    if (parts.size() > 3)
        f.skip = Int("fault skip", parts[3]);
    return f;
}

// All six fields must be read: a time without seconds fills five and is rejected.
platform::LocalTime ParseClock(const std::string& v) {
    platform::LocalTime t;
    if (std::sscanf(v.c_str(), "%d-%d-%d %d:%d:%d", &t.year, &t.month, &t.day, &t.hour, &t.minute,
                    &t.second) != 6)
        throw std::runtime_error("bad clock: " + v);
    return t;
}

// Keeps the bytes in the order written: "419A" becomes 0x41, 0x9A. Exactly four characters are
// required, so leading zeros must be typed.
std::array<uint8_t, 2> ParseChecksum(const std::string& v) {
    int n = Int("checksum", v, 16);
    if (v.size() != 4)
        throw std::runtime_error("bad checksum: " + v);
    return {uint8_t(n >> 8), uint8_t(n)};
}

// Takes ten bytes as 20 hex digits without separators; byte 3, for example, comes from digits 6
// and 7. Byte 10 is computed over those ten, so the slot carries a matching checksum.
std::pair<int, std::array<uint8_t, sim::JournalSlotSize>> ParseSlot(const std::string& v) {
    auto parts = Split(v, ':');
    if (parts.size() != 2 || parts[1].size() != 20)
        throw std::runtime_error("bad slot: " + v);
    std::array<uint8_t, sim::JournalSlotSize> bytes{};
    for (int i = 0; i < 10; ++i)
        bytes[i] = uint8_t(Int("slot byte", parts[1].substr(2 * i, 2), 16));
    bytes[10] = sim::Checksum(bytes.data(), 10);
    return {Int("slot", parts[0]), bytes};
}

// Declared ahead because Apply and ReadConfig call each other.
void ReadConfig(const std::string& path, Options& o);

// The count defaults to 1 and replaces an earlier one for the same kind. For noclose it is a
// switch: "noclose:0" turns the fault off again.
void ApplyReceiptFault(const std::string& v, sim::ReceiptFaults& f) {
    auto parts = Split(v, ':');
    if (parts.size() > 2)
        throw std::runtime_error("bad receipt fault: " + v);
    int count = parts.size() > 1 ? Int("receipt fault count", parts[1]) : 1;
    if (parts[0] == "linenottaken")
        f.linesNotTaken = count;
    else if (parts[0] == "closerefused")
        f.closesRefused = count;
    else if (parts[0] == "noclose")
        f.neverCloses = count != 0;
    else if (parts[0] == "purchasecount")
        f.purchaseCountDiffers = count;
    else if (parts[0] == "purchaserecord")
        f.purchaseRecordDiffers = count;
    else
        throw std::runtime_error("bad receipt fault: " + v);
}

// Repeating a key overwrites its value, except that fault and slot add to their lists. Keys with a
// fixed choice test the value in the same condition, so "layout C" matches no branch and ends in
// the same error as an unknown key.
void Apply(const std::string& key, const std::string& v, Options& o) {
    if (key == "model")
        o.model = Int(key, v);
    else if (key == "version")
        o.version = uint16_t(Int(key, v, 16));
    else if (key == "layout" && (v == "A" || v == "B"))
        o.layout = v == "A" ? sim::Layout::A : sim::Layout::B;
    else if (key == "checksum")
        o.checksum = ParseChecksum(v);
    else if (key == "net")
        o.net = Int(key, v);
    else if (key == "link")
        o.link = v;
    else if (key == "log")
        o.logFile = v;
    else if (key == "printed")
        o.printed = v;
    else if (key == "fault")
        o.faults.push_back(ParseFault(v));
    else if (key == "clock")
        o.clock = ParseClock(v);
    else if (key == "kkm-number")
        o.kkmNumber = uint32_t(Int(key, v));
    else if (key == "slot")
        o.slots.push_back(ParseSlot(v));
    else if (key == "status-delay")
        o.statusDelay = uint32_t(Int(key, v));
    else if (key == "echo-delay")
        o.echoDelay = uint32_t(Int(key, v));
    else if (key == "answer-delay")
        o.answerDelay = uint32_t(Int(key, v));
    else if (key == "closed-state" && (v == "1" || v == "9"))
        o.closedState = uint8_t(Int(key, v));
    else if (key == "sanction-state" && (v == "14" || v == "15"))
        o.sanctionState = uint8_t(Int(key, v));
    else if (key == "print-time") {
        // "2000:500" sets both times; "2000" alone leaves the time per line as it was.
        auto parts = Split(v, ':');
        if (parts.size() > 2)
            throw std::runtime_error("bad print time: " + v);
        o.printTimeBase = uint32_t(Int(key, parts[0]));
        if (parts.size() > 1)
            o.printTimePerLine = uint32_t(Int(key, parts[1]));
    } else if (key == "silence-after-close" && Int(key, v) >= 0)
        o.silenceAfterClose = uint32_t(Int(key, v));
    else if (key == "work-mode-0" && (v == "keeps" || v == "drops"))
        o.dropsOnWorkModeZero = v == "drops";
    else if (key == "receipt-fault")
        ApplyReceiptFault(v, o.receiptFaults);
    else if (key == "config")
        ReadConfig(v, o);
    else
        throw std::runtime_error("unknown option or bad value: " + key + " " + v);
}

// Stripping \r lets config files with Windows line ends work. Text of blanks alone becomes empty,
// which ReadConfig skips.
std::string Trim(const std::string& s) {
    auto b = s.find_first_not_of(" \t\r");
    auto e = s.find_last_not_of(" \t\r");
    return b == std::string::npos ? std::string() : s.substr(b, e - b + 1);
}

// The path is opened as given, so a relative one in a nested config counts from the working
// directory, not from the folder of the file naming it.
void ReadConfig(const std::string& path, Options& o) {
    std::ifstream in(path);
    if (!in)
        throw std::runtime_error("cannot read config file " + path);
    std::string line;
    while (std::getline(in, line)) {
        // A '#' starts a comment anywhere in the line, so no value can contain one. Without it
        // find returns npos and substr keeps the whole line.
        line = Trim(line.substr(0, line.find('#')));
        if (line.empty())
            continue;
        // Splits at the first '=', so later ones stay in the value: "link = /tmp/a=b" gives
        // "/tmp/a=b".
        auto eq = line.find('=');
        if (eq == std::string::npos)
            throw std::runtime_error("bad config line: " + line);
        Apply(Trim(line.substr(0, eq)), Trim(line.substr(eq + 1)), o);
    }
}

// The options of the command line, which a config file takes as "key = value" as well.
struct Key {
    const char* name;
    const char* value;
    const char* help;
};
// The names must match those Apply tests. One listed only here would be offered and then rejected;
// one known only to Apply would work in a config file but not on the command line.
constexpr Key Keys[] = {
    {"model", "N", "model type 1..11 (default 7)"},
    {"version", "HEX", "firmware version word (with --layout and --checksum picks one firmware row)"},
    {"layout", "A|B", "identification block layout"},
    {"checksum", "HEX4", "firmware checksum bytes, e.g. 419A"},
    {"net", "N", "network number 0..15 (default 0)"},
    {"link", "PATH", "make PATH a symlink to the slave"},
    {"log", "FILE", "frame log (default: standard error)"},
    {"printed", "FILE", "append every printed line (UTF-8)"},
    {"fault", "KIND[:COUNT[:COMMAND[:SKIP]]]",
     "KIND: silence notready refuse noecho wrongecho wrongchecksum short corrupt noanswer garbled; COUNT -1 "
     "for always; COMMAND a command byte in hex"},
    {"clock", "\"YYYY-MM-DD hh:mm:ss\"", "a fixed clock (default: the system's)"},
    {"kkm-number", "N", "the register number"},
    {"slot", "S:HEX20", "journal slot S from its first 10 bytes in hex (checksum added)"},
    {"status-delay", "MS", "delay of the status answer"},
    {"echo-delay", "MS", "delay of the echo"},
    {"answer-delay", "MS", "delay of the answer"},
    {"closed-state", "1|9", "the state a closed receipt reports (default 1)"},
    {"sanction-state", "14|15", "a closed receipt first awaits a sanction in this state"},
    {"print-time", "MS[:MS_PER_LINE]", "how long memory reads go unanswered after a close (2000:500)"},
    {"silence-after-close", "MS",
     "how long not even the selection is answered once a receipt closed (default 0)"},
    {"work-mode-0", "keeps|drops",
     "what work mode 0 does with an open receipt at its total (default keeps); a register that drops "
     "it reports state 1 when idle"},
    {"receipt-fault", "KIND[:COUNT]", "KIND: linenottaken closerefused noclose purchasecount purchaserecord"},
    {"config", "FILE", "read \"key = value\" lines with the same keys"},
};

} // namespace

std::optional<Options> ParseOptions(int argc, char** argv) {
    Options o;
    CLI::App app("A simulated cash register on a pseudo-terminal. Prints the slave's path and answers "
                 "on it until SIGTERM or SIGINT.",
                 "zorsim");
    // Each value goes through Apply where it stands, as a config file's lines do, so that later
    // options override earlier ones and --config is read in its place.
    for (const Key& key : Keys) {
        // Copied into the callback, which runs during parse, after this loop has ended. With a
        // file that sets net, "--config f --net 3" ends with 3, while in the reverse order the
        // file wins.
        const std::string name = key.name;
        app.add_option_function<std::string>(
               "--" + name, [&o, name](const std::string& v) { Apply(name, v, o); }, key.help)
            ->type_name(key.value)
            ->trigger_on_parse();
    }
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        // Help arrives as an exception that is itself a ParseError, so its handler has to stand
        // before the general one.
        std::cout << app.help();
        return std::nullopt;
    } catch (const CLI::ParseError& e) {
        throw std::runtime_error(e.what());
    }
    // Checked once after parsing, so it covers both sources, and before the cast to uint8_t, which
    // would turn 256 into 0.
    if (o.net < 0 || o.net > 15)
        throw std::runtime_error("network number out of 0..15");
    return o;
}

// A version selects the row together with layout and checksum, and the model is then not
// consulted; without a version the model alone decides.
sim::Register MakeRegister(const Options& o) {
    const sim::ModelRow& row =
        o.version
            ? sim::FindRow(o.layout, *o.version, o.checksum.value_or(std::array<uint8_t, 2>{0x54, 0x69}))
            : sim::RowOfModel(o.model);
    sim::Register reg(row, uint8_t(o.net));
    for (const sim::Fault& f : o.faults)
        reg.AddFault(f);
    if (o.clock)
        reg.SetClock(*o.clock);
    if (o.kkmNumber)
        reg.SetKKMNumber(*o.kkmNumber);
    for (const auto& [slot, bytes] : o.slots)
        reg.SetJournalSlotBytes(slot, bytes);
    reg.statusDelay = o.statusDelay;
    reg.echoDelay = o.echoDelay;
    reg.answerDelay = o.answerDelay;
    // Optional settings are written only when given, so the register otherwise keeps its own
    // defaults.
    if (o.closedState)
        reg.receipt.closedState = *o.closedState;
    if (o.sanctionState)
        reg.receipt.sanctionState = *o.sanctionState;
    if (o.printTimeBase)
        reg.receipt.printTimeBase = *o.printTimeBase;
    if (o.printTimePerLine)
        reg.receipt.printTimePerLine = *o.printTimePerLine;
    // These three are not optional in Options, so its values replace the receipt's in every case.
    reg.receipt.silenceAfterClose = o.silenceAfterClose;
    reg.receipt.dropsOnWorkModeZero = o.dropsOnWorkModeZero;
    reg.receipt.faults = o.receiptFaults;
    return reg;
}

} // namespace zorsim

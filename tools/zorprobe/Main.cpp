// zorprobe --port n [--slot s] [--trace folder]: connects the driver to port n and prints what the
// register tells as one JSON object; on a failure the error code and text, and exit status 1.
// On posix the device of port n comes from ZOR100_COM<n>.
#include "driver/ZOR100KClass.h"
#include "platform/FileSystem.h"
#include "platform/Text.h"
#include "tracelog/TraceLog.h"

#include "json/JsonLine.h"
#include <array>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>

namespace {

using Json = nlohmann::ordered_json;
using zortools::OneLine;

// A CP1251 text of the component as a JSON text.
Json Text(const std::string& cp1251) {
    return platform::Cp1251ToUtf8(cp1251);
}

struct Args {
    int port = 1;
    int slot = 0; // 0: no journal slot read
    std::string traceFolder;
};

bool ParseArgs(int argc, char** argv, Args& args) {
    for (int i = 1; i + 1 < argc; i += 2) {
        std::string key = argv[i], value = argv[i + 1];
        try {
            if (key == "--port")
                args.port = std::stoi(value);
            else if (key == "--slot")
                args.slot = std::stoi(value);
            else if (key == "--trace")
                args.traceFolder = value;
            else
                return false;
        } catch (const std::exception&) {
            return false;
        }
    }
    return argc % 2 == 1 && args.slot >= 0 && args.slot <= 0xFFFF;
}

// A sum to the cent, as the register keeps it: the number of its two-decimal text.
double Cents(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", value);
    return std::strtod(text, nullptr);
}

std::string Hex(unsigned value, int digits) {
    char text[16];
    std::snprintf(text, sizeof text, "%0*X", digits, value);
    return text;
}

// Days since 1899-12-30 as yyyy-mm-dd; empty for 0 (no date learned).
std::string DateText(double days) {
    if (days == 0)
        return "";
    // Civil date from days since 1970-01-01 (proleptic Gregorian).
    long z = long(days) - 25569 + 719468;
    long era = (z >= 0 ? z : z - 146096) / 146097;
    long doe = z - era * 146097;
    long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    long mp = (5 * doy + 2) / 153;
    long d = doy - (153 * mp + 2) / 5 + 1;
    long m = mp < 10 ? mp + 3 : mp - 9;
    long y = yoe + era * 400 + (m <= 2);
    char text[48];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", int(y % 10000), int(m), int(d));
    return text;
}

// The firmware checksum from the identification block, as the register keeps it.
bool ChecksumText(driver::TZOR100K& kkm, std::string& text) {
    std::array<uint8_t, 32> block{};
    if (!kkm.ReadROM(0xFFE1, 31, block))
        return false;
    int at = block[26] == 0xFF ? 23 : 29;
    text = Hex(block[at], 2) + Hex(block[at + 1], 2);
    return true;
}

int Fail(driver::TZOR100K& kkm, const Args& args, const char* step) {
    std::string text;
    kkm.GetLastErrorText(text);
    Json out{{"port", args.port},
             {"ok", false},
             {"failed", Text(step)},
             {"error", kkm.GetLastErrorCode()},
             {"errorText", Text(text)}};
    std::cout << OneLine(out) << std::endl;
    kkm.Disconnect();
    return 1;
}

int Probe(const Args& args) {
    if (!args.traceFolder.empty()) {
        platform::ForceDirectories(args.traceFolder);
        tracelog::TraceFolder = args.traceFolder + platform::PathDelim;
        tracelog::TraceEnabled = true;
    }
    driver::TZOR100K kkm;
    kkm.PortNumber = args.port;
    kkm.Disconnect();
    if (!kkm.Connect())
        return Fail(kkm, args, "Connect");

    Json out{
        {"port", args.port}, {"ok", true}, {"modelType", kkm.ModelType}, {"modelName", Text(kkm.ModelName)}};
    out["firmwareVersion"] = Hex(unsigned(kkm.FirmwareVersion) & 0xFFFF, 4);
    out["firmwareDate"] = DateText(kkm.FirmwareDate);
    std::string checksum;
    if (!ChecksumText(kkm, checksum))
        return Fail(kkm, args, "ReadROM");
    out["checksum"] = checksum;
    out["maxSum"] = kkm.MaxSum;
    out["netNumber"] = kkm.NetNumber;
    out["discountsAllowed"] = kkm.DiscountsAllowed;
    out["round5"] = kkm.Round5;

    int32_t number = 0;
    if (!kkm.GetKKMNumber(number))
        return Fail(kkm, args, "GetKKMNumber");
    out["kkmNumber"] = number;
    if (!kkm.GetKLNumber(number))
        return Fail(kkm, args, "GetKLNumber");
    out["klNumber"] = number;
    if (!kkm.GetCheckNumber(number))
        return Fail(kkm, args, "GetCheckNumber");
    out["checkNumber"] = number;
    double cash = 0;
    if (!kkm.GetDrawerCash(cash))
        return Fail(kkm, args, "GetDrawerCash");
    out["drawerCash"] = Cents(cash);
    int32_t y, mo, d, h, mi, s;
    if (!kkm.GetTimeKKM(y, mo, d, h, mi, s))
        return Fail(kkm, args, "GetTimeKKM");
    char clock[32];
    std::snprintf(clock, sizeof clock, "20%02d-%02d-%02d %02d:%02d:%02d", y, mo, d, h, mi, s);
    out["clock"] = clock;

    if (args.slot > 0) {
        int32_t oper = 0, section = 0, cashier = 0, disc = 0, hour = 0, minute = 0, credit = 0;
        double sum = 0;
        bool flag = false;
        Json slot{{"number", args.slot}};
        if (kkm.GetSlotEJ(uint16_t(args.slot), oper, section, cashier, disc, hour, minute, credit, sum,
                          flag)) {
            slot["free"] = false;
            slot["oper"] = oper;
            slot["section"] = section;
            slot["cashier"] = cashier;
            slot["disc"] = disc;
            slot["hour"] = hour;
            slot["minute"] = minute;
            slot["credit"] = credit;
            slot["sum"] = Cents(sum);
            slot["flag"] = flag;
        } else if (kkm.GetLastErrorCode() == driver::ErrNoSuchSale) {
            slot["free"] = true;
        } else {
            return Fail(kkm, args, "GetSlotEJ");
        }
        out["slot"] = slot;
    }
    std::cout << OneLine(out) << std::endl;
    kkm.Disconnect();
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    Args args;
    if (!ParseArgs(argc, argv, args)) {
        std::cerr << "usage: zorprobe --port n [--slot s] [--trace folder]\n";
        return 2;
    }
    try {
        return Probe(args);
    } catch (const std::exception& e) {
        // A packed-decimal byte the register should never hold, or a trace file that cannot be written.
        Json out{{"port", args.port}, {"ok", false}, {"exception", Text(e.what())}};
        std::cout << OneLine(out) << std::endl;
        return 1;
    }
}

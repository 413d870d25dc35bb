// zorprint --port n [--trace folder] receipt.json: prints one receipt through the driver on port n
// and writes Print's result, LastError and its text, with the register's receipt number before and
// after the run (null where it could not be read), as one JSON object; exit status 1 when the
// receipt was not printed. On posix the device of port n comes from ZOR100_COM<n>.
//
// The receipt file (UTF-8):
//   {"header": ["SHOP"], "footer": ["THANK YOU"],
//    "lines": [{"name": "MILK", "price": 12.34, "quantity": 1, "department": 1}],
//    "discount": -5, "cash": 50, "cashless": false, "return": false}
// discount is a percentage: negative a discount, positive a markup. All members but "lines" may
// be left out.
#include "Json.h"
#include "cli/CommandLine.h"
#include "driver/Check.h"
#include "driver/DriverState.h"
#include "driver/ZOR100KClass.h"
#include "platform/Exceptions.h"
#include "platform/FileSystem.h"
#include "platform/Text.h"
#include "tracelog/TraceLog.h"

#include "json/JsonLine.h"
#include <algorithm>
#include <climits>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>

namespace {

using zorprint::Json;
using zorprint::JsonError;
using zorprint::Member;
using Output = nlohmann::ordered_json;

struct Args {
    int port = 1;
    std::string traceFolder;
    std::string receipt;
};

void DefineOptions(CLI::App& app, Args& args) {
    app.add_option("--port", args.port, "the port number n, 1 or more (default 1)")
        ->type_name("N")
        ->check(CLI::Range(1, INT_MAX).description(""));
    app.add_option("--trace", args.traceFolder, "write the trace log into this folder")->type_name("FOLDER");
    app.add_option("receipt", args.receipt, "the receipt file (JSON, UTF-8)")
        ->type_name("RECEIPT")
        ->required();
}

// One receipt as read from its file, texts already in CP1251.
struct ReceiptFile {
    std::vector<std::string> header, footer;
    std::vector<driver::TSaleSlot> lines;
    int32_t discount = 0;
    double cash = 0;
    bool cashless = false;
    bool isReturn = false;
};

std::vector<std::string> Texts(const Json& v, const std::string& what) {
    std::vector<std::string> out;
    if (v.is_null())
        return out;
    for (const Json& item : zorprint::AsArray(v, what))
        out.push_back(platform::Utf8ToCp1251(zorprint::AsString(item, what + " line")));
    return out;
}

// Written as a whole number: a number with a point or an exponent is not one.
int32_t Integer(const Json& v, const std::string& what) {
    if (v.is_number_float())
        throw JsonError(what + ": a whole number expected");
    try {
        int64_t n = zorprint::AsNumber(v, what).ToInteger();
        if (n >= INT32_MIN && n <= INT32_MAX)
            return int32_t(n);
    } catch (const platform::EConvertError&) {
    }
    throw JsonError(what + ": a whole number expected");
}

driver::Money Amount(const Json& v, const std::string& what) {
    try {
        return driver::Money::FromDecimal(zorprint::AsNumber(v, what));
    } catch (const platform::EConvertError&) {
        throw JsonError(what + ": out of range");
    }
}

ReceiptFile ReadReceipt(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw JsonError("cannot read " + path);
    std::stringstream text;
    text << in.rdbuf();
    Json doc = zorprint::ParseJson(text.str());
    static const char* const known[] = {"header", "footer",   "lines", "discount",
                                        "cash",   "cashless", "return"};
    for (const auto& [key, value] : zorprint::AsObject(doc, "the receipt")) {
        if (std::find(std::begin(known), std::end(known), key) == std::end(known))
            throw JsonError("unknown member \"" + key + "\"");
    }
    ReceiptFile r;
    r.header = Texts(Member(doc, "header"), "header");
    r.footer = Texts(Member(doc, "footer"), "footer");
    if (Member(doc, "lines").is_null())
        throw JsonError("the receipt has no \"lines\"");
    int n = 0;
    for (const Json& line : zorprint::AsArray(Member(doc, "lines"), "lines")) {
        std::string what = "line " + std::to_string(++n);
        zorprint::AsObject(line, what);
        driver::TSaleSlot sale;
        sale.Name = platform::Utf8ToCp1251(zorprint::AsString(Member(line, "name"), what + " name"));
        sale.Price = Amount(Member(line, "price"), what + " price");
        sale.Quantity = Member(line, "quantity").is_null()
                            ? driver::Money::FromUnits(driver::Money::Scale)
                            : Amount(Member(line, "quantity"), what + " quantity");
        sale.Department = Member(line, "department").is_null()
                              ? 1
                              : Integer(Member(line, "department"), what + " department");
        r.lines.push_back(sale);
    }
    if (!Member(doc, "discount").is_null())
        r.discount = Integer(Member(doc, "discount"), "discount");
    if (!Member(doc, "cash").is_null())
        r.cash = Amount(Member(doc, "cash"), "cash").ToDouble();
    if (!Member(doc, "cashless").is_null())
        r.cashless = zorprint::AsBool(Member(doc, "cashless"), "cashless");
    if (!Member(doc, "return").is_null())
        r.isReturn = zorprint::AsBool(Member(doc, "return"), "return");
    return r;
}

// The register's receipt number before and after Print: a number that moved on tells that a
// receipt was closed, whatever Print answered.
struct ReceiptNumbers {
    std::optional<int32_t> before, after;
};

Output NumberOrNull(const std::optional<int32_t>& n) {
    return n ? Output(*n) : Output(nullptr);
}

// The outcome as one JSON object: where it stopped (when before Print), Print's result, the last
// error and its text, and the receipt numbers around Print.
int Report(const Args& args, const std::string& failedStep, bool printed,
           const std::optional<ReceiptNumbers>& numbers = std::nullopt) {
    const std::string& text = driver::ErrorTexts.at(std::size_t(driver::LastError));
    Output out{{"port", args.port}};
    if (!failedStep.empty())
        out["failed"] = failedStep;
    out["print"] = printed;
    out["lastError"] = driver::LastError;
    out["lastErrorText"] = platform::Cp1251ToUtf8(text);
    if (numbers) {
        out["receiptBefore"] = NumberOrNull(numbers->before);
        out["receiptAfter"] = NumberOrNull(numbers->after);
    }
    std::cout << zortools::OneLine(out) << std::endl;
    return printed ? 0 : 1;
}

int PrintReceipt(const Args& args, const ReceiptFile& r) {
    if (!args.traceFolder.empty()) {
        platform::ForceDirectories(args.traceFolder);
        tracelog::TraceFolder = args.traceFolder + platform::PathDelim;
        tracelog::TraceEnabled = true;
    }
    driver::TZOR100K kkm;
    kkm.PortNumber = args.port;
    kkm.Disconnect();
    if (!kkm.Connect())
        return Report(args, "Connect", false);

    // The order in which the add-in objects fill the buffer.
    driver::TCheck& check = *kkm.Check;
    check.ClearSales();
    for (std::size_t i = 0; i < r.lines.size(); ++i)
        if (!check.AddSale(r.lines[i]))
            return Report(args, "AddSale " + std::to_string(i + 1), false);
    check.ClearTitle();
    for (const std::string& line : r.header)
        if (!check.AddTitleLine(line))
            return Report(args, "AddTitleLine", false);
    check.ClearBottom();
    for (const std::string& line : r.footer)
        if (!check.AddBottomLine(line))
            return Report(args, "AddBottomLine", false);
    if (!check.SetCash(r.cash))
        return Report(args, "SetCash", false);
    if (!check.SetDiscount(r.discount))
        return Report(args, "SetDiscount", false);
    check.Credit = r.cashless;
    check.SetReturn(r.isReturn);

    // The numbers are read outside the run; the read after it keeps the run's LastError.
    auto receiptNumber = [&kkm]() -> std::optional<int32_t> {
        int32_t number = 0;
        if (kkm.GetCheckNumber(number))
            return number;
        return std::nullopt;
    };
    ReceiptNumbers numbers;
    numbers.before = receiptNumber();
    bool printed = check.Print(true);
    int32_t error = driver::LastError;
    numbers.after = receiptNumber();
    driver::LastError = error;
    kkm.Disconnect();
    return Report(args, "", printed, numbers);
}

} // namespace

int main(int argc, char** argv) {
    Args args;
    CLI::App app("Prints one receipt through the driver and writes Print's result, LastError and its "
                 "text as one JSON object.",
                 "zorprint");
    DefineOptions(app, args);
    if (std::optional<int> status = zortools::ParseCommandLine(app, argc, argv, 2))
        return *status;
    ReceiptFile receipt;
    try {
        receipt = ReadReceipt(args.receipt);
    } catch (const JsonError& e) {
        Output out{{"port", args.port}, {"failed", "receipt file"}, {"print", false}, {"message", e.what()}};
        std::cout << zortools::OneLine(out) << std::endl;
        return 1;
    }
    try {
        return PrintReceipt(args, receipt);
    } catch (const std::exception& e) {
        Output out{{"port", args.port}, {"print", false}, {"exception", platform::Cp1251ToUtf8(e.what())}};
        std::cout << zortools::OneLine(out) << std::endl;
        return 1;
    }
}

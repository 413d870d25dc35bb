// dbfdump [--charset 866|1251] [--filter TEXT] TABLE: prints a dBase table as the component reads
// it, as JSON lines in UTF-8: first the field definitions, then one object per visible record
// (texts as read, numbers, dates as yyyy-mm-dd, Booleans, null for no value or for a number JSON
// cannot hold).
//
// Exit status: 0 done, 1 the table could not be opened or a value could not be read, 2 usage.
#include "cli/CommandLine.h"
#include "dbf/TbDBF.h"
#include "dbfdump/TableJson.h"
#include "platform/Text.h"

#include "json/JsonLine.h"
#include <iostream>
#include <string>

namespace {

struct Args {
    std::string charset;
    std::string filter;
    std::string table;
};

void DefineOptions(CLI::App& app, Args& args) {
    app.add_option("--charset", args.charset, "the code page of the table's texts (default 866)")
        ->type_name("866|1251")
        ->check(CLI::IsMember({"866", "1251"}).description(""));
    app.add_option("--filter", args.filter, "show only the records that pass this filter")->type_name("TEXT");
    app.add_option("table", args.table, "the dBase file")->type_name("TABLE")->required();
}

// Arguments arrive in the system's code page: UTF-8 here, the ANSI code page on Windows.
std::string FromArgument(const std::string& argument) {
#ifdef _WIN32
    return argument;
#else
    return platform::Utf8ToCp1251(argument);
#endif
}

int Dump(dbf::TTbDBF& table) {
    try {
        table.Open();
    } catch (const std::exception& e) {
        std::cerr << platform::Cp1251ToUtf8(e.what()) << "\n";
        return 1;
    }
    try {
        std::cout << zortools::CompactLine(dbfdump::Definitions(table)) << "\n";
        for (table.First(); !table.EndOfTable(); table.Next())
            std::cout << zortools::CompactLine(dbfdump::Record(table)) << "\n";
        table.Close();
    } catch (const std::exception& e) {
        std::cout.flush();
        std::cerr << platform::Cp1251ToUtf8(e.what()) << "\n";
        return 1;
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    Args args;
    CLI::App app("Prints a dBase table as the component reads it, as JSON lines.", "dbfdump");
    DefineOptions(app, args);
    if (std::optional<int> status = zortools::ParseCommandLine(app, argc, argv, 2))
        return *status;

    dbf::TTbDBF table;
    if (args.charset == "1251")
        table.SetCharSet(dbf::csCp1251);
    if (app.count("--filter")) {
        table.SetFilter(FromArgument(args.filter));
        table.SetFiltered(true);
    }
    table.SetTableName(FromArgument(args.table));
    return Dump(table);
}

// dbfdump: prints a dBase table as the component reads it, as JSON lines in UTF-8: first the field
// definitions, then one object per visible record (texts as read, numbers, dates as yyyy-mm-dd,
// Booleans, null for no value).
//
//   dbfdump [--charset 866|1251] [--filter TEXT] TABLE
//
// Exit status: 0 done, 1 the table could not be opened or a value could not be read, 2 usage.
#include "dataset/DatabaseError.h"
#include "dbf/TbDBF.h"
#include "platform/Convert.h"
#include "platform/Text.h"

#include <charconv>
#include <cstdio>
#include <iostream>
#include <string>

namespace {

using namespace dataset;

// A JSON string of a Windows-1251 text.
std::string Json(const std::string& cp1251) {
    std::string out(1, '"');
    for (char c : platform::Cp1251ToUtf8(cp1251)) {
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        default:
            if (static_cast<unsigned char>(c) < 0x20) {
                char escape[8];
                std::snprintf(escape, sizeof escape, "\\u%04x", static_cast<unsigned char>(c));
                out += escape;
            } else {
                out.push_back(c);
            }
        }
    }
    out.push_back('"');
    return out;
}

std::string JsonNumber(double value) {
    char buffer[64];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, end);
}

// The decimals of a numeric column, as its display format shows them.
int Decimals(const TDataSet& table, const TFieldDef& def) {
    auto* field = dynamic_cast<const TFloatField*>(table.FindField(def.Name));
    if (!field || field->FieldNo() != def.FieldNo)
        return 0;
    std::size_t point = field->DisplayFormat().find('.');
    return point == std::string::npos ? 0 : int(field->DisplayFormat().size() - point - 1);
}

std::string DefinitionsLine(const TDataSet& table) {
    std::string line = "{\"fields\":[";
    for (int i = 0; i < table.FieldDefs().Count(); ++i) {
        const TFieldDef& def = table.FieldDefs()[i];
        line += i ? ",{\"name\":" : "{\"name\":";
        line += Json(def.Name);
        line += ",\"type\":\"";
        line += FieldTypeName(def.DataType);
        line += "\",\"size\":";
        line += std::to_string(def.Size);
        line += ",\"decimals\":";
        line += std::to_string(Decimals(table, def));
        line += "}";
    }
    line += "]}";
    return line;
}

std::string Value(TField& field) {
    if (field.IsNull())
        return "null";
    switch (field.DataType()) {
    case ftFloat:
        return JsonNumber(field.AsFloat());
    case ftDate: {
        int y, m, d;
        platform::DecodeDate(field.AsDateTime(), y, m, d);
        char text[16];
        std::snprintf(text, sizeof text, "\"%04d-%02d-%02d\"", y, m, d);
        return text;
    }
    case ftBoolean:
        return field.AsBoolean() ? "true" : "false";
    default:
        return Json(field.AsString());
    }
}

std::string RecordLine(TDataSet& table) {
    std::string line = "{";
    for (int i = 0; i < table.FieldCount(); ++i) {
        TField& field = table.Fields(i);
        if (i)
            line += ",";
        line += Json(field.FieldName());
        line += ":";
        line += Value(field);
    }
    line += "}";
    return line;
}

int Usage() {
    std::cerr << "usage: dbfdump [--charset 866|1251] [--filter TEXT] TABLE\n";
    return 2;
}

// Arguments arrive in the system's code page: UTF-8 here, the ANSI code page on Windows.
std::string FromArgument(const char* argument) {
#ifdef _WIN32
    return argument;
#else
    return platform::Utf8ToCp1251(argument);
#endif
}

} // namespace

int main(int argc, char** argv) {
    dbf::TTbDBF table;
    std::string path;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--charset" && i + 1 < argc) {
            std::string charset = argv[++i];
            if (charset == "866")
                table.SetCharSet(dbf::csDos886);
            else if (charset == "1251")
                table.SetCharSet(dbf::csCp1251);
            else
                return Usage();
        } else if (arg == "--filter" && i + 1 < argc) {
            table.SetFilter(FromArgument(argv[++i]));
            table.SetFiltered(true);
        } else if (arg.rfind("--", 0) == 0 || !path.empty()) {
            return Usage();
        } else {
            path = FromArgument(argv[i]);
        }
    }
    if (path.empty())
        return Usage();

    table.SetTableName(path);
    try {
        table.Open();
    } catch (const std::exception& e) {
        std::cerr << platform::Cp1251ToUtf8(e.what()) << "\n";
        return 1;
    }
    try {
        std::cout << DefinitionsLine(table) << "\n";
        for (table.First(); !table.EndOfTable(); table.Next())
            std::cout << RecordLine(table) << "\n";
        table.Close();
    } catch (const std::exception& e) {
        std::cout.flush();
        std::cerr << platform::Cp1251ToUtf8(e.what()) << "\n";
        return 1;
    }
    return 0;
}

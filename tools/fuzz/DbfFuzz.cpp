// Fuzz target, the heavy one: arbitrary bytes opened as a dBase table, walked both ways with every field read
// in every way its type offers, filtered, searched and edited. Its time goes into the failing reads,
// each an exception, so fields are read on one walk only. Any error must come as one of the component's
// exceptions; anything else (a crash, a leak, a sanitizer report, another exception) is a finding.
#include "FilterForm.h"
#include "ScratchTable.h"
#include "dataset/DatabaseError.h"
#include "dbf/TbDBF.h"
#include "platform/Exceptions.h"

#include <cstdint>
#include <string>
#include <vector>

namespace {

using namespace dataset;

template <class F> void Try(F f) {
    try {
        f();
    } catch (const platform::Exception&) {
    }
}

void ReadFields(TDataSet& table) {
    for (int i = 0; i < table.FieldCount(); ++i) {
        TField& field = table.Fields(i);
        Try([&] { field.IsNull(); });
        Try([&] { field.AsString(); });
        Try([&] { field.DisplayText(); });
        Try([&] { field.AsFloat(); });
        Try([&] { field.AsInteger(); });
        Try([&] { field.AsBoolean(); });
        Try([&] { field.AsDateTime(); });
    }
}

// Both ways; every field read in every way at every record on the way forward, or the records only
// visited. The fields of a record read the same whichever way it was reached.
void Walk(dbf::TTbDBF& table, bool read) {
    for (table.First(); !table.EndOfTable(); table.Next())
        if (read)
            ReadFields(table);
    for (table.Last(); !table.Bof(); table.Prior()) {
    }
}

// A few filters over the table's own columns.
std::vector<std::string> Filters(const TDataSet& table, uint8_t selector) {
    std::vector<std::string> filters = {"", "rock", "XYZ = 5"};
    const char* forms[] = {"%s = 1", "%s >= 20090101 and %s <> T", "%s #< 12:30 or %s <= 2.5",
                           "%s > B OR %s = 0 AND %s < 9", "%s <>T and %s >=T or %s > "};
    for (int i = 0; i < table.FieldDefs().Count() && i < 3; ++i) {
        filters.push_back(fuzz::FilterOver(forms[(selector + i) % 5], table.FieldDefs()[i].Name));
    }
    return filters;
}

void Edit(dbf::TTbDBF& table) {
    Try([&] {
        table.Append();
        for (int i = 0; i < table.FieldCount(); ++i)
            Try([&] { table.Fields(i).SetAsString("1"); });
        table.Post();
    });
    Try([&] { table.Cancel(); });
    Try([&] {
        table.First();
        table.Edit();
        for (int i = 0; i < table.FieldCount(); ++i)
            Try([&] { table.Fields(i).SetAsFloat(-12.345); });
        table.Post();
    });
    Try([&] { table.Cancel(); });
    Try([&] {
        table.Last();
        table.Delete();
    });
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    fuzz::ScratchTable::Write(data, size);
    const uint8_t selector = size ? data[size - 1] : 0;
    dbf::TTbDBF table;
    table.SetTableName(fuzz::ScratchTable::Path());
    table.SetCharSet(selector & 1 ? dbf::csCp1251 : dbf::csDos886);
    table.SetReadOnly(selector & 2);
    try {
        table.Open();
    } catch (const platform::Exception&) {
        return 0;
    }
    Try([&] { Walk(table, true); });
    // Under the filters the fields read as they do unfiltered: the walks only visit.
    for (const std::string& filter : Filters(table, selector)) {
        table.SetFilter(filter);
        table.SetFiltered(true);
        Try([&] { Walk(table, false); });
        table.SetFiltered(false);
        Try([&] {
            if (table.FindFirst())
                table.FindNext();
            table.FindLast();
            table.FindPrior();
        });
    }
    Try([&] {
        table.SetRecNo(2);
        TBookmark bookmark = table.GetBookmark();
        table.Last();
        table.GotoBookmark(bookmark);
    });
    Edit(table);
    Try([&] { table.Close(); });
    return 0;
}

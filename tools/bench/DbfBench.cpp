// The receipt read loop over a table of 100 000 rows: each row's NAME, PRICE, KOLVO and OTDEL read
// through FieldByName, as the main object reads "Check.dbf".
//
//   dbf_bench [--table PATH] [benchmark options]   the walk (a generated table unless PATH)
//   dbf_bench --write-table PATH                   writes the generated table and ends
#include "ReceiptTable.h"
#include "dbf/TbDBF.h"

#include <benchmark/benchmark.h>
#include <cstring>
#include <filesystem>
#include <iostream>

namespace {

constexpr int Rows = 100000;
std::string tablePath;

void WalkReceiptTable(benchmark::State& state) {
    dbf::TTbDBF table;
    table.SetTableName(tablePath);
    int64_t records = 0;
    double sum = 0;
    for (auto _ : state) {
        table.Open();
        for (table.First(); !table.EndOfTable(); table.Next()) {
            std::string name = table.FieldByName("NAME").AsString();
            double price = table.FieldByName("PRICE").AsFloat();
            double quantity = table.FieldByName("KOLVO").AsFloat();
            int department = table.FieldByName("OTDEL").AsInteger();
            benchmark::DoNotOptimize(name.data());
            sum += price * quantity + department;
            ++records;
        }
        table.Close();
    }
    benchmark::DoNotOptimize(sum);
    state.SetItemsProcessed(records);
    state.counters["records_per_second"] = benchmark::Counter(double(records), benchmark::Counter::kIsRate);
}

BENCHMARK(WalkReceiptTable)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    std::vector<char*> args;
    for (int i = 0; i < argc; ++i) {
        if (std::strcmp(argv[i], "--write-table") == 0 && i + 1 < argc)
            return WriteReceiptTable(argv[i + 1], Rows) ? 0 : 1;
        if (std::strcmp(argv[i], "--table") == 0 && i + 1 < argc)
            tablePath = argv[++i];
        else
            args.push_back(argv[i]);
    }
    bool generated = tablePath.empty();
    if (generated) {
        tablePath = (std::filesystem::temp_directory_path() / "zor-bench-Check.dbf").string();
        if (!WriteReceiptTable(tablePath, Rows)) {
            std::cerr << "cannot write " << tablePath << "\n";
            return 1;
        }
    }
    int count = int(args.size());
    benchmark::Initialize(&count, args.data());
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (generated)
        std::filesystem::remove(tablePath);
    return 0;
}

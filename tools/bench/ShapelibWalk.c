/* The receipt read loop by a plain C loop over shapelib's DBF reader: every live record's NAME,
 * PRICE, KOLVO and OTDEL (fields 0 to 3). Prints the best of the runs in records per second.
 *
 *   dbf_bench_shapelib TABLE [RUNS] */
#include <shapefil.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

static double Now(void) {
    struct timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return (double)ts.tv_sec + (double)ts.tv_nsec / 1e9;
}

int main(int argc, char** argv) {
    if (argc < 2) {
        fprintf(stderr, "usage: dbf_bench_shapelib TABLE [RUNS]\n");
        return 2;
    }
    int runs = argc > 2 ? atoi(argv[2]) : 5;
    double best = 0, sum = 0;
    long records = 0;
    for (int run = 0; run < runs; ++run) {
        double start = Now();
        DBFHandle dbf = DBFOpen(argv[1], "rb");
        if (!dbf) {
            fprintf(stderr, "cannot open %s\n", argv[1]);
            return 1;
        }
        int count = DBFGetRecordCount(dbf);
        records = 0;
        char name[64];
        for (int i = 0; i < count; ++i) {
            if (DBFIsRecordDeleted(dbf, i))
                continue;
            strncpy(name, DBFReadStringAttribute(dbf, i, 0), sizeof name - 1);
            name[sizeof name - 1] = '\0';
            double price = DBFReadDoubleAttribute(dbf, i, 1);
            double quantity = DBFReadDoubleAttribute(dbf, i, 2);
            int department = DBFReadIntegerAttribute(dbf, i, 3);
            sum += price * quantity + department + name[0];
            ++records;
        }
        DBFClose(dbf);
        double rate = (double)records / (Now() - start);
        if (rate > best)
            best = rate;
    }
    printf("%.0f\n", best);
    return sum == 0.123 ? 1 : 0; /* keeps the reads */
}

"""The receipt read loop by dbfread: every live record's NAME, PRICE, KOLVO and OTDEL.
Prints the best of the runs in records per second.

    dbfread_walk.py TABLE [RUNS]
"""
import sys
import time

from dbfread import DBF


def walk(path):
    records = 0
    total = 0.0
    for record in DBF(path, encoding="cp866", load=False):
        name = record["NAME"]
        total += record["PRICE"] * record["KOLVO"] + record["OTDEL"] + len(name)
        records += 1
    return records


def main():
    path = sys.argv[1]
    runs = int(sys.argv[2]) if len(sys.argv) > 2 else 3
    best = 0.0
    for _ in range(runs):
        start = time.perf_counter()
        records = walk(path)
        best = max(best, records / (time.perf_counter() - start))
    print(f"{best:.0f}")


if __name__ == "__main__":
    main()

#!/usr/bin/env python3
"""Writes the three receipt tables of the main object into a folder, as a 1C configuration does:
"Check.dbf" (NAME C 40, PRICE N 12.2, KOLVO N 10.3, OTDEL N 2), "CheckZG.dbf" and "CheckKN.dbf"
(NAME C 18), dBase III files with DOS 866 texts.

    receipt-tables.py FOLDER RECEIPT.json

The receipt file is zorprint's (UTF-8): {"header": [...], "footer": [...],
"lines": [{"name": ..., "price": ..., "quantity": ..., "department": ...}]}; a line with
"deleted": true is written as a deleted row. Members other than these are ignored.
"""
import json
import os
import struct
import sys


def table(columns, rows):
    record_size = 1 + sum(length for _, _, length, _ in columns)
    header = struct.pack("<BBBBIHH20x", 0x03, 126, 1, 1, len(rows), 32 + 32 * len(columns) + 1, record_size)
    for name, kind, length, decimals in columns:
        header += struct.pack("<11sc4xBB14x", name.encode("ascii"), kind.encode("ascii"), length, decimals)
    body = b"".join(rows)
    return header + b"\r" + body + b"\x1a"


def text(value, length):
    data = str(value).encode("cp866")[:length]
    return data.ljust(length, b" ")


def number(value, length, decimals):
    return (f"{float(value):.{decimals}f}" if decimals else str(int(value))).encode("ascii").rjust(length)[:length]


def flag(row):
    return b"*" if row.get("deleted") else b" "


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    folder, receipt_file = sys.argv[1:]
    with open(receipt_file, encoding="utf-8") as f:
        receipt = json.load(f)
    os.makedirs(folder, exist_ok=True)
    sales = [flag(line) + text(line["name"], 40) + number(line["price"], 12, 2) +
             number(line.get("quantity", 1), 10, 3) + number(line.get("department", 1), 2, 0)
             for line in receipt.get("lines", [])]
    columns = [("NAME", "C", 40, 0), ("PRICE", "N", 12, 2), ("KOLVO", "N", 10, 3), ("OTDEL", "N", 2, 0)]
    files = {"Check.dbf": table(columns, sales)}
    for name, key in (("CheckZG.dbf", "header"), ("CheckKN.dbf", "footer")):
        lines = [line if isinstance(line, dict) else {"name": line} for line in receipt.get(key, [])]
        files[name] = table([("NAME", "C", 18, 0)], [flag(line) + text(line["name"], 18) for line in lines])
    for name, data in files.items():
        with open(os.path.join(folder, name), "wb") as f:
            f.write(data)


if __name__ == "__main__":
    main()

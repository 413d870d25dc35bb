"""What the end-to-end receipt runs share (refused-close.sh, dead-after-close.sh): an object's calls
written with the answer each must give, and the checks of every run listed in the work folder's
runs.list (lines "NAME OBJECT SCRIPT SECONDS", from receipt_run in lib.sh)."""
import json


def call(method, *args, **extra):
    return dict({"op": "call", "method": method, "args": list(args)}, **extra)


def main_start(port, tables, credit):
    """The main object's properties for the sample tables, and TakePort."""
    calls = [({"op": "set", "prop": p, "value": v}, None) for p, v in
             [("NomerPort", int(port)), ("PathDBF", tables), ("IsEnabled", 1), ("KkmNetNum", 0),
              ("Discount", 0), ("Credit", credit)]]
    return calls + [(call("TakePort"), 1)]


def second_start(port, device):
    """The second object's Open (its DeviceID saved as "id") and a receipt of two lines."""
    return [(call("Open", {"array": [int(port), 9600, 3, None, 30, "1234", "30", None, None]}, "",
                  save={"id": 1}), True),
            (call("OpenCheck", device, True, False, False, None, None), True),
            (call("PrintFiscalString", device, "Молоко", 3, 3.33, 9.99, 1, 0), True),
            (call("PrintFiscalString", device, "Хлеб", 1, 10.0, 10.0, 2, 0), True)]


def printed_receipt(obj, cashless):
    """What the receipt of main_start or second_start prints, once."""
    payment = "БЕЗНАЛИЧНЫМИ" if cashless else "НАЛИЧНЫМИ"
    if obj == "main":
        return ["МАГАЗИН", "Молоко", "12.50  ОТД 1", "Хлеб", "2.500 x 3.20 = 8.00  ОТД 2", "ИТОГ 20.50", payment,
                "СПАСИБО", "ЧЕК N 43"]
    return ["Молоко", "3.000 x 3.33 = 9.99  ОТД 1", "Хлеб", "10.00  ОТД 2", "ИТОГ 19.99", payment, "ЧЕК N 43"]


def write_calls(path, calls):
    """The calls of (call, want) pairs, one JSON line each."""
    with open(path, "w", encoding="utf-8") as f:
        f.write("".join(json.dumps(c, ensure_ascii=False) + "\n" for c, _ in calls))


def write_script(work, name, calls):
    """NAME.script, the calls, and NAME.want, the answer each must give (None: any, as long as the
    call itself succeeds; for the last-error calls the code and its text)."""
    write_calls(f"{work}/{name}.script", calls)
    with open(f"{work}/{name}.want", "w", encoding="utf-8") as f:
        json.dump([w for _, w in calls], f, ensure_ascii=False)


def _value(v):
    return v.get("value") if isinstance(v, dict) else v


def _json_lines(path):
    """The file's JSON lines; one that is not JSON stays as its text."""
    def one(text):
        try:
            return json.loads(text)
        except ValueError:
            return {"text": text}
    try:
        return [one(l) for l in open(path, encoding="utf-8", errors="replace") if l.strip()]
    except OSError:
        return []


def _tail(path, n):
    try:
        lines = open(path, encoding="utf-8", errors="replace").read().splitlines()
    except OSError:
        return ["<none>"]
    return lines[-n:] or ["<empty>"]


def _wrong_answers(work, name, script):
    calls = [json.loads(l) for l in open(f"{work}/{script}.script", encoding="utf-8") if l.strip()]
    want = json.load(open(f"{work}/{script}.want", encoding="utf-8"))
    out = _json_lines(f"{work}/{name}.out")
    bad = []
    if not out or out[0].get("op") != "init" or out[0].get("hr") != 0:
        bad.append(f"Init: {out[:1]}")
    lines = out[1:1 + len(calls)]
    if len(lines) < len(calls):
        bad.append(f"{len(lines)} answers to {len(calls)} calls")
    for c, w, line in zip(calls, want, lines):
        label = c.get("method") or f"set {c.get('prop')}"
        got = _value(line.get("result"))
        if c.get("method") == "GetLastError":
            got = [got, _value((line.get("params") or [None])[0])]
        if line.get("hr") != 0 or "error" in line:
            bad.append(f"{label}: {line}")
        elif w is not None and got != w:
            bad.append(f"{label}: {got!r}, want {w!r}")
    return bad


def _wrong_receipts(work, name, lines, trace_line):
    printed = [l.strip() for l in open(f"{work}/{name}.printed", encoding="utf-8") if l.strip()]
    count = sum(l.startswith("ЧЕК N") for l in printed)
    problems = []
    if count != 1:
        problems.append(f"{count} receipts printed")
    if printed != lines:
        problems.append("printed:\n        " + "\n        ".join(printed or ["<nothing>"]))
    trace = open(f"{work}/{name}.trace", encoding="utf-8", errors="replace").read()
    if trace_line and trace_line not in trace:
        problems.append(f"no trace line \"{trace_line}\"")
    return problems


def check_runs(work, receipts, answers, printed, trace_line=None):
    """Prints "ok ..." or "FAIL ..." (with indented details) for every run: its calls' answers
    (described by answers(script)), and one receipt printed, receipts[object] (described by
    printed), with the trace line when one is given."""
    for run in open(f"{work}/runs.list", encoding="utf-8"):
        name, obj, script, seconds = run.split()
        bad = _wrong_answers(work, name, script)
        problems = _wrong_receipts(work, name, receipts[obj], trace_line)
        print(f"{'FAIL' if bad else 'ok'} {name} ({seconds} s): {answers(script)}" +
              "".join("\n      " + b for b in bad))
        print(f"{'FAIL' if problems else 'ok'} {name}: {printed}" + "".join("\n      " + p for p in problems))
        if bad or problems:
            print(f"    {name}, zorsim's frames (last 30) and the trace log (last 30):\n        " +
                  "\n        ".join(_tail(f"{work}/{name}.log", 30) + ["--"] + _tail(f"{work}/{name}.trace", 30)))

#!/usr/bin/env python3
"""Runs the win32 serial-port tests under Wine against a pseudo-terminal mapped to a COM port.

This side holds the pty's master, answers the test program's requests and tells it the slave's
line settings as termios has them (tcgetattr on the master gives the slave's):
  'Q' -> "<baud> CS<n> <CRTSCTS|-> <M|S|O|E|N>\\n"   (parity: mark, space, odd, even, none)
  'F' -> the five bytes "12345"
usage: wine_serial_line.py <wine-run.sh> <test program> [COM number]
"""
import os
import select
import subprocess
import sys
import termios
import time

CMSPAR = 0o10000000000
SPEEDS = {getattr(termios, "B%d" % b): str(b) for b in (1200, 2400, 4800, 9600, 19200, 38400, 57600, 115200)}


def describe(fd):
    iflag, oflag, cflag, lflag, ispeed, ospeed, cc = termios.tcgetattr(fd)
    size = {termios.CS5: 5, termios.CS6: 6, termios.CS7: 7, termios.CS8: 8}[cflag & termios.CSIZE]
    if cflag & CMSPAR:
        parity = "M" if cflag & termios.PARODD else "S"
    elif cflag & termios.PARENB:
        parity = "O" if cflag & termios.PARODD else "E"
    else:
        parity = "N"
    rtscts = "CRTSCTS" if cflag & termios.CRTSCTS else "-"
    return "%s CS%d %s %s\n" % (SPEEDS.get(ospeed, "?"), size, rtscts, parity)


def map_port(wine_run, prefix, number, device):
    env = dict(os.environ, WINEPREFIX=prefix, WINEDEBUG="-all")
    subprocess.run([wine_run, "reg", "add", r"HKLM\Software\Wine\Ports", "/v", "COM%d" % number,
                    "/d", device, "/f"], env=env, check=True, stdout=subprocess.DEVNULL, timeout=120)
    link = os.path.join(prefix, "dosdevices", "com%d" % number)
    if os.path.lexists(link):
        os.remove(link)
    os.symlink(device, link)
    # The mount manager maps the port from the registry when the prefix's server starts again.
    subprocess.run(["wineserver", "-w"], env=env, timeout=120)


def main():
    wine_run, program = sys.argv[1], sys.argv[2]
    number = int(sys.argv[3]) if len(sys.argv) > 3 else 33
    prefix = os.environ.get("WINEPREFIX") or os.path.join(os.path.dirname(os.path.abspath(wine_run)), "..",
                                                             "build", "wine")
    prefix = os.path.abspath(prefix)
    subprocess.run([os.path.join(os.path.dirname(wine_run), "wine-prefix.sh")], check=True,
                   stdout=subprocess.DEVNULL, env=dict(os.environ, WINEPREFIX=prefix), timeout=400)

    master, slave = os.openpty()
    device = os.ttyname(slave)
    map_port(wine_run, prefix, number, device)

    env = dict(os.environ, WINEPREFIX=prefix, ZOR_TEST_LINE_PORT="\\\\.\\COM%d" % number)
    test = subprocess.Popen([wine_run, program, "--gtest_filter=Win32SerialLine.*"], env=env)
    deadline = time.monotonic() + 240
    while test.poll() is None and time.monotonic() < deadline:
        ready, _, _ = select.select([master], [], [], 0.1)
        if not ready:
            continue
        try:
            data = os.read(master, 256)
        except OSError:
            continue
        for byte in data:
            if byte == ord("Q"):
                os.write(master, describe(master).encode())
            elif byte == ord("F"):
                os.write(master, b"12345")
    if test.poll() is None:
        test.kill()
        print("the test program did not end", file=sys.stderr)
        return 1
    os.close(slave)
    os.close(master)
    return test.returncode


if __name__ == "__main__":
    sys.exit(main())

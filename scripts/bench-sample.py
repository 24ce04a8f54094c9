#!/usr/bin/env python3
"""Follows one process chain (programs that exec one another under one process id) until it
ends: for each program name, the peak resident memory seen (VmHWM) and the wall time spent.
Usage: bench-sample.py PID"""
import sys
import time

pid = sys.argv[1]
peak = {}
spent = {}
last_name, last_t = None, time.monotonic()
while True:
    try:
        with open(f"/proc/{pid}/status") as f:
            status = f.read()
    except OSError:
        break
    fields = dict(line.split(":", 1) for line in status.splitlines() if ":" in line)
    if fields.get("State", "").strip().startswith("Z"):
        break
    name = fields.get("Name", "?").strip()
    hwm = fields.get("VmHWM")
    now = time.monotonic()
    if last_name is not None:
        spent[last_name] = spent.get(last_name, 0.0) + (now - last_t)
    last_name, last_t = name, now
    if hwm:
        kb = int(hwm.split()[0])
        peak[name] = max(peak.get(name, 0), kb)
    time.sleep(0.0002)
# A name caught halfway through a program start has no memory of its own yet: left out.
for name in sorted(n for n in peak if peak[n] > 0):
    print(f"PEAK_KB {name} {peak[name]} SECONDS {spent.get(name, 0.0):.2f}")

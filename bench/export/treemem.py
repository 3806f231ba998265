#!/usr/bin/env python3
"""Runs a command and samples the memory of its whole process tree every 20 ms.

Prints one line on stderr at the end: "peak_rss_kb=N peak_pss_kb=M processes=K wall_s=S", where RSS
is the sum of every process's resident set (shared pages counted in each process) and PSS the sum
of their proportional sets (shared pages divided among their users): the tree's real footprint.

    treemem.py [--stop-after SECONDS] -- COMMAND...
With --stop-after the command is sent SIGTERM after that many seconds (a long book need not be
spoken whole to show its memory). The exit code is the command's.
"""
import os
import signal
import subprocess
import sys
import time


def children_map():
    parents = {}
    for entry in os.listdir('/proc'):
        if not entry.isdigit():
            continue
        try:
            with open(f'/proc/{entry}/stat') as f:
                fields = f.read().rsplit(')', 1)[1].split()
            parents[int(entry)] = int(fields[1])
        except (OSError, IndexError, ValueError):
            pass
    return parents


def tree(root):
    parents = children_map()
    found = {root}
    grew = True
    while grew:
        grew = False
        for pid, parent in parents.items():
            if parent in found and pid not in found:
                found.add(pid)
                grew = True
    return found


def memory(pid):
    rss = pss = 0
    try:
        with open(f'/proc/{pid}/smaps_rollup') as f:
            for line in f:
                if line.startswith('Rss:'):
                    rss = int(line.split()[1])
                elif line.startswith('Pss:'):
                    pss = int(line.split()[1])
    except OSError:
        pass
    return rss, pss


def main():
    args = sys.argv[1:]
    stop_after = None
    if args[:1] == ['--stop-after']:
        stop_after = float(args[1])
        args = args[2:]
    if args[:1] == ['--']:
        args = args[1:]
    start = time.monotonic()
    child = subprocess.Popen(args)
    peak_rss = peak_pss = peak_count = 0
    stopped = False
    while child.poll() is None:
        pids = tree(child.pid)
        total_rss = total_pss = 0
        for pid in pids:
            rss, pss = memory(pid)
            total_rss += rss
            total_pss += pss
        peak_rss = max(peak_rss, total_rss)
        peak_pss = max(peak_pss, total_pss)
        peak_count = max(peak_count, len(pids))
        if stop_after is not None and not stopped and time.monotonic() - start >= stop_after:
            child.send_signal(signal.SIGTERM)
            stopped = True
        time.sleep(0.02)
    wall = time.monotonic() - start
    print(f'peak_rss_kb={peak_rss} peak_pss_kb={peak_pss} processes={peak_count} wall_s={wall:.2f}', file=sys.stderr)
    sys.exit(child.returncode if child.returncode >= 0 else 128 - child.returncode)


main()

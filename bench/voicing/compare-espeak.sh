#!/bin/sh
# The first sound of the same words from espeak-ng's own command line, for comparison with the
# reader's interface voice (voicing_bench): the time from starting `espeak-ng --stdout` until
# the first byte of audio after the WAV header arrives on its output, over RUNS runs (default 10),
# and their median. Usage: bench/voicing/compare-espeak.sh [RUNS]
set -eu
runs=${1:-10}
python3 - "$runs" <<'PY'
import statistics, subprocess, sys, time
words = "Navigation, submenu, 2 of 9"
times = []
for _ in range(int(sys.argv[1])):
    start = time.monotonic()
    process = subprocess.Popen(["espeak-ng", "-v", "en-us", "--stdout", words], stdout=subprocess.PIPE)
    got = 0
    while got <= 44:
        chunk = process.stdout.read1(4096)
        if not chunk:
            break
        got += len(chunk)
    times.append((time.monotonic() - start) * 1000)
    process.stdout.read()
    process.wait()
print("espeak-ng --stdout, first audio byte: median %.1f ms (min %.1f, max %.1f, %d runs)"
      % (statistics.median(times), min(times), max(times), len(times)))
PY

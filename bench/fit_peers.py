#!/usr/bin/env python3
"""The fits of bench_fit with numpy and scipy on the same data, for comparison: seconds per
fit (the data made beforehand, as bench_fit makes it), the median of a few runs; and
numpy.loadtxt of the table bench_document reads.
    python3 bench/fit_peers.py [POINTS...]      (default 100000 1000000)"""
import math
import os
import statistics
import sys
import tempfile
import time

import numpy as np
from scipy.optimize import curve_fit


def data(curve, points):
    i = np.arange(points)
    x = 0.1 + 10.0 * i / points
    return x, curve(x) + 1e-3 * np.sin(37.0 * i)


def timed(run, repeats=3):
    times = []
    for _ in range(repeats):
        start = time.perf_counter()
        run()
        times.append(time.perf_counter() - start)
    return statistics.median(times)


def loadtxt_row(rows):
    """numpy.loadtxt of the table bench_document reads, from a file: t, sin t, cos t."""
    with tempfile.NamedTemporaryFile("w", suffix=".csv", delete=False) as out:
        out.write("t,u,v\n")
        for i in range(rows):
            t = i * 1e-3
            out.write(f"{t:.6g},{math.sin(t):.17g},{math.cos(t):.17g}\n")
        path = out.name
    try:
        run = lambda: np.loadtxt(path, delimiter=",", skiprows=1)
        print(f"table   {rows:>8}  numpy.loadtxt  {1e3 * timed(run):9.1f} ms")
    finally:
        os.unlink(path)


def main():
    sizes = [int(a) for a in sys.argv[1:]] or [100000, 1000000]
    cubic = lambda x: 1.0 - 2.0 * x + 0.5 * x ** 3
    decay = lambda x: 2.0 * np.exp(-0.7 * x)
    offset = lambda x: 2.0 * np.exp(-0.7 * x) + 0.5
    for n in sizes:
        x, y = data(cubic, n)
        print(f"poly:3  {n:>8}  numpy.polyfit  {1e3 * timed(lambda: np.polyfit(x, y, 3)):9.1f} ms")
        print(f"poly:10 {n:>8}  numpy.polyfit  {1e3 * timed(lambda: np.polyfit(x, y, 10)):9.1f} ms")
        x, y = data(decay, n)
        # curve_fit from the log-linear line's start, as bench_fit's exp starts.
        b, ln_a = np.polyfit(x, np.log(np.abs(y)), 1)
        p0 = [math.exp(ln_a), b]
        run = lambda: curve_fit(lambda t, a, b: a * np.exp(b * t), x, y, p0=p0)
        print(f"exp     {n:>8}  scipy.curve_fit {1e3 * timed(run):8.1f} ms")
        x, y = data(offset, n)
        run = lambda: curve_fit(lambda t, a, b, c: a * np.exp(-b * t) + c, x, y, p0=[1, 1, 1])
        print(f"model3  {n:>8}  scipy.curve_fit {1e3 * timed(run):8.1f} ms")
    loadtxt_row(max(sizes))


main()

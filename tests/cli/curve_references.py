#!/usr/bin/env python3
"""The expected points of curve_reference_test.cpp, computed independently of the program.

Families of curves whose answers are known in closed form or found by mpmath at 50 digits:
circles, ellipses and Lissajous figures (parametric, polar, implicit) meeting lines y = c,
their highest, lowest, rightmost and leftmost points, and crossings of curves of different
forms; with tangencies, near misses by 1e-9, crossings at the ends of ranges and curves that
pass a point twice. Every number of a formula is a short decimal, so that the double the
program reads is float() of the same text, and every reference is computed from those doubles.

Each line of curve_references.txt: ACTION, the first formula as plotari-cli plots it, the
second (or -), the action's argument (or -), the expected points, and "proved" where each
point must be printed as certified (else -), tab-separated. A point is
x (solve: y is the level), x:y (crossings) or kind:x:y (extrema); a point met twice is listed once.
Run: python3 tests/cli/curve_references.py
"""
import os
import random

import mpmath as mp

mp.mp.dps = 50
rng = random.Random(20261214)
pi = mp.pi
lines = []


def num(v):
    return mp.nstr(v, 25)


def dec(x, digits=3):
    """A short decimal as text and as the exact double the program reads."""
    s = ("%." + str(digits) + "f") % x
    return s, mp.mpf(float(s))


def dedupe(points, key=lambda p: p):
    out = []
    for p in points:
        if not any(all(abs(a - b) < mp.mpf(10) ** -30 for a, b in zip(key(p), key(q)))
                   for q in out):
            out.append(p)
    return out


def linear(m_s, c_s):
    """m*x+c as the formula grammar takes it (no "+-")."""
    return "%s*x%s%s" % (m_s, "" if c_s.startswith("-") else "+", c_s)


def in_range(t, lo, hi):
    return lo <= t <= hi


def add(action, first, second, arg, refs, proved=False):
    """proved: every point is a simple crossing (or extremum) passed once, far from the ends of
    the ranges, which the program must prove."""
    lines.append("\t".join([action, first, second, arg, " ".join(refs) if refs else "none",
                            "proved" if proved else "-"]))


def t_range(lo, hi):
    """Range text of doubles lo, hi (17 digits, read back as the same double)."""
    a, b = float(lo), float(hi)
    return "%.17g" % a, "%.17g" % b, mp.mpf(a), mp.mpf(b)


def solutions_of_sine(q, phase_level, lo, hi):
    """t in [lo, hi] with sin(q t) = level (level in [-1, 1])."""
    ts = []
    base = mp.asin(phase_level)
    for k in range(-200, 200):
        for t0 in (base, pi - base):
            t = (t0 + 2 * pi * k) / q
            if in_range(t, lo, hi):
                ts.append(t)
    return ts


# --- 1. Lissajous figures x = sin(p t), y = sin(q t) meeting y = c --------------------------
for case in range(60):
    p = rng.choice([1, 2, 3, 5])
    q = rng.choice([1, 2, 3, 4])
    kind = case % 6
    if kind == 0:
        cs, c = "1", mp.mpf(1)  # tangency at the top
    elif kind == 1:
        cs, c = "0.999999999", mp.mpf(float("0.999999999"))  # two close crossings
    elif kind == 2:
        cs, c = "-0.999999999", mp.mpf(float("-0.999999999"))
    else:
        cs, c = dec(rng.uniform(-0.95, 0.95))
    los, his, lo, hi = t_range(rng.choice([0, -1.0, 0.5]), rng.choice([6.283185307179586, 5.0, 7.5]))
    first = "param:x=sin(%d*t):y=sin(%d*t):t(%s,%s)" % (p, q, los, his)
    xs = dedupe([[mp.sin(p * t)] for t in solutions_of_sine(q, c, lo, hi)])
    add("solve", first, "-", cs, [num(x[0]) for x in xs])

# --- 2. Circles, parametric and polar, meeting y = c ------------------------------------------
for case in range(50):
    r_s, r = dec(rng.uniform(0.5, 3.0), 2)
    kind = case % 5
    if kind == 0:
        c, cs = r, r_s  # the top: a tangency
    elif kind == 1:
        cs, c = dec(float(r) + 1e-9, 10)  # misses by 1e-9
    elif kind == 2:
        cs, c = dec(float(r) - 1e-9, 10)
    else:
        cs, c = dec(rng.uniform(-float(r) * 0.98, float(r) * 0.98))
    los, his, lo, hi = t_range(rng.choice([0, 0.3, -3.0]), rng.choice([6.283185307179586, 3.0, 12.0]))
    if case % 2 == 0:
        first = "param:x=%s*cos(t):y=%s*sin(t):t(%s,%s)" % (r_s, r_s, los, his)
    else:
        first = "polar:r=%s:t(%s,%s)" % (r_s, los, his)
    ts = []
    if abs(c) <= r:
        ts = solutions_of_sine(1, c / r, lo, hi)
    xs = dedupe([[r * mp.cos(t)] for t in ts])
    add("solve", first, "-", cs, [num(x[0]) for x in xs])

# --- 3. Implicit conics meeting y = c ----------------------------------------------------------
for case in range(50):
    a_s, a = dec(rng.uniform(0.5, 2.5), 2)
    b_s, b = dec(rng.uniform(0.5, 2.5), 2)
    kind = case % 5
    if kind == 0:
        cs, c = b_s, b
    elif kind == 1:
        cs, c = dec(float(b) + 1e-9, 10)
    elif kind == 2:
        cs, c = dec(float(b) - 1e-9, 10)
    else:
        cs, c = dec(rng.uniform(-float(b), float(b)))
    xl_s, xl = dec(rng.choice([-3.0, -1.0, 0.0]) * float(a), 3)
    first = "implicit:0=(x/%s)^2+(y/%s)^2-1:x(%s,3):y(-3,3)" % (a_s, b_s, xl_s)
    xs = []
    if abs(c) <= b:
        w = a * mp.sqrt(1 - (c / b) ** 2)
        xs = [x for x in dedupe([[-w], [w]]) if in_range(x[0], xl, 3)]
    add("solve", first, "-", cs, [num(x[0]) for x in xs], proved=kind >= 3)

# --- 4. Highest, lowest, rightmost and leftmost points --------------------------------------
for case in range(50):
    x0_s, x0 = dec(rng.uniform(-2, 2), 2)
    y0_s, y0 = dec(rng.uniform(-2, 2), 2)
    a_s, a = dec(rng.uniform(0.3, 3), 2)
    b_s, b = dec(rng.uniform(0.3, 3), 2)
    los, his, lo, hi = t_range(rng.choice([0.1, -2.0, 1.0]), rng.choice([6.0, 9.0, 13.0]))
    first = "param:x=%s+%s*cos(t):y=%s+%s*sin(t):t(%s,%s)" % (x0_s, a_s, y0_s, b_s, los, his)
    refs = []
    for k in range(-5, 6):
        for t0, kind, x, y in ((pi / 2, "max", x0, y0 + b), (3 * pi / 2, "min", x0, y0 - b),
                               (0, "right", x0 + a, y0), (pi, "left", x0 - a, y0)):
            t = t0 + 2 * pi * k
            if lo < t < hi:
                refs.append((kind, x, y))
    refs = dedupe(refs, key=lambda p: (p[1], p[2]))
    add("extrema", first, "-", "-", ["%s:%s:%s" % (k, num(x), num(y)) for k, x, y in refs])

for case in range(30):
    # The polar circle r = 2 a cos t over (-pi/2, pi/2) and beyond: centre (a, 0), radius a.
    a_s, a = dec(rng.uniform(0.3, 3), 2)
    los, his, lo, hi = t_range(rng.choice([-1.5, -1.0, 0.2]), rng.choice([1.5, 1.2, 4.0]))
    first = "polar:r=2*%s*cos(t):t(%s,%s)" % (a_s, los, his)
    refs = []
    for k in range(-3, 4):
        for t0, kind, x, y in ((pi / 4, "max", a, a), (-pi / 4, "min", a, -a), (0, "right", 2 * a, 0),
                               (pi / 2, "left", 0, 0)):
            t = t0 + pi * k
            if lo < t < hi:
                # r < 0 past pi/2 traces the same circle again: the same points.
                refs.append((kind, x, y))
    refs = dedupe(refs, key=lambda p: (p[0] == "max", p[1], p[2]))
    add("extrema", first, "-", "-", ["%s:%s:%s" % (k, num(x), num(y)) for k, x, y in refs])

# --- 5. Crossings of curves of different forms ------------------------------------------------
def circle_line(r, m, c):
    """Points of x^2 + y^2 = r^2 on y = m x + c."""
    A = 1 + m * m
    B = 2 * m * c
    C = c * c - r * r
    D = B * B - 4 * A * C
    if D < 0:
        return []
    s = mp.sqrt(D)
    xs = dedupe([[(-B - s) / (2 * A)], [(-B + s) / (2 * A)]])
    return [(x[0], m * x[0] + c) for x in xs]


for case in range(60):
    r_s, r = dec(rng.uniform(0.5, 2.5), 2)
    m_s, m = dec(rng.uniform(-2, 2), 2)
    kind = case % 4
    dist = r * mp.sqrt(1 + m * m)  # c at which the line touches the circle
    if kind == 0:
        c_s, c = dec(float(dist) + 1e-9, 12)  # misses by about 1e-9
    elif kind == 1:
        c_s, c = dec(float(dist) - 1e-9, 12)  # two crossings very close together
    else:
        c_s, c = dec(rng.uniform(-float(dist) * 0.95, float(dist) * 0.95))
    pts = circle_line(r, m, c)
    form = case % 3
    line = "explicit:%s:x(-4,4)" % linear(m_s, c_s)
    if form == 0:
        first = "param:x=%s*cos(t):y=%s*sin(t):t(0,6.283185307179586)" % (r_s, r_s)
    elif form == 1:
        first = "polar:r=%s:t(-3.141592653589793,3.141592653589793)" % r_s
    else:
        first = "implicit:0=x^2+y^2-%s^2:x(-3,3):y(-3,3)" % r_s
    add("intersect", first, line, "-", ["%s:%s" % (num(x), num(y)) for x, y in pts],
        proved=kind >= 2)

for case in range(30):
    # An ellipse (parametric or polar-free implicit) against a circle (implicit or parametric):
    # x^2/a^2 + y^2/b^2 = 1 and x^2 + y^2 = r^2 meet where x^2 (1/a^2 - 1/b^2) = 1 - r^2/b^2.
    a_s, a = dec(rng.uniform(1.2, 2.5), 2)
    b_s, b = dec(rng.uniform(0.4, 0.9), 2)
    r_s, r = dec(rng.uniform(float(b) + 0.05, float(a) - 0.05), 2)
    x2 = (1 - r * r / (b * b)) / (1 / (a * a) - 1 / (b * b))
    x = mp.sqrt(x2)
    y = mp.sqrt(r * r - x2)
    pts = [(sx * x, sy * y) for sx in (-1, 1) for sy in (-1, 1)]
    if case % 2 == 0:
        first = "param:x=%s*cos(t):y=%s*sin(t):t(0,6.283185307179586)" % (a_s, b_s)
        second = "implicit:0=x^2+y^2-%s^2:x(-3,3):y(-3,3)" % r_s
    else:
        first = "implicit:0=(x/%s)^2+(y/%s)^2-1:x(-3,3):y(-3,3)" % (a_s, b_s)
        second = "polar:r=%s:t(0,6.283185307179586)" % r_s
    add("intersect", first, second, "-", ["%s:%s" % (num(x), num(y)) for x, y in pts], proved=True)

for case in range(40):
    # A Lissajous figure against a line y = m x + c: the zeros of sin(q t) - m sin(p t) - c,
    # bracketed on a fine grid and polished by findroot at 50 digits.
    p = rng.choice([3, 1, 2])
    q = rng.choice([2, 1, 3])
    m_s, m = dec(rng.uniform(-1.5, 1.5), 2)
    c_s, c = dec(rng.uniform(-0.6, 0.6), 2)
    if case % 5 == 0:
        m_s, m, c_s, c = "0", mp.mpf(0), "0", mp.mpf(0)  # y = 0 through the self-crossings
    first = "param:x=sin(%d*t):y=sin(%d*t):t(0,6.283185307179586)" % (p, q)
    second = "explicit:%s:x(-2,2)" % linear(m_s, c_s)
    lo, hi = mp.mpf(0), mp.mpf(6.283185307179586)
    g = lambda t: mp.sin(q * t) - m * mp.sin(p * t) - c
    n = 4000
    ts = []
    prev_t, prev_v = lo, g(lo)
    if prev_v == 0:
        ts.append(lo)
    for i in range(1, n + 1):
        t = lo + (hi - lo) * i / n
        v = g(t)
        if v == 0:
            ts.append(t)
        elif prev_v * v < 0:
            ts.append(mp.findroot(g, (prev_t, t), solver="anderson"))
        prev_t, prev_v = t, v
    if m == 0 and c == 0:
        # y = sin(q t) = 0 exactly at t = k pi / q: the grid can step over none of them.
        ts = [k * pi / q for k in range(0, 2 * q + 1)]
    pts = dedupe([(mp.sin(p * t), mp.sin(q * t)) for t in ts])
    add("intersect", first, second, "-", ["%s:%s" % (num(x), num(y)) for x, y in pts])

# --- 6. Crossings at the ends of ranges -------------------------------------------------------
for case in range(20):
    # The segment x = t, y = k t for t in [0, 1] against y = k (met at t = 1, its end) or
    # against the explicit line through its middle; the explicit side may end there too.
    k_s, k = dec(rng.uniform(0.2, 3), 2)
    if case % 2 == 0:
        first = "param:x=t:y=%s*t:t(0,1)" % k_s
        second = "explicit:%s+0*x:x(-2,2)" % k_s
        pts = [(mp.mpf(1), k)]
    else:
        first = "param:x=t:y=%s*t:t(-1,1)" % k_s
        second = "explicit:%s-%s*x:x(0,0.5)" % (k_s, k_s)
        pts = [(mp.mpf(0.5), k * mp.mpf(0.5))]
    add("intersect", first, second, "-", ["%s:%s" % (num(x), num(y)) for x, y in pts])

# --- 7. Two dimensions: circles against circles, of every pair of forms -------------------
def circle_circle(x1, y1, r1, x2, y2, r2):
    d2 = (x2 - x1) ** 2 + (y2 - y1) ** 2
    d = mp.sqrt(d2)
    a = (r1 * r1 - r2 * r2 + d2) / (2 * d)
    h2 = r1 * r1 - a * a
    if h2 < 0:
        return []
    h = mp.sqrt(h2)
    mx = x1 + a * (x2 - x1) / d
    my = y1 + a * (y2 - y1) / d
    pts = [(mx + h * (y2 - y1) / d, my - h * (x2 - x1) / d),
           (mx - h * (y2 - y1) / d, my + h * (x2 - x1) / d)]
    return dedupe(pts)


def shifted(name, c_s):
    """(name-c) as the grammar takes it (no "--")."""
    return "(%s+%s)" % (name, c_s[1:]) if c_s.startswith("-") else "(%s-%s)" % (name, c_s)


def circle_text(form, x0s, y0s, rs):
    if form == "implicit":
        return "implicit:0=%s^2+%s^2-%s^2:x(-6,6):y(-6,6)" % (shifted("x", x0s), shifted("y", y0s), rs)
    if form == "param":
        return "param:x=%s+%s*cos(t):y=%s+%s*sin(t):t(-3.1,3.2)" % (x0s, rs, y0s, rs)
    # A polar circle through the origin: r = 2 R cos(t - phi) is not a short decimal's circle,
    # so the polar side is the circle about the origin.
    return "polar:r=%s:t(-3.1,3.2)" % rs


pairs = [("implicit", "implicit"), ("param", "param"), ("param", "implicit"),
         ("polar", "param"), ("implicit", "polar"), ("param", "polar")]
for case in range(72):
    fa, fb = pairs[case % len(pairs)]
    r1_s, r1 = dec(rng.uniform(0.6, 2.0), 2)
    r2_s, r2 = dec(rng.uniform(0.6, 2.0), 2)
    x1_s, x1 = ("0", mp.mpf(0)) if fa == "polar" else dec(rng.uniform(-1, 1), 2)
    y1_s, y1 = ("0", mp.mpf(0)) if fa == "polar" else dec(rng.uniform(-1, 1), 2)
    kind = (case // len(pairs)) % 4
    # The second centre on the x axis side of the first, at a chosen distance.
    if kind == 0:
        d = r1 + r2  # touching from outside
    elif kind == 1:
        d = r1 + r2 + mp.mpf("1e-9")  # missing by 1e-9
    elif kind == 2:
        d = r1 + r2 - mp.mpf("1e-9")  # two crossings 1e-4 or so apart
    else:
        d = abs(r1 - r2) + (r1 + r2 - abs(r1 - r2)) * mp.mpf(rng.uniform(0.1, 0.9))
    if fb == "polar":
        # The polar circle is about the origin: the first circle moves instead.
        x2_s, x2, y2_s, y2 = "0", mp.mpf(0), "0", mp.mpf(0)
        if fa == "polar":
            continue
        x1_s, x1 = dec(float(d), 12)
        y1_s, y1 = "0", mp.mpf(0)
    else:
        x2_s, x2 = dec(float(x1 + d), 12)
        y2_s, y2 = y1_s, y1
    first = circle_text(fa, x1_s, y1_s, r1_s)
    second = circle_text(fb, x2_s, y2_s, r2_s)
    pts = circle_circle(x1, y1, r1, x2, y2, r2)
    add("intersect", first, second, "-", ["%s:%s" % (num(x), num(y)) for x, y in pts],
        proved=kind == 3 and fa == fb == "implicit")

# --- 8. Highest, lowest, rightmost and leftmost points of implicit ellipses ---------------
for case in range(30):
    # A x^2 + B x y + C y^2 = 1: y is extreme where 2 A x + B y = 0, x where B x + 2 C y = 0.
    A_s, A = dec(rng.uniform(0.3, 2.0), 2)
    C_s, C = dec(rng.uniform(0.3, 2.0), 2)
    B_s, B = dec(rng.uniform(-1.0, 1.0) * float(mp.sqrt(A * C)), 2)
    if case % 5 == 0:
        B_s, B = "0", mp.mpf(0)
    first = "implicit:0=%s*x^2+%s*x*y+%s*y^2-1:x(-4,4):y(-4,4)" % (A_s, B_s, C_s)
    first = first.replace("+-", "-")
    yt = 1 / mp.sqrt(C - B * B / (4 * A))
    xr = 1 / mp.sqrt(A - B * B / (4 * C))
    refs = [("max", -B * yt / (2 * A), yt), ("min", B * yt / (2 * A), -yt),
            ("right", xr, -B * xr / (2 * C)), ("left", -xr, B * xr / (2 * C))]
    add("extrema", first, "-", "-", ["%s:%s:%s" % (k, num(x), num(y)) for k, x, y in refs],
        proved=True)

# --- 9. Two dimensions: crossings at the end of a range -----------------------------------
for case in range(24):
    # y = k x for x in [0, 1] against y = 2 k - k x: they meet at (1, k), the first one's end.
    k_s, k = dec(rng.uniform(0.2, 3), 2)
    if case % 2 == 0:
        first = "param:x=t:y=%s*t:t(0,1)" % k_s
        second = "param:x=s:y=2*%s-%s*s:s(0,2)" % (k_s, k_s)
    else:
        first = "implicit:0=y-%s*x:x(0,1):y(0,7)" % k_s
        second = "implicit:0=y+%s*x-2*%s:x(0,2):y(0,7)" % (k_s, k_s)
    add("intersect", first, second, "-", ["%s:%s" % (num(mp.mpf(1)), num(k))])

here = os.path.dirname(os.path.abspath(__file__))
with open(os.path.join(here, "curve_references.txt"), "w") as out:
    out.write("# Written by curve_references.py: ACTION\tFIRST\tSECOND\tARG\tPOINTS\tPROVED\n")
    for line in lines:
        out.write(line + "\n")
print(len(lines), "cases")

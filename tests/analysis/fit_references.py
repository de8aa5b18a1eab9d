#!/usr/bin/env python3
"""The expected values of fit_reference_test.cpp, computed independently of the program.

Linear fits: the normal equations X'WX b = X'Wy solved exactly in rationals (fractions) over
the very doubles the test fits; rss, chi2 and tss are then exact, and only the square roots
of the standard errors and the final r2 are taken in 40-digit mpmath. Fits through ln x or
ln y: the same, in 60-digit mpmath with the logarithms taken there. The nonlinear model:
mpmath's findroot on the gradient of chi2 (60 digits), the standard errors from (J'WJ)^-1.
Run: python3 tests/analysis/fit_references.py
"""
from fractions import Fraction as F
import math
import mpmath as mp

mp.mp.dps = 60


def solve(a, b):
    """Gaussian elimination in whatever field a and b hold (Fraction or mpf)."""
    n = len(b)
    m = [row[:] + [b[i]] for i, row in enumerate(a)]
    for c in range(n):
        piv = max(range(c, n), key=lambda r: abs(m[r][c]))
        m[c], m[piv] = m[piv], m[c]
        for r in range(n):
            if r != c and m[r][c] != 0:
                f = m[r][c] / m[c][c]
                m[r] = [x - f * y for x, y in zip(m[r], m[c])]
    return [m[i][n] / m[i][i] for i in range(n)]


def inverse(a):
    n = len(a)
    cols = [solve(a, [1 if i == j else 0 for i in range(n)]) for j in range(n)]
    return [[cols[j][i] for j in range(n)] for i in range(n)]


def linear(rows, y, dy=None):
    """rows: design rows (exact); y; dy or None. Returns a dict of the statistics."""
    n, p = len(rows), len(rows[0])
    w = [1] * n if dy is None else [1 / (e * e) for e in dy]
    g = [[sum(w[i] * rows[i][j] * rows[i][k] for i in range(n)) for k in range(p)]
         for j in range(p)]
    rhs = [sum(w[i] * rows[i][j] * y[i] for i in range(n)) for j in range(p)]
    b = solve(g, rhs)
    r = [y[i] - sum(rows[i][j] * b[j] for j in range(p)) for i in range(n)]
    rss = sum(v * v for v in r)
    chi2 = sum(w[i] * r[i] * r[i] for i in range(n))
    mean = sum(w[i] * y[i] for i in range(n)) / sum(w)
    tss = sum(w[i] * (y[i] - mean) ** 2 for i in range(n))
    cov = inverse(g)
    scale = 1 if dy is not None else (rss / (n - p) if n > p else None)
    to = lambda v: mp.mpf(v.numerator) / v.denominator if isinstance(v, F) else mp.mpf(v)
    sd = [mp.sqrt(to(cov[j][j] * scale)) if scale is not None else mp.nan for j in range(p)]
    return dict(b=[to(v) for v in b], sd=sd, rss=to(rss), r2=1 - to(chi2) / to(tss),
                chi2=to(chi2), dof=(to(chi2) / (n - p) if n > p else mp.nan))


def poly(x, y, degree, dy=None):
    """In powers of x itself: the exact solution is the same in any basis."""
    return linear([[F(v) ** k for k in range(degree + 1)] for v in x], [F(v) for v in y],
                  None if dy is None else [F(v) for v in dy])


def show(name, s, nparams):
    g = lambda v: mp.nstr(v, 17, min_fixed=0, max_fixed=0) if mp.isfinite(v) else "NAN"
    print(f"{name}:")
    print("  values", ", ".join(g(v) for v in s["b"][:nparams]))
    print("  sd    ", ", ".join(g(v) for v in s["sd"][:nparams]))
    print("  rss", g(s["rss"]), " r2", g(s["r2"]), " chi2", g(s["chi2"]), " dof", g(s["dof"]))


def noise(i, over):
    return F((37 * i) % 101 - 50, over)


# Hard unweighted cases.
xa = [1e9 + i / 4 for i in range(20)]
# As the test makes them: the sum in parentheses is exact, then two roundings in doubles.
ya = [5e9 + float(1000 * i - F(i * i, 8) + noise(i, 4096)) / 3.0 for i in range(20)]
show("poly:2 at 1e9", poly(xa, ya, 2), 3)
xc = [1e12 + i / 8 for i in range(30)]
yc = [float(3000000000 - 1000 * i + noise(i, 2048)) for i in range(30)]
show("poly:1 at 1e12", poly(xc, yc, 1), 2)
fx, fy, data = [], [], False
for line in open(__file__.rsplit("/", 1)[0] + "/strd/Filip.dat"):
    if data:
        parts = line.split()
        if len(parts) == 2:
            fy.append(float(parts[0]))
            fx.append(float(parts[1]))
    data = data or (line.startswith("Data:") and " y " in line)
show("Filip poly:10", poly(fx, fy, 10), 11)

# Weighted cases (the points with dy 0, -1 and NaN are left out by the program).
show("weighted poly:2", poly([0, 1, 2, 3, 4, 5, 6, 7], [1.5, 2.25, 4.5, 8.75, 15.5, 24.0, 34.5, 48.25],
                             2, [0.5, 0.25, 1, 2, 0.5, 0.125, 1.5, 0.75]), 3)
show("weighted poly:1, two points", poly([1, 3], [2, 5], 1, [0.5, 0.25]), 2)
mf = lambda v: mp.mpf(v)
xl, yl, dl = [1, 2, 3, 4, 5, 6], [0.5, 1.75, 2.25, 3.0, 3.25, 3.75], [0.25, 0.5, 0.25, 1, 0.5, 0.25]
show("weighted log", linear([[1, mp.log(v)] for v in xl], [mf(v) for v in yl],
                            [mf(v) for v in dl]), 2)
xe, ye, de = [0, 1, 2, 3, 4], [2, 1.25, 0.75, 0.5, 0.25], [0.1, 0.05, 0.05, 0.025, 0.025]
s = linear([[1, mf(v)] for v in xe], [mp.log(v) for v in ye], [mf(d) / mf(v) for d, v in zip(de, ye)])
# a = exp(a0), its error to first order a * sd(a0), as the program propagates it.
s["sd"][0] *= mp.exp(s["b"][0])
s["b"][0] = mp.exp(s["b"][0])
show("weighted exp:log", s, 2)

# Nonlinear: a*exp(-b*x)+c.
xm = list(range(10))
ym = [2.5, 1.71, 1.24, 0.98, 0.76, 0.66, 0.58, 0.56, 0.52, 0.51]
dm = [0.05, 0.04, 0.04, 0.03, 0.03, 0.02, 0.02, 0.02, 0.01, 0.01]
X, Y, D = [mf(v) for v in xm], [mf(v) for v in ym], [mf(v) for v in dm]


def grad(a, b, c):
    out = [0, 0, 0]
    for x, y, d in zip(X, Y, D):
        e = mp.exp(-b * x)
        r = (a * e + c - y) / (d * d)
        out[0] += r * e
        out[1] += r * (-a * x * e)
        out[2] += r
    return out


def gauss_newton(a, b, c, steps):
    """A start close enough for findroot's Newton iteration."""
    for _ in range(steps):
        J = [[mp.exp(-b * x), -a * x * mp.exp(-b * x), 1] for x in X]
        r = [(y - a * mp.exp(-b * x) - c) for x, y in zip(X, Y)]
        w = [1 / (d * d) for d in D]
        g = [[sum(w[i] * J[i][j] * J[i][k] for i in range(10)) for k in range(3)] for j in range(3)]
        h = solve(g, [sum(w[i] * J[i][j] * r[i] for i in range(10)) for j in range(3)])
        a, b, c = a + h[0], b + h[1], c + h[2]
    return a, b, c


a, b, c = mp.findroot(grad, gauss_newton(mp.mpf(2), mp.mpf(0.7), mp.mpf(0.5), 20))
J = [[mp.exp(-b * x), -a * x * mp.exp(-b * x), 1] for x in X]
W = [1 / (d * d) for d in D]
g = [[sum(W[i] * J[i][j] * J[i][k] for i in range(10)) for k in range(3)] for j in range(3)]
cov = inverse(g)
r = [a * mp.exp(-b * x) + c - y for x, y in zip(X, Y)]
chi2 = sum(W[i] * r[i] ** 2 for i in range(10))
mean = sum(W[i] * Y[i] for i in range(10)) / sum(W)
tss = sum(W[i] * (Y[i] - mean) ** 2 for i in range(10))
show("weighted model:a*exp(-b*x)+c", dict(b=[a, b, c], sd=[mp.sqrt(cov[j][j]) for j in range(3)],
                                          rss=sum(v * v for v in r), r2=1 - chi2 / tss,
                                          chi2=chi2, dof=chi2 / 7), 3)

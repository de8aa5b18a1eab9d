// How a formula behaves as its variable nears a point from one side, as a proved power law:
// for every t in (0, h], f(a + side·t) lies in C1·t^α1 + C2·t^α2 + … with intervals C and
// exact exponents. The tree is walked once in this arithmetic (a quotient of two laws divides
// their leading terms, sin u is u times sin r / r … 1 for |u| <= r, ln t is t^(-1/16) times a
// bounded interval), so that an integrable singularity at the point, 1/sqrt(x) or ln(x) at 0,
// and a removable one, sin(x)/x, get a bound on their integral that interval arithmetic alone
// cannot give. Ball arithmetic of the Arb library, as in the interval form.
#pragma once

class CompForm;

// An enclosure [lo, hi] of the integral of f(a + side·t) over t in (0, h] (side +1: the
// integral of f from a to a + h; side -1: from a - h to a), for the tree root whose free
// variable is the cell free_cell (every other variable read from its cell). False when no law
// is found: a summation, an operation the arithmetic does not know near the point, a value
// leaving its domain anywhere in the stretch, or a law that is not integrable (t^α, α <= -1).
bool Integral_NearPoint(const CompForm* root, const double* free_cell, double a, int side, double h,
                        double* lo, double* hi);

// Curves of every form against the points curve_references.py computed with mpmath at 50
// digits: every point printed as certified has exactly one reference point within its
// tolerance, and every reference point is printed (within 1e-6), or lies in an undecided box or
// a shared piece; where the table says so (simple points passed once) every reference point is
// printed as certified. Tangencies, near misses by 1e-9, crossings at the ends of ranges and curves
// that pass a point twice are among them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "cli/cli_session.h"

namespace {

struct Point {
    std::string kind;  // extrema: max, min, right, left; else empty
    double x = 0.0, y = 0.0;
};

struct Printed {
    std::string word;
    double x = 0.0, y = 0.0, x2 = 0.0, y2 = 0.0;
    bool certified = false;
};

std::vector<std::string> Fields(const std::string& line, char separator) {
    std::vector<std::string> out;
    std::stringstream in(line);
    std::string field;
    while (std::getline(in, field, separator)) {
        if (!field.empty()) out.push_back(field);
    }
    return out;
}

double Tolerance(double x, double y) {
    // The program's tolerance, and the rounding of a 25-digit reference to a double.
    return 1e-13 * std::max({1.0, std::fabs(x), std::fabs(y)}) * (1 + 1e-6) +
           4e-16 * std::max({1.0, std::fabs(x), std::fabs(y)});
}

}  // namespace

TEST(CurveReferences, CertifiedPointsAreTrueAndNoPointIsMissed) {
    std::ifstream file("curve_references.txt");
    if (!file) file.open("tests/cli/curve_references.txt");
    ASSERT_TRUE(file.good()) << "curve_references.txt is not where the test runs";
    int cases = 0;
    std::string line;
    while (std::getline(file, line)) {
        if (line.empty() || line[0] == '#') continue;
        const std::vector<std::string> f = Fields(line, '\t');
        ASSERT_EQ(f.size(), 6u) << line;
        const bool must_prove = f[5] == "proved";
        ++cases;
        const std::string& action = f[0];
        double level = 0.0;
        std::vector<std::string> args = {"--plot", f[1]};
        if (f[2] != "-") args.insert(args.end(), {"--plot", f[2], "--select", "0"});
        if (action == "solve") {
            level = std::strtod(f[3].c_str(), nullptr);
            args.insert(args.end(), {"--solve", f[3]});
        } else if (action == "extrema") {
            args.push_back("--extrema");
        } else {
            args.insert(args.end(), {"--intersect", "1"});
        }
        std::vector<Point> refs;
        if (f[4] != "none") {
            for (const std::string& token : Fields(f[4], ' ')) {
                const std::vector<std::string> parts = Fields(token, ':');
                Point p;
                if (action == "solve") {
                    p.x = std::strtod(parts[0].c_str(), nullptr);
                    p.y = level;
                } else if (action == "extrema") {
                    p.kind = parts[0];
                    p.x = std::strtod(parts[1].c_str(), nullptr);
                    p.y = std::strtod(parts[2].c_str(), nullptr);
                } else {
                    p.x = std::strtod(parts[0].c_str(), nullptr);
                    p.y = std::strtod(parts[1].c_str(), nullptr);
                }
                refs.push_back(p);
            }
        }
        std::vector<CliAction> actions;
        std::string reason;
        ASSERT_TRUE(Parse_CliActions(args, &actions, &reason)) << reason;
        std::ostringstream out, err;
        Run_CliActions(actions, out, err);
        // Every formula of the table is drawn and every action runs.
        EXPECT_EQ(err.str().find("plotari-cli:"), std::string::npos) << line << "\n" << err.str();
        EXPECT_EQ(err.str().find("式解析失敗"), std::string::npos) << line << "\n" << err.str();
        std::vector<Printed> printed;
        for (const std::string& row : Fields(out.str(), '\n')) {
            const std::vector<std::string> w = Fields(row, ' ');
            Printed p;
            p.word = w[0];
            std::vector<double> v;
            for (size_t i = 1; i < w.size(); ++i) v.push_back(std::strtod(w[i].c_str(), nullptr));
            p.certified = w.back() == "certified";
            if (p.word == "unknown" && v.size() == 2) {
                p.x = v[0];
                p.x2 = v[1];
                p.y = p.y2 = level;
            } else if (p.word == "unknown" || p.word == "overlap") {
                // unknown X1 X2 Y1 Y2; overlap X1 Y1 X2 Y2
                p.x = v[0];
                p.x2 = p.word == "unknown" ? v[1] : v[2];
                p.y = p.word == "unknown" ? v[2] : v[1];
                p.y2 = v[3];
            } else if (p.word == "solution") {
                p.x = v[0];
                p.y = level;
            } else if (v.size() >= 2) {
                p.x = v[0];
                p.y = v[1];
            }
            printed.push_back(p);
        }
        for (const Printed& p : printed) {
            if (!p.certified) continue;
            const double tol = Tolerance(p.x, p.y);
            int near = 0;
            for (const Point& r : refs) {
                if ((r.kind.empty() || r.kind == p.word) && std::fabs(r.x - p.x) <= tol &&
                    std::fabs(r.y - p.y) <= tol)
                    ++near;
            }
            EXPECT_EQ(near, 1) << "certified " << p.word << " " << p.x << " " << p.y << "\n"
                               << line << "\n"
                               << out.str();
        }
        for (const Point& r : refs) {
            const double reach = 1e-6 * std::max({1.0, std::fabs(r.x), std::fabs(r.y)});
            bool covered = false;
            for (const Printed& p : printed) {
                if (p.word == "unknown" || p.word == "overlap") {
                    covered =
                        covered ||
                        (std::min(p.x, p.x2) - reach <= r.x && r.x <= std::max(p.x, p.x2) + reach &&
                         std::min(p.y, p.y2) - reach <= r.y && r.y <= std::max(p.y, p.y2) + reach);
                    continue;
                }
                if (!r.kind.empty() && r.kind != p.word) continue;
                covered =
                    covered || (std::fabs(r.x - p.x) <= reach && std::fabs(r.y - p.y) <= reach);
            }
            if (must_prove) {
                // A simple point passed once: printed as certified, within its tolerance.
                const double tol = Tolerance(r.x, r.y);
                bool proved = false;
                for (const Printed& p : printed) {
                    proved = proved || (p.certified && (r.kind.empty() || r.kind == p.word) &&
                                        std::fabs(r.x - p.x) <= tol && std::fabs(r.y - p.y) <= tol);
                }
                EXPECT_TRUE(proved) << "not proved " << r.kind << " " << r.x << " " << r.y << "\n"
                                    << line << "\n"
                                    << out.str();
            }
            EXPECT_TRUE(covered) << "missed " << r.kind << " " << r.x << " " << r.y << "\n"
                                 << line << "\n"
                                 << out.str() << err.str();
        }
    }
    EXPECT_GE(cases, 300);
}

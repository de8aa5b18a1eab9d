// A fit's model may call the user's functions and follows the unit of angles: its parameters,
// its value and its slopes (the values and the lanes) are those of the closed form.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "analysis/fit_model.h"
#include "kinds/user_math.h"

namespace {

TEST(FitUserMath, AModelCallingAFunctionOrInDegreesHasTheClosedFormsSlopes) {
    const double kDegree = 3.14159265358979323846 / 180.0;
    const struct {
        std::vector<const char*> definitions;
        AngleUnit unit;
        const char* model;
        double x;
        std::vector<double> parameters;  // in the order the model names them
        double value;
        std::vector<double> slopes;  // d value / d parameter
    } rows[] = {
        // q(x, a*b) = x·(a·b)².
        {{"q(u,v)=u*v^2"}, AngleUnit::Radian, "q(x,a*b)", 2.0, {3.0, 0.5}, 4.5, {3.0, 18.0}},
        {{"s(t)=t^2", "r(t)=s(t)+s(1)"}, AngleUnit::Radian, "k*r(x)", 3.0, {0.5}, 5.0, {10.0}},
        {{},
         AngleUnit::Degree,
         "a*sin(w*x)",
         30.0,
         {2.0, 1.0},
         1.0,
         {0.5, 2.0 * std::cos(30.0 * kDegree) * 30.0 * kDegree}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.model);
        std::vector<UserFunction> functions;
        for (const char* text : row.definitions) {
            UserFunction function;
            std::string why;
            ASSERT_TRUE(Read_UserFunction(text, &function, &why)) << why;
            functions.push_back(function);
        }
        std::string why;
        ASSERT_TRUE(Apply_UserMath(UserMath{functions, row.unit}, false, &why)) << why;
        FitModel model;
        ASSERT_TRUE(model.Load(row.model, &why)) << why;
        ASSERT_EQ(model.Parameters().size(), row.parameters.size());
        double value = 0.0;
        std::vector<double> slopes(row.parameters.size());
        ASSERT_TRUE(model.Gradient(row.x, row.parameters.data(), &value, slopes.data()));
        EXPECT_NEAR(value, row.value, 1e-13);
        double lane_value = 0.0;
        std::vector<double> lane_slopes(row.parameters.size());
        ASSERT_TRUE(
            model.Gradients(&row.x, 1, row.parameters.data(), &lane_value, lane_slopes.data()));
        EXPECT_NEAR(lane_value, row.value, 1e-13);
        for (size_t k = 0; k < slopes.size(); ++k) {
            EXPECT_NEAR(slopes[k], row.slopes[k], 1e-12) << "parameter " << k;
            EXPECT_NEAR(lane_slopes[k], row.slopes[k], 1e-12) << "parameter " << k << " (lanes)";
        }
        Apply_UserMath(UserMath(), true, &why);
    }
}

}  // namespace

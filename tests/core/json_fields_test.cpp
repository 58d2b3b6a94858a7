// The structure check every JSON reader makes before it builds a document: nesting deeper than
// any of the program's files has, and a field given twice, are refused naming the place.

#include "core/json_fields.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "core/test_support.h"

namespace veltrim {
namespace {

using json_fields::CheckStructure;
using json_fields::kDeepestNesting;
using json_fields::Refusal;
using test::NestedArrays;

// The refusal's text, or "" when the text passes.
template <typename Json>
std::string Problem(const std::string& text) {
    try {
        CheckStructure<Json>(text);
    } catch (const Refusal& refusal) {
        return refusal.what();
    }
    return "";
}

TEST(JsonStructure, NestingDeeperThanEightLevelsAndRepeatedFieldsAreRefusedByPlace) {
    ASSERT_EQ(kDeepestNesting, 8u);
    struct Case {
        std::string text, problem;
    };
    const std::vector<Case> cases = {
        {NestedArrays(8), ""},
        {R"({"a": )" + NestedArrays(7) + "}", ""},
        {NestedArrays(9), "[0][0][0][0][0][0][0][0]: is nested more than 8 levels deep"},
        {R"({"a": )" + NestedArrays(8) + "}",
         "a[0][0][0][0][0][0][0]: is nested more than 8 levels deep"},
        {R"({"a": [1, 2, {"b": [0, 0, 0, )" + NestedArrays(6) + "]}]}",
         "a[2].b[3][0][0][0][0]: is nested more than 8 levels deep"},
        {NestedArrays(200000), "[0][0][0][0][0][0][0][0]: is nested more than 8 levels deep"},
        {R"({"analyzer": "sound", "analyzer": "simulated"})", "analyzer: is given twice"},
        {R"({"planes": [{"plane": 1}, {"plane": 2, "unbalance": {}, "plane": 3}]})",
         "planes[1].plane: is given twice"},
        // The same name in two objects, or as a value, is no repeat.
        {R"({"plane": {"plane": "plane"}, "x": [{"plane": 1}, {"plane": 1}]})", ""},
        // Not JSON at all is left to the reader's own parse to describe.
        {"{\"a\": [1, ", ""},
        {"", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Problem<nlohmann::json>(c.text), c.problem) << c.text.substr(0, 60);
        EXPECT_EQ(Problem<nlohmann::ordered_json>(c.text), c.problem) << c.text.substr(0, 60);
    }
}

}  // namespace
}  // namespace veltrim

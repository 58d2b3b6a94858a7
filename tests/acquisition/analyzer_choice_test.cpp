// The analyzer option: explicit choices, the default by the library's presence, bad text.

#include "acquisition/analyzer_choice.h"

#include <gtest/gtest.h>

#include "acquisition/library_variable.h"

namespace veltrim {
namespace {

TEST(AnalyzerChoice, OptionOrLibraryDecides) {
    struct Case {
        const char* option;
        const char* library;
        std::optional<AnalyzerKind> kind;
    };
    std::vector<Case> cases = {
        {"simulated", test::kNoSuchLibrary, AnalyzerKind::Simulated},
        {"hardware", test::kNoSuchLibrary, AnalyzerKind::Hardware},
        {"", test::kNoSuchLibrary, AnalyzerKind::Simulated},
        {"Hardware", test::kNoSuchLibrary, std::nullopt},
        {"fake", test::kNoSuchLibrary, std::nullopt},
#ifdef FAKE_KORVEL_LIBRARY
        {"", FAKE_KORVEL_LIBRARY, AnalyzerKind::Hardware},
        {"simulated", FAKE_KORVEL_LIBRARY, AnalyzerKind::Simulated},
        {"", FAKE_KORVEL_INCOMPLETE_LIBRARY, AnalyzerKind::Simulated},
#endif
    };
    for (const Case& c : cases) {
        test::LibraryVariable variable(c.library);
        std::string error;
        EXPECT_EQ(ChooseAnalyzer(c.option, error), c.kind) << c.option << " / " << c.library;
        EXPECT_EQ(error.empty(), c.kind.has_value()) << c.option;
        if (!c.kind) {
            EXPECT_NE(error.find(c.option), std::string::npos) << error;
        }
    }
}

TEST(AnalyzerChoice, DisplayNames) {
    EXPECT_EQ(AnalyzerDisplayName(AnalyzerKind::Simulated), "Simulated analyzer");
    EXPECT_EQ(AnalyzerDisplayName(AnalyzerKind::Hardware), "Tavrix analyzer");
}

}  // namespace
}  // namespace veltrim

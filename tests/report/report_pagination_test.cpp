// How the printed report's blocks go onto pages: headings kept with what follows, a section that
// fits a page never split, a longer one continued under its heading, and each page's furniture.

#include "report/report_pagination.h"

#include <gtest/gtest.h>

#include <vector>

#include "report/report_page_furniture.h"

namespace veltrim {
namespace {

// Checks FlowReport by describing a report as sections of bare block heights and comparing where
// each block lands: its page, its top and whether it continues a section. The first test gives
// hand-worked positions for single rules, and the second generates many sections and checks only
// what must hold for them whatever their heights. Both use pages 100 high, so a height reads as a
// percentage of the page. The last test is separate and checks the texts of the running header and
// the page number.
FlowSection Section(std::vector<FlowBlock> blocks, double continuation = 0) {
    return {std::move(blocks), continuation};
}
// The flag keeps a block on the page of the block after it; a body block may be the last on its
// page.
constexpr FlowBlock Heading(double height) { return {height, true}; }
constexpr FlowBlock Body(double height) { return {height, false}; }

// Section, block and page all count from 0, and top is measured down from the page's top edge.
struct Expected {
    std::size_t section, block;
    int page;
    double top;
    bool continues;
};

// Pages 100 high; each case worked out by hand from the block heights.
TEST(ReportFlow, BreaksPagesWhereTheRulesSay) {
    // In the first case the heading would span 75 to 85 and its first line would end at 105, past
    // 100, so both go over. On page 1 the blocks then start at 0, 10, 30, 50 and 70; the sixth
    // would end at 110, so it opens page 2 at 10, below the room that the section's second
    // argument reserves for the repeated heading.
    const struct {
        const char* what;
        std::vector<FlowSection> sections;
        int pages;
        // Only the telling blocks are listed; the others go unchecked apart from the page count.
        std::vector<Expected> expected;
    } cases[] = {
        {"a heading that would stand alone at the foot goes over with its first line",
         {Section({Body(75)}),
          Section({Heading(10), Body(20), Body(20), Body(20), Body(20), Body(20), Body(20)}, 10)},
         3,
         {{1, 0, 1, 0, false}, {1, 1, 1, 10, false}, {1, 4, 1, 70, false}, {1, 5, 2, 10, true}}},
        {"a section that fits a page but not the rest of this one moves whole",
         {Section({Body(50)}), Section({Heading(10), Body(25), Body(25)})},
         2,
         {{0, 0, 0, 0, false}, {1, 0, 1, 0, false}, {1, 1, 1, 10, false}, {1, 2, 1, 35, false}}},
        {"a section that fits below what is there stays on the page",
         {Section({Body(50)}), Section({Heading(10), Body(20), Body(20)})},
         1,
         {{1, 0, 0, 50, false}, {1, 2, 0, 80, false}}},
        {"a section longer than a page breaks between blocks, under room for its heading",
         {Section({Heading(10), Body(30), Body(30), Body(30), Body(30)}, 10)},
         2,
         {{0, 3, 0, 70, false}, {0, 4, 1, 10, true}}},
        {"a chain of headings stays with the first line after the last of them",
         {Section({Body(80)}), Section({Heading(10)}), Section({Heading(10), Body(20)})},
         2,
         {{1, 0, 1, 0, false}, {2, 0, 1, 10, false}, {2, 1, 1, 20, false}}},
        {"a block taller than a page gets a page of its own",
         {Section({Body(50)}), Section({Body(150)}), Section({Body(10)})},
         3,
         {{1, 0, 1, 0, false}, {2, 0, 2, 0, false}}},
        {"a block exactly filling the rest of the page stays on it",
         {Section({Body(60)}), Section({Body(40)}), Section({Body(1)})},
         2,
         {{1, 0, 0, 60, false}, {2, 0, 1, 0, false}}},
        {"nothing at all is one empty page", {}, 1, {}},
    };
    for (const auto& c : cases) {
        const ReportFlow flow = FlowReport(c.sections, 100);
        EXPECT_EQ(flow.pages, c.pages) << c.what;
        for (const Expected& e : c.expected) {
            const BlockPlace& at = flow.places[e.section][e.block];
            EXPECT_EQ(at.page, e.page) << c.what << ": block " << e.section << "." << e.block;
            EXPECT_DOUBLE_EQ(at.top, e.top) << c.what << ": block " << e.section << "." << e.block;
            EXPECT_EQ(at.continues, e.continues)
                << c.what << ": block " << e.section << "." << e.block;
        }
    }
}

// Whatever the heights, no heading ends a page while a block follows it, and no block of a
// section that fits a page lands on another page than its heading.
TEST(ReportFlow, NoHeadingEndsAPageAndShortSectionsStayWhole) {
    std::vector<FlowSection> sections;
    for (int s = 0; s < 40; ++s) {
        std::vector<FlowBlock> blocks{Heading(8 + s % 5)};
        // Gives one to nine body blocks of 4 to 26, so a block always follows the heading and
        // places[1] exists. Section 5 adds up to 142, so sections longer than a page occur too.
        for (int b = 0; b < 1 + (s * 7) % 9; ++b) blocks.push_back(Body(4 + (s * 13 + b * 5) % 23));
        sections.push_back(Section(blocks, 8));
    }
    const ReportFlow flow = FlowReport(sections, 100);
    for (std::size_t s = 0; s < sections.size(); ++s) {
        double height = 0;
        for (const FlowBlock& block : sections[s].blocks) height += block.height;
        const std::vector<BlockPlace>& places = flow.places[s];
        EXPECT_EQ(places[0].page, places[1].page) << "section " << s;
        // A section higher than 100 has to split, so it is exempt here but not from the heading
        // check above.
        if (height <= 100) {
            EXPECT_EQ(places.front().page, places.back().page) << "section " << s;
        }
        for (std::size_t b = 0; b < places.size(); ++b)
            EXPECT_LE(places[b].top + sections[s].blocks[b].height, 100) << s << "." << b;
    }
    // On a single page the checks for split headings and sections would pass without testing
    // anything.
    EXPECT_GT(flow.pages, 1);
}

TEST(ReportPageFurniture, HeaderOmitsWhatIsNotToldAndPagesCount) {
    BalanceReportContent report;
    report.projectName = "Fan 7";
    report.printed = "04-Jan-2027 06:30:00";
    // The machine is still empty, so its part is left out whole, label included.
    EXPECT_EQ(RunningHeaderParts(report),
              (std::vector<std::string>{"Fan 7", "Printed 04-Jan-2027 06:30:00"}));
    report.machine = "ID fan 2";
    EXPECT_EQ(
        RunningHeaderParts(report),
        (std::vector<std::string>{"Fan 7", "Machine: ID fan 2", "Printed 04-Jan-2027 06:30:00"}));
    // The number is printed as passed, counting from 1, unlike the pages in BlockPlace.
    EXPECT_EQ(PageNumberText(2, 3), "Page 2 of 3");
}

}  // namespace
}  // namespace veltrim

// Turning the page and sizing a printed window capture.

#include "core/print_fit.h"

#include <gtest/gtest.h>

namespace veltrim {
namespace {

TEST(PrintFit, PageTurnsForAPictureWiderThanTall) {
    EXPECT_EQ(OrientationFor({600, 800}), PageOrientation::Portrait);
    EXPECT_EQ(OrientationFor({500, 500}), PageOrientation::Portrait);
    EXPECT_EQ(OrientationFor({801, 800}), PageOrientation::Landscape);
}

TEST(PrintFit, PictureFillsTheLimitingSideOfThePrintableArea) {
    struct Case {
        PrintSize picture, printable, expected;
    };
    const Case cases[] = {
        // 4:3 on a 2000 x 1000 page: the page is the wider, so height limits; 1000 * 4/3.
        {{800, 600}, {2000, 1000}, {4000.0 / 3.0, 1000}},
        // 2:1 on a 1000 x 1000 page: width limits; 1000 / 2.
        {{1280, 640}, {1000, 1000}, {1000, 500}},
        // Equal proportions fill the page exactly, whatever the units.
        {{30, 40}, {4500, 6000}, {4500, 6000}},
        // 1:2 on an A4 printable area of 190 x 277 mm: 190 / 0.5 = 380 > 277, height limits.
        {{500, 1000}, {190, 277}, {138.5, 277}},
        // A small picture is enlarged as well as a large one is reduced.
        {{10, 5}, {4800, 6600}, {4800, 2400}},
    };
    for (const Case& c : cases) {
        const PrintSize draw = FitToPrintable(c.picture, c.printable);
        EXPECT_DOUBLE_EQ(draw.width, c.expected.width)
            << c.picture.width << "x" << c.picture.height;
        EXPECT_DOUBLE_EQ(draw.height, c.expected.height)
            << c.picture.width << "x" << c.picture.height;
    }
}

TEST(PrintFit, NothingIsDrawnForAPictureOrPageWithoutArea) {
    for (const auto& [picture, printable] : {std::pair<PrintSize, PrintSize>{{0, 0}, {100, 100}},
                                             {{100, 0}, {100, 100}},
                                             {{100, 100}, {0, 100}},
                                             {{100, 100}, {-100, 100}}}) {
        const PrintSize draw = FitToPrintable(picture, printable);
        EXPECT_EQ(draw.width, 0);
        EXPECT_EQ(draw.height, 0);
    }
}

}  // namespace
}  // namespace veltrim

/*
 * Flattens the sections into one run of blocks and places them in a single forward pass, carrying
 * the current page and depth. Before placing a block below others, it measures ahead to choose
 * between staying and breaking. Places are written back by section and block index, so they match
 * the input's shape.
 */
#include "report/report_pagination.h"

namespace veltrim {
namespace {

struct FlatBlock {
    std::size_t section = 0;
    std::size_t index = 0;
    FlowBlock block;
};

std::vector<FlatBlock> Flatten(const std::vector<FlowSection>& sections) {
    std::vector<FlatBlock> flat;
    for (std::size_t s = 0; s < sections.size(); ++s) {
        for (std::size_t b = 0; b < sections[s].blocks.size(); ++b)
            flat.push_back({s, b, sections[s].blocks[b]});
    }
    return flat;
}

// The room block `k` needs on its page: itself, and the blocks it is kept with.
double Chain(const std::vector<FlatBlock>& flat, std::size_t k) {
    double height = 0;
    for (; k < flat.size(); ++k) {
        height += flat[k].block.height;
        if (!flat[k].block.keepWithNext) break;
    }
    return height;
}

double SectionHeight(const FlowSection& section) {
    double height = 0;
    for (const FlowBlock& block : section.blocks) height += block.height;
    return height;
}

}  // namespace

ReportFlow FlowReport(const std::vector<FlowSection>& sections, double pageHeight) {
    ReportFlow flow;
    flow.places.resize(sections.size());
    for (std::size_t s = 0; s < sections.size(); ++s)
        flow.places[s].resize(sections[s].blocks.size());

    const std::vector<FlatBlock> flat = Flatten(sections);
    int page = 0;
    double y = 0;
    auto fits = [&](double height) { return y + height <= pageHeight; };
    for (std::size_t k = 0; k < flat.size(); ++k) {
        const FlowSection& section = sections[flat[k].section];
        const bool first = flat[k].index == 0;
        bool continues = false;
        // At the top of a page nothing is checked: breaking there would only leave an empty page.
        if (y > 0) {
            const double whole = SectionHeight(section);
            // With a page of 100 and y at 70, a section of 40 moves on whole; one of 120 stays if
            // its first chain fits.
            if (first && whole <= pageHeight && !fits(whole)) {
                ++page;
                y = 0;
            } else if (!fits(Chain(flat, k))) {
                ++page;
                y = 0;
                continues = !first;
            }
        }
        if (continues) y += section.continuationHeight;
        flow.places[flat[k].section][flat[k].index] = {page, y, continues};
        y += flat[k].block.height;
    }
    // Pages count from 0, so even an empty report has one.
    flow.pages = page + 1;
    return flow;
}

}  // namespace veltrim

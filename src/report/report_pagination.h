#pragma once

// Where each block of a printed report goes: which page, and how far down its body. The painter
// measures its blocks, this decides the page breaks, and the painter then draws each block at
// its place, knowing the page count before the first page is finished.

#include <cstddef>
#include <vector>

namespace veltrim {

// A piece of a page that is never split: a heading, a paragraph, a table row, a plot row.
struct FlowBlock {
    double height = 0;
    // A heading: it goes to the next page with the block after it rather than stand alone at
    // the foot of a page (a chain of such blocks stays together).
    bool keepWithNext = false;
};

// A heading with what it introduces. A section that fits on a page is never split: when it does
// not fit below what is already on the page, it starts the next one. A longer one breaks between
// blocks, and each page it runs on to begins with `continuationHeight` of room for its heading
// again.
struct FlowSection {
    std::vector<FlowBlock> blocks;
    double continuationHeight = 0;
};

struct BlockPlace {
    int page = 0;            // from 0
    double top = 0;          // from the top of the page's body
    bool continues = false;  // first on a page its section began on an earlier one
};

struct ReportFlow {
    std::vector<std::vector<BlockPlace>> places;  // one per block of each section
    int pages = 1;
};

// Lays `sections` down pages whose body is `pageHeight` tall. A block taller than a page is
// given a page of its own and runs over its foot.
ReportFlow FlowReport(const std::vector<FlowSection>& sections, double pageHeight);

}  // namespace veltrim

/*
 * Feeds arbitrary bytes to the layout reader and saves again whatever it accepts.
 */
#include "reader_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    veltrim::fuzz::ReaderFixture f;
    f.fs.files["/data/job.vtmp"].assign(data, data + size);
    if (f.files.ReadLayout() == veltrim::ReadResult::Read) f.files.SaveLayout();
    return 0;
}

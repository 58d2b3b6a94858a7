#include "reader_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    veltrim::fuzz::ReaderFixture f;
    f.fs.files["/data/job.vtm"].assign(data, data + size);
    if (f.files.ReadProject(veltrim::kAllParts) == veltrim::ReadResult::Read) {
        // Whatever was accepted must be usable: derive, size the buffers, save it again.
        f.globals.RecomputeDerived();
        f.globals.ResizeBuffers(f.messages);
        f.files.SaveProject(veltrim::kAllParts);
    }
    return 0;
}

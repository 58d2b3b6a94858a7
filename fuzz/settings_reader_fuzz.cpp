/*
 * Reads arbitrary bytes as the settings file and, once accepted, pushes a recent project.
 */
#include "reader_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    veltrim::fuzz::ReaderFixture f;
    f.fs.files["/data/VELTRIM.ini"].assign(data, data + size);
    if (f.files.ReadSettings() == veltrim::ReadResult::Read) f.files.PushRecentProject();
    return 0;
}

/*
 * Opens the analyzer's library at run time and forwards each driver call to the function pointer
 * bound for it. The two Init calls go through Load, which opens the library once; the others go
 * through Loaded, which throws until that has happened. The Library constructor either binds every
 * entry point or throws, so a driver that holds a Library has no null pointer to call. The block
 * size is also remembered on this side, to check the buffer before the library writes into it.
 */
#include "acquisition/vendor_driver.h"

#include <cstdlib>
#include <utility>

#ifdef _WIN32
#include <windows.h>
#else
#include <dlfcn.h>
#endif

namespace veltrim {
namespace {

using Init32Fn = int32_t(VELTRIM_STDCALL*)();
using SetFrangeFn = void(VELTRIM_STDCALL*)(double*, double*);
using SetBSizeFn = void(VELTRIM_STDCALL*)(int32_t*);
using SetChannelFn = void(VELTRIM_STDCALL*)(int32_t, double*, double, int32_t, int32_t, int32_t,
                                            int32_t, int32_t);
using SetTrigFn = int32_t(VELTRIM_STDCALL*)(int32_t, int32_t, int32_t, int32_t, int32_t);
using StartThistFn = void(VELTRIM_STDCALL*)(int32_t*, uint8_t*, int32_t*, uint8_t*, int32_t*);
using ThistStatusFn = int32_t(VELTRIM_STDCALL*)(int32_t*, int32_t*, int16_t*, uint8_t*, uint8_t*);
using ThistDataFn = int32_t(VELTRIM_STDCALL*)(int32_t*, float*);
using CallDo32Fn = void(VELTRIM_STDCALL*)(int32_t);
using ThistFreeFn = void(VELTRIM_STDCALL*)();

#ifdef _WIN32
using Handle = HMODULE;
Handle OpenLibrary(const std::string& name) { return LoadLibraryA(name.c_str()); }
void* Symbol(Handle h, const char* name) {
    // The cast gives both platforms the same return type, so Bind needs no platform branch.
    return reinterpret_cast<void*>(GetProcAddress(h, name));
}
void CloseLibrary(Handle h) { FreeLibrary(h); }
// Has to run soon after the failed open, since later system calls can replace the thread's last
// error.
std::string OpenError() { return "error " + std::to_string(GetLastError()); }
constexpr const char* kDefaultLibrary = "korvel.dll";
#else
using Handle = void*;
// RTLD_NOW resolves the library's own undefined functions here, so a missing one fails the open
// and not a later call. RTLD_LOCAL keeps its symbols from being used to resolve libraries loaded
// afterwards.
Handle OpenLibrary(const std::string& name) { return dlopen(name.c_str(), RTLD_NOW | RTLD_LOCAL); }
void* Symbol(Handle h, const char* name) { return dlsym(h, name); }
void CloseLibrary(Handle h) { dlclose(h); }
std::string OpenError() {
    // dlerror clears the message it returns and gives null when there is none, hence the fallback
    // text.
    const char* text = dlerror();
    return text != nullptr ? text : "unknown error";
}
constexpr const char* kDefaultLibrary = "libkorvel.so";
#endif

}  // namespace

// The open library and its entry points; closing it is the destructor's job.
struct VendorDriver::Library {
    Handle handle = nullptr;
    Init32Fn init32 = nullptr;
    Init32Fn init32_8ch = nullptr;
    SetFrangeFn setFrange = nullptr;
    SetBSizeFn setBSize = nullptr;
    SetChannelFn setChannel = nullptr;
    SetTrigFn setTrig = nullptr;
    StartThistFn startThist = nullptr;
    ThistStatusFn thistStatus = nullptr;
    ThistDataFn thistData = nullptr;
    CallDo32Fn callDo32 = nullptr;
    ThistFreeFn thistFree = nullptr;

    explicit Library(const std::string& name) {
        handle = OpenLibrary(name);
        if (handle == nullptr) {
            throw DriverFault("Cannot load the analyzer library " + name + ": " + OpenError());
        }
        try {
            Bind(init32, "Init32", name);
            Bind(init32_8ch, "Init32_8ch", name);
            Bind(setFrange, "_SetFrange_VB@8", name);
            Bind(setBSize, "_SetBSize_VB@4", name);
            // The number after @ is the bytes of arguments of a 32-bit __stdcall function. Here it
            // is 4 for the channel, 4 for the pointer, 8 for the double and 5 x 4 for the
            // integers, 36 in all. A changed signature type must still agree with it.
            Bind(setChannel, "_SetChannel_VB@36", name);
            Bind(setTrig, "_SetTrig_VB@20", name);
            Bind(startThist, "_StartThist_VB@20", name);
            Bind(thistStatus, "_ThistStatus_VB@20", name);
            Bind(thistData, "_ThistData_VB@8", name);
            Bind(callDo32, "_CallDo32_VB@4", name);
            Bind(thistFree, "_ThistFree_VB@0", name);
        } catch (...) {
            // A constructor that throws never reaches its destructor, so the handle is closed here
            // before the fault goes on.
            CloseLibrary(handle);
            throw;
        }
    }
    ~Library() { CloseLibrary(handle); }
    // A copy would close the same handle a second time.
    Library(const Library&) = delete;
    Library& operator=(const Library&) = delete;

  private:
    template <typename Fn>
    void Bind(Fn& entry, const char* symbol, const std::string& name) {
        void* address = Symbol(handle, symbol);
        if (address == nullptr) {
            throw DriverFault("The analyzer library " + name + " has no entry point " + symbol);
        }
        // The type comes from the member passed in; nothing checks it against the library's real
        // signature.
        entry = reinterpret_cast<Fn>(address);
    }
};

std::string AnalyzerLibraryName() {
    const char* chosen = std::getenv(kAnalyzerLibraryVariable);
    // A variable that is set but empty counts as not set.
    return chosen != nullptr && *chosen != '\0' ? chosen : kDefaultLibrary;
}

bool VendorLibraryAvailable() {
    try {
        // The probe goes through the same binding as a real load, and its destructor closes the
        // library on return. Exceptions other than DriverFault pass through to the caller.
        VendorDriver::Library probe(AnalyzerLibraryName());
        return true;
    } catch (const DriverFault&) {
        return false;
    }
}

VendorDriver::VendorDriver() = default;
VendorDriver::VendorDriver(std::string library) : library_(std::move(library)) {}
// Defined here because destroying loaded_ needs the complete Library type, which the header only
// declares.
VendorDriver::~VendorDriver() = default;

VendorDriver::Library& VendorDriver::Load() {
    if (!loaded_) {
        // loaded_ is assigned only after the constructor succeeds, so a failed load leaves it
        // empty and the next Init call tries again. The environment variable is read at this
        // point; changing it after a successful load has no effect on this driver.
        loaded_ = std::make_unique<Library>(library_.empty() ? AnalyzerLibraryName() : library_);
    }
    return *loaded_;
}

VendorDriver::Library& VendorDriver::Loaded() {
    if (!loaded_) throw DriverFault("The analyzer library is not initialised.");
    return *loaded_;
}

int32_t VendorDriver::Init32() { return Load().init32(); }
int32_t VendorDriver::Init32_8ch() { return Load().init32_8ch(); }

void VendorDriver::SetFrange(double& analysisFrequency, double& sampleRatio) {
    Loaded().setFrange(&analysisFrequency, &sampleRatio);
}

void VendorDriver::SetBSize(int32_t& blockSize) {
    // Fetched first so that a call before initialisation throws without changing blockSize_. The
    // size is then copied before the library gets a pointer to the caller's variable, through
    // which it could alter it.
    Library& library = Loaded();
    blockSize_ = blockSize;
    library.setBSize(&blockSize);
}

void VendorDriver::SetChannel(int32_t channel, double& fullScaleVolts, double gain, int32_t zero1,
                              int32_t zero2, int32_t zero3, int32_t zero4, int32_t blockSize) {
    Loaded().setChannel(channel, &fullScaleVolts, gain, zero1, zero2, zero3, zero4, blockSize);
}

int32_t VendorDriver::SetTrig(int32_t zero1, int32_t zero2, int32_t zero3, int32_t zero4,
                              int32_t blockSize) {
    return Loaded().setTrig(zero1, zero2, zero3, zero4, blockSize);
}

void VendorDriver::StartThist(int32_t& zero, uint8_t& work1First, int32_t& sixteen,
                              std::vector<uint8_t>& work2, int32_t& eight) {
    // Only the address of work2 is passed and its size is not checked here, so the caller must
    // size it beforehand.
    Loaded().startThist(&zero, &work1First, &sixteen, work2.data(), &eight);
}

int32_t VendorDriver::ThistStatus(int32_t& minusOne, int32_t& runWord,
                                  std::array<int16_t, 16>& status, std::vector<uint8_t>& work2,
                                  std::vector<uint8_t>& work3) {
    return Loaded().thistStatus(&minusOne, &runWord, status.data(), work2.data(), work3.data());
}

int32_t VendorDriver::ThistData(int32_t& minusOne, std::span<float> block) {
    Library& library = Loaded();
    // A block size of 2048 needs 16384 floats. blockSize_ is 0 until SetBSize, so reading before
    // that call is refused too.
    if (blockSize_ <= 0 || block.size() < std::size_t(blockSize_) * 8) {
        throw DriverFault("The block buffer does not hold 8 channels of the block size.");
    }
    return library.thistData(&minusOne, block.data());
}

void VendorDriver::CallDo32(int32_t command) { Loaded().callDo32(command); }

// The library stays loaded after this; it is closed when the driver is destroyed.
void VendorDriver::ThistFree() { Loaded().thistFree(); }

}  // namespace veltrim

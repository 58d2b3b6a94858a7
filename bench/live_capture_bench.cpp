// The cost of waiting on a live sound device, as `veltrim-cli acquire` waits: the capture thread
// and the command's loop over the acquisition cycle, on a device that behaves as a sound server's
// ALSA plugin does (frames arrive in real time in fragments of 5 ms, the device says it is ready
// as soon as any frame has arrived, and a read of a period gives nothing until the period is
// complete). Prints the process's CPU time, and the capture thread's share, over the seconds.
//
//   veltrim_live_capture_bench [seconds, default 6]

#include <time.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "acquisition/acquisition_cycle.h"
#include "acquisition/block_processor.h"
#include "acquisition/capture_pacing.h"
#include "acquisition/sound_device.h"
#include "acquisition/stream_analyzer.h"

namespace veltrim {
namespace {

using Clock = std::chrono::steady_clock;

double CpuSeconds(clockid_t which) {
    timespec t{};
    clock_gettime(which, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

constexpr double kRate = 48000;
constexpr std::size_t kChannelsIn = 2, kFragment = 240, kPeriod = 2400;

// Silence in S32_LE, two channels, arriving in real time.
class ServerLikePort : public CapturePort {
  public:
    long Read(void* bytes, std::size_t frames, int waitMs) override {
        const auto deadline = Clock::now() + std::chrono::milliseconds(waitMs);
        while (Pending() == 0 && Clock::now() < deadline) {
            std::this_thread::sleep_until(std::min(deadline, NextFragment()));
        }
        const std::size_t pending = Pending();
        if (pending < std::min(frames, kPeriod)) return 0;  // ready, yet less than a period
        const std::size_t n = std::min(frames, pending);
        std::memset(bytes, 0, n * kChannelsIn * 4);
        taken_ += n;
        return long(n);
    }
    bool Restart() override {
        start_ = Clock::now();
        return true;
    }
    std::string ErrorText(long) const override { return "none"; }

  private:
    std::size_t Arrived() const {
        const double seconds = std::chrono::duration<double>(Clock::now() - start_).count();
        return std::size_t(seconds * kRate) / kFragment * kFragment;
    }
    std::size_t Pending() const { return Arrived() - taken_; }
    Clock::time_point NextFragment() const {
        return start_ + std::chrono::microseconds(
                            std::llround((double(Arrived() + kFragment) / kRate) * 1e6));
    }
    Clock::time_point start_ = Clock::now();
    std::size_t taken_ = 0;
};

class ServerLikeOpener : public StreamOpener {
  public:
    std::unique_ptr<SampleStream> Open(int) override {
        const CaptureSettings settings{"server", SampleFormat::S32_LE, int(kChannelsIn), kRate,
                                       kPeriod};
        return std::make_unique<SoundCaptureStream>(std::make_unique<ServerLikePort>(), settings);
    }
};

class QuietView : public AcquisitionView {
  public:
    void SetStatus(const std::string&) override {}
    void SetSwitch(bool) override {}
    void SetPauseColour(PauseColour) override {}
    void EnableStartTimer(bool) override {}
    void EnableProjectCommands(bool) override {}
    void SetBusyCursor(bool) override {}
};

class QuietMessages : public MessageSink {
  public:
    void Show(const std::string& text, const std::string&, MessageIcon) override {
        std::fprintf(stderr, "%s\n", text.c_str());
    }
};

class NoClock : public veltrim::Clock {
  public:
    DayCount Now() const override { return 45000; }
    int32_t Milliseconds() const override { return 0; }
};

// The acquire command's loop for `seconds`: a step of the cycle, and the wait between steps.
void Measure(double seconds, std::chrono::microseconds wait, const char* what) {
    GlobalValues g;
    g.MakeNewProject();
    g.Setup.Channels.FullScaleVolts[0] = 1.0;
    g.Setup.Analyzer.AnalysisFrequency = 2000;  // blocks of 2048 at 5120 Hz: 0.4 s
    g.Setup.Analyzer.BlockSize = 2048;
    g.RecomputeDerived();
    QuietMessages messages;
    g.ResizeBuffers(messages);
    BlockProcessor processor(g);
    StreamAnalyzer analyzer(g, std::make_unique<ServerLikeOpener>());
    QuietView view;
    NoClock clock;
    AcquisitionCycle cycle(g, analyzer, processor, view, messages, clock);
    const double cpu0 = CpuSeconds(CLOCK_PROCESS_CPUTIME_ID);
    const double main0 = CpuSeconds(CLOCK_THREAD_CPUTIME_ID);
    const auto end = Clock::now() + std::chrono::duration<double>(seconds);
    int blocks = 0;
    cycle.SwitchClicked();
    cycle.StartTimerFired();
    while (Clock::now() < end) {
        cycle.Step();
        if (g.Acq.NewData) {
            g.Acq.NewData = false;
            ++blocks;
        } else {
            std::this_thread::sleep_for(wait);
        }
    }
    cycle.SwitchClicked();
    while (cycle.Busy()) cycle.Step();
    const double cpu = CpuSeconds(CLOCK_PROCESS_CPUTIME_ID) - cpu0;
    const double main = CpuSeconds(CLOCK_THREAD_CPUTIME_ID) - main0;
    std::printf(
        "%s: %d blocks in %.0f s, %.1f %% of one core (capture thread %.1f %%, loop %.1f %%)\n",
        what, blocks, seconds, 100 * cpu / seconds, 100 * (cpu - main) / seconds,
        100 * main / seconds);
}

}  // namespace
}  // namespace veltrim

int main(int argc, char** argv) {
    using namespace veltrim;
    const double seconds = argc > 1 ? std::atof(argv[1]) : 6.0;
    Measure(seconds, std::chrono::milliseconds(2), "a look every 2 ms");
    Measure(seconds, BlockPollInterval(2048 / 5120.0), "a look every sixteenth of a block");
    return 0;
}

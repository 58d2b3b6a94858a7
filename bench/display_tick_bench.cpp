// One tick of the main window's display timer with eight plot windows open, each redrawing after
// a processed block of 8192 samples (3200 spectral lines): the timer's own work and the drawing
// it queues, up to the picture in each window's backing store.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QAction>
#include <QTemporaryDir>
#include <cmath>

#include "acquisition/simulated_analyzer.h"
#include "app/frm_main.h"
#include "core/dates.h"
#include "core/file_system.h"
#include "display/graph_view.h"
#include "display/frm_display.h"
#include "display/plot_rules.h"

namespace veltrim {
namespace {

class QuietMessages : public MessageSink {
  public:
    void Show(const std::string&, const std::string&, MessageIcon) override {}
};

// A main window with `spectra` spectrum windows and 8 - `spectra` polar windows, on a block of
// 8192 samples whose spectrum and runs hold a machine's readings.
class EightPlotWindows {
  public:
    explicit EightPlotWindows(int spectra)
        : window_(folder_.path().toStdString(), fs_, messages_, clock_, AnalyzerSetup{},
                  simulationClock_) {
        window_.resize(1280, 900);
        window_.show();
        window_.StartUp();
        GlobalValues& g = window_.Job().Globals();
        g.Setup.Analyzer.BlockSize = 8192;
        g.ResizeBuffers(messages_);
        QAction* add = window_.findChild<QAction*>("mnuWindowAddPlot");
        while (window_.PlotWindows().size() < 8) add->trigger();
        for (int i = 0; i < 8; ++i) {
            window_.PlotWindows()[std::size_t(i)]->ChangePlotType(i < spectra ? kSpectrumPlot
                                                                               : kPolarPlot);
        }
        for (int slot = 0; slot < 3; ++slot) {
            g.Log.Runs[std::size_t(slot)].Amp1x[1] = 0.4f + 0.3f * float(slot);
            g.Log.Runs[std::size_t(slot)].Phase1x[1] = 40.0f * float(slot);
        }
        for (frmDisplay* plot : window_.PlotWindows()) {
            QObject::connect(plot->Graph(plot->PlotType()), &QCustomPlot::afterReplot,
                             [this] { ++replots_; });
        }
        QApplication::processEvents();
        replots_ = 0;
    }
    long Replots() const { return replots_; }

    // A new block: the spectrum moves a little, so every redraw draws something new.
    void Tick(int n) {
        GlobalValues& g = window_.Job().Globals();
        const int lines = g.SpectrumLines();
        for (int k = 0; k < lines; ++k) {
            g.Spectrum[std::size_t(lines + k)] =
                float(0.01 + 0.002 * ((k * 7 + n) % 13) + (k == 30 ? 1.5 : 0));
        }
        g.Log.Runs[0].Amp1x[1] = 0.4f + 0.01f * float(n % 10);
        g.Acq.NewData = true;
        window_.Timer1_Timer();
        // The queued replots, then the paint events they post.
        QApplication::sendPostedEvents();
        QApplication::sendPostedEvents();
    }

  private:
    QTemporaryDir folder_;
    PosixFileSystem fs_;
    QuietMessages messages_;
    SystemClock clock_;
    SteadySimulationClock simulationClock_;
    frmMain window_;
    long replots_ = 0;
};

void DisplayTick(benchmark::State& state) {
    EightPlotWindows windows(int(state.range(0)));
    int n = 0;
    for (auto _ : state) windows.Tick(++n);
    // Every window draws on every tick: 8 when the redraws really ran.
    state.counters["replots_per_tick"] = double(windows.Replots()) / double(n);
}
// 8 spectrum windows, then 4 spectrum and 4 polar windows.
BENCHMARK(DisplayTick)->Arg(8)->Arg(4)->ArgName("spectra")->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace veltrim

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

// Real time: the simulated analyzer on the system clock produces blocks as a real one would, while
// eight plot windows (four spectra, four polar diagrams) redraw. Counts the share of the produced
// blocks that were processed, from the analyzer's block numbers, and how late the user interface
// answers a posted event meanwhile.
//
//   veltrim_realtime_bench [block size] [analysis frequency] [seconds]

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QMetaObject>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <vector>

#include "acquisition/simulated_analyzer.h"
#include "app/display_timing.h"
#include "app/frm_main.h"
#include "core/dates.h"
#include "core/file_system.h"
#include "display/frm_display.h"
#include "display/plot_rules.h"

namespace veltrim {
namespace {

class QuietMessages : public MessageSink {
  public:
    void Show(const std::string&, const std::string&, MessageIcon) override {}
};

// The main window, counting each processed block by the number the analyzer gave it.
class CountingMain : public frmMain {
  public:
    using frmMain::frmMain;
    void SetStatus(const std::string& status) override {
        if (status.rfind("Average", 0) == 0) {
            const int32_t block = Cycle().LastBlockNo();
            if (processed == 0) first = block;
            last = block;
            ++processed;
        }
        frmMain::SetStatus(status);
    }
    long processed = 0;
    int32_t first = 0, last = 0;
};

int Run(int blockSize, double analysisFrequency, double seconds) {
    QTemporaryDir folder;
    PosixFileSystem fs;
    QuietMessages messages;
    SystemClock clock;
    SteadySimulationClock simulationClock;
    CountingMain window(folder.path().toStdString(), fs, messages, clock, AnalyzerSetup{},
                        simulationClock);
    window.resize(1280, 900);
    window.show();
    window.StartUp();
    GlobalValues& g = window.Job().Globals();
    g.Setup.Analyzer.BlockSize = blockSize;
    g.Setup.Analyzer.AnalysisFrequency = analysisFrequency;
    g.ResizeBuffers(messages);
    window.findChild<QTimer*>("Timer1")->setInterval(DisplayTimerInterval(g.Setup.Analyzer));
    QAction* add = window.findChild<QAction*>("mnuWindowAddPlot");
    while (window.PlotWindows().size() < 8) add->trigger();
    for (std::size_t i = 0; i < 8; ++i) {
        window.PlotWindows()[i]->ChangePlotType(i < 4 ? kSpectrumPlot : kPolarPlot);
    }

    // The operator's side: an event posted from outside the user-interface thread every 20 ms, as
    // input from the window system arrives, timed until the user interface handles it.
    std::vector<double> lateness;
    std::atomic<bool> probing{false};
    std::thread operatorSide([&] {
        using namespace std::chrono;
        while (!probing.load()) std::this_thread::sleep_for(milliseconds(5));
        while (probing.load()) {
            const auto posted = steady_clock::now();
            QMetaObject::invokeMethod(
                qApp,
                [&lateness, posted] {
                    lateness.push_back(
                        duration<double, std::milli>(steady_clock::now() - posted).count());
                },
                Qt::QueuedConnection);
            std::this_thread::sleep_for(milliseconds(20));
        }
    });

    window.CWButton1_Click();  // acquisition on; it starts half a second later
    QElapsedTimer running;
    running.start();
    while (running.elapsed() < 1000) QApplication::processEvents(QEventLoop::AllEvents, 5);
    window.processed = 0;  // counted from the first block after the start
    probing = true;
    running.restart();
    while (running.elapsed() < seconds * 1000) {
        QApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    probing = false;
    operatorSide.join();
    QApplication::processEvents();  // the events still queued
    window.CWButton1_Click();
    while (window.Cycle().Busy()) QApplication::processEvents(QEventLoop::AllEvents, 5);

    const long produced = long(window.last) - long(window.first) + 1;
    std::sort(lateness.begin(), lateness.end());
    const double p99 = lateness.empty() ? 0 : lateness[lateness.size() * 99 / 100];
    const double worst = lateness.empty() ? 0 : lateness.back();
    std::printf("block size %d, analysis frequency %g Hz, %g s, 8 plot windows\n", blockSize,
                analysisFrequency, seconds);
    std::printf("blocks produced %ld, processed %ld: %.1f %%\n", produced, window.processed,
                produced > 0 ? 100.0 * double(window.processed) / double(produced) : 0.0);
    std::printf("user interface: 99th percentile %.1f ms, worst %.1f ms over %zu events\n", p99,
                worst, lateness.size());
    return 0;
}

}  // namespace
}  // namespace veltrim

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int blockSize = argc > 1 ? std::atoi(argv[1]) : 2048;
    const double frequency = argc > 2 ? std::atof(argv[2]) : 1000;
    const double seconds = argc > 3 ? std::atof(argv[3]) : 20;
    return veltrim::Run(blockSize, frequency, seconds);
}

#pragma once

// One main window on a scratch data folder with the simulated analyzer on a virtual clock, for the
// window tests that work the program as an operator would.

#include <QLabel>
#include <QtTest>
#include <functional>
#include <memory>

#include "app/frm_main.h"
#include "core/test_support.h"

namespace veltrim::test {

struct MainWindowRig {
    MainWindowRig()
        : window(std::make_unique<frmMain>(folder.Path(), fs, messages, clock, AnalyzerSetup{},
                                           simulationClock)),
          g(window->Job().Globals()) {}
    QString Status() const { return window->findChild<QLabel*>("lblStatus")->text(); }
    // Lets the program run while the simulated analyzer's clock moves on, until `done`.
    bool RunUntil(const std::function<bool()>& done, int steps = 2000) {
        for (int i = 0; i < steps && !done(); ++i) {
            simulationClock.Advance(0.02);
            QTest::qWait(1);
        }
        return done();
    }
    // Lets the program run for `seconds` of the analyzer's clock.
    void RunFor(double seconds) {
        for (double t = 0; t < seconds; t += 0.02) {
            simulationClock.Advance(0.02);
            QTest::qWait(1);
        }
    }

    ScratchFolder folder;
    RecordingMessages messages;
    FixedClock clock;
    PosixFileSystem fs;
    VirtualClock simulationClock;
    std::unique_ptr<frmMain> window;
    GlobalValues& g;
};

}  // namespace veltrim::test

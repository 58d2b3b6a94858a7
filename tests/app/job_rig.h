#pragma once

// A main window on the simulated analyzer, worked through a balancing job as an operator would:
// the toolbar and control window's buttons, typed weights in the balance weights windows.

#include <QAction>
#include <QLineEdit>
#include <QTableWidget>
#include <QToolButton>
#include <QtTest>
#include <cmath>

#include "app/main_window_rig.h"
#include "weights/frm_bweights.h"

namespace veltrim::test {

struct JobRig : MainWindowRig {
    JobRig() {
        window->show();
        window->StartUp();
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
    }
    // The window the new project's layout opened at start-up.
    frmBWeights* FirstWindow() const { return window->BalanceWindows().front(); }
    frmBWeights* AddWindow() {
        window->findChild<QAction*>("mnuWindowAddBalance")->trigger();
        return window->BalanceWindows().empty() ? nullptr : window->BalanceWindows().back();
    }
    template <typename T>
    static T* Control(frmBWeights* w, const char* name) {
        return w->findChild<T*>(name);
    }
    // Types `text` into a cell as an operator would: the first key on the grid opens the editor,
    // the rest goes into it, Enter stores the edit.
    static void TypeInCell(frmBWeights* w, int row, int column, const QString& text) {
        auto* grid = Control<QTableWidget>(w, "gridBplane");
        auto* editor = Control<QLineEdit>(w, "txtBplane");
        grid->setFocus();
        grid->setCurrentCell(row, column);
        QTest::keyClicks(grid, text.left(1));
        QTest::keyClicks(editor, text.mid(1));
        QTest::keyClick(editor, Qt::Key_Return);
    }
    QToolButton* Button(const char* name) { return window->findChild<QToolButton*>(name); }
    void Click(const char* name) {
        QToolButton* button = Button(name);
        QVERIFY2(button->isEnabled(), name);
        button->click();
    }
    // Continues acquisition with what is mounted now and lets fresh blocks arrive, until an
    // average is complete.
    void ContinueUntilAveraged() {
        if (!g.Acq.AcqRunning) Click("cmdTB_0");
        RunFor(4 * 0.8);  // four blocks of 2048 samples at 2560 per second
        QVERIFY(RunUntil([&] { return Button("cmdTB_4")->isEnabled(); }));
    }
    // On a run's row: the run is taken and written, then the next step.
    void TakeRunAndStepOn() {
        ContinueUntilAveraged();
        QVERIFY(RunUntil([&] { return Button("cmdTB_3")->isEnabled(); }));
        Click("cmdTB_3");
        Click("cmdTB_4");
    }
    // On a weights or solution row: the next step, once the machine has been watched a while.
    void StepOn() {
        ContinueUntilAveraged();
        Click("cmdTB_4");
    }
    double RmsAmplitude(int slot) const {
        double sum = 0;
        for (int16_t channel : g.ResponseChannels) {
            sum += std::pow(g.Log.Runs[slot].Amp1x[channel - 1], 2);
        }
        return std::sqrt(sum / double(g.ResponseChannels.size()));
    }
};

}  // namespace veltrim::test

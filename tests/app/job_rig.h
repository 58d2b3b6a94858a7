#pragma once

// A main window on the simulated analyzer, worked through a balancing job as an operator would:
// the toolbar and control window's buttons, typed weights in the balance weights windows.

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>
#include <QtTest>
#include <cmath>

#include "acquisition/rotor_model.h"
#include "app/config_dialog_steps.h"
#include "app/main_window_rig.h"
#include "config/channel_table.h"
#include "config/frm_config.h"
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
    // Edit > Tavrix...: channel 3 becomes a second accelerometer and the job takes two planes.
    void ConfigureTwoChannelsAndTwoPlanes() {
        QVERIFY(EditConfigurationAndSave(window.get(), [](frmConfig* dialog) {
            StepChannelType(dialog, 2, Qt::Key_Up, 6);  // unused -> acceleration
            dialog->findChild<QTabWidget*>("SSTab1")->setCurrentIndex(0);
            QTest::keyClick(dialog->findChild<QComboBox*>("cmbNPlanes"), Qt::Key_Down);
        }));
        // The operator is back in the main window once the dialog has closed.
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        QCOMPARE(g.Log.PlaneCount, int16_t(2));
        QCOMPARE(g.Log.ResponseCount, int16_t(2));
    }
    // Channel 3 a second accelerometer and two planes, set in the records as a saved
    // configuration leaves them, without the dialog.
    void SetTwoChannelsAndTwoPlanes() {
        g.SetChannelType(3, kAccelerometer);
        g.Log.PlaneCount = 2;
        g.Log.ResponseCount = 2;
        g.RecomputeDerived();
        g.ResizeBuffers(messages);
        window->RebuildStepGrid();
        window->Steps().MarkCompletedSteps();
    }
    // The built-in rotor's trial weight for two planes, as an operator would type it.
    static QString RotorTrialWeight() {
        return QString::number(SuggestedTrialWeight(BuiltInRotor(), 2), 'f', 2);
    }
    // Acquisition switched on, then the initial run taken and written.
    void StartAndTakeInitialRun() {
        Click("CWButton1");
        QVERIFY(RunUntil([&] { return Button("cmdTB_3")->isEnabled(); }));
        TakeRunAndStepOn();
    }
    // A balance weights window turned to plane 2, with its trial weight typed in at 90 degrees.
    static void WeighPlaneTwo(frmBWeights* w, const QString& weight) {
        Control<QToolButton>(w, "cmdPlane_1")->click();
        TypeInCell(w, 0, 1, weight);
        TypeInCell(w, 0, 2, "90");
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

#pragma once

// The configuration dialog worked as an operator works it, for the window tests that change the
// configuration through Edit > Tavrix....

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>
#include <QtTest>
#include <functional>

#include "config/channel_table.h"
#include "config/frm_config.h"

namespace veltrim::test {

// Opens Edit > Tavrix... in `window`, lets `edit` work the dialog, then saves it. False when no
// dialog came up.
inline bool EditConfigurationAndSave(QWidget* window, const std::function<void(frmConfig*)>& edit) {
    bool reached = false;
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<frmConfig*>(QApplication::activeModalWidget());
        if (!dialog) return;
        reached = true;
        edit(dialog);
        dialog->findChild<QPushButton*>("cmdOK")->click();
        if (dialog->isVisible()) dialog->reject();
    });
    window->findChild<QAction*>("mnuEditTavrix")->trigger();
    return reached;
}

// On the "Input Channels" tab: a click on channel `row`'s (0-based) type cell, then `steps`
// presses of `key` in the type list and Enter.
inline void StepChannelType(frmConfig* dialog, int row, Qt::Key key, int steps) {
    dialog->findChild<QTabWidget*>("SSTab1")->setCurrentIndex(1);
    auto* grid = dialog->findChild<QTableWidget*>("gridCHNL");
    const QRect cell = grid->visualRect(grid->model()->index(row, kColType));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
    auto* types = dialog->findChild<QComboBox*>("cmbIType");
    for (int i = 0; i < steps; ++i) QTest::keyClick(types, key);
    QTest::keyClick(types, Qt::Key_Return);
}

}  // namespace veltrim::test

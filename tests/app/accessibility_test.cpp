// What a screen reader, or a tool that drives the program through the platform's accessibility
// interface, finds in every window: a name on each control a person uses, and the cells of the
// grids.

#include <qcustomplot.h>

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QAccessible>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QSlider>
#include <QTabBar>
#include <QTableWidget>
#include <QTextEdit>
#include <QToolButton>
#include <QtTest>
#include <set>
#include <tuple>

#include "app/main_window_rig.h"
#include "config/frm_config.h"
#include "toolkit/resultant_sketch.h"
#include "widgets/balance_dial.h"

using namespace veltrim;
using test::MainWindowRig;

namespace {

QString AccessibleName(QObject* object) {
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(object);
    return face ? face->text(QAccessible::Name) : QString();
}

// Where a failure is reported: the child window or dialog that holds the widget.
QString WindowOf(QWidget* widget) {
    for (QWidget* w = widget; w; w = w->parentWidget()) {
        if (qobject_cast<QMdiSubWindow*>(w) || w->isWindow()) {
            return w->objectName().isEmpty() ? w->windowTitle() : w->objectName();
        }
    }
    return QString();
}

QString Describe(QWidget* widget) {
    const QString name =
        widget->objectName().isEmpty() ? widget->metaObject()->className() : widget->objectName();
    return QString("%1 in \"%2\"").arg(name, WindowOf(widget));
}

// Parts Qt builds inside its own compound widgets (a spin box's editor, a combo box's list, a
// table's headers and corner button, scroll bars, overflow buttons) are named by Qt or reached
// through their owner, so only the owner counts as a control.
bool IsInsideQtPart(QWidget* widget) {
    if (widget->objectName().startsWith("qt_")) return true;
    QWidget* parent = widget->parentWidget();
    if (qobject_cast<QScrollBar*>(widget) && parent &&
        parent->objectName().startsWith("qt_scrollarea_")) {
        return true;
    }
    for (QWidget* up = parent; up; up = up->parentWidget()) {
        if (qobject_cast<QComboBox*>(up) || qobject_cast<QAbstractSpinBox*>(up)) return true;
    }
    return qobject_cast<QHeaderView*>(widget) ||
           qstrcmp(widget->metaObject()->className(), "QTableCornerButton") == 0;
}

// On some platforms a combo box answers with the choice it shows, so its caption has to come from
// its own name or from a label that names it.
bool HasCaption(QComboBox* combo) {
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(combo);
    return !combo->accessibleName().isEmpty() || !face->relations(QAccessible::Labelled).isEmpty();
}

bool IsControl(QWidget* widget) {
    return qobject_cast<QAbstractButton*>(widget) || qobject_cast<QLineEdit*>(widget) ||
           qobject_cast<QTextEdit*>(widget) || qobject_cast<QPlainTextEdit*>(widget) ||
           qobject_cast<QComboBox*>(widget) || qobject_cast<QAbstractSpinBox*>(widget) ||
           qobject_cast<QAbstractItemView*>(widget) || qobject_cast<QAbstractSlider*>(widget) ||
           qobject_cast<QCustomPlot*>(widget) || qobject_cast<BalanceDial*>(widget) ||
           dynamic_cast<ResultantSketch*>(widget);
}

struct Findings {
    QStringList failures;
    int gridsWithCells = 0;
    QSet<QString> windows;  // every window the walk went through
};

// Every control, tab and menu item under `root` without a name, and every grid whose cells a
// screen reader cannot reach.
void Walk(QWidget* root, Findings& found) {
    QStringList& failures = found.failures;
    // Boxes side by side that answer to one name (the frame's title, say) cannot be told apart.
    std::set<std::tuple<QWidget*, QString, QString>> named;
    QList<QWidget*> widgets = root->findChildren<QWidget*>();
    widgets.prepend(root);
    for (QWidget* widget : widgets) {
        if (IsInsideQtPart(widget)) continue;
        found.windows.insert(WindowOf(widget));
        if (IsControl(widget) && AccessibleName(widget).isEmpty()) {
            failures << Describe(widget);
        }
        // A picture button's tooltip changes with the program's state; its name must follow.
        if (auto* button = qobject_cast<QAbstractButton*>(widget);
            button && button->text().isEmpty() && !button->toolTip().isEmpty() &&
            AccessibleName(button).simplified() != button->toolTip().simplified()) {
            failures << Describe(button) + " (not named after its tooltip)";
        }
        if (auto* combo = qobject_cast<QComboBox*>(widget); combo && !HasCaption(combo)) {
            failures << Describe(combo) + " (its choice, not its caption)";
        }
        if (IsControl(widget)) {
            const QString name = AccessibleName(widget);
            const auto key = std::tuple(widget->parentWidget(),
                                        QString(widget->metaObject()->className()), name);
            if (!name.isEmpty() && !named.insert(key).second) {
                failures << Describe(widget) + " (shares \"" + name + "\" with a neighbour)";
            }
        }
        if (auto* tabs = qobject_cast<QTabBar*>(widget)) {
            QAccessibleInterface* face = QAccessible::queryAccessibleInterface(tabs);
            for (int i = 0; i < tabs->count(); ++i) {
                if (face->child(i)->text(QAccessible::Name).isEmpty()) {
                    failures << QString("tab %1 of %2").arg(i).arg(Describe(tabs));
                }
            }
        }
        if (auto* menu = qobject_cast<QMenu*>(widget)) {
            QAccessibleInterface* face = QAccessible::queryAccessibleInterface(menu);
            const QList<QAction*> actions = menu->actions();
            for (int i = 0; i < actions.size(); ++i) {
                if (actions[i]->isSeparator() || !actions[i]->isVisible()) continue;
                if (face->child(i)->text(QAccessible::Name).isEmpty()) {
                    failures << QString("item %1 of menu %2").arg(i).arg(Describe(menu));
                }
            }
        }
        if (auto* grid = qobject_cast<QTableWidget*>(widget)) {
            QAccessibleInterface* face = QAccessible::queryAccessibleInterface(grid);
            QAccessibleTableInterface* table = face->tableInterface();
            if (!table || face->childCount() < grid->rowCount() * grid->columnCount()) {
                failures << "the cells of grid " + Describe(grid);
                continue;
            }
            for (int row = 0; row < grid->rowCount(); ++row) {
                for (int column = 0; column < grid->columnCount(); ++column) {
                    QTableWidgetItem* item = grid->item(row, column);
                    if (!item || item->text().isEmpty()) continue;
                    QAccessibleInterface* cell = table->cellAt(row, column);
                    if (!cell || cell->text(QAccessible::Name) != item->text()) {
                        failures << QString("cell %1,%2 of grid %3")
                                        .arg(row)
                                        .arg(column)
                                        .arg(Describe(grid));
                    }
                }
            }
            if (grid->rowCount() * grid->columnCount() > 0) ++found.gridsWithCells;
        }
    }
}

}  // namespace

class AccessibilityTest : public QObject {
    Q_OBJECT

  private slots:
    void everyControlOfEveryWindowHasAName() {
        MainWindowRig rig;
        rig.window->show();
        rig.window->StartUp();
        // The toolbar's windows and tools, then the menu's; the control window opens at start.
        for (const char* button : {"cmdTB_12", "cmdTB_7", "cmdTB_10", "cmdTB_11", "cmdTB_6"}) {
            rig.window->findChild<QToolButton*>(button)->click();
        }
        for (const char* item : {"mnuSimulatorRotor", "mnuHelpContents", "mnuHelpAbout"}) {
            rig.window->findChild<QAction*>(item)->trigger();
        }
        // The configuration dialog is modal; built directly it can be walked while it shows.
        frmConfig config(rig.window->Job(), rig.window.get());
        config.show();
        QCoreApplication::processEvents();

        Findings found;
        for (QWidget* top : QApplication::topLevelWidgets()) {
            // Dialogs parented to the main window are walked with it.
            if (!top->isVisible() || top->parentWidget()) continue;
            Walk(top, found);
        }
        // A window that failed to open would pass unseen.
        for (const char* window : {"frmMain", "controlWindow", "plotWindow_1", "balanceWindow_1",
                                   "commentsWindow", "pictureWindow", "simulatorWindow",
                                   "frmToolkit", "frmConfig", "frmAbout", "HelpWindow"}) {
            QVERIFY2(found.windows.contains(window), window);
        }
        // Qt Test cuts a long failure text short, so the whole list goes out as one message.
        if (!found.failures.isEmpty()) {
            qCritical().noquote() << "Not named for a screen reader:\n "
                                  << found.failures.join("\n  ");
        }
        QVERIFY2(found.failures.isEmpty(), "controls a screen reader cannot name, listed above");
        // The control window's steps, the run data of the plot windows, the channel table and the
        // comments at least have cells to show.
        QVERIFY2(found.gridsWithCells >= 4, qPrintable(QString::number(found.gridsWithCells)));
        QVERIFY(rig.messages.texts.empty());
    }
};

QTEST_MAIN(AccessibilityTest)
#include "accessibility_test.moc"

// The "Input Channels" tab: typing into cells, the lists laid over a cell, refusals, and the Edit
// menu's copy, paste and fill, worked with keyboard and mouse as an operator would.

#include "config/channel_table_tab.h"

#include <QComboBox>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTableWidget>
#include <QtTest>

#include "core/test_support.h"

using namespace veltrim;

namespace {

// Channel 1 the tach, 2 an accelerometer, 3 a velocity pickup, 4 an X probe, 5..8 unused.
ConfigWorkingCopy FourChannels() {
    // The types are set before the defaults because SetChannelDefaults fills a row to suit its
    // type. It counts channels from 1, while the arrays count from 0, so channel 2 is index 1 in
    // the checks below.
    ConfigWorkingCopy copy;
    copy.Channels.ChannelType = {kTach,   kAccelerometer, kVelocity, kXProbe,
                                 kUnused, kUnused,        kUnused,   kUnused};
    for (int ch = 1; ch <= kChannels; ++ch) SetChannelDefaults(copy.Channels, ch);
    return copy;
}

// Holds a shown tab together with the data it edits. Edits made through the widgets appear in
// copy, and refusals collect in messages, so a test can compare the screen with the stored values.
struct TabRig {
    TabRig() : tab(copy, messages) {
        tab.show();
        // The window has to be active before keys are sent, since keyboard focus, and with it
        // storing an edit when the editor loses focus, depends on it.
        tab.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&tab));
        // The controls are found by object name, so renaming one in the tab breaks these lookups.
        grid = tab.findChild<QTableWidget*>("gridCHNL");
        editor = tab.findChild<QLineEdit*>("txtEdit");
    }
    // Channels count from 1 as on the screen, rows and columns from 0.
    QString Cell(int ch, int column) const { return grid->item(ch - 1, column)->text(); }
    QComboBox* List(const char* name) const { return tab.findChild<QComboBox*>(name); }
    // The click goes to the viewport because the cells are drawn there and visualRect gives its
    // place in viewport coordinates.
    void Click(int ch, int column) {
        const QRect cell = grid->visualRect(grid->model()->index(ch - 1, column));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
    }
    // The first key on the grid opens the editor, the rest goes into it.
    void Type(int ch, int column, const QString& text, Qt::Key leave = Qt::Key_Return) {
        grid->setFocus();
        // Moving the current cell opens nothing by itself; it takes a key or a click.
        grid->setCurrentCell(ch - 1, column);
        QTest::keyClicks(grid, text.left(1));
        QTest::keyClicks(editor, text.mid(1));
        QTest::keyClick(editor, leave);
    }
    // Goes to a cell without opening it, for tests that then press a key themselves or call a menu
    // command, which works on the current cell.
    void Current(int ch, int column) {
        grid->setFocus();
        grid->setCurrentCell(ch - 1, column);
    }

    // The order of these members matters: the tab is given copy and messages, so they must be
    // built before it and destroyed after it.
    ConfigWorkingCopy copy = FourChannels();
    test::RecordingMessages messages;
    ChannelTableTab tab;
    QTableWidget* grid = nullptr;
    QLineEdit* editor = nullptr;
};

}  // namespace

// Qt runs the private slots as separate tests. Each builds its own TabRig, so values, messages and
// a copied channel do not pass from one test to the next.
class ChannelTableTabTest : public QObject {
    Q_OBJECT

  private slots:
    void theGridIsBuiltAsDesigned() {
        TabRig rig;
        QCOMPARE(rig.grid->columnCount(), 18);
        QCOMPARE(rig.grid->rowCount(), 8);
        // The two blanks at the end belong to the header text. They are trimmed for the width
        // check below.
        QCOMPARE(rig.grid->horizontalHeaderItem(7)->text(), QString("mV/EU  "));
        // 1300 twips at 15 to the pixel: 87 pixels; 900: 60; 400: 27; rows 345: 23. Columns are
        // wider where the font needs it for the header, the texts and the list entries.
        QVERIFY(rig.grid->columnWidth(0) >= 27);
        // Widths are checked as minimums because they grow with the font in use, while the row
        // height is fixed at 23 pixels.
        QVERIFY(rig.grid->columnWidth(9) >= 87);
        QVERIFY(rig.grid->columnWidth(3) >= 60);
        QCOMPARE(rig.grid->rowHeight(4), 23);
        const QFontMetrics metrics = rig.grid->fontMetrics();
        for (int column = 0; column < 18; ++column) {
            const QString header = rig.grid->horizontalHeaderItem(column)->text().trimmed();
            QVERIFY2(rig.grid->columnWidth(column) > metrics.horizontalAdvance(header),
                     qPrintable(header));
            for (int row = 0; row < 8; ++row) {
                const QString text = rig.grid->item(row, column)->text();
                QVERIFY2(rig.grid->columnWidth(column) > metrics.horizontalAdvance(text),
                         qPrintable(text));
            }
        }
        // These choices are measured apart from the cells, because a list can put them into a cell
        // later, when the columns already have their width.
        QVERIFY(rig.grid->columnWidth(kColType) > metrics.horizontalAdvance("Acceleration"));
        QVERIFY(rig.grid->columnWidth(kColIntUnits) > metrics.horizontalAdvance("g's->mmps->micr"));
        QCOMPARE(rig.Cell(1, kColNumber), QString("1"));
        QCOMPARE(rig.Cell(1, kColPulsesPerRev), QString("1.000"));
        QCOMPARE(rig.Cell(2, kColName), QString("Acceleration  2"));
        QCOMPARE(rig.Cell(5, kColType), QString("Unused"));
        // An unused channel shows its type but no name.
        QCOMPARE(rig.Cell(5, kColName), QString());
        for (const char* name : {"gridCHNL", "txtEdit", "cmbIType", "cmbUnits", "cmbFSV",
                                 "cmbIntegration", "cmbIntUnts", "cmbRotation", "cmbTrigDir"}) {
            auto* control = rig.tab.findChild<QWidget*>(name);
            QVERIFY2(control, name);
            // A screen reader announces the accessible name, and these controls have no label of
            // their own to take it from.
            QVERIFY2(!control->accessibleName().isEmpty(), name);
        }
        QVERIFY(!rig.editor->isVisible());
    }

    // The key that ends an edit decides where the current cell goes: Enter one column right,
    // Shift+Enter one left, Down to the next row, and Tab nowhere. All four store the value.
    void typingStoresTheValueAndEnterMovesRight() {
        TabRig rig;
        rig.Type(2, kColAngle, "30");
        QCOMPARE(rig.copy.Channels.MountAngle[1], 30.0);
        // The stored number and its text differ: 30 is kept as 30.0 and shown with three digits
        // after two blanks.
        QCOMPARE(rig.Cell(2, kColAngle), QString("  030"));
        QCOMPARE(rig.grid->currentColumn(), int(kColGap));
        QVERIFY(!rig.editor->isVisible());

        // Tab stores and stays on the cell.
        rig.Type(2, kColMax, "6", Qt::Key_Tab);
        QCOMPARE(rig.copy.Channels.MaxValue[1], 6.0);
        QCOMPARE(rig.grid->currentColumn(), int(kColMax));
        QVERIFY(rig.grid->hasFocus());

        // Shift+Enter moves left; Down stores and goes one row down.
        rig.Type(2, kColMin, "-2", Qt::Key_Down);
        QCOMPARE(rig.copy.Channels.MinValue[1], -2.0);
        // Row index 2 is channel 3, one below the edited channel 2.
        QCOMPARE(rig.grid->currentRow(), 2);
        // Done by hand because Type sends its last key without a modifier.
        rig.grid->setCurrentCell(1, kColMax);
        QTest::keyClicks(rig.grid, "8");
        QTest::keyClick(rig.editor, Qt::Key_Return, Qt::ShiftModifier);
        QCOMPARE(rig.copy.Channels.MaxValue[1], 8.0);
        QCOMPARE(rig.grid->currentColumn(), int(kColMin));
    }

    void refusedAndEscapedEditsLeaveTheCell() {
        TabRig rig;
        rig.Type(2, kColGap, "25");  // above the 20 V full scale
        rig.Type(2, kColSensitivity, "0");
        // Both messages are compared in order, which also shows that a refused entry gives one
        // message and no more.
        QCOMPARE(rig.messages.texts,
                 (std::vector<std::string>{"Invalid Value Entered. \n0. < Gap Voltage <  20.0",
                                           "Invalid Value Entered. \nmV/EU <> 0"}));
        // After a refusal the cell returns to the text it had, and the stored value is not
        // touched.
        QCOMPARE(rig.Cell(2, kColGap), QString(" 0.00"));
        QCOMPARE(rig.Cell(2, kColSensitivity), QString("100.0"));
        QCOMPARE(rig.copy.Channels.EuPerVolt[1], 100.0);

        // Escape drops the typed text, hides the editor and stays on the cell.
        rig.Type(2, kColName, "Inboard", Qt::Key_Escape);
        QCOMPARE(rig.Cell(2, kColName), QString("Acceleration  2"));
        QVERIFY(!rig.editor->isVisible());
        QCOMPARE(rig.grid->currentColumn(), int(kColName));

        // Leaving the editor by clicking elsewhere stores the edit.
        rig.grid->setCurrentCell(2, kColName);
        QTest::keyClicks(rig.grid, "I");
        QTest::keyClicks(rig.editor, "nboard");
        rig.Click(4, kColMin);
        QCOMPARE(rig.copy.Channels.ChannelName[2].Trimmed(), std::string("Inboard"));
        QCOMPARE(rig.Cell(3, kColName), QString("Inboard"));
    }

    // Whether a cell opens depends on the channel type of its row. A key on a closed cell must
    // show neither editor nor list and change nothing.
    void cellsOutsideTheirTypeDoNotOpen() {
        TabRig rig;
        rig.Current(2, kColPulsesPerRev);  // a tach column on an accelerometer
        QTest::keyClicks(rig.grid, "4");
        QVERIFY(!rig.editor->isVisible());
        rig.Current(5, kColName);  // unused row
        QTest::keyClicks(rig.grid, "x");
        QVERIFY(!rig.editor->isVisible());
        rig.Current(4, kColIntegration);  // a probe does not integrate
        QTest::keyClicks(rig.grid, "x");
        QVERIFY(!rig.List("cmbIntegration")->isVisible());
        // Index 4 is channel 5, whose name is compared with that of a freshly made copy.
        QCOMPARE(rig.copy.Channels.ChannelName[4], FourChannels().Channels.ChannelName[4]);
    }

    void aListChangesTheTypeAndResetsTheRow() {
        TabRig rig;
        // The spy is connected before the change, or it would miss the signal.
        QSignalSpy typesChanged(&rig.tab, &ChannelTableTab::channelTypesChanged);
        // Starting on another column makes the click move the current cell as well as open the
        // list.
        rig.Current(1, kColAngle);
        rig.Click(1, kColType);
        QComboBox* types = rig.List("cmbIType");
        QVERIFY(types->isVisible());
        QCOMPARE(types->count(), 7);
        QCOMPARE(types->currentText(), QString("Tach"));
        // Moving through the list stores nothing yet; the choice counts when the list is left.
        QTest::keyClick(types, Qt::Key_Up);  // Z Displace
        QTest::keyClick(types, Qt::Key_Return);
        QVERIFY(!types->isVisible());
        QCOMPARE(rig.copy.Channels.ChannelType[0], int16_t(kZProbe));
        QCOMPARE(rig.Cell(1, kColType), QString("Z Displace"));
        // A new type brings its own defaults for the whole row: name and units change to a
        // probe's, and the tach's rotation cell goes blank.
        QCOMPARE(rig.Cell(1, kColName), QString("Z Probe  1"));
        QCOMPARE(rig.Cell(1, kColUnits), QString("mils"));
        QCOMPARE(rig.Cell(1, kColRotation), QString());
        QCOMPARE(rig.grid->currentColumn(), int(kColName));
        // The row reset changes many cells, but the signal comes once for the whole change.
        QCOMPARE(typesChanged.count(), 1);
    }

    void listsOfferTheTypesChoicesAndWrapAlongTheRow() {
        TabRig rig;
        // A key on a list column opens the list; the key itself types nothing.
        rig.Current(3, kColIntegration);
        QTest::keyClicks(rig.grid, "D");
        QComboBox* integration = rig.List("cmbIntegration");
        QVERIFY(integration->isVisible());
        QCOMPARE(integration->count(), 2);  // a velocity pickup: None, Single
        QCOMPARE(integration->currentText(), QString("Single"));
        QTest::keyClick(integration, Qt::Key_Escape);
        QVERIFY(!integration->isVisible());

        // Return on the grid opens a list too, just as a letter does. The accelerometer has a
        // third choice that the velocity pickup lacks.
        rig.Current(2, kColIntegration);
        QTest::keyClick(rig.grid, Qt::Key_Return);
        QCOMPARE(integration->count(), 3);
        QTest::keyClick(integration, Qt::Key_Up);  // Double -> Single
        // In a list, Tab stores and moves right, unlike in the text editor, where it stays on the
        // cell.
        QTest::keyClick(integration, Qt::Key_Tab);
        QCOMPARE(rig.copy.Channels.Integration[1], int16_t(1));
        QCOMPARE(rig.Cell(2, kColIntegration), QString("Single"));
        QCOMPARE(rig.grid->currentColumn(), int(kColIntUnits));

        rig.Click(3, kColUnits);
        QComboBox* units = rig.List("cmbUnits");
        QCOMPARE(units->count(), 2);
        QTest::keyClick(units, Qt::Key_Down);  // mmps
        // Shift+Tab stores the choice and moves left, from the units to the maximum.
        QTest::keyClick(units, Qt::Key_Tab, Qt::ShiftModifier);
        QCOMPARE(rig.copy.Channels.Units[2], std::string("mmps"));
        QCOMPARE(rig.grid->currentColumn(), int(kColMax));

        rig.Click(1, kColType);
        // Moving left from the type column wraps round to kColTrigVolts. No other entry was
        // picked, so the type stays a tach and the row is not reset.
        QTest::keyClick(rig.List("cmbIType"), Qt::Key_Return, Qt::ShiftModifier);
        QCOMPARE(rig.grid->currentColumn(), int(kColTrigVolts));
        QCOMPARE(rig.copy.Channels.ChannelType[0], int16_t(kTach));

        rig.Click(1, kColFsv);
        QComboBox* fsv = rig.List("cmbFSV");
        QCOMPARE(fsv->currentText(), QString("20.0"));
        QTest::keyClick(fsv, Qt::Key_Down);  // 25.0
        rig.Click(1, kColName);              // leaving the list stores its choice
        QCOMPARE(rig.copy.Channels.FullScaleVolts[0], 25.0);
        QCOMPARE(rig.Cell(1, kColFsv), QString("25.00"));
    }

    // The vendor analyzer's list takes a typed "2" as 2 V, not as the next entry after 20.0
    // that begins with a 2; the sound and recording analyzers' cell takes 1.228 typed.
    void theFullScaleIsTypedAsANumber() {
        TabRig rig;
        rig.Click(2, kColFsv);
        QComboBox* fsv = rig.List("cmbFSV");
        QCOMPARE(fsv->currentText(), QString("20.0"));
        // The text is checked before Return: the typed 2 is already shown in the list's own form,
        // "2.00".
        QTest::keyClicks(fsv, "2");
        QCOMPARE(fsv->currentText(), QString("2.00"));
        QTest::keyClick(fsv, Qt::Key_Return);
        QCOMPARE(rig.copy.Channels.FullScaleVolts[1], 2.0);
        rig.Click(2, kColFsv);
        // Two quick keys make one number; read one by one they would leave a 1 or a 5.
        QTest::keyClicks(fsv, "15");
        QTest::keyClick(fsv, Qt::Key_Return);
        QCOMPARE(rig.copy.Channels.FullScaleVolts[1], 15.0);

        // From here on the column is typed like the others, and the limits of the list no longer
        // apply: 1.228 is stored as typed, while a value not above zero is refused.
        rig.tab.AcceptAnyFullScale(true);
        rig.Click(2, kColFsv);
        QVERIFY(!fsv->isVisible());  // a click opens no list now
        rig.Type(2, kColFsv, "1.228");
        QCOMPARE(rig.copy.Channels.FullScaleVolts[1], 1.228);
        QCOMPARE(rig.Cell(2, kColFsv), QString("1.228"));
        rig.Type(2, kColFsv, "-3");
        QCOMPARE(rig.copy.Channels.FullScaleVolts[1], 1.228);
        QCOMPARE(rig.messages.texts.back(),
                 std::string("Invalid Value Entered. \nFull Scale Volts > 0"));
    }

    void copyPasteAndFill() {
        TabRig rig;
        QSignalSpy pasteAvailable(&rig.tab, &ChannelTableTab::pasteAvailableChanged);
        QVERIFY(!rig.tab.PasteAvailable());
        // A gap of 8 is not the default, so the paste below can be told from a row that was merely
        // reset to probe defaults.
        rig.Type(4, kColGap, "8");
        // Copy and paste work on the whole row of the current cell; the column does not matter,
        // which is why the two calls use different ones.
        rig.Current(4, kColName);
        rig.tab.CopyChannel();
        QVERIFY(rig.tab.PasteAvailable());
        QCOMPARE(pasteAvailable.count(), 1);
        QCOMPARE(pasteAvailable.at(0).at(0).toBool(), true);
        rig.Current(6, kColMin);
        rig.tab.PasteChannel();
        QCOMPARE(rig.copy.Channels.ChannelType[5], int16_t(kXProbe));
        QCOMPARE(rig.copy.Channels.GapVolts[5], 8.0);
        // The comparison starts at the type because the number column keeps the number of its own
        // channel, 6 and not 4.
        for (int column = kColType; column < kChannelColumns; ++column) {
            QCOMPARE(rig.Cell(6, column), rig.Cell(4, column));
        }

        // Fill Down from the accelerometer: the velocity, probe and pasted probe take the angle,
        // the unused rows do not.
        rig.Type(2, kColAngle, "15");
        // Enter has moved the current cell one column right, so it must go back to the angle
        // before the fill, which takes the current column.
        rig.Current(2, kColAngle);
        rig.tab.FillDown();
        QCOMPARE(rig.copy.Channels.MountAngle[2], 15.0);
        QCOMPARE(rig.copy.Channels.MountAngle[3], 15.0);
        // Index 4 is the unused channel 5. The fill passes over it and goes on to channel 6 below.
        QCOMPARE(rig.copy.Channels.MountAngle[4], 0.0);
        QCOMPARE(rig.copy.Channels.MountAngle[5], 15.0);
        QCOMPARE(rig.Cell(4, kColAngle), QString("  015"));
        QCOMPARE(rig.Cell(5, kColAngle), QString());

        // Fill Up commits the open edit first; the tach above keeps its value.
        rig.Current(3, kColMax);
        // The 9 is still in the open editor. If FillUp did not store it first, the old maximum
        // would be copied upward.
        QTest::keyClicks(rig.grid, "9");
        rig.tab.FillUp();
        QCOMPARE(rig.copy.Channels.MaxValue[2], 9.0);
        QCOMPARE(rig.copy.Channels.MaxValue[1], 9.0);
        QCOMPARE(rig.copy.Channels.MaxValue[0], 5000.0);

        rig.Current(2, kColName);
        // The defaults apply to the whole row, not just the current name cell: the angle goes from
        // 15 back to 0 and the maximum from 9 to 5.
        rig.tab.SetDefaults();
        QCOMPARE(rig.copy.Channels.MountAngle[1], 0.0);
        QCOMPARE(rig.Cell(2, kColMax), QString("5.000"));

        // Once the paste is withdrawn, PasteChannel does nothing, so channel 7 stays unused even
        // though a probe was copied earlier.
        rig.tab.WithdrawPaste();
        QVERIFY(!rig.tab.PasteAvailable());
        rig.Current(7, kColType);
        rig.tab.PasteChannel();
        QCOMPARE(rig.copy.Channels.ChannelType[6], int16_t(kUnused));
    }
};

// Supplies main with the QApplication that widgets need. The moc file is included below because
// the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(ChannelTableTabTest)
#include "channel_table_tab_test.moc"

// The comments window in a multiple-document area, worked with the keyboard and the mouse: typing
// and adding notes, the five newest kept, deleting all, the context menu's items on the current
// row, the right-button request, where the window opens and what closing it stores.

#include "annotations/frm_comments.h"

#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTableWidget>
#include <QToolButton>
#include <QtTest>
#include <filesystem>

#include "core/test_support.h"

using namespace veltrim;

namespace {

// 45000 days after 30 Dec 1899 is 15 Mar 2023 (1 Jan 2023 is day 44927, + 31 + 28 + 14).
constexpr DayCount kNoonMar15 = 45000.5;

// A job with a project path in a scratch folder, and a shown, active multiple-document area to
// open the window in as the main window does.
struct CommentsRig {
    CommentsRig() {
        g.ProjectPath = folder / "job";
        area.resize(900, 600);
        area.show();
        area.activateWindow();
        [&] { QVERIFY(QTest::qWaitForWindowActive(&area)); }();
    }
    frmComments* Open() {
        window = new frmComments(job);
        frame = area.addSubWindow(window);
        window->RestoreLocation();
        frame->show();
        return window;
    }
    template <typename T>
    T* Control(const char* name) const {
        return window->findChild<T*>(name);
    }
    QTableWidget* Grid() const { return Control<QTableWidget>("gridComments"); }
    QString Cell(int row, int column) const { return Grid()->item(row, column)->text(); }
    QString Note(int slot) const {
        return QString::fromStdString(g.Setup.Analyzer.CommentText[std::size_t(slot)].Trimmed());
    }
    // A note "n<k>" by "A<k>" for k = 5 down to 1, a day apart: rows 1..5 hold n1..n5.
    void AddFiveNotes() {
        for (int k = 5; k >= 1; --k) {
            clock.now = kNoonMar15 + 5 - k;
            Control<QLineEdit>("txtINITS")->setText(QString("A%1").arg(k));
            Control<QPlainTextEdit>("txtWORDS")->setPlainText(QString("n%1").arg(k));
            Control<QToolButton>("cmdAddComment")->click();
        }
    }
    QString RowNotes() const {
        QString notes;
        for (int slot = 0; slot < kComments; ++slot) {
            const QString note = Note(slot);
            notes += note.isEmpty() ? "-" : note.right(1);
        }
        return notes;
    }
    QPoint RowCentre(int row) const {
        return Grid()->visualItemRect(Grid()->item(row - 1, 2)).center();
    }
    void ClickRow(int row) {
        QTest::mouseClick(Grid()->viewport(), Qt::LeftButton, {}, RowCentre(row));
    }

    test::ScratchFolder folder;
    test::RecordingMessages messages;
    test::FixedClock clock{kNoonMar15};
    PosixFileSystem fs;
    JobView view;
    VirtualClock simulationClock;
    BalancingJob job{fs, messages, clock, view, AnalyzerSetup{}, simulationClock};
    GlobalValues& g = job.Globals();
    QMdiArea area;
    QPointer<frmComments> window;
    QPointer<QMdiSubWindow> frame;
};

}  // namespace

class FrmCommentsTest : public QObject {
    Q_OBJECT

  private slots:
    // At the size a new layout opens it with, the whole date, the note box and all five notes
    // are in sight, with no sideways scroll bar over the last one.
    void NothingIsCutAtTheOpeningSize() {
        CommentsRig rig;
        rig.Open();
        rig.AddFiveNotes();
        QVERIFY(qAbs(rig.frame->width() - 6100 / 15) <= 1);  // the new layout's 6100 x 3100 twips
        QVERIFY(qAbs(rig.frame->height() - 3100 / 15) <= 1);
        QLabel* date = rig.Control<QLabel>("lblDATE");
        date->setText("28-Sep-2026 22:22");
        QVERIFY(date->width() >= date->fontMetrics().horizontalAdvance(date->text()));
        QVERIFY(!date->geometry().intersects(rig.Control<QWidget>("txtINITS")->geometry()));
        const QRect inside = rig.window->rect();
        QVERIFY(inside.contains(rig.Control<QWidget>("txtWORDS")->geometry()));
        QTableWidget* grid = rig.Grid();
        QVERIFY(inside.contains(grid->geometry()));
        QVERIFY(!grid->horizontalScrollBar()->isVisible());
        QVERIFY(grid->viewport()->rect().contains(grid->visualItemRect(grid->item(4, 2))));
        QVERIFY(grid->viewport()->rect().contains(grid->visualItemRect(grid->item(4, 0))));
        QCOMPARE(grid->item(4, 0)->text().size(), 17);  // "dd-mmm-yyyy hh:mm"
        QVERIFY(grid->columnWidth(0) >=
                grid->fontMetrics().horizontalAdvance(grid->item(4, 0)->text()));
    }

    void NamesCaptionsAndGrid() {
        CommentsRig rig;
        rig.Open();
        QCOMPARE(rig.window->windowTitle(), QString("Comments"));
        for (const char* name : {"cmdAddComment", "lblDATE", "txtINITS", "txtWORDS", "gridComments",
                                 "cmdDelComment"}) {
            QWidget* control = rig.Control<QWidget>(name);
            QVERIFY2(control, name);
            QVERIFY2(!control->accessibleName().isEmpty(), name);
        }
        QCOMPARE(rig.Control<QToolButton>("cmdAddComment")->toolTip(), QString("Add Comment"));
        QCOMPARE(rig.Control<QToolButton>("cmdDelComment")->toolTip(),
                 QString("Delete ALL Comments"));
        // In twips: the add button at 60, 60 (375 x 285); the label 120 right of it at 555; the
        // initials box at 555 + 1500 + 30 = 2085, the note box at 2085 + 470 + 30 = 2585, each
        // further right where the font needs the label wider; boxes 315 high, so the grid at
        // 60 + 315 + 120 = 495 under the label, and the delete button at 495 + 60 = 555. Pixels
        // are twips / 15, rounded.
        QCOMPARE(rig.Control<QWidget>("cmdAddComment")->geometry(), QRect(4, 4, 25, 19));
        QCOMPARE(rig.Control<QWidget>("lblDATE")->pos(), QPoint(37, 4));
        const QRect date = rig.Control<QWidget>("lblDATE")->geometry();
        QCOMPARE(rig.Control<QWidget>("txtINITS")->pos(),
                 QPoint(std::max(139, date.right() + 3), 4));
        QCOMPARE(rig.Control<QWidget>("txtWORDS")->x(),
                 std::max(172, rig.Control<QWidget>("txtINITS")->geometry().right() + 3));
        QCOMPARE(rig.Control<QWidget>("gridComments")->pos(), QPoint(37, 33));
        QCOMPARE(rig.Control<QWidget>("cmdDelComment")->pos(), QPoint(4, 37));
        QTableWidget* grid = rig.Grid();
        QCOMPARE(grid->rowCount(), 5);
        QCOMPARE(grid->columnCount(), 3);
        QCOMPARE(grid->horizontalHeaderItem(0)->text(), QString("Date"));
        QCOMPARE(grid->horizontalHeaderItem(1)->text(), QString("Init"));
        QCOMPARE(grid->horizontalHeaderItem(2)->text(), QString("Comment"));
        // 1500 and 500 twips at 15 to the pixel; rows of 315 twips. The date column widens where
        // the font needs more for a whole date; the comment column takes the rest of the grid.
        QVERIFY(grid->columnWidth(0) >= 100);
        QVERIFY(grid->columnWidth(0) > grid->fontMetrics().horizontalAdvance("15-Mar-2023 12:00"));
        QCOMPARE(grid->columnWidth(1), 33);
        QCOMPARE(grid->columnWidth(0) + grid->columnWidth(1) + grid->columnWidth(2),
                 grid->viewport()->width());
        QCOMPARE(grid->rowHeight(3), 21);
        QCOMPARE(grid->item(0, 1)->textAlignment(), int(Qt::AlignCenter));
        QCOMPARE(grid->item(0, 2)->textAlignment(), int(Qt::AlignLeft | Qt::AlignVCenter));
        // An empty project: empty dates, blank-padded initials and texts, nothing typed yet.
        QCOMPARE(rig.Cell(0, 0), QString());
        QCOMPARE(rig.Cell(4, 1), QString("   "));
        QCOMPARE(rig.Cell(4, 2), QString(91, ' '));
        QCOMPARE(rig.Control<QLabel>("lblDATE")->text(), QString());
        QCOMPARE(rig.window->CurrentRow(), 1);
    }

    // Enter in the initials box moves on to the note box; Enter in the note box puts a line break
    // and moves on too. Four letters of initials keep three.
    void TypedNoteWithEnterIsAddedOnTopWithCrLf() {
        CommentsRig rig;
        rig.Open();
        auto* inits = rig.Control<QLineEdit>("txtINITS");
        auto* words = rig.Control<QPlainTextEdit>("txtWORDS");
        inits->setFocus();
        QTest::keyClicks(inits, "ABCD");
        QCOMPARE(rig.Control<QLabel>("lblDATE")->text(), QString("15-Mar-2023 12:00"));
        QTest::keyClick(inits, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), words);
        QTest::keyClicks(words, "first line");
        QTest::keyClick(words, Qt::Key_Return);
        QCOMPARE(words->toPlainText(), QString("first line\n"));
        QVERIFY(QApplication::focusWidget() != words);
        words->setFocus();
        words->moveCursor(QTextCursor::End);
        QTest::keyClicks(words, "second");

        rig.clock.now = kNoonMar15 + 0.25;  // 18:00
        rig.Control<QToolButton>("cmdAddComment")->click();
        const AnalyzerConfig& a = rig.g.Setup.Analyzer;
        QCOMPARE(a.CommentDate[0], kNoonMar15 + 0.25);
        QCOMPARE(QString::fromStdString(a.CommentInitials[0].Utf8()), QString("ABC"));
        QCOMPARE(QString::fromStdString(a.CommentText[0].Trimmed()),
                 QString("first line\r\nsecond"));
        QCOMPARE(rig.Cell(0, 0), QString("15-Mar-2023 18:00"));
        QCOMPARE(rig.Cell(0, 1), QString("ABC"));
        // 18 bytes stored ("first line" 10, CR LF 2, "second" 6), 73 blanks after them.
        QCOMPARE(rig.Cell(0, 2), QString("first line\nsecond") + QString(73, ' '));
        // The boxes keep what they show; nothing but the record has changed.
        QCOMPARE(inits->text(), QString("ABCD"));
        QVERIFY(!std::filesystem::exists(rig.folder / "job.vtm"));
        QVERIFY(!std::filesystem::exists(rig.folder / "job.vtmp"));
    }

    void SixNotesLeaveTheFiveNewestNewestOnTop() {
        CommentsRig rig;
        rig.Open();
        rig.AddFiveNotes();
        rig.clock.now = kNoonMar15 + 10;
        rig.Control<QLineEdit>("txtINITS")->setText("A0");
        rig.Control<QPlainTextEdit>("txtWORDS")->setPlainText("n0");
        rig.Control<QToolButton>("cmdAddComment")->click();
        QCOMPARE(rig.RowNotes(), QString("01234"));
        QCOMPARE(rig.Cell(0, 0), QString("25-Mar-2023 12:00"));  // day 45010
        QCOMPARE(rig.Cell(1, 0), QString("19-Mar-2023 12:00"));  // n1 written at day 45004
        QCOMPARE(rig.Cell(4, 1), QString("A4 "));
        QCOMPARE(rig.Cell(4, 2).trimmed(), QString("n4"));
    }

    void EmptyBoxesStillAddADatedNote() {
        CommentsRig rig;
        rig.Open();
        rig.Control<QToolButton>("cmdAddComment")->click();
        QCOMPARE(rig.Cell(0, 0), QString("15-Mar-2023 12:00"));
        QCOMPARE(rig.Cell(0, 1), QString("   "));
        QCOMPARE(rig.Cell(0, 2), QString(91, ' '));
    }

    void DeleteAllEmptiesEveryRow() {
        CommentsRig rig;
        rig.Open();
        rig.AddFiveNotes();
        rig.Control<QToolButton>("cmdDelComment")->click();
        QCOMPARE(rig.RowNotes(), QString("-----"));
        for (int row = 0; row < kComments; ++row) {
            QCOMPARE(rig.Cell(row, 0), QString());
            QCOMPARE(rig.Cell(row, 1), QString("   "));
            QCOMPARE(rig.g.Setup.Analyzer.CommentDate[std::size_t(row)], 0.0);
        }
    }

    // The current row chosen with the mouse or the keys; each item on it as the menu calls it.
    void MenuItemsWorkOnTheCurrentRow() {
        CommentsRig rig;
        rig.Open();
        rig.AddFiveNotes();

        rig.ClickRow(2);
        QCOMPARE(rig.window->CurrentRow(), 2);
        rig.window->mnuPUdelete();
        QCOMPARE(rig.RowNotes(), QString("1-345"));
        QCOMPARE(rig.Cell(1, 0), QString());

        rig.ClickRow(1);
        rig.window->mnuPUmoveup();  // the top row stays
        QCOMPARE(rig.RowNotes(), QString("1-345"));
        rig.window->mnuPUmovedown();  // into the empty row: row 1 empties
        QCOMPARE(rig.RowNotes(), QString("-1345"));
        QCOMPARE(rig.Cell(1, 0), QString("19-Mar-2023 12:00"));  // n1 keeps its date, day 45004

        QTest::keyClick(rig.Grid(), Qt::Key_End, Qt::ControlModifier);
        QCOMPARE(rig.window->CurrentRow(), 5);
        rig.window->mnuPUmovedown();  // the bottom row stays
        QCOMPARE(rig.RowNotes(), QString("-1345"));
        rig.window->mnuPUmoveup();  // onto a note: the two change places
        QCOMPARE(rig.RowNotes(), QString("-1354"));
        QCOMPARE(rig.Cell(3, 2).trimmed(), QString("n5"));
        QCOMPARE(rig.Cell(4, 2).trimmed(), QString("n4"));
    }

    // The right button asks for the menu with the current row's caption and leaves the current
    // row where the left button put it.
    void RightPressAsksForTheMenuWithoutChangingTheRow() {
        CommentsRig rig;
        rig.Open();
        rig.AddFiveNotes();
        QSignalSpy asked(rig.window.data(), &frmComments::commentMenuRequested);
        rig.ClickRow(3);
        QTest::mousePress(rig.Grid()->viewport(), Qt::RightButton, {}, rig.RowCentre(5));
        QTest::mouseRelease(rig.Grid()->viewport(), Qt::RightButton, {}, rig.RowCentre(5));
        QCOMPARE(asked.count(), 1);
        QCOMPARE(asked[0][0].toString(), QString("Delete Comment  3"));
        QCOMPARE(asked[0][1].toPoint(), rig.Grid()->viewport()->mapToGlobal(rig.RowCentre(5)));
        QCOMPARE(rig.window->CurrentRow(), 3);

        rig.ClickRow(1);
        QTest::mouseClick(rig.Grid()->viewport(), Qt::RightButton, {}, rig.RowCentre(4));
        QCOMPARE(asked.count(), 2);
        QCOMPARE(asked[1][0].toString(), QString("Delete Comment  1"));

        QTest::mouseClick(rig.Grid()->viewport(), Qt::MiddleButton, {}, rig.RowCentre(4));
        QCOMPARE(asked.count(), 2);
    }

    void OpensAtTheStoredRectangleOrTheDefaults_data() {
        QTest::addColumn<QRect>("stored");  // left, top, width, height in twips
        QTest::addColumn<QRect>("opened");  // in pixels, 15 twips each
        // 315 / 15 = 21; 6100 / 15 = 406.7 and 3100 / 15 = 206.7, cut to whole pixels.
        QTest::newRow("negative place, no size")
            << QRect(-15, -1, 0, -5) << QRect(21, 21, 406, 206);
        QTest::newRow("stored") << QRect(900, 600, 7500, 4500) << QRect(60, 40, 500, 300);
        QTest::newRow("at the corner") << QRect(0, 0, 6000, 3000) << QRect(0, 0, 400, 200);
    }
    void OpensAtTheStoredRectangleOrTheDefaults() {
        QFETCH(QRect, stored);
        QFETCH(QRect, opened);
        CommentsRig rig;
        WindowLayout& layout = rig.g.Layout;
        layout.CommentsLeft = stored.x();
        layout.CommentsTop = stored.y();
        layout.CommentsWidth = stored.width();
        layout.CommentsHeight = stored.height();
        rig.Open();
        QCOMPARE(rig.frame->geometry(), opened);
        QCOMPARE(layout.CommentsWindowOpen, kTrue);
        // The place taken is stored back, in whole pixels.
        QCOMPARE(layout.CommentsLeft, opened.x() * 15);
        QCOMPARE(layout.CommentsTop, opened.y() * 15);
        QCOMPARE(layout.CommentsWidth, opened.width() * 15);
        QCOMPARE(layout.CommentsHeight, opened.height() * 15);
    }

    // A move brings no resize; leaving the window for another one stores where it went.
    void LeavingTheWindowStoresItsPlace() {
        CommentsRig rig;
        rig.Open();
        QMdiSubWindow* other = rig.area.addSubWindow(new QWidget);
        other->show();
        rig.area.setActiveSubWindow(rig.frame);
        rig.frame->move(30, 45);
        QCOMPARE(rig.g.Layout.CommentsLeft, 0);
        rig.area.setActiveSubWindow(other);
        QCOMPARE(rig.g.Layout.CommentsLeft, 450);  // 30 pixels
        QCOMPARE(rig.g.Layout.CommentsTop, 675);   // 45 pixels
        QCOMPARE(rig.g.Layout.CommentsWidth, 6090);
    }

    // Closing stores where the window was moved and that it is closed, in memory and in the
    // layout file; the project file is not written.
    void ClosingStoresThePlaceAndWritesTheLayout() {
        CommentsRig rig;
        rig.Open();
        rig.frame->move(30, 45);  // a move alone stores nothing until the window closes
        rig.frame->close();
        QTRY_VERIFY(rig.window.isNull());
        const WindowLayout& layout = rig.g.Layout;
        QCOMPARE(layout.CommentsWindowOpen, kFalse);
        QCOMPARE(layout.CommentsLeft, 450);
        QCOMPARE(layout.CommentsTop, 675);
        QVERIFY(rig.messages.texts.empty());
        QVERIFY(!std::filesystem::exists(rig.folder / "job.vtm"));

        rig.g.Layout = WindowLayout{};
        rig.g.Layout.CommentsWindowOpen = kTrue;
        QVERIFY(rig.job.Files().ReadLayout() == ReadResult::Read);
        QCOMPARE(rig.g.Layout.CommentsWindowOpen, kFalse);
        QCOMPARE(rig.g.Layout.CommentsLeft, 450);
        QCOMPARE(rig.g.Layout.CommentsTop, 675);
        QCOMPARE(rig.g.Layout.CommentsWidth, 6090);  // 406 pixels
    }

    // While the program shuts down the window closes leaving the layout marked open, its place
    // unchanged and no file written.
    void ClosingWhileShuttingDownChangesNothing() {
        CommentsRig rig;
        rig.Open();
        const WindowLayout before = rig.g.Layout;
        rig.g.ShuttingDown = kTrue;
        rig.frame->move(30, 45);
        rig.window->Unload();  // as the main window's closing of its children calls it
        rig.frame->close();
        QTRY_VERIFY(rig.window.isNull());
        QCOMPARE(rig.g.Layout.CommentsWindowOpen, kTrue);
        QVERIFY(rig.g.Layout.CommentsTop == before.CommentsTop);
        QVERIFY(rig.g.Layout.CommentsWidth == before.CommentsWidth);
        QVERIFY(!std::filesystem::exists(rig.folder / "job.vtmp"));
    }
};

QTEST_MAIN(FrmCommentsTest)
#include "frm_comments_test.moc"

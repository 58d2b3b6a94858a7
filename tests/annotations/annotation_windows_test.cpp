// The comments and machine picture windows in the main window: opened from the toolbar and the
// Window menu once each, their context menus, the Edit menu's picture commands, and the layout
// that reopens them with the project and keeps them marked open when the program closes.

#include <QAction>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTableWidget>
#include <QToolButton>
#include <QtTest>

#include "annotations/frm_comments.h"
#include "annotations/frm_mtg.h"
#include "app/main_window_rig.h"

using namespace veltrim;
using test::MainWindowRig;

namespace {

struct AnnotationRig : MainWindowRig {
    AnnotationRig() {
        window->show();
        window->StartUp();
    }
    int OpenFrames(const char* name) const {
        int count = 0;
        for (QMdiSubWindow* frame : window->findChild<QMdiArea*>("mdiArea")->subWindowList()) {
            if (frame->objectName() == name && frame->isVisible()) ++count;
        }
        return count;
    }
    // A 40 x 30 picture in the data folder.
    QString WritePicture(const char* name) const {
        QImage picture(40, 30, QImage::Format_RGB32);
        picture.fill(QColor(200, 30, 30));
        const QString path = QString::fromStdString(folder / name);
        picture.save(path);
        return path;
    }
};

class AnnotationWindowsTest : public QObject {
    Q_OBJECT

  private slots:
    void CommentsOpenOnceAndTheirMenuActsOnTheRowChosen() {
        AnnotationRig rig;
        rig.window->findChild<QToolButton*>("cmdTB_10")->click();
        rig.window->findChild<QAction*>("mnuWindowShowComments")->trigger();
        QCOMPARE(rig.OpenFrames("commentsWindow"), 1);
        frmComments* comments = rig.window->CommentsWindow();
        QCOMPARE(comments->windowTitle(), QString("Comments"));
        QCOMPARE(rig.g.Layout.CommentsWindowOpen, kTrue);

        for (const char* note : {"first", "second"}) {
            auto* initials = comments->findChild<QLineEdit*>("txtINITS");
            initials->setFocus();
            initials->selectAll();
            QTest::keyClicks(initials, "JRT");
            auto* words = comments->findChild<QPlainTextEdit*>("txtWORDS");
            words->setPlainText(note);
            comments->findChild<QToolButton*>("cmdAddComment")->click();
        }
        auto* grid = comments->findChild<QTableWidget*>("gridComments");
        grid->setCurrentCell(0, 2);  // the newest note's row, row 1 under the header
        QTest::mousePress(grid->viewport(), Qt::RightButton, Qt::NoModifier,
                          grid->visualItemRect(grid->item(2, 2)).center());
        QMenu* menu = rig.window->findChild<QMenu*>("mnuPUcomments");
        QTRY_VERIFY(menu->isVisible());
        QCOMPARE(menu->actions().front()->text(), QString("Delete Comment  1"));
        rig.window->findChild<QAction*>("mnuPUcomment_4")->trigger();  // move down: a swap
        menu->hide();
        QCOMPARE(rig.g.Setup.Analyzer.CommentText[0].Trimmed(), std::string("first"));
        QCOMPARE(rig.g.Setup.Analyzer.CommentText[1].Trimmed(), std::string("second"));
    }

    void PictureCommandsOpenTheWindowAndKeepThePath() {
        AnnotationRig rig;
        QString answer;
        rig.window->pictureDialog = [&] { return answer; };
        auto* load = rig.window->findChild<QAction*>("mnuEditLoadGraphic");
        load->trigger();  // cancelled: nothing opens
        QVERIFY(!rig.window->PictureWindow());

        answer = rig.WritePicture("pump.bmp");
        load->trigger();
        frmMTG* picture = rig.window->PictureWindow();
        QVERIFY(picture);
        QCOMPARE(picture->windowTitle(), QString("Machine Picture"));
        QVERIFY(picture->HasPicture());
        QCOMPARE(rig.g.Setup.Analyzer.PicturePath.Trimmed(), answer.toStdString());
        auto* removeItem = rig.window->findChild<QAction*>("mnuPUmtgFile_2");
        QVERIFY(removeItem->isEnabled());

        // The picture's own menu, from a right click on it.
        QTest::mousePress(picture->findChild<QLabel*>("picMachine"), Qt::RightButton);
        QMenu* menu = rig.window->findChild<QMenu*>("mnuPUmtg");
        QTRY_VERIFY(menu->isVisible());
        removeItem->trigger();
        menu->hide();
        QVERIFY(!picture->HasPicture());
        QVERIFY(rig.g.Setup.Analyzer.PicturePath.Trimmed().empty());
        QVERIFY(!removeItem->isEnabled());
        QVERIFY(rig.window->findChild<QAction*>("mnuEditRemoveGraphic")->isEnabled());
        QVERIFY(rig.messages.texts.empty());
    }

    void TheProjectReopensThemAndClosingTheProgramKeepsThemMarkedOpen() {
        AnnotationRig rig;
        rig.window->pictureDialog = [&] { return rig.WritePicture("fan.jpg"); };
        rig.window->findChild<QAction*>("mnuEditLoadGraphic")->trigger();
        rig.window->findChild<QToolButton*>("cmdTB_10")->click();

        // File > Open on the same project: the windows close and come back with it.
        rig.window->projectDialog = [&](bool, const QString&) {
            return QString::fromStdString(rig.g.ProjectPath + ".vtm");
        };
        rig.window->findChild<QAction*>("mnuFileOpen")->trigger();
        QTRY_COMPARE(rig.OpenFrames("commentsWindow"), 1);
        QCOMPARE(rig.OpenFrames("pictureWindow"), 1);
        QVERIFY(rig.window->PictureWindow()->HasPicture());

        // Closed by the operator, a window is no longer marked open; closed with the program,
        // it stays marked open.
        rig.window->PictureWindow()->parentWidget()->close();
        QCOMPARE(rig.g.Layout.PictureWindowOpen, kFalse);
        rig.window->close();
        QCOMPARE(rig.g.Layout.CommentsWindowOpen, kTrue);
        QCOMPARE(rig.g.Layout.PictureWindowOpen, kFalse);
    }
};

}  // namespace

QTEST_MAIN(AnnotationWindowsTest)
#include "annotation_windows_test.moc"

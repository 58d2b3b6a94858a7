// The machine picture window on its own: the stored picture shown, missing or undecodable, the
// load and remove commands with what they keep in the project, a large picture shown from its
// top-left corner, the stored rectangle and the closing steps.

#include "annotations/frm_mtg.h"

#include <QImage>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QSignalSpy>
#include <QtTest>
#include <fstream>
#include <memory>

#include "annotations/machine_picture_commands.h"
#include "annotations/picture_rules.h"
#include "core/test_support.h"

using namespace veltrim;

namespace {

// A new project in a scratch folder, and a job over it.
struct PictureRig {
    PictureRig() {
        g.MakeNewProject();
        g.ProjectPath = folder / "job";
    }
    // A picture of `width` x `height` whose every pixel tells where it is, so a grab shows
    // whether it was moved or scaled.
    std::string WritePicture(const std::string& name, int width, int height, const char* format) {
        QImage image(width, height, QImage::Format_RGB32);
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) image.setPixel(x, y, PixelAt(x, y));
        }
        const std::string path = folder / name;
        [&] { QVERIFY(image.save(QString::fromStdString(path), format)); }();
        return path;
    }
    static QRgb PixelAt(int x, int y) { return qRgb(x % 256, y % 256, (x / 256) * 64); }
    std::string WriteText(const std::string& name) {
        const std::string path = folder / name;
        std::ofstream(path) << "Pump 3, drive end: sensors at 12 and 3 o'clock.\n";
        return path;
    }
    void StorePath(const std::string& path) { g.Setup.Analyzer.PicturePath.Assign(path); }
    // The window as the main window makes it; it deletes itself on closing.
    frmMTG* Open() {
        auto* window = new frmMTG(job);
        window->show();
        return window;
    }
    QLabel* Area(frmMTG* window) const { return window->findChild<QLabel*>("picMachine"); }
    // The records as a later session reads them back from the files.
    GlobalValues ReadBack(bool layout) {
        GlobalValues read;
        read.ProjectPath = g.ProjectPath;
        ProjectFiles files{read, fs, messages, clock};
        const ReadResult result = layout ? files.ReadLayout() : files.ReadProject(kSetupPart);
        [&] { QCOMPARE(int(result), int(ReadResult::Read)); }();
        return read;
    }
    QStringList Messages() const {
        QStringList shown;
        for (const std::string& text : messages.texts) shown << QString::fromStdString(text);
        return shown;
    }

    test::ScratchFolder folder;
    test::RecordingMessages messages;
    test::FixedClock clock;
    PosixFileSystem fs;
    JobView view;
    VirtualClock simulationClock;
    BalancingJob job{fs, messages, clock, view, AnalyzerSetup{}, simulationClock};
    GlobalValues& g = job.Globals();
};

QString Q(const std::string& text) { return QString::fromStdString(text); }

}  // namespace

class FrmMtgTest : public QObject {
    Q_OBJECT

  private slots:
    void blankPathOpensEmptyWithRemoveDisabled() {
        PictureRig rig;
        QPointer<frmMTG> window = rig.Open();
        QCOMPARE(window->windowTitle(), QString("Machine Picture"));
        QCOMPARE(rig.Area(window)->accessibleName(), QString("Machine Picture"));
        QVERIFY(!window->HasPicture());
        QVERIFY(!window->RemoveEnabled());
        QVERIFY(rig.messages.texts.empty());
        QCOMPARE(rig.g.Layout.PictureWindowOpen, kTrue);
    }

    void storedPictureIsShownAtItsOwnSize_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("format");
        QTest::newRow("BMP") << "pump.bmp"
                             << "BMP";
        QTest::newRow("JPEG") << "pump.jpg"
                              << "JPEG";
        QTest::newRow("PNG") << "pump.png"
                             << "PNG";
    }
    void storedPictureIsShownAtItsOwnSize() {
        QFETCH(QString, name);
        QFETCH(QString, format);
        PictureRig rig;
        const std::string path =
            rig.WritePicture(name.toStdString(), 40, 30, format.toLatin1().constData());
        rig.StorePath(path);
        QPointer<frmMTG> window = rig.Open();
        QVERIFY(window->HasPicture());
        QCOMPARE(rig.Area(window)->pixmap().size(), QSize(40, 30));
        QVERIFY(window->RemoveEnabled());
        QVERIFY(rig.messages.texts.empty());
        QCOMPARE(Q(rig.g.Setup.Analyzer.PicturePath.Trimmed()), Q(path));
    }

    void missingFileIsReportedAndThePathKept() {
        PictureRig rig;
        const std::string gone = rig.folder / "deleted.jpg";
        rig.StorePath(gone);
        QPointer<frmMTG> window = rig.Open();
        QCOMPARE(rig.Messages(), QStringList{"The previously defined Machine Graphic\r\n"
                                             "Picture File does not exist."});
        QVERIFY(window->isVisible());
        QVERIFY(!window->HasPicture());
        QVERIFY(!window->RemoveEnabled());
        QCOMPARE(Q(rig.g.Setup.Analyzer.PicturePath.Trimmed()), Q(gone));
        QCOMPARE(rig.g.Layout.PictureWindowOpen, kTrue);
    }

    void fileGoneWhileShownKeepsThePictureOnScreen() {
        PictureRig rig;
        const std::string path = rig.WritePicture("pump.bmp", 40, 30, "BMP");
        rig.StorePath(path);
        QPointer<frmMTG> window = rig.Open();
        QVERIFY(window->RemoveEnabled());
        QSignalSpy removeChanges(window.data(), &frmMTG::removeEnabledChanged);
        std::filesystem::remove(path);
        window->showMTG();  // as a project reopened with the window open runs it
        QCOMPARE(rig.messages.texts.size(), std::size_t(1));
        QVERIFY(window->HasPicture());
        QVERIFY(!window->RemoveEnabled());
        QCOMPARE(removeChanges.size(), 1);
        QCOMPARE(removeChanges.at(0).at(0).toBool(), false);
    }

    void fileThatIsNoPictureOpensEmptyAndIsNamed() {
        PictureRig rig;
        const std::string notes = rig.WriteText("notes.jpg");
        rig.StorePath(notes);
        QPointer<frmMTG> window = rig.Open();
        QCOMPARE(rig.Messages(), QStringList{Q("The Machine Graphic file\r\n" + notes +
                                               "\r\ncannot be read as a picture.")});
        QVERIFY(window->isVisible());
        QVERIFY(!window->HasPicture());
        QCOMPARE(Q(rig.g.Setup.Analyzer.PicturePath.Trimmed()), Q(notes));
        QVERIFY(window->RemoveEnabled());  // the path is set, so the operator may remove it
    }

    void loadKeepsThePathAndRemoveClearsIt() {
        PictureRig rig;
        QPointer<frmMTG> window = rig.Open();
        QSignalSpy removeChanges(window.data(), &frmMTG::removeEnabledChanged);
        const std::string path = rig.WritePicture("pump.bmp", 40, 30, "BMP");

        QVERIFY(LoadMachinePicture(rig.job, *window, Q(path)));
        QVERIFY(window->HasPicture());
        QVERIFY(window->RemoveEnabled());
        QCOMPARE(Q(rig.ReadBack(false).Setup.Analyzer.PicturePath.Trimmed()), Q(path));

        RemoveMachinePicture(rig.job, *window);
        QVERIFY(!window->HasPicture());
        QVERIFY(!window->RemoveEnabled());
        QCOMPARE(rig.ReadBack(false).Setup.Analyzer.PicturePath.Utf8(), std::string(255, ' '));
        QCOMPARE(removeChanges.size(), 2);
        QVERIFY(rig.messages.texts.empty());

        // The project reopened after the removal opens the window empty, without a message.
        window->close();
        QTRY_VERIFY(window.isNull());
        rig.g.Setup = rig.ReadBack(false).Setup;
        QPointer<frmMTG> reopened = rig.Open();
        QVERIFY(!reopened->HasPicture());
        QVERIFY(!reopened->RemoveEnabled());
        QVERIFY(rig.messages.texts.empty());
    }

    void loadReplacesAMissingPicture() {
        PictureRig rig;
        rig.StorePath(rig.folder / "deleted.jpg");
        QPointer<frmMTG> window = rig.Open();  // reports the missing file first
        const std::string path = rig.WritePicture("pump.jpg", 40, 30, "JPEG");
        QVERIFY(LoadMachinePicture(rig.job, *window, Q(path)));
        QVERIFY(window->HasPicture());
        QVERIFY(window->RemoveEnabled());
        QCOMPARE(Q(rig.g.Setup.Analyzer.PicturePath.Trimmed()), Q(path));
        QCOMPARE(rig.messages.texts.size(), std::size_t(1));
    }

    void cancelledLoadChangesNothing() {
        PictureRig rig;
        QPointer<frmMTG> window = rig.Open();
        QVERIFY(!LoadMachinePicture(rig.job, *window, QString()));
        QVERIFY(rig.messages.texts.empty());
        QVERIFY(!std::filesystem::exists(rig.folder / "job.vtm"));
        QVERIFY(!window->RemoveEnabled());
    }

    // A refused file keeps the picture that was loaded before, its path and the project file.
    void refusedLoadKeepsWhatWasThere() {
        PictureRig rig;
        QPointer<frmMTG> window = rig.Open();
        const std::string first = rig.WritePicture("pump.bmp", 40, 30, "BMP");
        QVERIFY(LoadMachinePicture(rig.job, *window, Q(first)));
        const std::vector<uint8_t> saved = test::ReadBytes(rig.folder / "job.vtm");

        const std::string notes = rig.WriteText("notes.jpg");
        QVERIFY(!LoadMachinePicture(rig.job, *window, Q(notes)));
        QCOMPARE(rig.Messages(), QStringList{Q("The Machine Graphic file\r\n" + notes +
                                               "\r\ncannot be read as a picture.")});

        // A real picture whose path is longer than the 255 characters the project keeps: cut,
        // it would name another file.
        const std::string longName = std::string(240, 'p') + ".bmp";
        const std::string tooLong = rig.WritePicture(longName, 10, 10, "BMP");
        QVERIFY(tooLong.size() > 255);
        QVERIFY(!LoadMachinePicture(rig.job, *window, Q(tooLong)));
        QCOMPARE(rig.messages.texts.size(), std::size_t(2));
        QVERIFY(rig.Messages().back().contains(Q("\r\n" + tooLong + "\r\n")));

        QCOMPARE(rig.Area(window)->pixmap().size(), QSize(40, 30));
        QVERIFY(window->RemoveEnabled());
        QCOMPARE(Q(rig.g.Setup.Analyzer.PicturePath.Trimmed()), Q(first));
        QVERIFY(test::ReadBytes(rig.folder / "job.vtm") == saved);
    }

    void largePictureIsCutOffNotScaled() {
        PictureRig rig;
        rig.StorePath(rig.WritePicture("plant.bmp", 600, 400, "BMP"));
        QPointer<frmMTG> window = rig.Open();
        window->resize(200, 150);
        QLabel* area = rig.Area(window);
        QCOMPARE(area->geometry(), QRect(0, 0, 200, 150));  // the whole window, no more
        QCOMPARE(area->pixmap().size(), QSize(600, 400));
        const QImage shown = area->grab().toImage();
        for (QPoint p : {QPoint(0, 0), QPoint(37, 11), QPoint(199, 149)}) {
            QCOMPARE(shown.pixel(p), PictureRig::PixelAt(p.x(), p.y()));
        }
        // Grown past the picture, the area follows the window and the picture stays at 0, 0.
        window->resize(700, 450);
        QCOMPARE(area->geometry(), QRect(0, 0, 700, 450));
        QCOMPARE(area->grab().toImage().pixel(599, 399), PictureRig::PixelAt(599, 399));
    }

    void rightButtonOnThePictureAsksForTheMenu() {
        PictureRig rig;
        QPointer<frmMTG> window = rig.Open();
        QSignalSpy menu(window.data(), &frmMTG::pictureMenuRequested);
        QLabel* area = rig.Area(window);
        QTest::mousePress(area, Qt::LeftButton, {}, QPoint(5, 5));
        QTest::mousePress(area, Qt::MiddleButton, {}, QPoint(5, 5));
        QCOMPARE(menu.size(), 0);
        QTest::mousePress(area, Qt::RightButton, {}, QPoint(30, 20));
        QCOMPARE(menu.size(), 1);
        QCOMPARE(menu.at(0).at(0).toPoint(), area->mapToGlobal(QPoint(30, 20)));
    }

    // In the main window's area: the parts of the stored rectangle in range are applied to the
    // frame, the rest leaves it as it was made.
    void storedRectangleIsAppliedPartByPart() {
        PictureRig rig;
        QMdiArea area;
        area.resize(900, 700);
        area.show();
        QPointer<frmMTG> window = new frmMTG(rig.job);
        QMdiSubWindow* frame = area.addSubWindow(window);
        frame->setGeometry(40, 50, 300, 200);
        frame->show();

        // top -15 and width 0 are out of range; left 1500 twips = 100 px, height 3300 = 220 px.
        rig.g.Layout.PictureTop = -15;
        rig.g.Layout.PictureLeft = 1500;
        rig.g.Layout.PictureWidth = 0;
        rig.g.Layout.PictureHeight = 3300;
        window->RestoreLocation();
        QCOMPARE(frame->geometry(), QRect(100, 50, 300, 220));

        rig.g.Layout.PictureTop = 0;        // 0 is in range
        rig.g.Layout.PictureWidth = 6000;   // 400 px
        rig.g.Layout.PictureHeight = 4500;  // 300 px
        window->showMTG();
        QCOMPARE(frame->geometry(), QRect(100, 0, 400, 300));
        // The area fills what the frame leaves inside its border and title.
        QCOMPARE(rig.Area(window)->size(), window->size());

        frame->setGeometry(10, 20, 330, 210);
        window->SaveLocation();
        // top 20 px, left 10 px, width 330 px, height 210 px, at 15 twips a pixel.
        QCOMPARE(rig.g.Layout.PictureTop, 300);
        QCOMPARE(rig.g.Layout.PictureLeft, 150);
        QCOMPARE(rig.g.Layout.PictureWidth, 4950);
        QCOMPARE(rig.g.Layout.PictureHeight, 3150);
    }

    void closingSavesThePlaceAndMarksTheWindowClosed() {
        PictureRig rig;
        QMdiArea area;
        area.resize(900, 700);
        area.show();
        QPointer<frmMTG> window = new frmMTG(rig.job);
        QMdiSubWindow* frame = area.addSubWindow(window);
        frame->show();
        frame->setGeometry(30, 40, 300, 200);
        QCOMPARE(rig.g.Layout.PictureWindowOpen, kTrue);
        frame->close();
        QTRY_VERIFY(window.isNull());
        QCOMPARE(rig.g.Layout.PictureWindowOpen, kFalse);
        const GlobalValues read = rig.ReadBack(true);
        QCOMPARE(read.Layout.PictureWindowOpen, kFalse);
        // 40 px down, 30 px across: 600 and 450 twips; 300 x 200 px: 4500 x 3000 twips.
        QCOMPARE(read.Layout.PictureTop, 600);
        QCOMPARE(read.Layout.PictureLeft, 450);
        QCOMPARE(read.Layout.PictureWidth, 4500);
        QCOMPARE(read.Layout.PictureHeight, 3000);
    }

    // The main window closing: the layout keeps the window marked open and nothing is written,
    // even when the frame closes after the flag is cleared again.
    void closingWhileShuttingDownChangesNothing() {
        PictureRig rig;
        QPointer<frmMTG> window = rig.Open();
        const WindowLayout before = rig.g.Layout;
        rig.g.ShuttingDown = kTrue;
        window->Unload();
        rig.g.ShuttingDown = kFalse;
        window->close();
        QTRY_VERIFY(window.isNull());
        QVERIFY(rig.g.Layout == before);
        QCOMPARE(rig.g.Layout.PictureWindowOpen, kTrue);
        QVERIFY(!std::filesystem::exists(rig.folder / "job.vtmp"));
    }

    void windowMadeWhileShuttingDownShowsNothing() {
        PictureRig rig;
        rig.StorePath(rig.folder / "deleted.jpg");
        rig.g.ShuttingDown = kTrue;
        QPointer<frmMTG> window = rig.Open();
        QVERIFY(rig.messages.texts.empty());
        QCOMPARE(rig.g.Layout.PictureWindowOpen, kFalse);
        window->close();
        QTRY_VERIFY(window.isNull());
        QVERIFY(!std::filesystem::exists(rig.folder / "job.vtmp"));
    }
};

QTEST_MAIN(FrmMtgTest)
#include "frm_mtg_test.moc"

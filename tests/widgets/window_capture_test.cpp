// Capturing windows for the clipboard and printing a capture one copy to a page.

#include "widgets/window_capture.h"

#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QFile>
#include <QMainWindow>
#include <QPrinter>
#include <QTemporaryDir>
#include <QtTest>

#include "app/text_viewer.h"

using namespace veltrim;

namespace {

// The number of pages in a PDF file: one page object each ("/Type /Pages" is the page tree).
int PdfPageCount(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return -1;
    const QByteArray pdf = file.readAll();
    return int(pdf.count("/Type /Page")) - int(pdf.count("/Type /Pages"));
}

QImage Filled(int width, int height, QColor colour) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

}  // namespace

// Receives the addresses the desktop is asked to open, in place of a real viewer.
class UrlRecorder : public QObject {
    Q_OBJECT

  public slots:
    void open(const QUrl& url) { urls.append(url); }

  public:
    QList<QUrl> urls;
};

class WindowCaptureTest : public QObject {
    Q_OBJECT

  private slots:
    void grabbedFormShowsTheWholeWindow() {
        QMainWindow window;
        window.setStyleSheet("background: rgb(0, 128, 255)");
        window.resize(320, 200);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        // The test platform draws a frame round each window and lets the screen be read, so the
        // capture is the frame's size with the client area at the frame's inner corner.
        const QImage image = GrabFormImage(&window);
        QCOMPARE(image.deviceIndependentSize().toSize(), window.frameGeometry().size());
        const QPoint client = window.geometry().topLeft() - window.frameGeometry().topLeft();
        QVERIFY(!client.isNull());
        const qreal ratio = image.devicePixelRatio();
        const QColor content(0, 128, 255);
        QCOMPARE(image.pixelColor(client * ratio), content);
        QVERIFY(image.pixelColor((client - QPoint(1, 1)) * ratio) != content);
        QCOMPARE(image.pixelColor(image.width() / 2, image.height() / 2), content);
        QVERIFY(GrabFormImage(nullptr).isNull());
    }

    void foregroundIsTheProgramsShownWindow() {
        QMainWindow window;
        window.resize(300, 180);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // The active window when the platform has one, else the main window: the same here.
        const QSize expected = GrabFormImage(&window).size();
        QCOMPARE(GrabForegroundImage().size(), expected);
    }

    void copyReplacesTheClipboardContent() {
        QApplication::clipboard()->setText("earlier text");
        const QImage picture = Filled(40, 30, Qt::red);
        CopyToClipboard(picture);
        QCOMPARE(QApplication::clipboard()->text(), QString());
        QCOMPARE(QApplication::clipboard()->image().convertToFormat(QImage::Format_RGB32), picture);
    }

    void printedCopiesComeOutOnePerPage_data() {
        QTest::addColumn<int>("copies");
        QTest::addColumn<QSize>("picture");
        QTest::addColumn<QPageLayout::Orientation>("orientation");
        QTest::newRow("one tall") << 1 << QSize(300, 400) << QPageLayout::Portrait;
        QTest::newRow("three wide") << 3 << QSize(400, 300) << QPageLayout::Landscape;
    }

    void printedCopiesComeOutOnePerPage() {
        QFETCH(int, copies);
        QFETCH(QSize, picture);
        QFETCH(QPageLayout::Orientation, orientation);
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        const QString pdf = folder.filePath("capture.pdf");
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        printer.setCopyCount(copies);  // as a dialog leaves it; must not multiply the pages
        QApplication::clipboard()->clear();

        const QImage capture = Filled(picture.width(), picture.height(), Qt::blue);
        QVERIFY(PrintCopies(printer, capture, copies));
        // A printing system would otherwise repeat every page as many times again.
        QCOMPARE(printer.copyCount(), 1);

        QCOMPARE(PdfPageCount(pdf), copies);
        QCOMPARE(printer.pageLayout().orientation(), orientation);
        QCOMPARE(QApplication::clipboard()->image().convertToFormat(QImage::Format_RGB32), capture);
    }

    void nothingIsPrintedWithoutAPicture() {
        QTemporaryDir folder;
        QPrinter printer;
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(folder.filePath("none.pdf"));
        QVERIFY(!PrintCopies(printer, QImage(), 1));
        QVERIFY(!QFile::exists(folder.filePath("none.pdf")));
    }

    void viewerIsHandedTheFileItselfWhateverItsName() {
        UrlRecorder recorder;
        QDesktopServices::setUrlHandler("file", &recorder, "open");
        const std::string path = "/tmp/jobs/pump 3; rm -rf x & \"quoted\".cfg";
        OpenInTextViewer(path);
        QDesktopServices::unsetUrlHandler("file");

        QCOMPARE(recorder.urls.size(), 1);
        QVERIFY(recorder.urls[0].isLocalFile());
        QCOMPARE(recorder.urls[0].toLocalFile(), QString::fromStdString(path));
    }
};

QTEST_MAIN(WindowCaptureTest)
#include "window_capture_test.moc"

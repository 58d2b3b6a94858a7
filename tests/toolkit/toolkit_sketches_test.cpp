// The toolkit tabs' sketches: each one draws something at its fixed size, in the named colours.

#include "toolkit/toolkit_sketches.h"

#include <QImage>
#include <QPixmap>
#include <QtTest>
#include <functional>
#include <memory>

#include "app/pixel_count.h"

using namespace veltrim;

namespace {

using SketchFactory = std::function<ToolkitSketch*()>;

// Draws the widget into an image without showing it on screen. RGB32 makes each pixel opaque, so
// pixels can be compared directly with qRgb values, whose alpha is 255 too.
QImage Render(QWidget& sketch) {
    return sketch.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

using test::CountPixels;

}  // namespace

// Lets a factory travel through the test table, which stores its cells by meta type. The macro has
// to stand outside any namespace and ahead of the first addColumn that uses the type.
Q_DECLARE_METATYPE(SketchFactory)

class ToolkitSketchesTest : public QObject {
    Q_OBJECT

  private slots:
    // Qt Test pairs this with drawsAtItsFixedSize by the _data suffix and runs that test once per
    // row.
    void drawsAtItsFixedSize_data() {
        QTest::addColumn<SketchFactory>("make");
        QTest::addColumn<QString>("toolTip");
        const QString none;
        // Keeps the cells in the order of the columns above; Qt Test checks their types only at
        // run time.
        auto row = [](const char* name, SketchFactory make, const QString& toolTip) {
            QTest::newRow(name) << make << toolTip;
        };
        row(
            "trial weight", [] { return new TrialWeightSketch; }, none);
        row(
            "force", [] { return new ForceSketch; }, none);
        row(
            "split spread", [] { return new SplitSpreadSketch; }, none);
        row(
            "split upper/lower", [] { return new SplitUpperLowerSketch; }, none);
        row(
            "chord arc", [] { return new ChordArcSketch; }, none);
        row(
            "runout", [] { return new RunoutSketch; }, none);
        row(
            "flat stock", [] { return new StockSketch(StockShape::Flat); }, none);
        row(
            "round stock", [] { return new StockSketch(StockShape::Round); }, none);
        row(
            "drill", [] { return new DrillSketch; }, "Includes tip of drill bit");
        row(
            "arc effect", [] { return new ArcWeightSketch(ArcWeightCase::Effect); }, none);
        row(
            "arc desired", [] { return new ArcWeightSketch(ArcWeightCase::Desired); }, none);
    }

    void drawsAtItsFixedSize() {
        QFETCH(SketchFactory, make);
        QFETCH(QString, toolTip);
        // The factory hands over a parentless widget from new. The unique_ptr frees it even when a
        // failing QCOMPARE returns early.
        std::unique_ptr<ToolkitSketch> sketch(make());

        // Equal minimum and maximum sizes are what keep a layout from stretching the sketch.
        const QSize size(180, 140);
        QCOMPARE(sketch->size(), size);
        QCOMPARE(sketch->sizeHint(), size);
        QCOMPARE(sketch->minimumSize(), size);
        QCOMPARE(sketch->maximumSize(), size);
        QCOMPARE(sketch->toolTip(), toolTip);

        const QImage image = Render(*sketch);
        QCOMPARE(image.size(), size);
        // A drawing with its lines and labels covers well over a few hundred of the 25200 pixels;
        // a blank or nearly blank picture does not.
        const int drawn =
            CountPixels(image, [](QRgb pixel) { return pixel != qRgb(255, 255, 255); });
        QVERIFY2(drawn > 500, qPrintable(QString("only %1 drawn pixels").arg(drawn)));
    }

    void chordArcShowsTheCaptionColours() {
        ChordArcSketch sketch;
        const QImage image = Render(sketch);
        for (const QRgb colour : {qRgb(255, 0, 0), qRgb(0, 0, 255), qRgb(0, 255, 0)}) {
            // Only pure colours count; edge pixels blended by antialiasing do not. The failure
            // text prints the colour with its alpha, so red reads ffff0000.
            const int count = CountPixels(image, [colour](QRgb pixel) { return pixel == colour; });
            QVERIFY2(count > 10, qPrintable(QString("colour %1 missing").arg(colour, 6, 16)));
        }
    }
};

QTEST_MAIN(ToolkitSketchesTest)
#include "toolkit_sketches_test.moc"

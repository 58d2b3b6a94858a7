// The balance dial: where the scale puts a value, which pointers it keeps, and what it paints.

#include "widgets/balance_dial.h"

#include <QImage>
#include <QPixmap>
#include <QtTest>
#include <cmath>
#include <functional>
#include <limits>

#include "app/pixel_count.h"

using namespace veltrim;

namespace {

// NaN and infinity go in as a zero angle, a value and a pointer position below. NaN is unequal to
// itself, so results are checked with std::isnan and not against this constant.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInfinity = std::numeric_limits<double>::infinity();

// The dial need not be shown, since grab() paints it off screen at the size just set. RGB32 drops
// alpha, so two renders can be compared with ==. Callers count one image pixel per widget unit,
// which holds at a device pixel ratio of 1.
QImage Render(BalanceDial& dial, QSize size) {
    dial.resize(size);
    return dial.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// Clearly one pointer colour: a pointer's own pixels, not an antialiased fringe on white or grey.
bool IsRed(QRgb pixel) { return qRed(pixel) - std::max(qGreen(pixel), qBlue(pixel)) > 60; }
// The lead is taken over the stronger of the other two channels: white, grey and black give 0, and
// yellow (255, 255, 0) also gives 0, so a mixed colour passes as neither of its parts.
bool IsGreen(QRgb pixel) { return qGreen(pixel) - std::max(qRed(pixel), qBlue(pixel)) > 60; }
bool IsBlue(QRgb pixel) { return qBlue(pixel) - std::max(qRed(pixel), qGreen(pixel)) > 60; }

using test::CountPixels;

// The pixel at a screen angle (degrees clockwise from 12 o'clock) and distance from the centre.
QPoint PixelAt(const QImage& image, double screenAngle, double radius) {
    // Angles start at 12 o'clock and image y grows downwards, hence sine for x and minus cosine
    // for y. In a 200 x 200 image, 90 degrees at radius 10 gives (110, 100). The radius must keep
    // the point inside the image, because the callers read the pixel unchecked.
    const double a = screenAngle * M_PI / 180;
    return QPoint(int(std::floor(image.width() / 2.0 + radius * std::sin(a))),
                  int(std::floor(image.height() / 2.0 - radius * std::cos(a))));
}

// Installed as an event filter on a dial, it counts the paint events on their way to it. Callers
// compare two readings of the count, as the window system may add paints of its own.
class PaintCounter : public QObject {
  public:
    int count = 0;
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) ++count;
        // False passes the event on, so the dial still paints; true would swallow it.
        return false;
    }
};

}  // namespace

// Each test builds its own dial, so none depends on the order they run in. A slot ending in _data
// fills the table for the test of the same name, which Qt Test then runs once per row. Painting is
// judged from pixels of a rendered image, the rest through the dial's getters.
class BalanceDialTest : public QObject {
    Q_OBJECT

  private slots:
    void namesItselfAndWantsADialSize() {
        BalanceDial dial;
        // The weights window tests find the dial by this name.
        QCOMPARE(dial.objectName(), QString("CWKnob1"));
        QCOMPARE(dial.accessibleName(), QString("Balance dial"));
        QCOMPARE(dial.toolTip(),
                 QString("Trial weights (red), effective weight (blue) and solution (green)"));
        // Without focus, neither Tab nor a click on the dial takes the keyboard from the weights
        // grid or its editor.
        QCOMPARE(dial.focusPolicy(), Qt::NoFocus);
        QCOMPARE(dial.sizeHint(), QSize(200, 200));
        QCOMPARE(dial.minimumSizeHint(), QSize(120, 120));
    }

    // The expected angle is zero + value clockwise or zero - value counter-clockwise, brought into
    // 0 up to but not including 360. Column names and types must match the QFETCH lines of the
    // test.
    void screenAngleOfFollowsTheScale_data() {
        QTest::addColumn<double>("zero");
        QTest::addColumn<bool>("clockwise");
        QTest::addColumn<double>("value");
        QTest::addColumn<double>("expected");
        QTest::newRow("clockwise from 270") << 270.0 << true << 30.0 << 300.0;           // 270 + 30
        QTest::newRow("counter-clockwise from 270") << 270.0 << false << 30.0 << 240.0;  // 270 - 30
        QTest::newRow("clockwise past 12 o'clock") << 270.0 << true << 350.0 << 260.0;  // 620 - 360
        QTest::newRow("counter-clockwise past 12")
            << 270.0 << false << 300.0 << 330.0;                                     // -30 + 360
        QTest::newRow("counter-clockwise from 0") << 0.0 << false << 30.0 << 330.0;  // -30 + 360
        QTest::newRow("negative value") << 90.0 << true << -100.0 << 350.0;          // -10 + 360
        QTest::newRow("value past a turn") << 10.0 << true << 725.0 << 15.0;      // 10 + 725 - 720
        QTest::newRow("a full turn is zero") << 0.0 << true << 360.0 << 0.0;      // 360 - 360
        QTest::newRow("zero given past a turn") << 450.0 << true << 0.0 << 90.0;  // 450 - 360
        QTest::newRow("zero given negative") << -90.0 << false << 45.0 << 225.0;  // 270 - 45
    }

    void screenAngleOfFollowsTheScale() {
        QFETCH(double, zero);
        QFETCH(bool, clockwise);
        QFETCH(double, value);
        QFETCH(double, expected);
        BalanceDial dial;
        dial.SetScale(zero, clockwise);
        // QCOMPARE allows doubles a relative error, which shrinks to nothing at 0, so the
        // full-turn row needs exactly 0.
        QCOMPARE(dial.ScreenAngleOf(value), expected);
    }

    void screenAngleOfStaysWithinOneTurn() {
        // A hair before scale 0 lies at 360 - 1e-14, nearer 360 than any double below it, so a
        // plain wrap would give 360 itself; the dial must say 0 or just under 360.
        BalanceDial dial;
        dial.SetScale(0, true);
        const double clockwise = dial.ScreenAngleOf(-1e-14);
        // Turning the direction round flips the sign too: 0 - 1e-14 is the same tiny negative
        // angle as before.
        dial.SetScale(0, false);
        const double counterClockwise = dial.ScreenAngleOf(1e-14);
        // At 1e300 the 359.5 is lost in rounding, and taking off 360 again and again would never
        // end, as 1e300 - 360 is still 1e300. The result must be in range all the same.
        dial.SetScale(359.5, true);
        const double huge = dial.ScreenAngleOf(1e300);
        for (double angle : {clockwise, counterClockwise, huge}) {
            // Seventeen digits tell 360 from the double just below it in the failure message.
            QVERIFY2(angle >= 0 && angle < 360, qPrintable(QString::number(angle, 'g', 17)));
        }
    }

    void valuesAndZeroAnglesThatAreNotNumbersChangeNothing() {
        BalanceDial dial;
        dial.SetScale(270, true);
        QVERIFY(std::isnan(dial.ScreenAngleOf(kNaN)));
        QVERIFY(std::isnan(dial.ScreenAngleOf(kInfinity)));
        // The scale stays as it was, direction included: 30 still lies at 270 + 30.
        dial.SetScale(kNaN, false);
        dial.SetScale(-kInfinity, false);
        // Had a refused call let its direction through, 30 would lie at 270 - 30 = 240.
        QCOMPARE(dial.ScreenAngleOf(30), 300.0);
    }

    void keepsPointersOneToThirteenOnly() {
        BalanceDial dial;
        // A new dial has every pointer hidden at 0; the bare dial in hiddenPointersPaintNothing
        // relies on this.
        for (int index = 1; index <= BalanceDial::kPointers; ++index) {
            QCOMPARE(dial.PointerValue(index), 0.0);
            QVERIFY(!dial.PointerVisible(index));
        }
        dial.SetPointer(1, 45, true);
        dial.SetPointer(13, 400, false);  // kept as given, not reduced
        for (int outside : {0, -1, 14, 1000}) dial.SetPointer(outside, 123, true);

        QCOMPARE(dial.PointerValue(1), 45.0);
        QVERIFY(dial.PointerVisible(1));
        QCOMPARE(dial.PointerValue(13), 400.0);
        QVERIFY(!dial.PointerVisible(13));
        // The neighbours are read back to show that no write to an outside index landed on them as
        // 123.
        for (int index = 2; index <= 12; ++index) {
            QCOMPARE(dial.PointerValue(index), 0.0);
            QVERIFY(!dial.PointerVisible(index));
        }
        // Reading an outside index answers 0 and hidden, just as for a pointer never set.
        for (int outside : {0, -1, 14, 1000}) {
            QCOMPARE(dial.PointerValue(outside), 0.0);
            QVERIFY(!dial.PointerVisible(outside));
        }
    }

    void repaintsOnEveryChange() {
        BalanceDial dial;
        PaintCounter paints;
        dial.installEventFilter(&paints);
        dial.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dial));
        // The first paint comes from showing the window. It must be over before counting starts,
        // or it could pass for the effect of the first change.
        QTRY_VERIFY(paints.count > 0);

        // The order matters: the last entry changes something only because the one before it
        // showed pointer 12, and it alters the visibility alone.
        const std::function<void()> changes[] = {
            [&] { dial.SetScale(90, false); },
            [&] { dial.SetPointer(12, 36, true); },
            [&] { dial.SetPointer(12, 36, false); },
        };
        for (const auto& change : changes) {
            const int before = paints.count;
            change();
            // A repaint may be queued, so the check keeps the event loop running until the paint
            // arrives or the wait times out.
            QTRY_VERIFY(paints.count > before);
        }
    }

    // The pointer's value is 90 in every row; only the scale moves it on the screen.
    void solutionPointsAlongItsScreenDirection_data() {
        QTest::addColumn<double>("zero");
        QTest::addColumn<bool>("clockwise");
        QTest::addColumn<double>("screenAngle");
        QTest::newRow("zero at 12, clockwise: 3 o'clock") << 0.0 << true << 90.0;  // 0 + 90
        QTest::newRow("zero at 9, counter-clockwise: 6 o'clock")
            << 270.0 << false << 180.0;  // 270 - 90
        QTest::newRow("zero at 9, clockwise: 12 o'clock")
            << 270.0 << true << 0.0;  // 270 + 90 - 360
    }

    void solutionPointsAlongItsScreenDirection() {
        QFETCH(double, zero);
        QFETCH(bool, clockwise);
        QFETCH(double, screenAngle);
        BalanceDial dial;
        dial.SetScale(zero, clockwise);
        dial.SetPointer(12, 90, true);
        const QImage image = Render(dial, QSize(200, 200));

        // From beyond the hub to well inside the rim (the rotor is over 60 px in radius at this
        // size) the pointer's own colour runs along its direction.
        for (int radius = 10; radius <= 45; radius += 5) {
            const QPoint at = PixelAt(image, screenAngle, radius);
            QVERIFY2(IsGreen(image.pixel(at)),
                     qPrintable(QString("no green at %1 px").arg(radius)));
        }
        // Nothing green on the other side of the centre.
        const double a = screenAngle * M_PI / 180;
        // The pixel's centre, measured from the dial's centre at 100, is projected on the
        // pointer's direction. For 90 degrees, the pixel at x = 80 gives 80.5 - 100 = -19.5, so
        // green there fails. The margin of 8 px leaves room for green around the centre itself.
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const double along = (x + 0.5 - 100) * std::sin(a) - (y + 0.5 - 100) * std::cos(a);
                if (along < -8 && IsGreen(image.pixel(x, y))) {
                    QFAIL(qPrintable(QString("green at %1, %2").arg(x).arg(y)));
                }
            }
        }
    }

    void hiddenPointersPaintNothing() {
        BalanceDial bare;
        const QImage expected = Render(bare, QSize(200, 200));

        BalanceDial dial;
        dial.SetPointer(3, 45, false);
        dial.SetPointer(11, 200, false);
        dial.SetPointer(13, 300, false);
        dial.SetPointer(12, 90, true);
        dial.SetPointer(12, 90, false);  // shown, then hidden again
        // Visible with a NaN value is a state the dial accepts, so the painting has to skip it.
        dial.SetPointer(5, kNaN, true);  // shown, but at no place on the scale
        const QImage image = Render(dial, QSize(200, 200));
        QCOMPARE(CountPixels(image, IsGreen), 0);
        // Equality with the bare dial covers red and blue as well; the green count before it only
        // makes a failure easier to read.
        QVERIFY(image == expected);
    }

    // Trial weights that come off are dashed: along a trial pointer and the resultant the colour
    // breaks off and starts again; kept ones, and the solution either way, run unbroken.
    void drawsRemovedTrialWeightsDashed() {
        struct Along {
            int colouredRuns = 0;  // stretches of the pointer's colour, counted outwards
            int gaps = 0;          // pixels between the first and last coloured ones
        };
        // Walks outwards one pixel at a time from radius 12 to 50. The colour test is a parameter,
        // so one scan serves all three kinds of pointer.
        auto along = [](const QImage& image, double screenAngle, bool (*colour)(QRgb)) {
            Along seen;
            bool inside = false;
            int lastColoured = -1, gapsSoFar = 0;
            for (int radius = 12; radius <= 50; ++radius) {
                const bool coloured = colour(image.pixel(PixelAt(image, screenAngle, radius)));
                if (coloured && !inside) ++seen.colouredRuns;
                if (coloured) {
                    // Blank pixels join the total only once the colour comes back, so those beyond
                    // the tip never count. Coloured, coloured, blank, blank, coloured, blank gives
                    // 2 runs and 2 gaps; the last blank stays in gapsSoFar.
                    if (lastColoured >= 0) seen.gaps += gapsSoFar;
                    gapsSoFar = 0;
                    lastColoured = radius;
                } else if (lastColoured >= 0) {
                    ++gapsSoFar;
                }
                inside = coloured;
            }
            return seen;
        };
        for (bool removed : {false, true}) {
            BalanceDial dial;
            QVERIFY(!dial.TrialWeightsRemoved());
            dial.SetTrialWeightsRemoved(removed);
            QCOMPARE(dial.TrialWeightsRemoved(), removed);
            // These clock positions rest on the scale of a new dial, zero at 12 o'clock and
            // clockwise, where value and screen angle are equal. Run the other way, pointers 1 and
            // 12 would change places.
            dial.SetPointer(1, 90, true);    // 3 o'clock
            dial.SetPointer(11, 180, true);  // 6 o'clock
            dial.SetPointer(12, 270, true);  // 9 o'clock
            const QImage image = Render(dial, QSize(200, 200));
            const Along trial = along(image, 90, IsRed);
            const Along resultant = along(image, 180, IsBlue);
            const Along solution = along(image, 270, IsGreen);
            if (removed) {
                // Three runs mean at least two breaks, and four blank pixels in all keep two
                // single-pixel flaws from passing for dashes.
                QVERIFY2(trial.colouredRuns >= 3 && trial.gaps >= 4,
                         qPrintable(QString("%1 runs").arg(trial.colouredRuns)));
                QVERIFY2(resultant.colouredRuns >= 3 && resultant.gaps >= 4,
                         qPrintable(QString("%1 runs").arg(resultant.colouredRuns)));
            } else {
                QCOMPARE(trial.colouredRuns, 1);
                QCOMPARE(resultant.colouredRuns, 1);
            }
            QCOMPARE(solution.colouredRuns, 1);
            QCOMPARE(solution.gaps, 0);
        }
    }

    void paintsInsideTheWidgetFromSmallToLarge_data() {
        QTest::addColumn<QSize>("size");
        QTest::newRow("small") << QSize(150, 150);
        QTest::newRow("large") << QSize(600, 600);
        QTest::newRow("wide") << QSize(600, 400);
        QTest::newRow("tall") << QSize(250, 500);
    }

    void paintsInsideTheWidgetFromSmallToLarge() {
        QFETCH(QSize, size);
        BalanceDial dial;
        dial.SetScale(270, false);
        for (int index = 1; index <= BalanceDial::kPointers; ++index) {
            // Steps of 27 put the last pointer at 13 * 27 = 351, short of a full turn, so no two
            // share a direction.
            dial.SetPointer(index, index * 27.0, true);
        }
        const QImage image = Render(dial, size);
        QCOMPARE(image.size(), size);

        // The labels keep clear of the edges: every edge pixel is the background.
        const QRgb background = image.pixel(0, 0);
        for (int x = 0; x < size.width(); ++x) {
            QCOMPARE(image.pixel(x, 0), background);
            QCOMPARE(image.pixel(x, size.height() - 1), background);
        }
        for (int y = 0; y < size.height(); ++y) {
            QCOMPARE(image.pixel(0, y), background);
            QCOMPARE(image.pixel(size.width() - 1, y), background);
        }
        // The disc grows with the smaller side: white at 0.6 of its half, midway between
        // pointers. Pointer k lies at scale 27k, so at screen angles 270 - 27k reduced into one
        // turn: ... 216, 243, 279, 306 ...; midways 40.5 (27 | 54), 148.5 (135 | 162), 261.
        const double half = std::min(size.width(), size.height()) / 2.0;
        // At 600 x 400 the half is 200 and the probe sits 120 px out; at 150 x 150 it is 75 and 45
        // px. A disc of fixed size, or one following the longer side, would not fit all four
        // sizes.
        for (double angle : {40.5, 148.5, 261.0}) {
            const QPoint at = PixelAt(image, angle, 0.6 * half);
            QCOMPARE(image.pixel(at), qRgb(255, 255, 255));
        }
        // One threshold serves every size, so trial, resultant and solution colours must all
        // remain clear at 150 px too.
        QVERIFY(CountPixels(image, IsRed) > 20);
        QVERIFY(CountPixels(image, IsBlue) > 20);
        QVERIFY(CountPixels(image, IsGreen) > 20);
    }
};

// Supplies main() with the QApplication that widgets need before they are built. The .moc include
// follows because a Q_OBJECT class is defined in this .cpp file.
QTEST_MAIN(BalanceDialTest)
#include "balance_dial_test.moc"

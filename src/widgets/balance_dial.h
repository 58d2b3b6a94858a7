#pragma once

#include <QPainter>
#include <QWidget>
#include <array>

namespace veltrim {

// The dial of the balance weights window: a rotor seen end-on with a degree scale and 13 pointers
// (1..10 red: the trial weight entries, 11 blue: their resultant, 12 and 13 green: the solution).
// Trial weights that come off the rotor are drawn dashed. It only shows what it is given and
// takes no input.
class BalanceDial : public QWidget {
    Q_OBJECT
  public:
    static constexpr int kPointers = 13;

    explicit BalanceDial(QWidget* parent = nullptr);

    // Where scale 0 lies, as a screen angle in degrees clockwise from 12 o'clock, and whether the
    // scale grows clockwise (true) or counter-clockwise (false) on screen. A zero angle that is not
    // a finite number is ignored, so the scale stays where it was.
    void SetScale(double zeroScreenAngle, bool clockwise);

    // Pointer 1..13 (other indexes do nothing / return defaults): scale value in degrees, shown or
    // not. Every pointer starts at 0, hidden. A value that is not a finite number has no place on
    // the scale, so its pointer is not drawn even when shown.
    void SetPointer(int index, double scaleValue, bool visible);
    double PointerValue(int index) const;
    bool PointerVisible(int index) const;

    // The screen angle (degrees clockwise from 12 o'clock, 0 <= a < 360) at which a scale value
    // lies; NaN for a value that is not a finite number.
    double ScreenAngleOf(double scaleValue) const;

    // Draws the dial into `area` of any painter, as lines and text, so a printer or a PDF gets
    // it sharp at any resolution.
    void Paint(QPainter& p, const QRectF& area) const;
    // Whether the trial weights (pointers 1..11) are taken off before the correction is mounted:
    // then they are drawn dashed, so they are not read as weights that stay on. Off at first.
    void SetTrialWeightsRemoved(bool removed);
    bool TrialWeightsRemoved() const { return trialWeightsRemoved_; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

  protected:
    void paintEvent(QPaintEvent*) override;

  private:
    struct Pointer {
        double value = 0;
        bool visible = false;
    };
    static bool IsPointerIndex(int index) { return index >= 1 && index <= kPointers; }

    double zeroScreenAngle_ = 0;
    bool clockwise_ = true;
    bool trialWeightsRemoved_ = false;
    std::array<Pointer, kPointers> pointers_{};  // pointer k at [k - 1]
};

}  // namespace veltrim

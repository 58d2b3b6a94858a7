#pragma once

#include <QPointF>
#include <QString>
#include <QWidget>

class QPainter;

namespace veltrim {

// A small fixed-size picture on a toolkit tab that shows the operator what the tab's entries
// mean; each subclass draws one dimensioned sketch on a white background.
class ToolkitSketch : public QWidget {
  public:
    QSize sizeHint() const override;

  protected:
    explicit ToolkitSketch(QWidget* parent);

    void paintEvent(QPaintEvent* event) override;
    // Draws the sketch; the painter is antialiased, with the thin dark pen and the label font set.
    virtual void draw(QPainter& p) const = 0;

    // The drawing vocabulary the sketches share. Angles are in degrees, counter-clockwise on
    // screen from the positive x axis, as the toolkit measures them.
    static QPointF OnCircle(QPointF centre, double radius, double degrees);
    static void Arrow(QPainter& p, QPointF from, QPointF to);
    static void ArrowHead(QPainter& p, QPointF tip, QPointF direction);
    static void Dimension(QPainter& p, QPointF a, QPointF b);
    static void AngleArc(QPainter& p, QPointF centre, double radius, double fromDegrees,
                         double toDegrees, bool headAtStart);
    // alignment says which side of the text touches anchor (AlignLeft: text starts there).
    static void Label(QPainter& p, QPointF anchor, const QString& text, Qt::Alignment alignment);
    static QString DegreeSign();
    // The trial weight and force tabs' rotor: disc, rim weight at weightAt, radius "R" and the
    // turning arrow "RPM".
    static void DrawTurningRotor(QPainter& p, QPointF c, double r, double weightAt,
                                 double radiusLabelAt);
};

// Trial weight tab: rotor end-on with a weight at radius "R" turning at "RPM".
class TrialWeightSketch : public ToolkitSketch {
  public:
    explicit TrialWeightSketch(QWidget* parent = nullptr);

  protected:
    void draw(QPainter& p) const override;
};

// Centrifugal force tab: the trial weight sketch with the outward force "F" on the weight.
class ForceSketch : public ToolkitSketch {
  public:
    explicit ForceSketch(QWidget* parent = nullptr);

  protected:
    void draw(QPainter& p) const override;
};

// Spread angle method: wanted position W between the "Near" and "Far" positions.
class SplitSpreadSketch : public ToolkitSketch {
  public:
    explicit SplitSpreadSketch(QWidget* parent = nullptr);

  protected:
    void draw(QPainter& p) const override;
};

// Upper/lower angles method: absolute angles from 0° at the right, counter-clockwise.
class SplitUpperLowerSketch : public ToolkitSketch {
  public:
    explicit SplitUpperLowerSketch(QWidget* parent = nullptr);

  protected:
    void draw(QPainter& p) const override;
};

// Chord, arc and angle of a circle, in the colours of the tab's captions.
class ChordArcSketch : public ToolkitSketch {
  public:
    explicit ChordArcSketch(QWidget* parent = nullptr);

  protected:
    void draw(QPainter& p) const override;
};

// Runout subtraction: V3 = V1 - V2.
class RunoutSketch : public ToolkitSketch {
  public:
    explicit RunoutSketch(QWidget* parent = nullptr);

  protected:
    void draw(QPainter& p) const override;
};

enum class StockShape { Flat, Round };

// A piece of flat bar or round rod with the dimensions the stock tab asks for.
class StockSketch : public ToolkitSketch {
  public:
    explicit StockSketch(StockShape shape, QWidget* parent = nullptr);

  protected:
    void draw(QPainter& p) const override;

  private:
    void drawFlat(QPainter& p) const;
    void drawRound(QPainter& p) const;

    StockShape shape_;
};

// Section of a drilled hole; its depth is measured to the tip of the 118° point.
class DrillSketch : public ToolkitSketch {
  public:
    explicit DrillSketch(QWidget* parent = nullptr);

  protected:
    void draw(QPainter& p) const override;
};

// Which way the arc weight tab works: from an added arc to its effect, or from a wanted effect to
// the arc that gives it.
enum class ArcWeightCase { Effect, Desired };

// An arc-shaped weight on a rim and the point weight at the arc's middle that acts like it. The
// given quantity is drawn solid, the one to be found in outline.
class ArcWeightSketch : public ToolkitSketch {
  public:
    explicit ArcWeightSketch(ArcWeightCase which, QWidget* parent = nullptr);

  protected:
    void draw(QPainter& p) const override;

  private:
    ArcWeightCase case_;
};

}  // namespace veltrim

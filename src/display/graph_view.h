#pragma once

#include <qcustomplot.h>

#include "display/plot_rules.h"

namespace veltrim {

// One graph of a plot window. The modifier keys held when the operator presses the mouse in the
// plot area choose what the drag does:
//   Shift       mode 2: read the values under the mouse
//   Ctrl        mode 7: zoom to the dragged rectangle
//   Alt         mode 8: pan
//   Ctrl+Alt    mode 6: zoom about the pressed point, in when dragged up, out when dragged down
// After a zoom or pan the graph reports its limits, so the window keeps them as the user scale of
// its plot form. A right click in the plot area asks for the plot menu.
class GraphView : public QCustomPlot {
    Q_OBJECT

  public:
    enum TrackMode {
        kNoTracking = 0,
        kReadValues = 2,
        kZoomAboutPoint = 6,
        kZoomRectangle = 7,
        kPan = 8
    };

    explicit GraphView(QWidget* parent = nullptr);

    TrackMode Mode() const { return mode_; }
    AxisLimits Limits() const;
    void SetLimits(const AxisLimits& limits);

    // The mode a press with these keys selects; other combinations leave the mode as it is.
    static std::optional<TrackMode> ModeOfKeys(Qt::KeyboardModifiers modifiers);

  signals:
    void zoomed(const veltrim::AxisLimits& shown);
    void menuRequested(const QPoint& globalPosition);

  protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    bool InPlotArea(const QPointF& position) const;
    void UseMode(TrackMode mode);

    TrackMode mode_ = kNoTracking;
    QPointF pressedAt_;     // in pixels
    QPointF pressedPoint_;  // the same place in the graph's units
    QCPRange pressedX_, pressedY_;
};

}  // namespace veltrim

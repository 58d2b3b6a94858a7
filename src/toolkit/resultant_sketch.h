#pragma once

#include <QWidget>
#include <optional>
#include <vector>

#include "toolkit/resultant_weight.h"

namespace veltrim {

// The polar sketch of the resultant-weight tab (object name "Picture1"): a white picture with the
// cyan reference circle (radius a quarter of the width) and the two axes through its centre, the
// blue dot of every vector on the circle and, once the calculator gives one, the red resultant
// dot. 0 degrees lies at the right and angles run counter-clockwise, y upwards.
class ResultantSketch : public QWidget {
  public:
    ResultantSketch(int width, int height, QWidget* parent);

    // The dots of the latest calculation; none shows the circle and axes alone.
    void SetDots(std::vector<ResultantDot> vectorDots, std::optional<ResultantDot> resultantDot);

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    std::vector<ResultantDot> vectorDots_;
    std::optional<ResultantDot> resultantDot_;
};

}  // namespace veltrim

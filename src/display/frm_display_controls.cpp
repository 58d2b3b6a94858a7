// The plot window's controls: the toolbar with its channel and plot buttons, the run grid, the
// three graphs and the polar diagram's labels and pictures.

#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>

#include "display/frm_display.h"
#include "display/graph_view.h"
#include "display/run_data_grid.h"
#include "widgets/drawn_pictures.h"

namespace veltrim {
namespace {

// The tooltip doubles as the name a screen reader speaks. Channel buttons pass an empty one, and
// FillChannelButtons gives them both texts later.
QToolButton* ToolButton(QWidget* parent, const QString& name, const QString& caption,
                        const QString& tooltip) {
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    button->setText(caption);
    button->setToolTip(tooltip);
    button->setAccessibleName(tooltip);
    button->setAutoRaise(false);
    button->setMinimumWidth(40);
    return button;
}

QLabel* MarkLabel(QWidget* parent, const QString& name, const QString& text,
                  const QString& tooltip) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setToolTip(tooltip);
    label->setAccessibleName(tooltip);
    label->setAttribute(Qt::WA_TransparentForMouseEvents);  // the graph under it takes the mouse
    // These labels belong to no layout, so they must get their size here; PlacePolarLabels reads
    // width and height to position them. Labels given a picture or new text later need another
    // adjustSize.
    label->adjustSize();
    return label;
}

}  // namespace

// Must run before anything else in the window, because the control pointers have no value until
// then. The window itself has no Qt layout: LayoutWindow and LayoutGraph set the positions of the
// toolbar, grid and graphs.
void frmDisplay::BuildControls() {
    BuildToolbar();
    gridData_ = new RunDataGrid(job_, this);
    BuildGraphs();
    BuildPolarMarks();
}

// Two groups sit side by side, channels in FrameChnl_ and plot choices in FrameScale_.
// LayoutWindow adds up their size hints to get the window's least width, so a wider button here
// also raises that minimum.
void frmDisplay::BuildToolbar() {
    Toolbar1_ = new QWidget(this);
    Toolbar1_->setObjectName("Toolbar1");
    auto* bar = new QHBoxLayout(Toolbar1_);
    bar->setContentsMargins(2, 2, 2, 2);
    bar->setSpacing(6);

    FrameChnl_ = new QWidget(Toolbar1_);
    FrameChnl_->setObjectName("FrameChnl");
    auto* channels = new QHBoxLayout(FrameChnl_);
    channels->setContentsMargins(0, 0, 0, 0);
    channels->setSpacing(1);
    for (int i = 0; i < kChannels; ++i) {
        QToolButton* button =
            ToolButton(FrameChnl_, QString("cmdChnl_%1").arg(i), QString::number(i + 1), QString());
        button->setMinimumWidth(24);
        // The index is captured by value and counts from 0; ChannelClicked adds 1 to get the
        // channel number, so cmdChnl_0 selects channel 1.
        connect(button, &QToolButton::clicked, this, [this, i] { ChannelClicked(i); });
        channels->addWidget(button);
        cmdChnl_[std::size_t(i)] = button;
    }

    FrameScale_ = new QWidget(Toolbar1_);
    FrameScale_->setObjectName("FrameScale");
    auto* scale = new QHBoxLayout(FrameScale_);
    scale->setContentsMargins(0, 0, 0, 0);
    scale->setSpacing(1);
    const QString forms[][2] = {
        {"Polar", "Polar Plot"}, {"Time", "Time Plot"}, {"FFT", "Spectrum Plot"}};
    const QString modes[][2] = {
        {"Inst", "Instrument Scale"}, {"Auto", "Auto Scale"}, {"User", "User Scale"}};
    // All three buttons exist but ShowButtonGroups shows only the one for the current form. A
    // click therefore needs no index: it means the next form. Array entries count from 0 and
    // object names from 1, so entry 0 is cmdPlotType_1.
    for (int k = 0; k < 3; ++k) {
        cmdPlotType_[std::size_t(k)] =
            ToolButton(FrameScale_, QString("cmdPlotType_%1").arg(k + 1), forms[k][0], forms[k][1]);
        connect(cmdPlotType_[std::size_t(k)], &QToolButton::clicked, this,
                &frmDisplay::PlotTypeClicked);
        scale->addWidget(cmdPlotType_[std::size_t(k)]);
    }
    // Built like the form buttons: the visible one names the current scale mode, and a click on it
    // moves to the next.
    for (int k = 0; k < 3; ++k) {
        cmdScale_[std::size_t(k)] =
            ToolButton(FrameScale_, QString("cmdScale_%1").arg(k + 1), modes[k][0], modes[k][1]);
        connect(cmdScale_[std::size_t(k)], &QToolButton::clicked, this, &frmDisplay::ScaleClicked);
        scale->addWidget(cmdScale_[std::size_t(k)]);
    }
    // Entry 0 must stay Lin and entry 1 Log, as ShowButtonGroups picks them by position.
    cmdLinLog_[0] = ToolButton(FrameScale_, "cmdLinLog_0", "Lin", "Linear Scale");
    cmdLinLog_[1] = ToolButton(FrameScale_, "cmdLinLog_1", "Log", "Log Scale");
    for (QToolButton* button : cmdLinLog_) {
        connect(button, &QToolButton::clicked, this, &frmDisplay::LinLogClicked);
        scale->addWidget(button);
    }

    bar->addWidget(FrameChnl_);
    bar->addWidget(FrameScale_);
    bar->addStretch();
}

// Creates each graph once, with empty curves that the plot methods fill later. QCustomPlot owns
// the curves and items made on its axes, so the stored pointers must not be deleted here.
void frmDisplay::BuildGraphs() {
    const QPen ringPen(QColor(190, 190, 190), 1);
    cwgPolar_ = new GraphView(this);
    cwgPolar_->setObjectName("cwgPolar");
    cwgPolar_->setAccessibleName("Polar Plot");
    // The diagram fills its square, so the phase labels on the square's edges face their angles.
    cwgPolar_->axisRect()->setAutoMargins(QCP::msNone);
    cwgPolar_->axisRect()->setMargins(QMargins(0, 0, 0, 0));
    cwgPolar_->xAxis->setVisible(false);
    cwgPolar_->yAxis->setVisible(false);
    // A curve, not a graph, because polar points and rings can have several y values for one x,
    // while a graph keeps its points sorted by x.
    polarPoints_ = new QCPCurve(cwgPolar_->xAxis, cwgPolar_->yAxis);
    // Each run is a vector of its own, so the dots are not joined.
    polarPoints_->setLineStyle(QCPCurve::lsNone);
    polarPoints_->setScatterStyle(
        QCPScatterStyle(QCPScatterStyle::ssDisc, QColor(0, 0, 200), QColor(0, 0, 200), 8));
    // The reference to the pointer lets the loop fill polarRings_ itself; a plain pointer would
    // leave the array empty.
    for (QCPCurve*& ring : polarRings_) {
        ring = new QCPCurve(cwgPolar_->xAxis, cwgPolar_->yAxis);
        ring->setPen(ringPen);
    }
    for (const QPointF& end : {QPointF(1, 0), QPointF(0, 1)}) {  // the cross through the centre
        // A straight line item runs on without end through its two points, (0,0) to (1,0) and
        // (0,0) to (0,1), so the cross needs no update when the limits change.
        auto* line = new QCPItemStraightLine(cwgPolar_);
        line->point1->setCoords(0, 0);
        line->point2->setCoords(end);
        line->setPen(ringPen);
    }

    cwgTime_ = new GraphView(this);
    cwgTime_->setObjectName("cwgTime");
    cwgTime_->setAccessibleName("Time Plot");
    timeChannel_ = cwgTime_->addGraph();
    timeChannel_->setPen(QPen(QColor(0, 0, 200)));
    // The tach on the right-hand axis, in its own units and range.
    cwgTime_->yAxis2->setVisible(true);
    cwgTime_->yAxis2->setTickLabelColor(QColor(200, 0, 0));
    timeTach_ = cwgTime_->addGraph(cwgTime_->xAxis, cwgTime_->yAxis2);
    timeTach_->setPen(QPen(QColor(200, 0, 0)));
    cwgTime_->xAxis->setLabel("s");

    cwgSpec_ = new GraphView(this);
    cwgSpec_->setObjectName("cwgSpec");
    cwgSpec_->setAccessibleName("Spectrum Plot");
    spectrumLines_ = cwgSpec_->addGraph();
    spectrumLines_->setPen(QPen(QColor(0, 0, 200)));
    cwgSpec_->xAxis->setLabel("Hz");

    // All three graphs report to one GraphZoomed, which files the limits under plotType_. That
    // holds because SetupPlotForm shows only the graph of that form.
    for (GraphView* graph : {cwgPolar_, cwgTime_, cwgSpec_}) {
        connect(graph, &GraphView::zoomed, this, &frmDisplay::GraphZoomed);
        connect(graph, &GraphView::menuRequested, this,
                [this](const QPoint& at) { emit graphMenuRequested(this, at); });
    }
}

void frmDisplay::BuildPolarMarks() {
    const QString tooltips[] = {"Tach Location", "Phase Lag 90", "Phase Lag 180", "Phase Lag 270"};
    // Entry k stands for k times 90 degrees, so entry 3 reads 270. PlacePolarLabels passes the
    // same k on to find the direction.
    for (int k = 0; k < 4; ++k) {
        lblDEG_[std::size_t(k)] =
            MarkLabel(this, QString("lblDEG_%1").arg(k), QString::number(k * 90), tooltips[k]);
    }
    // Empty until ComputeRings writes the value per division.
    lblDIV_ = MarkLabel(this, "lblDIV", QString(), "Units per Division");
    picTransducer_ = MarkLabel(this, "picTransducer", QString(), "Transducer");
    picTransducer_->setPixmap(TransducerPicture());
    picTransducer_->adjustSize();
    const QString turns[] = {"Rotation CCW", "Rotation CW"};
    for (int k = 0; k < 2; ++k) {
        QLabel* picture = MarkLabel(this, QString("picRotation_%1").arg(k), QString(), turns[k]);
        // Entry 1 is the clockwise picture, which ShowRotationPicture counts on.
        picture->setPixmap(RotationPicture(k == 1));
        // MarkLabel sized the label while it was still empty, so it is sized again now that it has
        // its picture.
        picture->adjustSize();
        picRotation_[std::size_t(k)] = picture;
    }
}

}  // namespace veltrim

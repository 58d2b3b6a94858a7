// The balance report's pages, laid out in points on the page's printable area.

#include "report/balance_report_pages.h"

#include <QImageReader>
#include <QLocale>
#include <QPainter>
#include <QPainterPath>
#include <QtMath>
#include <algorithm>
#include <cmath>

#include "widgets/balance_dial.h"

namespace veltrim {
namespace {

constexpr double kBodySize = 9;
constexpr double kHeadingSize = 12;
constexpr double kTitleSize = 18;
constexpr double kGap = 6;
constexpr double kPlotSide = 230;
constexpr double kDialSide = 150;

const QColor kInk(20, 20, 20);
const QColor kGridInk(170, 170, 170);
const QColor kRuleInk(120, 120, 120);

// Each written run keeps its colour on every plot: the initial run blue, trial runs red, the
// trim run green; the predicted 1x is a hollow magenta diamond.
QColor RunColour(const std::string& label) {
    if (label == "Init") return {0, 70, 220};
    if (label == "Trim") return {0, 150, 0};
    return {220, 0, 0};
}
const QColor kPredictedColour(200, 0, 200);

QString Q(const std::string& text) { return QString::fromStdString(text); }

QFont Font(double size, bool bold = false) {
    QFont font("DejaVu Sans");
    font.setPixelSize(std::max(1, qRound(size)));
    font.setBold(bold);
    // No ligatures, so a reader searching the PDF for "configured" finds it.
    font.setStyleStrategy(QFont::PreferNoShaping);
    return font;
}

// Writes top to bottom, starting a new page where the next block would not fit.
class PageWriter {
  public:
    PageWriter(QPainter& painter, QPagedPaintDevice& device, QSizeF page)
        : p_(painter), device_(device), page_(page) {}

    double Width() const { return page_.width(); }
    double Y() const { return y_; }
    void Skip(double height) { y_ += height; }

    // Room for `height` more points, or a new page.
    void Need(double height) {
        if (y_ > 0 && y_ + height > page_.height()) NewPage();
    }
    void NewPage() {
        device_.newPage();
        y_ = 0;
    }

    void Heading(const std::string& text) {
        Need(kHeadingSize * 3);
        y_ += kGap;
        p_.setFont(Font(kHeadingSize, true));
        p_.setPen(kInk);
        const QRectF box(0, y_, Width(), kHeadingSize * 1.5);
        p_.drawText(box, Qt::AlignLeft | Qt::AlignVCenter, Q(text));
        y_ += box.height();
        p_.setPen(QPen(kRuleInk, 0.5));
        p_.drawLine(QPointF(0, y_), QPointF(Width(), y_));
        y_ += kGap / 2;
    }

    // One paragraph, wrapped to `width` from `left`.
    void Line(const std::string& text, double left = 0, double width = 0, bool bold = false) {
        p_.setFont(Font(kBodySize, bold));
        p_.setPen(kInk);
        const double w = width > 0 ? width : Width() - left;
        const QRectF bounds = p_.boundingRect(QRectF(left, 0, w, 1e6), Qt::TextWordWrap, Q(text));
        Need(bounds.height());
        p_.drawText(QRectF(left, y_, w, bounds.height()), Qt::TextWordWrap, Q(text));
        y_ += bounds.height() + 1;
    }

    void Lines(const std::vector<std::string>& lines, double left = 0) {
        for (const std::string& line : lines) Line(line, left);
    }

  private:
    QPainter& p_;
    QPagedPaintDevice& device_;
    QSizeF page_;
    double y_ = 0;
};

void DrawHeader(QPainter& p, PageWriter& out, const BalanceReportContent& report) {
    const double pictureWidth = 170, pictureHeight = 120;
    QImageReader reader(Q(report.picturePath));
    reader.setAutoTransform(true);
    const QImage picture = report.picturePath.empty() ? QImage() : reader.read();
    const double textWidth = picture.isNull() ? out.Width() : out.Width() - pictureWidth - kGap;

    p.setFont(Font(kTitleSize, true));
    p.setPen(kInk);
    p.drawText(QRectF(0, 0, textWidth, kTitleSize * 1.6), Qt::AlignLeft | Qt::AlignVCenter,
               "Balance Report: " + Q(report.projectName));
    out.Skip(kTitleSize * 1.6 + kGap);
    for (const std::string& line : report.header) out.Line(line, 0, textWidth);
    if (!picture.isNull()) {
        const QSizeF fitted =
            QSizeF(picture.size()).scaled(pictureWidth, pictureHeight, Qt::KeepAspectRatio);
        const QRectF box(out.Width() - fitted.width(), 0, fitted.width(), fitted.height());
        p.drawImage(box, picture);
        p.setPen(QPen(kRuleInk, 0.5));
        p.setBrush(Qt::NoBrush);
        p.drawRect(box);
        out.Skip(std::max(0.0, box.bottom() - out.Y()));
    }
}

void DrawTable(QPainter& p, PageWriter& out, const ReportTable& table) {
    const std::vector<double> widths = {0.09, 0.15, 0.26, 0.12, 0.12, 0.12, 0.14};
    const double rowHeight = kBodySize * 1.6;
    auto drawRow = [&](const std::vector<std::string>& cells, bool bold) {
        out.Need(rowHeight);
        p.setFont(Font(kBodySize, bold));
        p.setPen(kInk);
        double x = 0;
        for (std::size_t c = 0; c < cells.size() && c < widths.size(); ++c) {
            const double w = widths[c] * out.Width();
            p.drawText(QRectF(x + 2, out.Y(), w - 4, rowHeight), Qt::AlignVCenter | Qt::AlignLeft,
                       Q(cells[c]));
            x += w;
        }
        out.Skip(rowHeight);
        p.setPen(QPen(kGridInk, 0.4));
        p.drawLine(QPointF(0, out.Y()), QPointF(out.Width(), out.Y()));
    };
    drawRow(table.header, true);
    for (const auto& row : table.rows) drawRow(row, false);
    if (table.rows.empty()) out.Line("No run has been written.");
}

// The plot's own units to page points: x right, y up, the centre in the middle of `square`.
QPointF PagePoint(const QRectF& square, double radius, PlotPoint at) {
    const double scale = square.width() / 2 / radius;
    return square.center() + QPointF(at.x * scale, -at.y * scale);
}

void DrawMark(QPainter& p, QPointF at, const QColor& colour, bool hollow,
              const std::string& label) {
    const double r = 3.5;
    if (hollow) {
        p.setPen(QPen(colour, 1.4));
        p.setBrush(Qt::NoBrush);
        p.drawPolygon(QPolygonF({at + QPointF(0, -r * 1.5), at + QPointF(r * 1.5, 0),
                                 at + QPointF(0, r * 1.5), at + QPointF(-r * 1.5, 0)}));
    } else {
        p.setPen(Qt::NoPen);
        p.setBrush(colour);
        p.drawEllipse(at, r, r);
    }
    p.setPen(colour);
    p.setFont(Font(kBodySize - 1));
    p.drawText(at + QPointF(r + 2, -r - 1), Q(label));
}

void DrawPolarPlot(QPainter& p, const QRectF& square, const PolarPlotContent& plot) {
    p.setFont(Font(kBodySize, true));
    p.setPen(kInk);
    p.drawText(
        QRectF(square.left(), square.top() - kBodySize * 1.8, square.width(), kBodySize * 1.6),
        Qt::AlignLeft | Qt::AlignVCenter, Q(plot.title));
    p.setPen(QPen(kRuleInk, 0.6));
    p.setBrush(Qt::NoBrush);
    p.drawRect(square);

    const QPointF centre = square.center();
    const double scale = square.width() / 2 / plot.radius;
    p.setPen(QPen(kGridInk, 0.5));
    p.drawLine(QPointF(square.left(), centre.y()), QPointF(square.right(), centre.y()));
    p.drawLine(QPointF(centre.x(), square.top()), QPointF(centre.x(), square.bottom()));
    for (double ring : plot.rings) p.drawEllipse(centre, ring * scale, ring * scale);

    p.setFont(Font(kBodySize - 1));
    p.setPen(kInk);
    const double labelRadius = square.width() / 2 - kBodySize;
    for (std::size_t k = 0; k < plot.phaseLabels.size(); ++k) {
        const double a = qDegreesToRadians(plot.phaseDirections[k]);
        const QPointF at = centre + QPointF(labelRadius * std::cos(a), -labelRadius * std::sin(a));
        p.drawText(QRectF(at.x() - 20, at.y() - 6, 40, 12), Qt::AlignCenter,
                   Q(plot.phaseLabels[k]));
    }
    p.drawText(QRectF(square.left() + 4, square.bottom() - 14, square.width() / 2, 12),
               Qt::AlignLeft | Qt::AlignVCenter, Q(plot.division));

    p.save();
    p.setClipRect(square);
    for (const PolarMark& mark : plot.runs) {
        DrawMark(p, PagePoint(square, plot.radius, mark.at), RunColour(mark.label), false,
                 mark.label);
    }
    if (plot.predicted) {
        const QPointF at = PagePoint(square, plot.radius, plot.predicted->at);
        p.setPen(QPen(kPredictedColour, 0.8, Qt::DashLine));
        p.drawLine(centre, at);
        DrawMark(p, at, kPredictedColour, true, plot.predicted->label);
    }
    p.restore();
}

void DrawPlots(QPainter& p, PageWriter& out, const BalanceReportContent& report) {
    if (report.plots.empty()) return;
    out.NewPage();
    out.Heading("1x Vibration of the Written Runs");
    out.Line(
        "Init blue, trial runs red, trim green; the hollow diamond is the 1x predicted once "
        "the correction is mounted.");
    const double titleRoom = kBodySize * 2.2;
    const double column = out.Width() / 2;
    for (std::size_t i = 0; i < report.plots.size(); i += 2) {
        out.Need(titleRoom + kPlotSide + kGap);
        out.Skip(titleRoom);
        for (std::size_t k = i; k < std::min(i + 2, report.plots.size()); ++k) {
            const double left = (k - i) * column + (column - kPlotSide) / 2;
            DrawPolarPlot(p, QRectF(left, out.Y(), kPlotSide, kPlotSide), report.plots[k]);
        }
        out.Skip(kPlotSide + kGap);
    }
}

void DrawDial(QPainter& p, QPointF topLeft, const PlaneSolutionContent& plane) {
    BalanceDial dial;
    dial.setAttribute(Qt::WA_DontShowOnScreen);
    dial.resize(int(kDialSide), int(kDialSide));
    dial.SetScale(plane.scale.zeroAngle, plane.scale.clockwise);
    for (int k = 1; k <= BalanceDial::kPointers; ++k) {
        const DialPointer& pointer = plane.pointers[std::size_t(k - 1)];
        dial.SetPointer(k, pointer.angle, pointer.visible);
    }
    p.save();
    p.translate(topLeft);
    dial.render(&p, QPoint(), QRegion(), QWidget::DrawChildren);
    p.restore();
}

void DrawSolution(QPainter& p, PageWriter& out, const SolutionContent& solution) {
    out.Heading(solution.title);
    if (!solution.valid) out.Line("There is no valid solution.");
    if (!solution.method.empty()) out.Line("Solved by " + solution.method + ".");
    for (const PlaneSolutionContent& plane : solution.planes) {
        out.Need(kDialSide + kGap);
        const double top = out.Y();
        const double textWidth = out.Width() - kDialSide - kGap;
        out.Line("Balance Plane " + std::to_string(plane.plane) + "  (" + plane.location + ")", 0,
                 textWidth, true);
        out.Line("Correction (weight @ angle):  " + plane.correction, 0, textWidth);
        if (!plane.confidence.empty()) out.Line(plane.confidence, 0, textWidth);
        if (plane.mounted.size() > 1) {
            out.Line("Split onto the fixed positions, to mount:", 0, textWidth);
            for (const std::string& weight : plane.mounted)
                out.Line("      " + weight, 0, textWidth);
        } else {
            out.Line("To mount:  " + plane.mounted.front(), 0, textWidth);
        }
        out.Line("Dial: trial weights red, their resultant blue, the weights to mount green.", 0,
                 textWidth);
        DrawDial(p, QPointF(out.Width() - kDialSide, top), plane);
        out.Skip(std::max(0.0, top + kDialSide + kGap - out.Y()));
    }
    if (!solution.influence.empty()) {
        out.Heading("Influence Coefficients  (Wt/EU @ Angle, per response channel)");
        out.Lines(solution.influence);
    }
    if (!solution.predicted.empty()) {
        out.Heading("Predicted Vibration after Correction  (1x Amp @ Phase)");
        out.Lines(solution.predicted);
        out.Line(solution.peak);
    }
    out.Heading("Warnings");
    if (solution.warnings.empty()) out.Line("None.");
    out.Lines(solution.warnings);
}

// The trial solution, then the trim solution, then what the job achieved.
void DrawSolutions(QPainter& p, PageWriter& out, const BalanceReportContent& report) {
    out.NewPage();
    for (const SolutionContent& solution : report.solutions) DrawSolution(p, out, solution);
    if (!report.reduction.empty()) {
        out.Heading("Reduction Achieved  (1x, initial -> trim)");
        out.Lines(report.reduction);
    }
    if (!report.quality.empty()) {
        out.Heading("Balance Quality (ISO 21940-11)");
        out.Lines(report.quality);
    }
}

}  // namespace

QPageSize LocalePaperSize() {
    return QLocale().measurementSystem() == QLocale::ImperialUSSystem ? QPageSize(QPageSize::Letter)
                                                                      : QPageSize(QPageSize::A4);
}

bool PaintBalanceReport(QPagedPaintDevice& device, const BalanceReportContent& report) {
    QPainter painter;
    if (!painter.begin(&device)) return false;
    painter.setRenderHint(QPainter::Antialiasing);
    // Everything is laid out in points on the printable area, whatever the device's resolution.
    const QPageLayout layout = device.pageLayout();
    const QRectF paintPoints = layout.paintRect(QPageLayout::Point);
    const QRect paintPixels = layout.paintRectPixels(device.logicalDpiX());
    painter.setViewport(0, 0, paintPixels.width(), paintPixels.height());
    painter.setWindow(0, 0, qRound(paintPoints.width()), qRound(paintPoints.height()));

    PageWriter out(painter, device,
                   QSizeF(qRound(paintPoints.width()), qRound(paintPoints.height())));
    DrawHeader(painter, out, report);
    out.Heading("Configuration");
    out.Lines(report.configuration);
    out.Heading("Runs");
    DrawTable(painter, out, report.runs);
    out.Skip(kGap / 2);
    out.Lines(report.runAnalyzers);
    DrawPlots(painter, out, report);
    DrawSolutions(painter, out, report);
    return painter.end();
}

}  // namespace veltrim

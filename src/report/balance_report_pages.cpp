// The balance report's pages, laid out in points on the page's printable area. Every block is
// measured first, then the blocks are flowed onto pages, so each page can say "Page k of n".

#include "report/balance_report_pages.h"

#include <QImageReader>
#include <QLocale>
#include <QPainter>
#include <QPainterPath>
#include <QtMath>
#include <algorithm>
#include <cmath>
#include <functional>

#include "report/polar_label_placement.h"
#include "report/report_page_furniture.h"
#include "report/report_pagination.h"
#include "widgets/balance_dial.h"
#include "widgets/whole_words.h"

namespace veltrim {
namespace {

// Turns a finished report content into printed pages in two passes. The Add functions walk the
// content in print order and queue sections of blocks, each block a height and a closure that
// draws it at a given top. ReportLayout::Paint then has the heights placed on pages and runs the
// closures page by page. Heights are measured with the painter that later draws, so its window
// must be set before the first block is added. Many closures hold the layout and the content by
// reference, so both must stay alive and unchanged until Paint returns.
constexpr double kBodySize = 9;
constexpr double kHeadingSize = 12;
constexpr double kMinorHeadingSize = 10;
constexpr double kTitleSize = 18;
constexpr double kFurnitureSize = 7.5;
constexpr double kGap = 6;
constexpr double kPlotSide = 200;
constexpr double kDialSide = 112;
constexpr double kMarkRadius = 3.5;
// 7.5 * 2 + 6 = 21 points: 15 for the line of text and 6 clear of the body. The footer takes the
// same, so the body is 42 points shorter than the page.
constexpr double kRunningHeaderHeight = kFurnitureSize * 2 + kGap;
constexpr double kFooterHeight = kFurnitureSize * 2 + kGap;

const QColor kInk(20, 20, 20);
const QColor kGridInk(170, 170, 170);
const QColor kRuleInk(120, 120, 120);

// Each written run keeps its colour on every plot: the initial run blue, trial runs red, the
// trim run green; the predicted 1x is a hollow magenta diamond.
QColor RunColour(const std::string& label) {
    // The label is matched by its exact text, and whatever is neither "Init" nor "Trim" counts as
    // a trial run and turns red.
    if (label == "Init") return {0, 70, 220};
    if (label == "Trim") return {0, 150, 0};
    return {220, 0, 0};
}
const QColor kPredictedColour(200, 0, 200);

QString Q(const std::string& text) { return QString::fromStdString(text); }

// The size is in painter units, which PaintBalanceReport makes points; hence a pixel size, since a
// point size would be scaled by the device's resolution and then again by the window. Pixel sizes
// are whole numbers, so 7.5 becomes 8, and Qt takes none below 1.
QFont Font(double size, bool bold = false) {
    QFont font("DejaVu Sans");
    font.setPixelSize(std::max(1, qRound(size)));
    font.setBold(bold);
    // No ligatures, so a reader searching the PDF for "configured" finds it.
    font.setStyleStrategy(QFont::PreferNoShaping);
    return font;
}

// Draws a block with its top at the given y.
using DrawAt = std::function<void(double top)>;

// The pagination sees `flow` alone, so its height has to cover whatever `draw` paints; nothing
// clips a block that paints beyond it.
struct Block {
    FlowBlock flow;
    DrawAt draw;
};

// A heading and what it introduces; `again` draws what heads each further page it runs on to.
struct Section {
    std::vector<Block> blocks;
    // The room `again` needs at the head of a further page. Paint starts `again` this far above
    // the block, so the two must change together.
    double againHeight = 0;
    DrawAt again;
};

// Measures the report's blocks, flows them onto pages, then draws each page with its running
// header and page number.
class ReportLayout {
  public:
    ReportLayout(QPainter& painter, QSizeF page) : p_(painter), page_(page) {}

    double Width() const { return page_.width(); }
    QPainter& Painter() { return p_; }

    // A new section, headed by `heading` (none: a section without one); a `minor` heading, set
    // smaller, heads a part of a solution.
    void Begin(const std::string& heading = std::string(), bool minor = false) {
        // The section is opened even without a heading, so the blocks that follow don't join the
        // one before.
        sections_.emplace_back();
        if (heading.empty()) return;
        const double size = minor ? kMinorHeadingSize : kHeadingSize;
        // Space above, the text line and space below: 6 + 18 + 3 = 27 points for a main heading, 3
        // + 15 + 3 = 21 for a minor one. DrawHeading uses the same figures and must stay in step.
        const double height = (minor ? kGap / 2 : kGap) + size * 1.5 + kGap / 2;
        auto draw = [this, heading, minor](double top) { DrawHeading(heading, top, minor); };
        // Asks the flow to keep the heading with the next block, so it isn't left alone at the
        // foot of a page.
        Add(height, draw, true);
        Section& section = sections_.back();
        section.againHeight = height;
        section.again = [this, heading, minor](double top) {
            DrawHeading(heading + "  (continued)", top, minor);
        };
    }

    // What heads the section again on each page it runs on to, beside its heading.
    void AlsoAgain(double height, DrawAt draw) {
        // Needs an open section, which AddTable makes sure of by adding its header row first. For
        // the runs table the section's 27 points grow by a 14.4 point row to 41.4, and the row is
        // drawn 27 points below the heading.
        Section& section = sections_.back();
        // The earlier closure is copied out before it is replaced. A new closure that read
        // section.again when called would call itself without end.
        DrawAt heading = section.again;
        const double headingHeight = section.againHeight;
        section.againHeight += height;
        section.again = [heading, headingHeight, draw](double top) {
            if (heading) heading(top);
            draw(top + headingHeight);
        };
    }

    void Add(double height, DrawAt draw, bool keepWithNext = false) {
        // A block added before any Begin gets a section without a heading.
        if (sections_.empty()) sections_.emplace_back();
        sections_.back().blocks.push_back({{height, keepWithNext}, std::move(draw)});
    }

    // Measures with the font, wrap flag and WholeWords text that DrawText uses; if one of them
    // differed, lines would break elsewhere and the text would outgrow its height. The box is 1e6
    // high so that only the width limits the text. The painter's font is left changed.
    double TextHeight(const std::string& text, double width, bool bold = false) {
        p_.setFont(Font(kBodySize, bold));
        return p_.boundingRect(QRectF(0, 0, width, 1e6), Qt::TextWordWrap, WholeWords(Q(text)))
            .height();
    }

    // One paragraph, wrapped between words to `width` from `left`.
    void Line(const std::string& text, double left = 0, double width = 0, bool bold = false,
              bool keepWithNext = false) {
        // A width of 0 means from `left` to the right edge of the page. The wrapped width is fixed
        // here and handed to the closure, so measuring and drawing agree.
        const double w = width > 0 ? width : Width() - left;
        const double height = TextHeight(text, w, bold);
        Add(
            height + 1,
            [this, text, left, w, height, bold](double top) {
                DrawText(text, QRectF(left, top, w, height), bold);
            },
            keepWithNext);
    }

    void Lines(const std::vector<std::string>& lines) {
        for (const std::string& line : lines) Line(line);
    }

    // The box should be as wide as the one given to TextHeight, and as high as the result.
    void DrawText(const std::string& text, const QRectF& box, bool bold = false) {
        p_.setFont(Font(kBodySize, bold));
        p_.setPen(kInk);
        p_.drawText(box, Qt::TextWordWrap, WholeWords(Q(text)));
    }

    // Flows the blocks and draws every page; the first page is the one the painter began on.
    void Paint(QPagedPaintDevice& device, const BalanceReportContent& report) {
        const double body = page_.height() - kRunningHeaderHeight - kFooterHeight;
        std::vector<FlowSection> flow;
        for (const Section& section : sections_) {
            // Each section is passed on in its order, because the places come back under the same
            // section and block indices.
            FlowSection s;
            s.continuationHeight = section.againHeight;
            for (const Block& block : section.blocks) s.blocks.push_back(block.flow);
            flow.push_back(s);
        }
        // The blocks are placed before a page is drawn, since the first page's footer already
        // names the total.
        const ReportFlow placed = FlowReport(flow, body);
        for (int page = 0; page < placed.pages; ++page) {
            // The painter stays active across newPage, so its window, viewport and render hint
            // still hold. Going back to an earlier page isn't possible, which is why the blocks
            // are gone through once per page.
            if (page > 0) device.newPage();
            DrawFurniture(report, page + 1, placed.pages);
            for (std::size_t s = 0; s < sections_.size(); ++s) {
                for (std::size_t b = 0; b < sections_[s].blocks.size(); ++b) {
                    const BlockPlace& at = placed.places[s][b];
                    if (at.page != page) continue;
                    // Places are counted from the top of the body, so the running header's 21
                    // points are added.
                    const double top = kRunningHeaderHeight + at.top;
                    if (at.continues && sections_[s].again) {
                        // The block's top is taken to leave room for the repeated head above it.
                        // With 41.4 points reserved and the block 41.4 into the body, the head
                        // starts at the body's very top, 21 points down the page.
                        sections_[s].again(top - sections_[s].againHeight);
                    }
                    sections_[s].blocks[b].draw(top);
                }
            }
        }
    }

  private:
    void DrawHeading(const std::string& text, double top, bool minor = false) {
        const double size = minor ? kMinorHeadingSize : kHeadingSize;
        p_.setFont(Font(size, true));
        p_.setPen(kInk);
        // For a main heading at top 100 the text box runs from 106 to 124, the rule lies at 124
        // and the block ends at 127, which leaves 3 points under the rule.
        const QRectF box(0, top + (minor ? kGap / 2 : kGap), Width(), size * 1.5);
        p_.drawText(box, Qt::AlignLeft | Qt::AlignVCenter, Q(text));
        p_.setPen(QPen(kRuleInk, 0.5));
        p_.drawLine(QPointF(0, box.bottom()), QPointF(Width(), box.bottom()));
    }

    // The running header over the body and "Page k of n" under it.
    void DrawFurniture(const BalanceReportContent& report, int page, int pages) {
        QString header;
        // The bar goes before each part but the first, so a single part stands without one.
        for (const std::string& part : RunningHeaderParts(report))
            header += (header.isEmpty() ? QString() : QString("   |   ")) + Q(part);
        const QFont font = Font(kFurnitureSize);
        p_.setFont(font);
        p_.setPen(kRuleInk);
        const QRectF top(0, 0, Width(), kFurnitureSize * 2);
        // A header too long for the line loses its middle and keeps both ends. The metrics are
        // taken for the painter's own device, so the width measured is the width drawn.
        p_.drawText(top, Qt::AlignLeft | Qt::AlignVCenter,
                    QFontMetricsF(font, p_.device()).elidedText(header, Qt::ElideMiddle, Width()));
        p_.setPen(QPen(kGridInk, 0.4));
        p_.drawLine(QPointF(0, top.bottom()), QPointF(Width(), top.bottom()));
        p_.setPen(kRuleInk);
        const QRectF foot(0, page_.height() - kFurnitureSize * 2, Width(), kFurnitureSize * 2);
        p_.drawText(foot, Qt::AlignRight | Qt::AlignVCenter, Q(PageNumberText(page, pages)));
    }

    // Borrowed from PaintBalanceReport, which must keep the painter active until Paint has
    // finished.
    QPainter& p_;
    QSizeF page_;
    std::vector<Section> sections_;
};

// The picture is read before the text is measured, because having one narrows the text column by
// 176 points. An empty path or a file that can't be read gives a null image, and the text then
// takes the full width.
void AddHeader(ReportLayout& out, const BalanceReportContent& report) {
    const double pictureWidth = 170, pictureHeight = 120;
    QImageReader reader(Q(report.picturePath));
    // Applies the orientation stored in the file, so a photo taken with the camera turned is
    // upright.
    reader.setAutoTransform(true);
    const QImage picture = report.picturePath.empty() ? QImage() : reader.read();
    const double textWidth = picture.isNull() ? out.Width() : out.Width() - pictureWidth - kGap;
    QSizeF fitted;
    // Fits the picture into 170 by 120 points without distortion: 1600 x 1200 pixels become 160 x
    // 120 points. A smaller picture is enlarged the same way.
    if (!picture.isNull())
        fitted = QSizeF(picture.size()).scaled(pictureWidth, pictureHeight, Qt::KeepAspectRatio);

    // The parties in bold, then what the job is.
    std::vector<std::pair<std::string, bool>> lines;
    for (const std::string& line : report.parties) lines.push_back({line, true});
    for (const std::string& line : report.header) lines.push_back({line, false});
    std::vector<double> lineHeights;
    // Starts with the title's room, 18 * 1.6 + 6 = 34.8 points. The closure starts its lines at
    // the same offset.
    double textHeight = kTitleSize * 1.6 + kGap;
    for (const auto& [line, bold] : lines) {
        lineHeights.push_back(out.TextHeight(line, textWidth, bold));
        textHeight += lineHeights.back() + 1;
    }
    out.Begin();
    // The taller of text and picture sets the height. Without a picture `fitted` is a default
    // QSizeF, whose height is -1, so the text's height wins.
    out.Add(std::max(textHeight, fitted.height()), [&out, &report, picture, fitted, textWidth,
                                                    lines, lineHeights](double top) {
        QPainter& p = out.Painter();
        p.setFont(Font(kTitleSize, true));
        p.setPen(kInk);
        p.drawText(QRectF(0, top, textWidth, kTitleSize * 1.6), Qt::AlignLeft | Qt::AlignVCenter,
                   "Balance Report: " + Q(report.projectName));
        double y = top + kTitleSize * 1.6 + kGap;
        for (std::size_t k = 0; k < lines.size(); ++k) {
            out.DrawText(lines[k].first, QRectF(0, y, textWidth, lineHeights[k]), lines[k].second);
            y += lineHeights[k] + 1;
        }
        if (picture.isNull()) return;
        // Set against the right edge, so a picture narrower than 170 points leaves a wider gap
        // beside the text.
        const QRectF box(out.Width() - fitted.width(), top, fitted.width(), fitted.height());
        p.drawImage(box, picture);
        p.setPen(QPen(kRuleInk, 0.5));
        p.setBrush(Qt::NoBrush);
        p.drawRect(box);
    });
}

// The runs table's columns, as shares of the width.
const std::vector<double> kRunColumns = {0.09, 0.14, 0.23, 0.11, 0.11, 0.11, 0.21};

// Rows are one line high, 9 * 1.6 = 14.4 points, and cells aren't wrapped. `widths` are shares of
// the page width and should add up to 1. Each row is a block of its own, so a long table can break
// between rows.
void AddTable(ReportLayout& out, const ReportTable& table,
              const std::vector<double>& widths = kRunColumns) {
    const double rowHeight = kBodySize * 1.6;
    // Held by value in each row's closure, with its own copy of the widths, because AddTable has
    // returned by the time the rows are drawn.
    auto drawRow = [&out, widths, rowHeight](const std::vector<std::string>& cells, bool bold,
                                             double top) {
        QPainter& p = out.Painter();
        p.setFont(Font(kBodySize, bold));
        p.setPen(kInk);
        double x = 0;
        // Stops at the shorter of the two lists: cells without a width aren't drawn, and a short
        // row leaves its last columns blank.
        for (std::size_t c = 0; c < cells.size() && c < widths.size(); ++c) {
            const double w = widths[c] * out.Width();
            p.drawText(QRectF(x + 2, top, w - 4, rowHeight), Qt::AlignVCenter | Qt::AlignLeft,
                       Q(cells[c]));
            x += w;
        }
        p.setPen(QPen(kGridInk, 0.4));
        p.drawLine(QPointF(0, top + rowHeight), QPointF(out.Width(), top + rowHeight));
    };
    const std::vector<std::string> header = table.header;
    auto drawHeader = [drawRow, header](double top) { drawRow(header, true, top); };
    out.Add(rowHeight, drawHeader, true);
    // Each page the table runs on to repeats its column heads.
    out.AlsoAgain(rowHeight, drawHeader);
    for (const auto& row : table.rows)
        out.Add(rowHeight, [drawRow, row](double top) { drawRow(row, false, top); });
    // Seen for the runs table alone, as AddClosing doesn't call this for a plane without rows.
    if (table.rows.empty()) out.Line("No run has been written.");
}

// The plot's own units to page points: x right, y up, the centre in the middle of `square`.
QPointF PagePoint(const QRectF& square, double radius, PlotPoint at) {
    // The plot's radius reaches the middle of each side and must not be 0. In a 200 point square
    // with radius 4, one unit is 25 points, so (2, 1) lies 50 points right of the centre and 25
    // above it; y is negated because it grows downward on the page.
    const double scale = square.width() / 2 / radius;
    return square.center() + QPointF(at.x * scale, -at.y * scale);
}

Box ToBox(const QRectF& r) { return {r.left(), r.top(), r.width(), r.height()}; }
QRectF ToRect(const Box& b) { return {b.left, b.top, b.width, b.height}; }

void DrawMark(QPainter& p, QPointF at, const QColor& colour, bool hollow) {
    const double r = kMarkRadius;
    // The diamond's tips reach 3.5 * 1.5 = 5.25 points from the centre, the filled circle 3.5.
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
}

// A run's mark in page points. The list of these, the labels to place and the placed labels share
// one index.
struct PlotMark {
    QPointF at;
    QColor colour;
    bool hollow = false;
    std::string label;
};

// Draws from the back forward: frame and grid, captions, the predicted line, leaders, marks and
// last the marks' labels. The title lies above `square`, up to 16.2 points over it, so the caller
// has to leave that room.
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
    // The same scale as in PagePoint, so a mark whose amplitude equals a ring's radius falls on
    // that ring.
    const double scale = square.width() / 2 / plot.radius;
    p.setPen(QPen(kGridInk, 0.5));
    p.drawLine(QPointF(square.left(), centre.y()), QPointF(square.right(), centre.y()));
    p.drawLine(QPointF(centre.x(), square.top()), QPointF(centre.x(), square.bottom()));
    for (double ring : plot.rings) p.drawEllipse(centre, ring * scale, ring * scale);

    // The captions first: the marks' labels keep clear of them.
    const QFont captionFont = Font(kBodySize - 1);
    p.setFont(captionFont);
    p.setPen(kInk);
    // Measures in whatever font the painter holds, so the caption font must be set first and stay
    // set until the marks' labels have been measured too.
    auto measured = [&p](const QString& text) {
        return p.boundingRect(QRectF(0, 0, 1000, 100), Qt::AlignLeft | Qt::AlignTop, text).size();
    };
    std::vector<Box> captions;
    // 9 points inside the frame: 91 from the centre of a 200 point square.
    const double labelRadius = square.width() / 2 - kBodySize;
    for (std::size_t k = 0; k < plot.phaseLabels.size(); ++k) {
        const double a = qDegreesToRadians(plot.phaseDirections[k]);
        // Counter-clockwise from the right: 90 degrees gives cos 0 and sin 1, which is 91 points
        // straight above the centre.
        const QPointF at = centre + QPointF(labelRadius * std::cos(a), -labelRadius * std::sin(a));
        const QString text = Q(plot.phaseLabels[k]);
        const QSizeF size = measured(text);
        QRectF box(at - QPointF(size.width() / 2, size.height() / 2), size);
        // A caption in a corner (the tach mounted at 45 degrees) stays whole inside the frame.
        box.moveLeft(std::clamp(box.left(), square.left() + 1, square.right() - 1 - box.width()));
        // A caption at 0 or 180 degrees is centred 9 points inside the frame, so one wider than 16
        // points is shifted inward to stay 1 point clear. std::clamp needs its lower bound not
        // above the upper, so a caption must be at least 2 points smaller than the square each
        // way.
        box.moveTop(std::clamp(box.top(), square.top() + 1, square.bottom() - 1 - box.height()));
        p.drawText(box, Qt::AlignCenter, text);
        captions.push_back(ToBox(box));
    }
    const QString division = Q(plot.division);
    const QSizeF divisionSize = measured(division);
    const QRectF divisionBox(square.left() + 4, square.bottom() - 2 - divisionSize.height(),
                             divisionSize.width(), divisionSize.height());
    p.drawText(divisionBox, Qt::AlignLeft | Qt::AlignVCenter, division);
    captions.push_back(ToBox(divisionBox));

    std::vector<PlotMark> marks;
    for (const PolarMark& mark : plot.runs) {
        marks.push_back(
            {PagePoint(square, plot.radius, mark.at), RunColour(mark.label), false, mark.label});
    }
    if (plot.predicted) {
        const QPointF at = PagePoint(square, plot.radius, plot.predicted->at);
        // Drawn while the marks are still being gathered, so the dashed line from the centre lies
        // under them.
        p.setPen(QPen(kPredictedColour, 0.8, Qt::DashLine));
        p.drawLine(centre, at);
        marks.push_back({at, kPredictedColour, true, plot.predicted->label});
    }
    std::vector<MarkLabel> labels;
    for (const PlotMark& mark : marks) {
        const QSizeF size = measured(Q(mark.label));
        labels.push_back({mark.at.x(), mark.at.y(), size.width(), size.height()});
    }
    // The clearance is the diamond's 5.25 point reach, the larger of the two mark shapes, and the
    // area is the square less 1 point on each side, which keeps labels off the frame line.
    const std::vector<PlacedLabel> placed =
        PlaceMarkLabels(labels, kMarkRadius * 1.5, ToBox(square.adjusted(1, 1, -1, -1)), captions);
    // Leaders go from the mark's centre to the nearest point of its label's box, and come before
    // the marks so that a filled mark covers the line's start.
    for (std::size_t k = 0; k < marks.size(); ++k) {
        if (!placed[k].leader) continue;
        const PlotPoint end = NearestPointOf(placed[k].box, marks[k].at.x(), marks[k].at.y());
        p.setPen(QPen(marks[k].colour, 0.5));
        p.drawLine(marks[k].at, QPointF(end.x, end.y));
    }
    for (const PlotMark& mark : marks) DrawMark(p, mark.at, mark.colour, mark.hollow);
    // The labels' boxes were measured in this font, so they have to be drawn in it.
    p.setFont(captionFont);
    for (std::size_t k = 0; k < marks.size(); ++k) {
        p.setPen(marks[k].colour);
        p.drawText(ToRect(placed[k].box), Qt::AlignCenter, Q(marks[k].label));
    }
}

void AddPlots(ReportLayout& out, const BalanceReportContent& report) {
    if (report.plots.empty()) return;
    out.Begin("1x Vibration of the Written Runs");
    out.Line(
        "Init blue, trial runs red, trim green; the hollow diamond is the 1x predicted once "
        "the correction is mounted.",
        0, 0, false, true);
    const double titleRoom = kBodySize * 2.2;
    const double column = out.Width() / 2;
    // Two plots to a row, each row one block of 19.8 + 200 + 6 = 225.8 points, so a plot is never
    // parted from its title. With three plots, i = 0 draws the first two and i = 2 draws the third
    // alone on the left.
    for (std::size_t i = 0; i < report.plots.size(); i += 2) {
        out.Add(titleRoom + kPlotSide + kGap, [&out, &report, i, column, titleRoom](double top) {
            for (std::size_t k = i; k < std::min(i + 2, report.plots.size()); ++k) {
                // Centres the plot in its half of the page. On a width of 523 points the halves
                // are 261.5 wide and the plots start at 30.75 and 292.25. Below 400 points the two
                // would overlap.
                const double left = double(k - i) * column + (column - kPlotSide) / 2;
                DrawPolarPlot(out.Painter(), QRectF(left, top + titleRoom, kPlotSide, kPlotSide),
                              report.plots[k]);
            }
        });
    }
}

// The balance weights window's own dial, drawn as lines and text rather than as a picture.
void DrawDial(QPainter& p, QPointF topLeft, const PlaneSolutionContent& plane) {
    BalanceDial dial;
    dial.setFont(Font(kBodySize));
    dial.SetScale(plane.scale.zeroAngle, plane.scale.clockwise);
    dial.SetTrialWeightsRemoved(plane.trialWeightsRemoved);
    // The dial numbers its pointers from 1 while the array counts from 0.
    for (int k = 1; k <= BalanceDial::kPointers; ++k) {
        const DialPointer& pointer = plane.pointers[std::size_t(k - 1)];
        dial.SetPointer(k, pointer.angle, pointer.visible);
    }
    dial.Paint(p, QRectF(topLeft, QSizeF(kDialSide, kDialSide)));
}

// A plane's weights beside its dial, as one block that is never split.
void AddPlane(ReportLayout& out, const PlaneSolutionContent& plane) {
    std::vector<std::pair<std::string, bool>> lines;
    lines.push_back(
        {"Balance Plane " + std::to_string(plane.plane) + "  (" + plane.location + ")", true});
    lines.push_back({"Correction (weight @ angle):  " + plane.correction, false});
    if (!plane.confidence.empty()) lines.push_back({plane.confidence, false});
    // The weights on lines of their own, so a number is never wrapped away from its unit.
    const std::string where = plane.mountNote.empty() ? "" : " " + plane.mountNote;
    // More than one weight means the correction was split. A single one with a note reads, for
    // example, "To mount beside the trial weights, which stay on:"; without a note no stray space
    // comes before the colon.
    lines.push_back(
        {(plane.mounted.size() > 1 ? "Split onto the fixed positions, to mount" : "To mount") +
             where + ":",
         false});
    for (const std::string& weight : plane.mounted) lines.push_back({"      " + weight, false});
    lines.push_back({std::string("Dial: trial weights red, their resultant blue") +
                         (plane.trialWeightsRemoved ? " (dashed: removed)" : "") +
                         ", the weights to mount green.",
                     false});
    // The text keeps clear of the dial's 112 points and a 6 point gap. The same width measures and
    // draws, or the lines would wrap differently.
    const double textWidth = out.Width() - kDialSide - kGap;
    std::vector<double> heights;
    double textHeight = 0;
    for (const auto& [text, bold] : lines) {
        heights.push_back(out.TextHeight(text, textWidth, bold));
        textHeight += heights.back() + 1;
    }
    // Short text still leaves room for the whole dial, and the added 6 points part one plane from
    // the next.
    out.Add(std::max(textHeight, kDialSide) + kGap, [&out, plane, lines, heights,
                                                     textWidth](double top) {
        double y = top;
        for (std::size_t k = 0; k < lines.size(); ++k) {
            out.DrawText(lines[k].first, QRectF(0, y, textWidth, heights[k]), lines[k].second);
            y += heights[k] + 1;
        }
        DrawDial(out.Painter(), QPointF(out.Width() - kDialSide, top), plane);
    });
}

// A solution; `before` is the one printed above it, whose influence coefficients the trim
// solution shares and need not print again.
void AddSolution(ReportLayout& out, const SolutionContent& solution,
                 const SolutionContent* before) {
    out.Begin(solution.title);
    // The rest still follows: whatever planes, coefficients or warnings the solution holds are
    // printed under this line.
    if (!solution.valid) out.Line("There is no valid solution.");
    if (!solution.method.empty()) out.Line("Solved by " + solution.method + ".");
    for (const PlaneSolutionContent& plane : solution.planes) AddPlane(out, plane);
    if (!solution.influence.empty()) {
        // Compares the printed lines, so the reference stands in only where the reader would see
        // the same text twice. The first solution has none before it and prints its own.
        if (before && before->influence == solution.influence) {
            out.Line("Influence coefficients as in the " + before->title + ".");
        } else {
            // A minor heading opens a section of its own, so a page it runs on to repeats this
            // heading and not the solution's title.
            out.Begin("Influence Coefficients  (Wt/EU @ Angle, per response channel)", true);
            out.Lines(solution.influence);
        }
    }
    if (!solution.predicted.empty()) {
        out.Begin("Predicted Vibration after Correction  (1x Amp @ Phase)", true);
        out.Lines(solution.predicted);
        // The peak is told only along with predicted lines, since it sums them up.
        out.Line(solution.peak);
        if (!solution.limitShares.empty()) out.Line(solution.limitShares);
    }
    // Printed even when there are none, so the reader can tell that from a part left out.
    out.Begin("Warnings", true);
    if (solution.warnings.empty()) out.Line("None.");
    out.Lines(solution.warnings);
}

// The trial solution, then the trim solution, then what the job achieved.
void AddSolutions(ReportLayout& out, const BalanceReportContent& report) {
    // Each solution is compared with the one just above it. The pointer goes into the report's own
    // vector, which must not change meanwhile.
    for (std::size_t k = 0; k < report.solutions.size(); ++k) {
        AddSolution(out, report.solutions[k], k > 0 ? &report.solutions[k - 1] : nullptr);
    }
    if (!report.reduction.empty()) {
        out.Begin("Reduction Achieved  (1x, initial -> trim)");
        out.Lines(report.reduction);
    }
    if (!report.quality.empty()) {
        out.Begin("Balance Quality (ISO 21940-11)");
        out.Lines(report.quality);
    }
}

void AddTrialWeights(ReportLayout& out, const BalanceReportContent& report) {
    if (report.trialWeights.empty()) return;
    out.Begin("Trial Weights");
    for (const PlaneTrialContent& plane : report.trialWeights) {
        // Kept with the next line, so a plane's title doesn't end a page without its weights.
        out.Line(plane.title, 0, 0, true, true);
        for (const std::string& entry : plane.entries) out.Line(entry, kGap * 2);
        out.Line(plane.effective, kGap * 2);
    }
}

// Lines for the technician and the customer to sign and date, side by side.
void AddSignatures(ReportLayout& out, const BalanceReportContent& report) {
    const double signRoom = kBodySize * 3;
    out.Begin("Signatures");
    // 6 + 10.8 + 27 + 9 = 52.8 points in one block, so the names stay with their lines. The
    // writing baseline falls at 43.8, which leaves 9 points under it for the rule and descenders.
    const double height = kGap + kBodySize * 1.2 + signRoom + kBodySize;
    out.Add(height, [&out, &report, signRoom](double top) {
        QPainter& p = out.Painter();
        const double column = out.Width() / 2;
        const double nameTop = top + kGap;
        const double y = nameTop + kBodySize * 1.2 + signRoom;
        // The page has two columns, so a third signature wouldn't be drawn.
        for (std::size_t k = 0; k < report.signatures.size() && k < 2; ++k) {
            const auto& [role, name] = report.signatures[k];
            const double left = double(k) * column;
            const double right = left + column - kGap * 3;
            p.setFont(Font(kBodySize, true));
            p.setPen(kInk);
            p.drawText(QRectF(left, nameTop, column - kGap, kBodySize * 1.4),
                       Qt::AlignLeft | Qt::AlignTop, Q(role + (name.empty() ? "" : ": " + name)));
            // The signature gets 62 % of the column and the date the rest: on 243.5 points the
            // date starts about 151 in.
            const double dateAt = left + (right - left) * 0.62;
            p.setFont(Font(kBodySize));
            // Given a point instead of a box, drawText takes y as the text's baseline, so the
            // rules below lie 1 point under the words.
            p.drawText(QPointF(left, y), "Signature");
            p.drawText(QPointF(dateAt, y), "Date");
            p.setPen(QPen(kRuleInk, 0.6));
            p.drawLine(QPointF(left + 45, y + 1), QPointF(dateAt - kGap, y + 1));
            p.drawLine(QPointF(dateAt + 24, y + 1), QPointF(right, y + 1));
        }
    });
}

// What stays on the rotor, the comments and the signatures: the report's close.
void AddClosing(ReportLayout& out, const BalanceReportContent& report) {
    if (!report.closing.empty()) {
        out.Begin("What Stays on the Rotor");
        out.Line(
            "Once the last solution's weights are mounted: every correction, and any trial "
            "weights left on.",
            0, 0, false, true);
        for (const PlaneClosingContent& plane : report.closing) {
            out.Line(plane.title, 0, 0, true, true);
            if (plane.weights.rows.empty()) {
                out.Line("No weight on this plane.");
                // Leaves out the resultant too, as there is nothing to add up.
                continue;
            }
            // Three columns or two, by the header's size; each set of shares adds up to 1. A
            // header of another size would use the two-column widths, and AddTable would draw its
            // first two cells alone.
            AddTable(out, plane.weights,
                     plane.weights.header.size() == 3 ? std::vector<double>{0.12, 0.28, 0.60}
                                                      : std::vector<double>{0.35, 0.65});
            out.Line(plane.resultant);
        }
    }
    out.Begin("Comments");
    if (report.comments.empty()) out.Line("None.");
    out.Lines(report.comments);

    AddSignatures(out, report);
}

}  // namespace

// Letter where the system locale uses US units; other locales, the imperial UK one included, get
// A4.
QPageSize LocalePaperSize() {
    return QLocale().measurementSystem() == QLocale::ImperialUSSystem ? QPageSize(QPageSize::Letter)
                                                                      : QPageSize(QPageSize::A4);
}

// False when painting can't begin on the device or doesn't end properly. The page size, margins
// and orientation are read here, so they must be set on the device beforehand.
bool PaintBalanceReport(QPagedPaintDevice& device, const BalanceReportContent& report) {
    QPainter painter;
    if (!painter.begin(&device)) return false;
    painter.setRenderHint(QPainter::Antialiasing);
    // Everything is laid out in points on the printable area, whatever the device's resolution.
    const QPageLayout layout = device.pageLayout();
    const QRectF paintPoints = layout.paintRect(QPageLayout::Point);
    const QRect paintPixels = layout.paintRectPixels(device.logicalDpiX());
    // Maps the window in points onto the printable area in pixels. At 600 dpi one point covers 600
    // / 72 = 8.33 pixels, while the layout goes on counting in points.
    painter.setViewport(0, 0, paintPixels.width(), paintPixels.height());
    painter.setWindow(0, 0, qRound(paintPoints.width()), qRound(paintPoints.height()));

    // Rounded as the window is, so the layout's right and bottom edges are the window's own.
    ReportLayout out(painter, QSizeF(qRound(paintPoints.width()), qRound(paintPoints.height())));
    // From here the order of the calls is the order on paper, and nothing is painted until Paint.
    AddHeader(out, report);
    out.Begin("Configuration");
    out.Lines(report.configuration);
    out.Begin("Runs");
    AddTable(out, report.runs);
    for (const std::string& line : report.runAnalyzers) out.Line(line);
    AddTrialWeights(out, report);
    AddPlots(out, report);
    AddSolutions(out, report);
    AddClosing(out, report);
    out.Paint(device, report);
    return painter.end();
}

}  // namespace veltrim

// The printed report's pages drawn straight onto a printer, as the print dialog hands it over
// (here a print-to-file printer), and read back with poppler-utils: the dials stay lines and
// text rather than pictures, and every page carries the running header and its number.

#include "report/balance_report_pages.h"

#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include "report/balance_report_content.h"

using namespace veltrim;

namespace {

QString Run(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(60000) || process.exitCode() != 0) return QString();
    const QString output = QString::fromUtf8(process.readAllStandardOutput());
    return output.isNull() ? QString("") : output;
}

int PageCount(const QString& pdf) {
    const QRegularExpressionMatch pages =
        QRegularExpression("Pages:\\s+(\\d+)").match(Run("pdfinfo", {pdf}));
    return pages.hasMatch() ? pages.captured(1).toInt() : 0;
}

// A two-plane solution with its dials, and a runs table longer than a page.
BalanceReportContent LongReport() {
    BalanceReportContent report;
    report.projectName = "fan";
    report.machine = "ID fan 2";
    report.printed = "04-Jan-2027 06:30:00";
    for (int k = 1; k <= 60; ++k)
        report.configuration.push_back("Configuration line " + std::to_string(k));
    report.runs.header = {"Run",     "Speed (RPM)", "Channel", "Overall",
                          "1x Amp.", "1x Phase",    "Units"};
    for (int k = 0; k < 60; ++k)
        report.runs.rows.push_back({"Init", "1780.", "Ch 2", "1.0", "1.0", "010°", "mils"});
    SolutionContent solution;
    solution.title = "Trial Balance Solution";
    solution.valid = true;
    for (int p = 1; p <= 2; ++p) {
        PlaneSolutionContent plane;
        plane.plane = p;
        plane.correction = "1.234 @ 045°";
        plane.mounted = {plane.correction};
        plane.location = "any location";
        plane.pointers[0] = {30, true};
        plane.pointers[10] = {30, true};
        plane.pointers[11] = {45, true};
        solution.planes.push_back(plane);
    }
    solution.warnings = {"A warning."};
    report.solutions.push_back(solution);
    return report;
}

class BalanceReportPagesTest : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() {
        QVERIFY(folder_.isValid());
        pdf_ = folder_.filePath("printed.pdf");
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf_);
        printer.setPageSize(QPageSize(QPageSize::A4));
        printer.setPageMargins(QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter);
        QVERIFY(PaintBalanceReport(printer, LongReport()));
    }

    // No picture at all in the file: each dial's rim, pointers and scale are lines and text, and
    // its scale numbers can be found as text.
    void KeepsTheDialsAsVectors() {
        const QStringList images =
            Run("pdfimages", {"-list", pdf_}).split('\n', Qt::SkipEmptyParts);
        QVERIFY2(images.size() == 2, qPrintable(images.join('\n')));  // the two heading lines
        const QString fonts = Run("pdffonts", {pdf_});
        QVERIFY2(fonts.contains("DejaVuSans"), qPrintable(fonts));
        const QString text = Run("pdftotext", {"-raw", pdf_, "-"});
        QCOMPARE(text.count(QRegularExpression("^330$", QRegularExpression::MultilineOption)), 2);
    }

    // Every page opens with the project, the machine and the date printed, and says which page
    // of how many it is; the long table repeats its column heads where it runs on.
    void EveryPageHasTheRunningHeaderAndItsNumber() {
        const int pages = PageCount(pdf_);
        QVERIFY2(pages >= 3, qPrintable(QString::number(pages)));
        for (int k = 1; k <= pages; ++k) {
            const QString page = QString::number(k);
            const QString text = Run("pdftotext", {"-raw", "-f", page, "-l", page, pdf_, "-"});
            static const QRegularExpression header(
                "^fan\\s+\\|\\s+Machine: ID fan 2\\s+\\|\\s+Printed 04-Jan-2027 06:30:00\n");
            QVERIFY2(header.match(text).hasMatch(), qPrintable(text.left(200)));
            QVERIFY2(text.contains(QString("Page %1 of %2").arg(k).arg(pages)), qPrintable(page));
        }
        const QString all = Run("pdftotext", {"-raw", pdf_, "-"});
        QVERIFY2(all.contains("Runs (continued)"), qPrintable(all));
        QCOMPARE(all.count("Speed (RPM)"), 2);
    }

  private:
    QTemporaryDir folder_;
    QString pdf_;
};

}  // namespace

QTEST_MAIN(BalanceReportPagesTest)
#include "balance_report_pages_test.moc"

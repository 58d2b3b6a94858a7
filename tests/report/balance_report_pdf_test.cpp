// The printed balance report as a reader of the PDF sees it: a two-plane job of the simulated
// analyzer, plane 2 on fixed positions, written by veltrim-cli and read back with Debian's
// poppler-utils (pdfinfo, pdftotext, pdffonts, pdftoppm).

#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Runs `program` and gives its standard output; a null text when it does not exit with 0.
QString Run(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0) {
        qWarning().noquote() << program << arguments.join(' ')
                             << "failed:" << process.readAllStandardError();
        return QString();
    }
    // Empty but not null, so a silent success is told apart from a failure.
    const QString output = QString::fromUtf8(process.readAllStandardOutput());
    return output.isNull() ? QString("") : output;
}

// The lines of the text report from the line starting with `from` up to the next "---" line.
QString Section(const QString& report, const QString& from) {
    const qsizetype start = report.indexOf(from);
    if (start < 0) return QString();
    const qsizetype end = report.indexOf("\r\n---", start + from.size());
    return report.mid(start + from.size(), end < 0 ? -1 : end - start - from.size());
}

// Whether a pixel is of a run's or the prediction's colour rather than black, grey or white.
bool Coloured(QRgb pixel) {
    const int high = std::max({qRed(pixel), qGreen(pixel), qBlue(pixel)});
    const int low = std::min({qRed(pixel), qGreen(pixel), qBlue(pixel)});
    return high - low > 120;
}

class BalanceReportPdfTest : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() {
        QVERIFY(folder_.isValid());
        project_ = folder_.filePath("fan");
        const QString job = Run(VELTRIM_CLI, {"simulate-job", "--planes", "2", "--fixed-plane", "2",
                                              "--seed", "7", "--project", project_});
        QVERIFY2(!job.isNull(), "simulate-job failed");
        pdf_ = folder_.filePath("fan.pdf");
        QVERIFY(!Run(VELTRIM_CLI, {"report", project_, "--trim", "--pdf", pdf_}).isNull());
        QVERIFY(!Run(VELTRIM_CLI, {"report", project_, "--trim", "--output",
                                   folder_.filePath("fan.rpt"), "--now", "2026-01-02T03:04:05"})
                     .isNull());
        QFile text(folder_.filePath("fan.rpt"));
        QVERIFY(text.open(QIODevice::ReadOnly));
        report_ = QString::fromLatin1(text.readAll());
    }

    // The header and configuration page, the polar plots, the trial solution, and the trim
    // solution with the reduction, which runs on to a fourth page with two planes.
    void HasFourPages() {
        const QString info = Run("pdfinfo", {pdf_});
        QVERIFY2(info.contains(QRegularExpression("Pages:\\s+4\\n")), qPrintable(info));
        QVERIFY(info.contains(
            QRegularExpression("Page size:\\s+(595(\\.\\d+)? x 84[12](\\.\\d+)?|612 x 792) pts")));
    }

    // Every number of the text report's solution, coefficients and prediction is on the page.
    void CarriesEveryNumberOfTheTextSolution() {
        const QString pdfText = Run("pdftotext", {pdf_, "-"});
        QVERIFY(!pdfText.isEmpty());
        const QString numbers = Section(report_, "---Trim Balance Solution:") +
                                Section(report_, "---Influence Coefficients:") +
                                Section(report_, "---Predicted Vibration after Correction:");
        // Each weight, coefficient and prediction: "8.944 @ 027", "n/a @ 090".
        const QRegularExpression pair("([-+]?\\d*\\.\\d+(E[-+]\\d+)?|n/a) @ (\\d{3}|n/a)");
        int found = 0;
        for (const auto& match : pair.globalMatch(numbers)) {
            QVERIFY2(pdfText.contains(match.captured()), qPrintable(match.captured()));
            ++found;
        }
        QVERIFY2(found >= 11, qPrintable(QString::number(found)));
        QVERIFY(pdfText.contains("Balance Report: fan"));
        QVERIFY(pdfText.contains("TRun 2"));
        QVERIFY(pdfText.contains("% less"));
    }

    // Every run of the job was taken by the simulated rotor, and the report says so of each.
    void NamesTheAnalyzerOfEachRun() {
        const QString pdfText = Run("pdftotext", {pdf_, "-"});
        QVERIFY(pdfText.contains("Analyzer: Simulated rotor"));
        for (const char* run : {"Init", "TRun 1", "TRun 2", "Trim"}) {
            QVERIFY2(pdfText.contains(QString("Analyzer of %1: Simulated rotor").arg(run)), run);
        }
    }

    void EmbedsEveryFont() {
        const QStringList lines = Run("pdffonts", {pdf_}).split('\n', Qt::SkipEmptyParts);
        QVERIFY(lines.size() > 2);  // the two heading lines, then one per font
        for (const QString& line : lines.mid(2)) {
            const QStringList fields = line.split(' ', Qt::SkipEmptyParts);
            QVERIFY2(fields.size() >= 5 && fields[fields.size() - 5] == "yes", qPrintable(line));
        }
    }

    // Page 2 holds the two channels' plots side by side; each has its runs' coloured marks.
    void DrawsEachPolarPlot() {
        const QString prefix = folder_.filePath("page");
        Run("pdftoppm", {"-r", "50", "-f", "2", "-l", "2", "-png", "-singlefile", pdf_, prefix});
        QImage page(prefix + ".png");
        QVERIFY(!page.isNull());
        int left = 0, right = 0;
        for (int y = 0; y < page.height() / 2; ++y) {
            for (int x = 0; x < page.width(); ++x) {
                if (!Coloured(page.pixel(x, y))) continue;
                (x < page.width() / 2 ? left : right) += 1;
            }
        }
        QVERIFY2(left > 20 && right > 20,
                 qPrintable(QString("%1 left, %2 right").arg(left).arg(right)));
    }

    // A report that cannot be written says so and exits with 1.
    void AFailedWriteSaysSo() {
        const QString missing = folder_.filePath("no-such-folder/fan.pdf");
        QProcess process;
        process.start(VELTRIM_CLI, {"report", project_, "--pdf", missing});
        QVERIFY(process.waitForFinished(120000));
        QCOMPARE(process.exitCode(), 1);
        QVERIFY(process.readAllStandardError().contains("Unable to write"));
    }

  private:
    QTemporaryDir folder_;
    QString project_, pdf_, report_;
};

}  // namespace

QTEST_GUILESS_MAIN(BalanceReportPdfTest)
#include "balance_report_pdf_test.moc"

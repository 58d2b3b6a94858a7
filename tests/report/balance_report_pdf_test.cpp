// The printed balance report as a reader of the PDF sees it: a two-plane job of the simulated
// analyzer, plane 2 on fixed positions, its trial weights left on, and a one-plane job whose trial
// weight came off, with rotor data in ounces and two comments; written by veltrim-cli and read
// back with Debian's poppler-utils (pdfinfo, pdftotext, pdffonts, pdftoppm).

#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include "core/dates.h"
#include "core/file_system.h"
#include "core/global_values.h"
#include "core/messages.h"
#include "core/project_files.h"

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

// The text with every run of blanks and line ends as one blank, so a line the page wrapped, or a
// table's spacing, reads as the words it holds.
QString Words(const QString& text) { return text.simplified(); }

// "8.944 @ 027" as the PDF gives a weight or reading of that pair: with its unit before the "@".
QString WithUnit(const QString& pair, const QString& unit) {
    if (unit.isEmpty()) return pair;
    QString withUnit = pair;
    return withUnit.replace(" @ ", " " + unit + " @ ");
}

// The pairs "weight @ angle" of a section of the text report.
QStringList Pairs(const QString& section) {
    // Each weight, coefficient and prediction: "8.944 @ 027", "n/a @ 090".
    static const QRegularExpression pair("([-+]?\\d*\\.\\d+(E[-+]\\d+)?|n/a) @ (\\d{3}|n/a)");
    QStringList pairs;
    for (const auto& match : pair.globalMatch(section)) pairs << match.captured();
    return pairs;
}

// Two comments in the project file, as the comments window keeps them: 2 January 2026 at noon and
// 3 January at 06:00 (day counts from 30 December 1899).
bool AddComments(const QString& project, const std::string& first) {
    veltrim::GlobalValues g;
    g.ProjectPath = project.toStdString();
    veltrim::PosixFileSystem fs;
    veltrim::SystemClock clock;
    struct : veltrim::MessageSink {
        void Show(const std::string& text, const std::string&, veltrim::MessageIcon) override {
            qWarning().noquote() << QString::fromStdString(text);
        }
    } messages;
    veltrim::ProjectFiles files(g, fs, messages, clock);
    if (files.ReadProject(veltrim::kAllParts) != veltrim::ReadResult::Read) return false;
    veltrim::AnalyzerConfig& a = g.Setup.Analyzer;
    a.CommentDate[0] = 46024.5;
    a.CommentInitials[0].Assign("AB");
    a.CommentText[0].Assign(first);
    a.CommentDate[1] = 46025.25;
    a.CommentInitials[1].Assign("CD");
    a.CommentText[1].Assign("Trim run taken at the service speed");
    return files.SaveProject(veltrim::kSetupPart);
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
        QVERIFY(!Run(VELTRIM_CLI,
                     {"report", project_, "--trim", "--pdf", pdf_, "--now", "2026-01-02T03:04:05"})
                     .isNull());
        QVERIFY(!Run(VELTRIM_CLI, {"report", project_, "--trim", "--output",
                                   folder_.filePath("fan.rpt"), "--now", "2026-01-02T03:04:05"})
                     .isNull());
        QFile text(folder_.filePath("fan.rpt"));
        QVERIFY(text.open(QIODevice::ReadOnly));
        report_ = QString::fromLatin1(text.readAll());
        pdfText_ = Run("pdftotext", {pdf_, "-"});

        // One plane, the trial weight taken off, weights in ounces, two comments.
        const QString pump = folder_.filePath("pump");
        QVERIFY(!Run(VELTRIM_CLI, {"simulate-job", "--planes", "1", "--remove", "--seed", "3",
                                   "--project", pump})
                     .isNull());
        QVERIFY(AddComments(pump, kLongComment));
        QVERIFY(!Run(VELTRIM_CLI, {"rotor", pump, "--mass", "120", "--mass-unit", "kg", "--grade",
                                   "6.3", "--radius", "150", "--weight-unit", "oz"})
                     .isNull());
        pumpPdf_ = folder_.filePath("pump.pdf");
        QVERIFY(!Run(VELTRIM_CLI, {"report", pump, "--trim", "--pdf", pumpPdf_}).isNull());
        QVERIFY(!Run(VELTRIM_CLI, {"report", pump, "--trim", "--output", pump + ".rpt"}).isNull());
        QFile pumpText(pump + ".rpt");
        QVERIFY(pumpText.open(QIODevice::ReadOnly));
        pumpReport_ = QString::fromLatin1(pumpText.readAll());
        pumpPdfText_ = Run("pdftotext", {pumpPdf_, "-"});
        QVERIFY(!pdfText_.isEmpty() && !pumpPdfText_.isEmpty());
    }

    // The header, configuration, runs and polar plots on the first page, the trial solution on
    // the second, and the trim solution with the reduction, which does not fit below it, on the
    // third.
    void HasThreePages() {
        const QString info = Run("pdfinfo", {pdf_});
        QVERIFY2(info.contains(QRegularExpression("Pages:\\s+3\\n")), qPrintable(info));
        QVERIFY(info.contains(
            QRegularExpression("Page size:\\s+(595(\\.\\d+)? x 84[12](\\.\\d+)?|612 x 792) pts")));
    }

    // Every number of the text report's trial weights, solution, coefficients and prediction is on
    // the page: each weight in the job's weight units (no rotor data here), each predicted 1x in
    // the channels' peak-to-peak mils, each coefficient as it is.
    void CarriesEveryNumberOfTheTextSolution() {
        const QString pdfText = Words(pdfText_);
        const struct {
            const char* section;
            QString unit;
        } sections[] = {
            {"---Trial Balance Weights:", "units"},
            {"---Trim Balance Solution:", "units"},
            {"---Influence Coefficients:", ""},
            {"---Predicted Vibration after Correction:", "~~mils pk-pk"},
        };
        int found = 0;
        for (const auto& s : sections) {
            for (const QString& pair : Pairs(Section(report_, s.section))) {
                const QString shown = WithUnit(pair, s.unit);
                QVERIFY2(pdfText.contains(shown), qPrintable(shown));
                ++found;
            }
        }
        QVERIFY2(found >= 15, qPrintable(QString::number(found)));
        QVERIFY(pdfText.contains("Balance Report: fan"));
        QVERIFY(pdfText.contains("TRun 2"));
        QVERIFY(pdfText.contains("% less"));
    }

    // Each trial weight is listed with whether it stays on, and each correction says whether it
    // goes on beside the trial weights or instead of them. What stays on the rotor holds the
    // kept trial weights and every correction, position by position on a fixed plane; a removed
    // trial weight is not among them.
    void SaysWhatWasDoneToTheRotor() {
        const QString kept = Words(pdfText_);
        QCOMPARE(kept.count("trial weights left on the rotor"), 2);
        QVERIFY(kept.contains("To mount beside the trial weights (left on): "));
        QVERIFY(
            kept.contains("Split onto the fixed positions, to mount beside the trial weights "
                          "(left on):"));
        QVERIFY(
            kept.contains("To mount beside the trial weights (left on) and the trial "
                          "correction: "));
        const QString keptClosing = kept.mid(kept.indexOf("What Stays on the Rotor"));
        QVERIFY(keptClosing.contains("Position Weight @ Angle Made of"));
        // Plane 2's trial weight sits on position 1 at 0 degrees, and stays there.
        const QString trialWeight2 =
            WithUnit(Pairs(Section(report_, "---Trial Balance Weights:")).at(2), "units");
        QVERIFY2(keptClosing.contains(QRegularExpression(
                     "\\b1 \\S+ units @ 000\\S* trial weight 1 \\(" +
                     QRegularExpression::escape(trialWeight2.section(' ', 0, 0)) + "\\)")),
                 qPrintable(keptClosing));

        const QString removed = Words(pumpPdfText_);
        QVERIFY(removed.contains("trial weights removed before the correction"));
        QVERIFY(!removed.contains("left on the rotor"));
        const QRegularExpression instead(
            "To mount instead of the trial weights \\(removed\\): (\\S+ oz @ \\d{3})");
        const QRegularExpressionMatch trialCorrection = instead.match(removed);
        QVERIFY2(trialCorrection.hasMatch(), qPrintable(removed));
        QVERIFY(removed.contains("To mount beside the trial correction (trial weights removed): "));
        const QString closing = removed.mid(removed.indexOf("What Stays on the Rotor"));
        QVERIFY(closing.contains(trialCorrection.captured(1) + "\u00B0 trial correction"));
        const QString trimCorrection =
            WithUnit(Pairs(Section(pumpReport_, "---Trim Balance Solution:")).at(0), "oz");
        QVERIFY2(closing.contains(trimCorrection + "\u00B0 trim correction"),
                 qPrintable(trimCorrection));
        const QString trialWeight =
            WithUnit(Pairs(Section(pumpReport_, "---Trial Balance Weights:")).at(0), "oz");
        QVERIFY(removed.contains("Trial weight 1: " + trialWeight));
        QVERIFY2(!closing.contains(trialWeight), qPrintable(closing));
    }

    // Every weight of the text report in the rotor data's ounces; readings peak-to-peak mils of an
    // accelerometer integrated twice, whose sensitivity is per g.
    void GivesEveryWeightAndReadingItsUnit() {
        const QString pdfText = Words(pumpPdfText_);
        int found = 0;
        for (const char* section : {"---Trial Balance Weights:", "---Trim Balance Solution:"}) {
            for (const QString& pair : Pairs(Section(pumpReport_, section))) {
                QVERIFY2(pdfText.contains(WithUnit(pair, "oz")), qPrintable(pair));
                ++found;
            }
        }
        QCOMPARE(found, 3);  // the trial weight, its resultant and the trim correction
        QVERIFY(
            pdfText.contains("accelerometer, 100.0 mV/g, integrated twice; readings in ~~mils "
                             "pk-pk"));
        QVERIFY(!pdfText.contains("mV/~"));
        QVERIFY(pdfText.contains("Ch 2 Acceleration 2 (~~mils pk-pk)"));
        QVERIFY(pdfText.contains(QRegularExpression("Ch 2: \\S+ ~~mils pk-pk @ \\d{3}")));
        QVERIFY(!pdfText.contains(" units @ "));
        QCOMPARE(pdfText.count(QRegularExpression("95 % confidence: \u00B1 \\S+ oz @ \u00B1 ")), 2);
    }

    // The comments whole, as the text report lists them, then a place for the technician and the
    // customer to sign and date, on the last page.
    void EndsWithTheCommentsAndSignatureLines() {
        const QString pdfText = Words(pumpPdfText_);
        const QStringList comments =
            Section(pumpReport_, "---COMMENTS: ").split("\r\n", Qt::SkipEmptyParts);
        QCOMPARE(comments.size(), 2);
        for (const QString& comment : comments) {
            QVERIFY2(pdfText.contains(Words(comment)), qPrintable(comment));
        }
        QVERIFY(
            pdfText.contains("02-Jan-2026 12:00:00 AB " + QString::fromStdString(kLongComment)));
        QVERIFY(pdfText.contains("03-Jan-2026 06:00:00 CD Trim run taken at the service speed"));

        const QString info = Run("pdfinfo", {pumpPdf_});
        const QRegularExpressionMatch pages = QRegularExpression("Pages:\\s+(\\d+)").match(info);
        QVERIFY(pages.hasMatch());
        const QString last = Words(
            Run("pdftotext", {"-f", pages.captured(1), "-l", pages.captured(1), pumpPdf_, "-"}));
        // The signature lines end the report: each party's name, a line to sign and one to date.
        const qsizetype at = last.lastIndexOf("Signatures ");
        QVERIFY2(at >= 0, qPrintable(last));
        // Only the page's own number follows them.
        QString signatures = last.mid(at);
        signatures.remove(QRegularExpression("\\s*Page \\d+ of \\d+\\s*$"));
        for (const char* word : {"Technician", "Customer"}) {
            QVERIFY2(signatures.contains(word), qPrintable(signatures));
        }
        QCOMPARE(signatures.count("Signature "), 2);
        QCOMPARE(signatures.count(QRegularExpression("\\bDate\\b")), 2);
        QVERIFY2(!signatures.contains(QRegularExpression("\\d")), qPrintable(signatures));
    }

    // Every run of the job was taken by the simulated rotor: the header says so for all of them,
    // and no run needs a line of its own.
    void NamesTheAnalyzerOfEachRun() {
        const QString pdfText = Run("pdftotext", {pdf_, "-"});
        QVERIFY(pdfText.contains("Analyzer: Simulated rotor"));
        QVERIFY(!pdfText.contains("Analyzer of "));
    }

    void EmbedsEveryFont() {
        const QStringList lines = Run("pdffonts", {pdf_}).split('\n', Qt::SkipEmptyParts);
        QVERIFY(lines.size() > 2);  // the two heading lines, then one per font
        for (const QString& line : lines.mid(2)) {
            const QStringList fields = line.split(' ', Qt::SkipEmptyParts);
            QVERIFY2(fields.size() >= 5 && fields[fields.size() - 5] == "yes", qPrintable(line));
        }
    }

    // The lower half of page 1 holds the two channels' plots side by side; each has its runs'
    // coloured marks.
    void DrawsEachPolarPlot() {
        const QString prefix = folder_.filePath("page");
        Run("pdftoppm", {"-r", "50", "-f", "1", "-l", "1", "-png", "-singlefile", pdf_, prefix});
        QImage page(prefix + ".png");
        QVERIFY(!page.isNull());
        int left = 0, right = 0;
        for (int y = page.height() / 2; y < page.height(); ++y) {
            for (int x = 0; x < page.width(); ++x) {
                if (!Coloured(page.pixel(x, y))) continue;
                (x < page.width() / 2 ? left : right) += 1;
            }
        }
        QVERIFY2(left > 20 && right > 20,
                 qPrintable(QString("%1 left, %2 right").arg(left).arg(right)));
    }

    // Each page opens with the project and the date printed (no machine is told here) and
    // closes with its number.
    void EveryPageCarriesTheRunningHeaderAndItsNumber() {
        const int pages = PageCount(pdf_);
        QVERIFY(pages > 1);
        static const QRegularExpression header("^fan\\s+\\|\\s+Printed 02-Jan-2026 03:04:05\\n");
        for (int k = 1; k <= pages; ++k) {
            const QString text = PageText(pdf_, k);
            QVERIFY2(header.match(text).hasMatch(), qPrintable(text.left(120)));
            QVERIFY2(text.contains(QString("Page %1 of %2").arg(k).arg(pages)), qPrintable(text));
            QVERIFY(!text.contains("Machine:"));
        }
    }

    // No page ends with a heading: each heading has at least its first line below it.
    void NoHeadingEndsAPage() {
        for (const QString& pdf : {pdf_, OnePlanePdf()}) {
            const int pages = PageCount(pdf);
            for (int k = 1; k <= pages; ++k) {
                QStringList lines = PageText(pdf, k).split('\n', Qt::SkipEmptyParts);
                QVERIFY(!lines.isEmpty());
                const QString last = lines.last().trimmed();
                for (const char* heading : kHeadings) {
                    QVERIFY2(!last.startsWith(heading),
                             qPrintable(QString("page %1 ends with %2").arg(k).arg(last)));
                }
            }
        }
    }

    // A one-plane job, its plot and both its solutions, on at most two pages.
    void AOnePlaneJobFitsOnTwoPages() {
        const QString pdf = OnePlanePdf();
        const int pages = PageCount(pdf);
        QVERIFY2(pages >= 1 && pages <= 2, qPrintable(QString::number(pages)));
        const QString text = Run("pdftotext", {pdf, "-"});
        QVERIFY(text.contains("Trial Balance Solution"));
        QVERIFY(text.contains("Trim Balance Solution"));
        QVERIFY(text.contains(QString("Page %1 of %1").arg(pages)));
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
    // The page's text in the order it was drawn: the running header and page number first.
    static QString PageText(const QString& pdf, int page) {
        const QString k = QString::number(page);
        return Run("pdftotext", {"-raw", "-f", k, "-l", k, pdf, "-"});
    }

    static int PageCount(const QString& pdf) {
        static const QRegularExpression pages("Pages:\\s+(\\d+)");
        const QRegularExpressionMatch match = pages.match(Run("pdfinfo", {pdf}));
        return match.hasMatch() ? match.captured(1).toInt() : 0;
    }

    // The report of a one-plane job of the simulated analyzer, made once.
    QString OnePlanePdf() {
        const QString pdf = folder_.filePath("one.pdf");
        if (QFile::exists(pdf)) return pdf;
        const QString project = folder_.filePath("one");
        if (Run(VELTRIM_CLI, {"simulate-job", "--planes", "1", "--seed", "3", "--project", project})
                .isNull() ||
            Run(VELTRIM_CLI, {"report", project, "--trim", "--pdf", pdf}).isNull()) {
            return QString();
        }
        return pdf;
    }

    static constexpr const char* kHeadings[] = {"Configuration",
                                                "Runs",
                                                "1x Vibration of the Written Runs",
                                                "Trial Balance Solution",
                                                "Trim Balance Solution",
                                                "One-Shot Balance Solution",
                                                "Balance Solution",
                                                "Influence Coefficients",
                                                "Predicted Vibration after Correction",
                                                "Warnings",
                                                "Reduction Achieved",
                                                "Balance Quality"};

    QTemporaryDir folder_;
    QString project_, pdf_, report_, pdfText_;
    QString pumpPdf_, pumpReport_, pumpPdfText_;
    // A comment as long as the comment list keeps: 91 characters.
    const std::string kLongComment =
        "Coupling guard refitted after balancing; outboard bearing runs warm, recheck in 2 weeks "
        "ok.";
};

}  // namespace

QTEST_GUILESS_MAIN(BalanceReportPdfTest)
#include "balance_report_pdf_test.moc"

// The printed report as a reader of the PDF sees it (through poppler-utils' pdftotext):
// each plane's 95 % confidence under its own weights, and the balance quality with its lines, on a
// two-plane job worked by hand.

#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include "balance/two_plane_scatter_job.h"
#include "core/test_support.h"
#include "report/balance_report_content.h"
#include "report/balance_report_pdf.h"

using namespace veltrim;

namespace {

// The report's text with every run of white space made one blank, or a null text.
QString PdfText(const std::vector<uint8_t>& pdf) {
    QTemporaryDir folder;
    QFile file(folder.filePath("report.pdf"));
    if (!file.open(QIODevice::WriteOnly)) return QString();
    file.write(reinterpret_cast<const char*>(pdf.data()), qint64(pdf.size()));
    file.close();
    QProcess process;
    process.start("pdftotext", {"-enc", "UTF-8", file.fileName(), "-"});
    if (!process.waitForFinished(60000) || process.exitCode() != 0) return QString();
    return QString::fromUtf8(process.readAllStandardOutput()).simplified();
}

QString Simplified(const char* utf8) { return QString::fromUtf8(utf8).simplified(); }

// A plane's confidence as the report prints it, its spread in the rotor data's grams.
QString InGrams(const char* confidence) { return Simplified(confidence).replace(" @ ", " g @ "); }

class BalanceReportConfidenceTest : public QObject {
    Q_OBJECT

  private slots:
    void EachPlaneSaysHowSureItIsAndTheQualityHasItsLines() {
        GlobalValues g;
        g.MakeNewProject();
        g.ProjectPath = "/jobs/fan";
        test::TwoPlaneScatterJob(g);
        test::RecordingMessages messages;
        BalanceCalcs calcs(g, messages);
        struct : SolutionHost {
            void SelectStep(int) override {}
            void ShowResults() override {}
        } host;
        g.TrimMode = kTrue;
        calcs.BalanceSolution(host);
        QCOMPARE(g.SolutionValid, kTrue);

        std::string error;
        const std::optional<std::vector<uint8_t>> pdf =
            BalanceReportPdf(MakeBalanceReportContent(g, calcs), error);
        QVERIFY2(pdf, error.c_str());
        const QString text = PdfText(*pdf);
        QVERIFY(!text.isEmpty());

        // In the trim solution, each plane's line under its own plane and weights.
        const qsizetype trim = text.indexOf("Trim Balance Solution");
        QVERIFY(trim >= 0);
        const qsizetype plane1 = text.indexOf("Balance Plane 1", trim);
        const qsizetype plane2 = text.indexOf("Balance Plane 2", trim);
        const qsizetype confidence1 = text.indexOf(InGrams(test::kPlane1Confidence), trim);
        const qsizetype confidence2 = text.indexOf(InGrams(test::kPlane2Confidence), trim);
        QVERIFY2(plane1 >= 0 && plane2 >= 0, qPrintable(text.mid(trim)));
        QVERIFY2(confidence1 > plane1 && confidence1 < plane2, qPrintable(text.mid(trim)));
        QVERIFY2(confidence2 > plane2, qPrintable(text.mid(trim)));

        // The quality's heading, then its lines.
        const qsizetype heading = text.indexOf("Balance Quality (ISO 21940-11)", trim);
        QVERIFY(heading >= 0);
        qsizetype at = heading;
        for (const char* line :
             // 9549 x 6.3 x 100 / 1800 = 3342 g mm, half per plane; .1768 g at 100 and 200 mm.
             {"Balance quality G 6.3 at 1800 RPM, rotor 100.0 kg: permissible residual unbalance "
              "3342 g\u00B7mm",
              "Plane 1 (radius 100.0 mm, 50 % share): residual 17.7 g\u00B7mm of 1671 g\u00B7mm "
              "permitted: within",
              "Plane 2 (radius 200.0 mm, 50 % share): residual 35.4 g\u00B7mm of 1671 g\u00B7mm "
              "permitted: within"}) {
            const qsizetype found = text.indexOf(Simplified(line), at);
            QVERIFY2(found > at,
                     qPrintable(QString::fromUtf8(line) + "\n in \n" + text.mid(heading)));
            at = found;
        }
    }
};

}  // namespace

QTEST_MAIN(BalanceReportConfidenceTest)
#include "balance_report_confidence_test.moc"

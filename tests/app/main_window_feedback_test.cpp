// The main window tells the operator what it did: reports show even without a desktop viewer,
// "clear all" asks first, and the status line and date stay in sight in a narrow window.

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QFileInfo>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QStatusBar>
#include <QTimer>
#include <QtTest>
#include <fstream>
#include <iterator>

#include "app/main_window_rig.h"
#include "app/text_viewer.h"
#include "widgets/qt_messages.h"

using namespace veltrim;
using test::MainWindowRig;

namespace {

std::string FileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

ReportWindow* OpenReportWindow(const frmMain& window) {
    for (ReportWindow* report : window.findChildren<ReportWindow*>()) {
        if (report->isVisible()) return report;
    }
    return nullptr;
}

// A job with a stored initial run, so that "clear all" is enabled and has something to lose.
void StoreInitialRun(MainWindowRig& rig) {
    BalanceRun& run = rig.g.Log.Runs[0];
    run.Speed = 1800;
    run.Overall.fill(2);
    run.Amp1x.fill(1);
    rig.window->Steps().UpdateStepControls();
}

// Answers the next modal box to open as the operator would: a key, or a click on "Yes".
void AnswerNextBoxWith(Qt::Key key) {
    QTimer::singleShot(0, [key] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) return;
        if (key == Qt::Key_Y) {
            box->button(QMessageBox::Yes)->click();
        } else {
            QTest::keyClick(box, key);
        }
    });
}

}  // namespace

class MainWindowFeedbackTest : public QObject {
    Q_OBJECT

  private slots:
    // The two report commands with a desktop that finds no viewer: the program's own window shows
    // the file, decoded as Windows-1252, and the status bar names it.
    void reportsShowInTheirOwnWindowWithoutAViewer() {
        const std::vector<std::pair<const char*, const char*>> reports = {
            {"mnuReportResults", ".rpt"}, {"mnuReportConfiguration", ".cfg"}};
        for (const auto& [item, extension] : reports) {
            MainWindowRig rig;
            rig.window->StartUp();
            std::vector<std::string> launched;
            rig.window->launchViewer = [&](const std::string& path) {
                launched.push_back(path);
                return false;
            };
            rig.window->findChild<QAction*>(item)->trigger();
            const std::string path = rig.g.ProjectPath + extension;
            QVERIFY(launched == std::vector<std::string>{path});
            QVERIFY(
                rig.window->statusBar()->currentMessage().contains(QString::fromStdString(path)));
            ReportWindow* report = OpenReportWindow(*rig.window);
            QVERIFY2(report, item);
            QCOMPARE(report->windowTitle(), QFileInfo(QString::fromStdString(path)).fileName());
            const QString shown = report->findChild<QPlainTextEdit*>("txtReport")->toPlainText();
            QVERIFY(!shown.contains(QChar(0xFFFD)));
            QVERIFY(!shown.contains('\r'));
            if (std::string(extension) == ".rpt") {
                // Each pickup's phase line ends "(°)": byte 0xB0 in the file, U+00B0 on screen.
                QVERIFY(FileBytes(path).find("(\xB0)") != std::string::npos);
                QVERIFY(shown.contains(QString::fromUtf8("(\u00B0)")));
                QVERIFY(shown.contains("---Report Date:  "));
            }
            QVERIFY(rig.messages.texts.empty());
        }
    }

    // With a viewer the report goes there and no window of the program's own opens; the report
    // asked for again refreshes the one window instead of opening a second.
    void aViewerTakesTheReportAndTheOwnWindowIsReused() {
        MainWindowRig rig;
        rig.window->StartUp();
        int launches = 0;
        rig.window->launchViewer = [&](const std::string&) { return ++launches, true; };
        QAction* results = rig.window->findChild<QAction*>("mnuReportResults");
        results->trigger();
        QCOMPARE(launches, 1);
        QVERIFY(!OpenReportWindow(*rig.window));
        QVERIFY(rig.window->statusBar()->currentMessage().contains(".rpt"));

        rig.window->launchViewer = [](const std::string&) { return false; };
        results->trigger();
        results->trigger();
        QCOMPARE(rig.window->findChildren<ReportWindow*>().size(), qsizetype(1));
    }

    // A file written in Windows-1252, read back byte by byte: "90°" is 39 30 B0, "é" is E9, and
    // CR LF ends each line.
    void theReportWindowDecodesWindows1252() {
        test::ScratchFolder folder;
        const std::string path = folder / "angles.txt";
        std::ofstream(path, std::ios::binary) << "Angle 90\xB0\r\nCaf\xE9\r\n";
        ReportWindow window;
        QVERIFY(window.ShowFile(path));
        QCOMPARE(window.findChild<QPlainTextEdit*>("txtReport")->toPlainText(),
                 QString::fromUtf8("Angle 90\u00B0\nCaf\u00E9\n"));
        QCOMPARE(window.windowTitle(), QString("angles.txt"));
        QVERIFY(!window.ShowFile(folder / "missing.txt"));
        QVERIFY(
            window.findChild<QPlainTextEdit*>("txtReport")->toPlainText().contains("missing.txt"));
    }

    // "Clear ALL" from the Control menu and from the control window's button: a no keeps the
    // run, a yes clears it, and "clear current step" beside it asks too when its run holds
    // written readings.
    void clearAllAsksBeforeItClears() {
        for (const bool answer : {false, true}) {
            for (const bool fromButton : {false, true}) {
                MainWindowRig rig;
                rig.window->StartUp();
                test::RecordingConfirmation confirmation(answer);
                rig.window->Steps().SetConfirmation(confirmation);
                StoreInitialRun(rig);
                if (fromButton) {
                    auto* button = rig.window->findChild<QAbstractButton*>("cmdTB_1");
                    QVERIFY(button && button->isEnabled());
                    button->click();
                } else {
                    QAction* item = rig.window->findChild<QAction*>("mnuControlClearAll");
                    QVERIFY(item->isEnabled());
                    item->trigger();
                }
                QCOMPARE(confirmation.questions.size(), std::size_t(1));
                QCOMPARE(rig.g.Log.Runs[0].Speed, answer ? 0.f : 1800.f);
            }
        }
        MainWindowRig rig;
        rig.window->StartUp();
        test::RecordingConfirmation confirmation(false);
        rig.window->Steps().SetConfirmation(confirmation);
        StoreInitialRun(rig);
        rig.window->findChild<QAction*>("mnuControlClearStep")->trigger();
        QCOMPARE(confirmation.questions.size(), std::size_t(1));
        QCOMPARE(rig.g.Log.Runs[0].Speed, 1800.f);
    }

    // The box defaults to "No": Enter or Escape after a misclick keeps the job.
    void theQuestionBoxKeepsTheDataUnlessYesIsChosen() {
        QtMessages messages;
        const std::vector<std::pair<Qt::Key, bool>> answers = {
            {Qt::Key_Return, false}, {Qt::Key_Escape, false}, {Qt::Key_Y, true}};
        for (const auto& [key, expected] : answers) {
            AnswerNextBoxWith(key);
            QCOMPARE(messages.Confirm("Clear ALL Balance Runs and Weights?", "Veltrim"), expected);
        }
    }

    // At 640 pixels the toolbar overflows; the status line and the date must not go with it.
    void statusAndDateStayInSightInANarrowWindow() {
        MainWindowRig rig;
        rig.window->StartUp();
        rig.window->show();
        rig.window->resize(640, 480);
        QVERIFY(QTest::qWaitForWindowExposed(rig.window.get()));
        rig.window->SetStatus("Average  4 /  4");
        QApplication::processEvents();
        QCOMPARE(rig.window->width(), 640);
        for (const char* name : {"lblStatus", "lblDateTime"}) {
            auto* label = rig.window->findChild<QLabel*>(name);
            QVERIFY2(label->isVisible(), name);
            const QRect inWindow(label->mapTo(rig.window.get(), QPoint(0, 0)), label->size());
            QVERIFY2(rig.window->rect().contains(inWindow), name);
            // The whole text fits: nothing of it is cut off at the label's edge.
            QVERIFY2(label->width() >= label->fontMetrics().horizontalAdvance(label->text()), name);
        }
        QVERIFY(!rig.window->findChild<QLabel*>("lblDateTime")->text().isEmpty());
    }

    // Report > Balance Report (PDF)...: the dialog starts at PROJECT.pdf; the file written goes to
    // the viewer, or the operator is told where it is; a cancel writes nothing; a write that
    // fails says so and touches no other file.
    void thePdfReportIsWrittenWhereChosen() {
        MainWindowRig rig;
        rig.window->StartUp();
        QString suggested;
        QString chosen = QString::fromStdString(rig.folder / "customer");
        rig.window->pdfReportDialog = [&](const QString& start) {
            suggested = start;
            return chosen;
        };
        std::vector<std::string> launched;
        rig.window->launchViewer = [&](const std::string& path) {
            launched.push_back(path);
            return false;
        };
        QAction* pdf = rig.window->findChild<QAction*>("mnuReportPdf");
        QCOMPARE(pdf->text(), QString("Balance Report (&PDF)..."));
        pdf->trigger();
        QCOMPARE(suggested, QString::fromStdString(rig.g.ProjectPath + ".pdf"));
        const std::string written = rig.folder / "customer.pdf";
        QVERIFY(launched == std::vector<std::string>{written});
        const std::string bytes = FileBytes(written);
        QVERIFY(bytes.rfind("%PDF-", 0) == 0);
        QVERIFY(rig.messages.texts ==
                std::vector<std::string>{"The balance report is in " + written});

        chosen.clear();
        pdf->trigger();
        QCOMPARE(launched.size(), std::size_t(1));

        chosen = QString::fromStdString(rig.folder / "no-such-folder/customer.pdf");
        pdf->trigger();
        QCOMPARE(launched.size(), std::size_t(1));
        QVERIFY(rig.messages.texts.back().find("Unable to write the balance report") == 0);
        QCOMPARE(FileBytes(written), bytes);
    }

    // "The balance report is in ..." is a notice, not a warning; the status bar's "Balance
    // report written to ..." (and "Report written to ...") belong to the project they were
    // written for and go when another project opens.
    void aWrittenReportIsANoticeThatGoesWithItsProject() {
        MainWindowRig rig;
        rig.window->StartUp();
        const QString chosen = QString::fromStdString(rig.folder / "customer.pdf");
        rig.window->pdfReportDialog = [&](const QString&) { return chosen; };
        rig.window->launchViewer = [](const std::string&) { return false; };
        rig.window->findChild<QAction*>("mnuReportPdf")->trigger();
        QCOMPARE(rig.messages.texts,
                 std::vector<std::string>{"The balance report is in " + chosen.toStdString()});
        QVERIFY(rig.messages.icons == std::vector<MessageIcon>{MessageIcon::Information});
        QStatusBar* status = rig.window->statusBar();
        QCOMPARE(status->currentMessage(), "Balance report written to " + chosen);

        rig.window->projectDialog = [&](bool, const QString&) {
            return QString::fromStdString(rig.folder / "pump.vtm");
        };
        rig.window->findChild<QAction*>("mnuFileNew")->trigger();
        QCOMPARE(rig.g.ProjectPath, rig.folder / "pump");
        QCOMPARE(status->currentMessage(), QString());

        rig.window->findChild<QAction*>("mnuReportConfiguration")->trigger();
        QVERIFY(status->currentMessage().startsWith("Report written to "));
        rig.window->findChild<QAction*>("mnuFileRecent_2")->trigger();
        QCOMPARE(rig.g.ProjectPath, rig.folder / "VELTRIM");
        QCOMPARE(status->currentMessage(), QString());
    }

    // Report > Print Balance Report...: the dialog offers to print to a file beside the project,
    // under its name; the pages go to the printer the dialog chose (here a PDF file, as a
    // print-to-file printer); a cancelled dialog prints nothing.
    void theBalanceReportPrintsThroughThePrintDialog() {
        MainWindowRig rig;
        rig.window->StartUp();
        const std::string printed = rig.folder / "printed.pdf";
        bool accept = false;
        QString offered;
        rig.window->printDialog = [&](QPrinter& printer) {
            offered = printer.outputFileName();
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(QString::fromStdString(printed));
            return accept;
        };
        QAction* print = rig.window->findChild<QAction*>("mnuReportPrint");
        print->trigger();
        QCOMPARE(offered, QString::fromStdString(rig.g.ProjectPath + ".pdf"));
        QVERIFY(!QFileInfo::exists(QString::fromStdString(printed)));
        accept = true;
        print->trigger();
        QVERIFY(FileBytes(printed).rfind("%PDF-", 0) == 0);
        QVERIFY(rig.messages.texts.empty());
    }
};

QTEST_MAIN(MainWindowFeedbackTest)
#include "main_window_feedback_test.moc"

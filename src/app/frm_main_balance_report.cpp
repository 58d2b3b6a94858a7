// The printed balance report from the Report menu: to a PDF file, or through the system's print
// dialog to any printer the desktop knows.

#include <QFileDialog>
#include <QFileInfo>
#include <QPrintDialog>
#include <QPrinter>
#include <QStatusBar>

#include "acquisition/analyzer_choice.h"
#include "app/frm_main.h"
#include "report/balance_report_content.h"
#include "report/balance_report_pages.h"
#include "report/balance_report_pdf.h"

namespace veltrim {

namespace {

QString AskPdfPath(QWidget* parent, const QString& suggested) {
    return QFileDialog::getSaveFileName(parent, "Balance Report (PDF)", suggested,
                                        "PDF Files (*.pdf)");
}

bool AskPrinter(QWidget* parent, QPrinter& printer) {
    QPrintDialog dialog(&printer, parent);
    dialog.setWindowTitle("Print Balance Report");
    return dialog.exec() == QDialog::Accepted;
}

}  // namespace

void frmMain::BalanceReportPdfCommand() {
    const QString suggested = QString::fromStdString(g_.ProjectPath + ".pdf");
    QString path = pdfReportDialog ? pdfReportDialog(suggested) : AskPdfPath(this, suggested);
    if (path.isEmpty()) return;
    if (QFileInfo(path).suffix().isEmpty()) path += ".pdf";
    const std::string file = path.toStdString();
    const BalanceReportContent report =
        MakeBalanceReportContent(g_, job_.Calcs(), AnalyzerDisplayName(job_.AnalyzerInUse()));
    const FsStatus status = WriteBalanceReportPdf(job_.Files().Files(), file, report);
    if (!status.Ok()) {
        // The save replaces the file in one step, so a failed one leaves the earlier report.
        messages_.Show("Unable to write the balance report " + file + ":  " + status.error);
        return;
    }
    statusBar()->showMessage("Balance report written to " + path);
    if (!launchViewer(file)) {
        messages_.Show("The balance report is in " + file, "Veltrim", MessageIcon::Information);
    }
}

void frmMain::PrintBalanceReportCommand() {
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageSize(LocalePaperSize());
    printer.setPageMargins(QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter);
    printer.setDocName(QString::fromStdString("Balance Report"));
    if (!(printDialog ? printDialog(printer) : AskPrinter(this, printer))) return;
    const BalanceReportContent report =
        MakeBalanceReportContent(g_, job_.Calcs(), AnalyzerDisplayName(job_.AnalyzerInUse()));
    if (!PaintBalanceReport(printer, report)) {
        messages_.Show("The balance report could not be printed.");
        return;
    }
    statusBar()->showMessage("Balance report sent to " + printer.printerName());
}

}  // namespace veltrim

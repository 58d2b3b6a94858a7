// The printed balance report from the Report menu: to a PDF file, or through the system's print
// dialog to any printer the desktop knows.

#include <QFileDialog>
#include <QFileInfo>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QStatusBar>

#include "app/frm_main.h"
#include "core/dates.h"
#include "report/balance_report_content.h"
#include "report/balance_report_pages.h"
#include "report/balance_report_pdf.h"

namespace veltrim {

namespace {

// Stands in while pdfReportDialog is unset; a cancelled dialog gives an empty path, which the
// command takes as "do nothing".
QString AskPdfPath(QWidget* parent, const QString& suggested) {
    return QFileDialog::getSaveFileName(parent, "Balance Report (PDF)", suggested,
                                        "PDF Files (*.pdf)");
}

// The dialog writes the operator's choices into the caller's printer, so that same object must be
// the one painted on afterwards.
bool AskPrinter(QWidget* parent, QPrinter& printer) {
    QPrintDialog dialog(&printer, parent);
    dialog.setWindowTitle("Print Balance Report");
    return dialog.exec() == QDialog::Accepted;
}

// A print to file goes beside the project, under its name, unless the operator chooses
// otherwise. Naming a PDF file turns the printer into a PDF writer, so where the desktop has a
// printer it is chosen again: the dialog still offers it first, with the file name ready for
// "Print to File".
void SuggestPrintFile(QPrinter& printer, const QString& path) {
    printer.setOutputFileName(path);
    if (!QPrinterInfo::defaultPrinter().isNull()) printer.setOutputFormat(QPrinter::NativeFormat);
}

// The report of the job as it stands, dated now.
BalanceReportContent ReportOf(const GlobalValues& g, BalancingJob& job) {
    BalanceReportContent report = MakeBalanceReportContent(g, job.Calcs());
    report.printed = FormatReportDate(job.Time().Now());
    return report;
}

}  // namespace

void frmMain::BalanceReportPdfCommand() {
    const QString suggested = QString::fromStdString(g_.ProjectPath + ".pdf");
    QString path = pdfReportDialog ? pdfReportDialog(suggested) : AskPdfPath(this, suggested);
    if (path.isEmpty()) return;
    if (QFileInfo(path).suffix().isEmpty()) path += ".pdf";
    const std::string file = path.toStdString();
    const BalanceReportContent report = ReportOf(g_, job_);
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
    const BalanceReportContent report = ReportOf(g_, job_);
    printer.setDocName(QString::fromStdString("Balance Report: " + report.projectName));
    SuggestPrintFile(printer, QString::fromStdString(g_.ProjectPath + ".pdf"));
    if (!(printDialog ? printDialog(printer) : AskPrinter(this, printer))) return;
    if (!PaintBalanceReport(printer, report)) {
        messages_.Show("The balance report could not be printed.");
        return;
    }
    statusBar()->showMessage("Balance report sent to " + printer.printerName());
}

}  // namespace veltrim

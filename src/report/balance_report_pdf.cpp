#include "report/balance_report_pdf.h"

#include <QApplication>
#include <QBuffer>
#include <QPdfWriter>
#include <cstdlib>
#include <memory>

#include "report/balance_report_pages.h"

namespace veltrim {
namespace {

// The dial is a widget, so drawing it needs a widget application. A program that has none (the
// command-line tool) gets one here for as long as the process lives, on the offscreen platform
// unless the caller chose a platform.
void EnsureApplication() {
    if (QApplication::instance() != nullptr) return;
    if (std::getenv("QT_QPA_PLATFORM") == nullptr) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    static int argc = 1;
    static char name[] = "veltrim-cli";
    static char* argv[] = {name, nullptr};
    static std::unique_ptr<QApplication> application = std::make_unique<QApplication>(argc, argv);
}

}  // namespace

std::optional<std::vector<uint8_t>> BalanceReportPdf(const BalanceReportContent& report,
                                                     std::string& error) {
    EnsureApplication();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        writer.setTitle(QString::fromStdString("Balance Report: " + report.projectName));
        writer.setCreator("Veltrim");
        writer.setPageSize(LocalePaperSize());
        writer.setPageMargins(QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter);
        writer.setResolution(300);
        if (!PaintBalanceReport(writer, report)) {
            error = "The report's pages could not be drawn.";
            return std::nullopt;
        }
    }
    buffer.close();
    return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

FsStatus WriteBalanceReportPdf(FileSystem& fs, const std::string& path,
                               const BalanceReportContent& report) {
    std::string error;
    const std::optional<std::vector<uint8_t>> pdf = BalanceReportPdf(report, error);
    if (!pdf) return FsStatus{error};
    return SaveFileAtomically(fs, path, std::string(), {FilePatch{0, *pdf}});
}

}  // namespace veltrim

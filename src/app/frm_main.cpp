#include "app/frm_main.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QMdiArea>
#include <QScreen>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>

#include "app/display_timing.h"
#include "core/dates.h"

namespace veltrim {

frmMain::frmMain(GlobalValues& globals, FileSystem& fs, MessageSink& messages, const Clock& clock,
                 const std::string& analyzerName, QWidget* parent)
    : QMainWindow(parent),
      g_(globals),
      files_(globals, fs, messages, clock),
      opener_(files_, *this),
      mdiArea_(new QMdiArea(this)),
      lblStatus_(new QLabel("SysStatus", this)),
      lblDateTime_(new QLabel(this)),
      Timer1_(new QTimer(this)) {
    setObjectName("frmMain");
    mdiArea_->setObjectName("mdiArea");
    setCentralWidget(mdiArea_);
    BuildToolbar();
    auto* lblAnalyzer = new QLabel(QString::fromStdString(analyzerName), this);
    lblAnalyzer->setObjectName("lblAnalyzer");
    statusBar()->addPermanentWidget(lblAnalyzer);
    Timer1_->setObjectName("Timer1");
    Timer1_->setInterval(100);
    connect(Timer1_, &QTimer::timeout, this, &frmMain::Timer1_Timer);
}

void frmMain::BuildToolbar() {
    auto* toolbar = addToolBar("Toolbar");
    toolbar->setObjectName("Toolbar");
    toolbar->setMovable(false);
    lblStatus_->setObjectName("lblStatus");
    lblStatus_->setMinimumWidth(320);
    lblDateTime_->setObjectName("lblDateTime");
    toolbar->addWidget(lblStatus_);
    toolbar->addSeparator();
    toolbar->addWidget(lblDateTime_);
}

void frmMain::StartUp() {
    g_.ShuttingDown = kFalse;
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        resize(area.width() * 9 / 10, area.height() * 9 / 10);
        move(area.center() - rect().center());
    }
    setWindowTitle(QString::fromStdString("Veltrim v." + ProjectOpener::VersionText()));
    opener_.StartUp();
    Timer1_->setInterval(DisplayTimerInterval(g_.Setup.Analyzer));
    Timer1_->start();
    Timer1_Timer();
}

void frmMain::Timer1_Timer() {
    lblDateTime_->setText(QString::fromStdString(FormatReportDate(SystemClock().Now())));
}

void frmMain::SaveFormLocations() { files_.SaveLayout(); }

void frmMain::SetCaption(const std::string& caption) {
    setWindowTitle(QString::fromStdString(caption));
}

void frmMain::SetStatus(const std::string& status) {
    lblStatus_->setText(QString::fromStdString(status));
}

void frmMain::Repaint() { repaint(); }

void frmMain::closeEvent(QCloseEvent* event) {
    Timer1_->stop();
    SaveFormLocations();
    files_.SaveProject(kAllParts);
    g_.ShuttingDown = kTrue;
    event->accept();
}

}  // namespace veltrim

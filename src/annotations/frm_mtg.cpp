#include "annotations/frm_mtg.h"

#include <QCloseEvent>
#include <QImageReader>
#include <QLabel>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <utility>

#include "annotations/picture_rules.h"
#include "widgets/child_window_place.h"
#include "widgets/guarded.h"

namespace veltrim {

frmMTG::frmMTG(BalancingJob& job, QWidget* parent) : QWidget(parent), job_(job), g_(job.Globals()) {
    setObjectName("frmMTG");
    setWindowTitle("Machine Picture");
    setAttribute(Qt::WA_DeleteOnClose);
    picMachine_ = new QLabel(this);
    picMachine_->setObjectName("picMachine");
    picMachine_->setAccessibleName("Machine Picture");
    // Top-left and no layout: a picture larger than the window is cut off, never scaled.
    picMachine_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    picMachine_->installEventFilter(this);
    resize(sizeHint());
    if (g_.ShuttingDown == kFalse) showMTG();
}

QSize frmMTG::sizeHint() const { return {320, 240}; }

void frmMTG::showMTG() {
    if (g_.ShuttingDown != kFalse) return;
    const AnalyzerConfig& analyzer = g_.Setup.Analyzer;
    const std::string path = StoredPicturePath(analyzer);
    switch (StoredPictureState(analyzer, job_.Files().Files())) {
        case PictureFileState::None:
            ClearPicture();
            SetRemoveEnabled(false);
            break;
        case PictureFileState::Missing:
            // What was shown stays, so a reopened project does not blank a picture on screen.
            job_.Messages().Show(std::string(kMissingPictureMessage), "Veltrim", MessageIcon::None);
            SetRemoveEnabled(false);
            break;
        case PictureFileState::Present:
            if (!ShowPictureFile(QString::fromStdString(path))) {
                ClearPicture();
                job_.Messages().Show(UnreadablePictureMessage(path));
            }
            // The path is set either way, and the operator may want it gone.
            SetRemoveEnabled(true);
            break;
    }
    job_.MarkPictureWindowOpen(true);
    isPositioning_ = true;
    RestoreLocation();
    isPositioning_ = false;
    FitPictureArea();
}

bool frmMTG::ShowPictureFile(const QString& path) {
    QImageReader reader(path);
    reader.setAutoTransform(true);  // a photograph stands as it was taken
    const QImage image = reader.read();
    if (image.isNull()) return false;
    picMachine_->setPixmap(QPixmap::fromImage(image));
    return true;
}

void frmMTG::ClearPicture() { picMachine_->clear(); }

bool frmMTG::HasPicture() const { return !picMachine_->pixmap().isNull(); }

void frmMTG::SetRemoveEnabled(bool enabled) {
    if (enabled == removeEnabled_) return;
    removeEnabled_ = enabled;
    emit removeEnabledChanged(enabled);
}

// ---- place and lifecycle

QWidget* frmMTG::Frame() const { return FrameOf(const_cast<frmMTG*>(this)); }

void frmMTG::SaveLocation() { job_.SavePictureWindowRect(TwipsRectOf(Frame())); }

void frmMTG::RestoreLocation() { PlaceFrame(Frame(), PictureWindowRect(g_.Layout)); }

void frmMTG::Unload() {
    // The main window's unload and the close that follows count once, so a close after the
    // shutdown flag is cleared again cannot mark the window closed in the layout.
    if (std::exchange(unloaded_, true) || g_.ShuttingDown != kFalse) return;
    SaveLocation();
    job_.MarkPictureWindowOpen(false);
    job_.SaveLayout();
}

void frmMTG::closeEvent(QCloseEvent* event) {
    Guarded(job_.Messages(), [this] { Unload(); });
    event->accept();
}

// ---- the picture area

// The area spans the window's width and, once placed, its height; while the stored rectangle is
// being applied the height waits, so the area is sized once for the final window.
void frmMTG::FitPictureArea() {
    const int height = isPositioning_ ? picMachine_->height() : this->height();
    picMachine_->setGeometry(0, 0, width(), height);
}

void frmMTG::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    FitPictureArea();
}

bool frmMTG::eventFilter(QObject* watched, QEvent* event) {
    if (watched == picMachine_ && event->type() == QEvent::MouseButtonPress) {
        auto* press = static_cast<QMouseEvent*>(event);
        if (press->button() == Qt::RightButton) {
            emit pictureMenuRequested(press->globalPosition().toPoint());
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace veltrim

#pragma once

#include <QWidget>

#include "job/balancing_job.h"

class QLabel;

namespace veltrim {

// The machine picture window (caption "Machine Picture"): the picture file the project names,
// drawn at its own size from the top-left corner and cut off at the window's edges, so the
// operator sees the planes and sensor positions while working. The project keeps only the path.
// Meant to live in a QMdiSubWindow without minimise and maximise buttons; the main window opens,
// reaches and closes it, and owns its context menu.
class frmMTG : public QWidget {
    Q_OBJECT

  public:
    // The window's load: shows the stored picture unless the program is shutting down.
    explicit frmMTG(BalancingJob& job, QWidget* parent = nullptr);

    // Shows the picture the project names (or says why not), marks the window open and places
    // it from the stored rectangle.
    void showMTG();
    // Decodes `path` and shows it; a file that does not decode leaves the picture as it was.
    bool ShowPictureFile(const QString& path);
    void ClearPicture();
    bool HasPicture() const;

    // Whether the main window's "Remove Machine Picture" applies to what the window shows.
    bool RemoveEnabled() const { return removeEnabled_; }
    void SetRemoveEnabled(bool enabled);

    // Stores the window's rectangle (its frame in the main window) in the layout.
    void SaveLocation();
    // The parts of the stored rectangle that are in range, applied to the frame.
    void RestoreLocation();
    // The window closes: unless the program is shutting down, its place is saved and the layout
    // no longer lists it as open.
    void Unload();

    QSize sizeHint() const override;

  signals:
    void removeEnabledChanged(bool enabled);
    // A right-button press on the picture: the main window shows its picture menu there.
    void pictureMenuRequested(const QPoint& global);

  protected:
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void FitPictureArea();
    QWidget* Frame() const;  // the sub-window around this one, or this one

    BalancingJob& job_;
    const GlobalValues& g_;
    bool isPositioning_ = false;
    bool removeEnabled_ = false;
    bool unloaded_ = false;
    QLabel* picMachine_;
};

}  // namespace veltrim

#pragma once

#include <QElapsedTimer>
#include <QString>
#include <QWidget>
#include <array>
#include <functional>

#include "config/channel_table.h"
#include "config/config_working_copy.h"

class QComboBox;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace veltrim {

class GridCellEditor;

// The "Input Channels" tab: the channel table `gridCHNL`, edited in place through a list or the
// text box laid over the current cell; each edit goes through ChannelTable into the working copy
// when the editor is left.
class ChannelTableTab : public QWidget {
    Q_OBJECT

  public:
    ChannelTableTab(ConfigWorkingCopy& copy, MessageSink& messages, QWidget* parent = nullptr);

    // Stores the open editor's value, if any, and hides it.
    void CommitCell();

    // Full scale typed as any positive number (sound and recording analyzers) or chosen from the
    // vendor analyzer's ranges.
    void AcceptAnyFullScale(bool any);
    bool AcceptsAnyFullScale() const { return table_.AcceptsAnyFullScale(); }

    // The Edit menu, on the current cell.
    void SetDefaults();
    void CopyChannel();
    void PasteChannel();
    void FillDown();
    void FillUp();
    bool PasteAvailable() const { return pasteAvailable_; }
    // Makes "Paste Channel" unavailable until the next copy, as when the tab is shown again.
    void WithdrawPaste();

    // Shows "Set from signal", usable while the current cell is on the tach's row: `set` sets
    // the working copy's tach trigger from the analyzer's signal and returns the tach's channel,
    // or 0 when it set nothing (the job's SetTriggerFromSignal).
    void OfferSetFromSignal(std::function<int()> set);
    // A measured sensitivity (mV/EU) or full scale stored on channel `ch` as a typed one would
    // be; false when refused.
    bool StoreMeasured(int ch, int column, double value);

  signals:
    // "Calibrate..." on the current row, a response channel.
    void calibrationAsked(int ch);
    void pasteAvailableChanged(bool available);
    // A channel's type changed, so the response channels (and the plane list) may have too.
    void channelTypesChanged();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void BuildGrid();
    void FitColumns();
    void BuildListEditors();
    void ShowTable();
    int Channel(int gridRow) const { return gridRow + 1; }
    // Opens the current cell's editor the way a click, double click or key (`code`) asks.
    bool OpenEditor(int code, bool byClick);
    void OpenListEditor(int column);
    QComboBox* ListEditor(int column) const;
    void CommitList();
    void HideListEditor();
    void ListKey(int key, Qt::KeyboardModifiers modifiers);
    void AfterTextEdit(int row, int column, const QString& typed);
    void SetFromSignalClicked();
    void EnableSetFromSignal();
    void ShowCalibrateState();
    // A digit or point typed into the full-scale list: the entry of the number typed so far.
    bool FullScaleKey(const QString& text);

    ChannelTable table_;
    QTableWidget* gridCHNL_ = nullptr;
    QLineEdit* txtEdit_ = nullptr;
    GridCellEditor* cellEditor_ = nullptr;
    std::array<QComboBox*, kChannelColumns> lists_{};  // by column; null for text columns
    QComboBox* openList_ = nullptr;
    QPushButton* cmdCalibrate_ = nullptr;
    QString fullScaleTyped_;
    QElapsedTimer fullScaleTyping_;
    int listRow_ = 0;
    int listColumn_ = 0;
    bool pasteAvailable_ = false;
    QPushButton* cmdSetFromSignal_ = nullptr;
    std::function<int()> setFromSignal_;
};

}  // namespace veltrim

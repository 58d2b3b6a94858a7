#pragma once

#include <QDialog>
#include <optional>

#include "acquisition/analyzer_choice.h"
#include "config/config_working_copy.h"
#include "job/balancing_job.h"

class QAction;
class QPushButton;
class QTabWidget;

namespace veltrim {

class AcquisitionTab;
class AnalyzerChoiceBox;
class ChannelTableTab;
class RotorTab;

// The configuration dialog ("Balance Configuration"): the analyzer setup and the channel table
// edit a working copy of the project's configuration, the rotor tab the rotor data and the
// report's parties; Save checks them and makes them the project's, Cancel leaves the project as
// it was. Built anew for each opening.
class frmConfig : public QDialog {
    Q_OBJECT

  public:
    // The configuration of `job`, edited on a working copy until Save hands it to the job.
    explicit frmConfig(BalancingJob& job, QWidget* parent = nullptr);

    ChannelTableTab* ChannelTable() const { return channels_; }
    AcquisitionTab* Acquisition() const { return acquisition_; }
    RotorTab* Rotor() const { return rotor_; }

    // Adds the "Analyzer" frame to the Acquisition tab, showing `current`; after Save the choice
    // is ChosenAnalyzer's.
    void OfferAnalyzers(const AnalyzerChoice& current);
    std::optional<AnalyzerChoice> ChosenAnalyzer() const { return chosenAnalyzer_; }

    // Cancel, Esc and the close box: the project keeps its configuration.
    void reject() override;

  private:
    void BuildEditMenu(QWidget* menuHolder);
    void TabChanged(int index);
    void SaveClicked();
    void CalibrateChannel(int ch);

    BalancingJob& job_;
    const GlobalValues& g_;
    MessageSink& messages_;
    ConfigWorkingCopy copy_;
    QTabWidget* SSTab1_;
    AcquisitionTab* acquisition_;
    ChannelTableTab* channels_;
    RotorTab* rotor_;
    QAction* mnuEdit_ = nullptr;
    QAction* mnuPasteChannel_ = nullptr;
    QPushButton* cmdOK_;
    QPushButton* cmdCancel_;
    AnalyzerChoiceBox* analyzers_ = nullptr;
    std::optional<AnalyzerChoice> chosenAnalyzer_;
};

}  // namespace veltrim

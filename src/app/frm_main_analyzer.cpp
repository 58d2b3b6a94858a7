// The main window's share of the analyzer: the choice made in the configuration, Record to
// File, and the status bar's word on the analyzer in use.

#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QMdiSubWindow>

#include "acquisition/analyzer_settings.h"
#include "app/frm_main.h"
#include "app/frm_simulator.h"

namespace veltrim {

void frmMain::ApplyAnalyzerChoice(const AnalyzerChoice& choice) {
    const AnalyzerChoice& current = job_.AnalyzerChosen();
    if (choice.kind == current.kind && choice.stream.source == current.stream.source &&
        choice.stream.rate == current.stream.rate && choice.stream.map == current.stream.map &&
        choice.stream.coupling == current.stream.coupling) {
        return;
    }
    // The simulator window shows the simulated analyzer that is about to go.
    if (simulatorWindow_) delete simulatorWindow_;
    if (!job_.ChangeAnalyzer(choice)) return;  // acquisition is on: the dialog was not offered
    actions_.simulatorMenu->menuAction()->setVisible(job_.Simulator() != nullptr);
    if (FsStatus saved = SaveAnalyzerSettings(job_.Files().Files(), g_.DataFolder, choice);
        !saved.Ok()) {
        messages_.Show("Unable to save " + AnalyzerSettingsPath(g_.DataFolder) + ".\n" +
                       saved.error);
    }
    RefreshAnalyzerLabel();
}

void frmMain::RecordToFileCommand() {
    if (!job_.RecordingPath().empty()) {
        job_.StopRecording();
    } else {
        QString filter = "FLAC (*.flac)";
        QString path = QFileDialog::getSaveFileName(
            this, "Record to File", QString::fromStdString(g_.ProjectPath) + ".flac",
            "FLAC (*.flac);;W64 (*.w64)", &filter);
        if (!path.isEmpty()) {
            const QString suffix = filter.startsWith("W64") ? "w64" : "flac";
            if (QFileInfo(path).suffix().isEmpty()) path += "." + suffix;
            job_.StartRecording(path.toStdString());
        }
    }
    RefreshAnalyzerLabel();
}

void frmMain::RefreshAnalyzerLabel() {
    std::string text = AnalyzerDisplayName(job_.AnalyzerChosen());
    if (const StreamAnalyzer* stream = job_.Stream(); stream && stream->LostBlocks() > 0) {
        text += ", " + std::to_string(stream->LostBlocks()) + " blocks lost";
    }
    const std::string recording = job_.RecordingPath();
    if (!recording.empty()) {
        text += ", recording to " +
                QFileInfo(QString::fromStdString(recording)).fileName().toStdString();
    }
    lblAnalyzer_->setText(QString::fromStdString(text));
    actions_.acqRecordToFile->setChecked(!recording.empty());
}

}  // namespace veltrim

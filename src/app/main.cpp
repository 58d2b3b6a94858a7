// veltrim: the balancing program.

#include <QApplication>
#include <QCommandLineParser>
#include <QMessageBox>
#include <iostream>

#include "acquisition/analyzer_choice.h"
#include "acquisition/rotor_file.h"
#include "app/data_folder.h"
#include "app/frm_main.h"
#include "app/program_icon.h"
#include "app/qt_messages.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName("Veltrim");
    QApplication::setOrganizationName("Veltrim");
    QApplication::setWindowIcon(veltrim::ProgramIcon());

    QCommandLineParser parser;
    parser.setApplicationDescription("Single- and multi-plane field balancing");
    parser.addHelpOption();
    const QCommandLineOption dataDir("data-dir",
                                     "Folder of the settings file and template project.", "DIR");
    const QCommandLineOption analyzerOption(
        "analyzer", "simulated or hardware (default: the hardware when its library loads).",
        "KIND");
    const QCommandLineOption rotorOption("rotor", "Rotor description for the simulated analyzer.",
                                         "FILE");
    parser.addOptions({dataDir, analyzerOption, rotorOption});
    parser.process(app);

    std::string error;
    const std::optional<veltrim::AnalyzerKind> kind =
        veltrim::ChooseAnalyzer(parser.value(analyzerOption).toStdString(), error);
    if (!kind) {
        std::cerr << "veltrim: " << error << '\n';
        return 2;
    }
    veltrim::AnalyzerSetup analyzer{*kind, veltrim::BuiltInRotor()};
    if (parser.isSet(rotorOption)) {
        std::optional<veltrim::RotorModel> read =
            veltrim::ReadRotorFile(parser.value(rotorOption).toStdString(), error);
        if (!read) {
            std::cerr << "veltrim: " << error << '\n';
            return 1;
        }
        analyzer.rotor = *read;
    }

    const QString folder = veltrim::ResolveDataFolder(parser.value(dataDir));
    if (folder.isEmpty()) {
        QMessageBox::critical(nullptr, "Veltrim", "Unable to make the data folder.");
        return 1;
    }

    veltrim::PosixFileSystem fs;
    veltrim::SystemClock clock;
    veltrim::QtMessages messages;
    veltrim::SteadySimulationClock simulationClock;
    veltrim::frmMain window(folder.toStdString(), fs, messages, clock, analyzer, simulationClock);
    messages.SetParent(&window);
    window.Steps().SetConfirmation(messages);
    window.show();
    window.StartUp();
    return app.exec();
}

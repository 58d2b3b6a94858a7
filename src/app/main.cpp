// veltrim: the balancing program.

#include <QApplication>
#include <QCommandLineParser>
#include <QMessageBox>
#include <iostream>

#include "acquisition/analyzer_choice.h"
#include "acquisition/analyzer_settings.h"
#include "acquisition/rotor_file.h"
#include "app/data_folder.h"
#include "app/frm_main.h"
#include "app/program_icon.h"
#include "core/version.h"
#include "widgets/qt_messages.h"

namespace {

// Keeping the option objects together lets the code ask the parser with the same object that was
// registered, so an option's name is spelled in one place.
struct ProgramOptions {
    QCommandLineOption dataDir{"data-dir", "Folder of the settings file and template project.",
                               "DIR"};
    QCommandLineOption analyzer{
        "analyzer",
        "simulated, hardware, sound, sound:PCM, sound:PCM@RATE or recording:FILE (default: the "
        "one chosen in the configuration, else the hardware when its library loads).",
        "KIND"};
    QCommandLineOption channelMap{
        "channel-map",
        "Source channel of analyzer channel 1, 2, ... for a sound device or a "
        "recording (default 1,2,...,8).",
        "LIST"};
    QCommandLineOption rotor{"rotor", "Rotor description for the simulated analyzer.", "FILE"};
};

// Both the early help check and main() describe their parser here, so the two accept the same
// program options.
void DescribeOptions(QCommandLineParser& parser, const ProgramOptions& options) {
    parser.setApplicationDescription("Single- and multi-plane field balancing");
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addOptions({options.dataDir, options.analyzer, options.channelMap, options.rotor});
}

// --help and --version must answer on a machine without a display (an installed package is
// first tried from a shell, often over ssh), and QApplication cannot start there. A command line
// that parses cleanly without Qt's own options and asks for one of them is answered by a
// QCoreApplication; anything else (a Qt option such as -platform among them) goes the usual way.
void AnswerHelpWithoutDisplay(int argc, char** argv) {
    QCommandLineParser parser;
    ProgramOptions options;
    DescribeOptions(parser, options);
    QStringList arguments;
    // No application object exists yet to supply the arguments, so they are converted by hand. The
    // program name stays in as the first entry, which parse() expects and skips.
    for (int i = 0; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
    // parse() only reports failure, where process() would print an error and exit. A faulty
    // command line is thus left for main() to report.
    if (!parser.parse(arguments)) return;
    if (!parser.isSet("help") && !parser.isSet("help-all") && !parser.isSet("version")) return;
    // process() ends the program in this case, so core never exists beside the QApplication that
    // main() creates.
    QCoreApplication core(argc, argv);
    parser.process(core);  // prints the text and exits
}

}  // namespace

// Returns 2 when the text of the analyzer or channel map option is refused, 1 when the data folder
// or the rotor file fails, and otherwise the result of the event loop.
int main(int argc, char** argv) {
    // The name and version must be set before the help check, since the --version answer prints
    // them.
    QCoreApplication::setApplicationName("Veltrim");
    QCoreApplication::setOrganizationName("Veltrim");
    QCoreApplication::setApplicationVersion(QString("%1.%2.%3")
                                                .arg(veltrim::ProgramVersion::Major)
                                                .arg(veltrim::ProgramVersion::Minor)
                                                .arg(veltrim::ProgramVersion::Revision));
    AnswerHelpWithoutDisplay(argc, argv);

    QApplication app(argc, argv);
    QApplication::setWindowIcon(veltrim::ProgramIcon());

    QCommandLineParser parser;
    ProgramOptions options;
    DescribeOptions(parser, options);
    parser.process(app);

    const QString folder = veltrim::ResolveDataFolder(parser.value(options.dataDir));
    if (folder.isEmpty()) {
        QMessageBox::critical(nullptr, "Veltrim", "Unable to make the data folder.");
        return 1;
    }

    veltrim::PosixFileSystem fs;
    veltrim::QtMessages messages;
    std::string error;
    std::optional<veltrim::AnalyzerChoice> choice;
    // An analyzer named on the command line wins over the configured one, and the settings are
    // then not read at all.
    if (parser.isSet(options.analyzer)) {
        choice = veltrim::ParseAnalyzerOption(parser.value(options.analyzer).toStdString(), error);
        if (!choice) {
            std::cerr << "veltrim: " << error << '\n';
            return 2;
        }
    } else {
        // The analyzer chosen in the configuration; a refused settings file is said and the
        // default taken.
        choice = veltrim::ReadAnalyzerSettings(fs, folder.toStdString(), error);
        if (!error.empty()) static_cast<veltrim::MessageSink&>(messages).Show(error);
        // Settings that name no analyzer lead here too, without a message if there was no error.
        // The empty text asks for the default, and choice is used below without another test.
        if (!choice) choice = veltrim::ParseAnalyzerOption("", error);
    }
    // Applied after the choice is made, so it replaces the channel map of either source.
    if (parser.isSet(options.channelMap)) {
        const std::optional<veltrim::ChannelMap> map =
            veltrim::ParseChannelMap(parser.value(options.channelMap).toStdString(), error);
        if (!map) {
            std::cerr << "veltrim: " << error << '\n';
            return 2;
        }
        choice->stream.map = *map;
    }
    veltrim::AnalyzerSetup analyzer{choice->kind, veltrim::BuiltInRotor(), choice->stream};
    // The file replaces the built-in rotor as a whole. It is read whichever analyzer is chosen, so
    // an unreadable one stops the start even when the rotor is not simulated.
    if (parser.isSet(options.rotor)) {
        std::optional<veltrim::RotorModel> read =
            veltrim::ReadRotorFile(parser.value(options.rotor).toStdString(), error);
        if (!read) {
            std::cerr << "veltrim: " << error << '\n';
            return 1;
        }
        analyzer.rotor = *read;
    }

    veltrim::SystemClock clock;
    veltrim::SteadySimulationClock simulationClock;
    // Locals are destroyed in reverse order, so the file system, messages and clocks declared
    // above outlive the window.
    veltrim::frmMain window(folder.toStdString(), fs, messages, clock, analyzer, simulationClock);
    // The parent can be set only now that the window exists; messages shown earlier have none.
    messages.SetParent(&window);
    // Done before StartUp(), so the job already has its confirmation when the start-up work runs.
    window.Job().SetConfirmation(messages);
    window.show();
    window.StartUp();
    return app.exec();
}

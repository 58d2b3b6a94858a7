// veltrim: the balancing program.

#include <QApplication>
#include <QCommandLineParser>
#include <QMessageBox>

#include "app/data_folder.h"
#include "app/frm_main.h"
#include "app/qt_messages.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName("Veltrim");
    QApplication::setOrganizationName("Veltrim");

    QCommandLineParser parser;
    parser.setApplicationDescription("Single- and multi-plane field balancing");
    parser.addHelpOption();
    const QCommandLineOption dataDir("data-dir",
                                     "Folder of the settings file and template project.", "DIR");
    parser.addOption(dataDir);
    parser.process(app);

    const QString folder = veltrim::ResolveDataFolder(parser.value(dataDir));
    if (folder.isEmpty()) {
        QMessageBox::critical(nullptr, "Veltrim", "Unable to make the data folder.");
        return 1;
    }

    veltrim::GlobalValues globals;
    globals.DataFolder = folder.toStdString();
    veltrim::PosixFileSystem fs;
    veltrim::SystemClock clock;
    veltrim::QtMessages messages;
    veltrim::frmMain window(globals, fs, messages, clock);
    messages.SetParent(&window);
    window.show();
    window.StartUp();
    return app.exec();
}

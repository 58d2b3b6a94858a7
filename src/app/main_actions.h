#pragma once

#include <QAction>
#include <QMenu>
#include <array>

class QMainWindow;

namespace veltrim {

// Every menu item of the main window, in menu order.
struct MainActions {
    QAction *fileNew, *fileOpen, *fileSave, *fileSnapshot, *fileRunout, *filePrint, *fileExit;
    std::array<QAction*, 5> fileRecent;
    QAction *editTavrix, *editLoadGraphic, *editRemoveGraphic, *editToolkit, *editCopyDisplay;
    QAction *reportResults, *reportConfiguration, *reportPdf, *reportPrint;
    QAction *acqStartStop, *acqPauseContinue, *acqRecordToFile;
    QAction *controlClearAll, *controlClearStep, *controlSaveRun, *controlNextStep,
        *controlSolution, *controlSaveCoefficients, *controlOneShot;
    QAction *windowAddPlot, *windowAddBalance, *windowShowControl, *windowShowGraphic,
        *windowShowComments, *windowCascade, *windowTileHorizontal, *windowTileVertical;
    QAction *helpContents, *helpWhatsThis, *helpAbout;
    QMenu* simulatorMenu = nullptr;
    QAction* simulatorRotor = nullptr;
};

// Builds the menu bar with its captions, separators and shortcuts; the Simulator menu shows only
// while the simulated analyzer is in use.
MainActions BuildMainMenus(QMainWindow& window, bool simulator);

}  // namespace veltrim

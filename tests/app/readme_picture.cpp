// The picture at the head of the README: the program in the middle of a two-plane job on the
// simulated rotor, at its trial solution, with the control window, a balance weights window, a
// polar and a spectrum window. Each window is taken by the program's own window capture and laid
// out in the main window. Writes the file that VELTRIM_PICTURE names, else a scratch file, so the
// test run checks that the picture can still be made (scripts/readme-picture.sh makes it).

#include <QDir>
#include <QRadioButton>
#include <QtTest>

#include "app/frm_control.h"
#include "app/job_rig.h"
#include "display/frm_display.h"
#include "display/plot_rules.h"
#include "widgets/child_window_place.h"
#include "widgets/window_capture.h"

using namespace veltrim;
using test::JobRig;

namespace {

class ReadmePicture : public QObject {
    Q_OBJECT

  private slots:
    void MakePicture() {
        JobRig rig;
        rig.ConfigureTwoChannelsAndTwoPlanes();
        const QString weight = JobRig::RotorTrialWeight();
        rig.StartAndTakeInitialRun();
        frmBWeights* first = rig.FirstWindow();
        JobRig::TypeInCell(first, 0, 1, weight);
        JobRig::TypeInCell(first, 0, 2, "0");
        JobRig::Control<QRadioButton>(first, "optWT_1")->click();  // the trial weights stay
        rig.StepOn();
        rig.TakeRunAndStepOn();  // trial run 1, then plane 2's weights
        frmBWeights* second = rig.AddWindow();
        JobRig::WeighPlaneTwo(second, weight);
        FrameOf(second)->close();
        rig.StepOn();
        rig.TakeRunAndStepOn();  // trial run 2, then the trial solution
        QCOMPARE(rig.g.SolutionValid, kTrue);
        rig.ContinueUntilAveraged();

        QAction* addPlot = rig.window->findChild<QAction*>("mnuWindowAddPlot");
        while (rig.window->PlotWindows().size() < 2) addPlot->trigger();
        frmDisplay* polar = rig.window->PlotWindows()[0];
        frmDisplay* spectrum = rig.window->PlotWindows()[1];
        polar->ChangePlotType(kPolarPlot);
        spectrum->ChangePlotType(kSpectrumPlot);
        rig.window->findChild<QAction*>("mnuWindowShowControl")->trigger();
        auto* control = rig.window->findChild<frmControl*>();
        QVERIFY(control);

        // The main window with its child windows side by side: balance weights and control
        // down the left, polar and spectrum on the right. The main window's own capture is the
        // picture.
        rig.window->resize(1280, 1000);
        first->setFocus();
        const std::vector<std::pair<QWidget*, QRect>> places{{first, {0, 0, 560, 610}},
                                                             {control, {0, 610, 560, 300}},
                                                             {polar, {560, 0, 700, 510}},
                                                             {spectrum, {560, 510, 700, 330}}};
        for (const auto& [w, place] : places) FrameOf(w)->setGeometry(place);
        for (frmDisplay* plot : {polar, spectrum}) {
            plot->findChild<QToolButton*>("cmdScale_1")->click();  // auto scale
        }
        rig.RunFor(1.0);  // the plots take fresh blocks at their new size
        const QImage picture = GrabFormImage(rig.window.get());
        QVERIFY(!picture.isNull());

        const QString wanted = qEnvironmentVariable("VELTRIM_PICTURE");
        const QString path =
            wanted.isEmpty() ? QString::fromStdString(rig.folder.Path()) + "/picture.png" : wanted;
        QVERIFY2(picture.save(path), qPrintable(path));
        rig.Click("CWButton1");
        QVERIFY(rig.RunUntil([&] { return !rig.window->Cycle().Busy(); }));
    }
};

}  // namespace

QTEST_MAIN(ReadmePicture)
#include "readme_picture.moc"

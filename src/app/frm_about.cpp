/*
 * Lays out the about dialog and wires its two buttons. The constructor fills searchPath and
 * startProgram with the process's PATH and a detached start; cmdSysInfo_Click reads them only at
 * the click, so a replacement set after construction takes effect. The click looks for a tool and
 * starts it, and a missing tool and a failed start end in the same message.
 */
#include "app/frm_about.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/about_text.h"
#include "app/program_icon.h"
#include "core/version.h"

namespace veltrim {

frmAbout::frmAbout(MessageSink& messages, QWidget* parent) : QDialog(parent), messages_(messages) {
    setObjectName("frmAbout");
    setWindowTitle(QString::fromStdString(AboutCaption()));
    // Closing deletes the dialog, so it must be created with new, and a pointer to it is dead
    // after the close.
    setAttribute(Qt::WA_DeleteOnClose);
    searchPath = qEnvironmentVariable("PATH");
    startProgram = [](const QString& program) { return QProcess::startDetached(program, {}); };

    auto* picIcon = new QLabel(this);
    picIcon->setObjectName("picIcon");
    picIcon->setPixmap(QPixmap::fromImage(DrawProgramIcon(64)));
    picIcon->setAccessibleName("Veltrim");
    auto* lblTitle =
        new QLabel(QString::fromStdString(AboutTitleText(
                       ProgramVersion::Major, ProgramVersion::Minor, ProgramVersion::Revision)),
                   this);
    lblTitle->setObjectName("lblTitle");
    auto* lblDisclaimer = new QLabel(QString::fromStdString(AboutNoticeText()), this);
    lblDisclaimer->setObjectName("lblDisclaimer");
    lblDisclaimer->setWordWrap(true);
    lblDisclaimer->setMinimumWidth(360);

    auto* cmdOK = new QPushButton("OK", this);
    cmdOK->setObjectName("cmdOK");
    cmdOK->setDefault(true);  // Esc closes the dialog too, as QDialog's cancel
    connect(cmdOK, &QPushButton::clicked, this, &QDialog::close);
    auto* cmdSysInfo = new QPushButton("&System Info...", this);
    cmdSysInfo->setObjectName("cmdSysInfo");
    // An auto-default button takes over Enter while it has the focus; this keeps Enter on OK.
    cmdSysInfo->setAutoDefault(false);
    connect(cmdSysInfo, &QPushButton::clicked, this, &frmAbout::cmdSysInfo_Click);

    auto* top = new QHBoxLayout;
    top->addWidget(picIcon, 0, Qt::AlignTop);
    top->addWidget(lblTitle, 1);
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdSysInfo);
    buttons->addStretch();
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(lblDisclaimer, 1);
    bottom->addLayout(buttons);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(bottom);
    layout->setSizeConstraint(QLayout::SetFixedSize);  // a fixed dialog
}

void frmAbout::cmdSysInfo_Click() {
    const std::optional<std::string> tool =
        FindSystemInfoTool(searchPath.toStdString(), [](const std::string& path) {
            // A directory can carry the executable permission too, so both tests are needed to
            // accept only a program file.
            const QFileInfo file(QString::fromStdString(path));
            return file.isFile() && file.isExecutable();
        });
    // The empty result is tested first, so `*tool` is read only when there is a path.
    if (!tool || !startProgram(QString::fromStdString(*tool))) {
        messages_.Show(std::string(kSystemInfoUnavailable), std::string(kProgramTitle));
    }
}

}  // namespace veltrim

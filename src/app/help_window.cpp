/*
 * Shows a fixed operator's guide in a dialog with a Close button. The guide is HTML text held in
 * the program itself, so opening the help reads no file.
 */
#include "app/help_window.h"

#include <QDialogButtonBox>
#include <QTextBrowser>
#include <QVBoxLayout>

namespace veltrim {
namespace {

// The raw string keeps quotes and line breaks as typed and ends at the first closing parenthesis
// followed directly by a double quote, so the guide must not contain that pair. Being HTML, it
// writes a greater-than sign in the text as an entity. The shortcut table repeats the keys set in
// BuildMainMenus, and nothing ties the two together: a key changed there must be changed here too.
const char* const kGuide = R"(
<h2>Veltrim operator's guide</h2>
<p>Veltrim balances rotating machinery in one or several planes by the influence-coefficient
method. It reads a tach and one to six vibration pickups, measures the shaft speed and, per
pickup, the overall level and the 1x amplitude and phase, and computes the weight to add in each
balance plane.</p>
<h3>A balancing job, step by step</h3>
<ol>
<li>Describe the analyzer and the channels (Edit &gt; Tavrix...): one tach, the pickups, the
number of balance planes.</li>
<li>Switch acquisition on with the toolbar switch or F5. The status line reads
"Acquisition OK", then counts the averages.</li>
<li>The Control window lists the steps. With the initial run selected, wait for the average,
then press "Write Current Balance Run".</li>
<li>"Begin Next Balance Step": fit the trial weight of plane 1 and enter it in the balance
weights window, then take trial run 1 and write it. Repeat for every plane.</li>
<li>The step after the last trial run computes the trial solution: the weight to add on each
plane, split onto fixed positions where a plane uses them.</li>
<li>Fit the corrections, take the trim run and write it; the last step computes the trim
solution, which refines the balance.</li>
<li>Report &gt; Balance Results writes the whole job to a text report.</li>
</ol>
<h3>Keyboard shortcuts</h3>
<table>
<tr><td>Ctrl+N</td><td>New project</td></tr>
<tr><td>Ctrl+O</td><td>Open project</td></tr>
<tr><td>Ctrl+S</td><td>Save project</td></tr>
<tr><td>Ctrl+P</td><td>Print screen</td></tr>
<tr><td>Ctrl+Q</td><td>Exit</td></tr>
<tr><td>Ctrl+Z</td><td>Analyzer and channel configuration</td></tr>
<tr><td>Ctrl+C</td><td>Copy the display window to the clipboard</td></tr>
<tr><td>F5</td><td>Start or stop acquisition</td></tr>
<tr><td>Ctrl+V</td><td>Calculate the balance solution</td></tr>
</table>
)";

}  // namespace

HelpWindow::HelpWindow(QWidget* parent) : QDialog(parent) {
    setObjectName("HelpWindow");
    setWindowTitle("Veltrim Help");
    auto* text = new QTextBrowser(this);
    text->setObjectName("txtHelp");
    // Takes the title set above, so the title has to be set first.
    text->setAccessibleName(windowTitle());
    text->setHtml(kGuide);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    // The Close button has the reject role, so pressing it makes the box emit rejected, not
    // accepted.
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::close);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(text);
    layout->addWidget(buttons);
    resize(560, 520);
}

}  // namespace veltrim

#pragma once

// The program-wide window capture: pictures of windows for the clipboard and the printer, and
// the printing of such a picture one copy to a page.

#include <QImage>

class QPainter;
class QPrinter;
class QWidget;

namespace veltrim {

// The form's whole window, with the frame and caption where the platform lets the screen be read,
// else the window as Qt draws it. A null image for no form.
QImage GrabFormImage(QWidget* form);

// The active window of the program, else its visible main window; a null image when neither is
// there.
QImage GrabForegroundImage();

// Draws the picture on the printer's current page as large as fits, top-left at the origin of the
// printable area. The page was turned for the picture before painting began (PrintCopies does
// this), since a printer cannot turn a page it has started.
void PrintImageFitted(QPrinter& printer, QPainter& painter, const QImage& picture);

// Prints `copies` copies of the picture, each on a page of its own, in one document, and puts the
// picture on the clipboard with each copy. Any copy count or page range held by the printer is
// set aside, so the printer makes no further copies. False when nothing could be printed.
bool PrintCopies(QPrinter& printer, const QImage& picture, int copies);

// Asks for a printer in the printer dialog and prints the capture in the number of copies chosen
// there. Cancelling prints nothing and leaves the clipboard alone; nothing is shown either way.
bool PrintScreen(QWidget* parent, const QImage& capture);

// Replaces whatever the clipboard holds by the picture.
void CopyToClipboard(const QImage& picture);

}  // namespace veltrim

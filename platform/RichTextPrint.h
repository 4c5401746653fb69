#pragma once

class QPrinter;
class QTextDocument;

namespace zarno {

// Both leave the document measuring with the printer: the caller gives it
// its own device back before the printer goes.

// Lays the document out for the printer's paper with the given left and
// right margins (twips) and returns the line width in twips: the paper's
// width less both margins.
int SetRTFTargetDevice(QTextDocument& document, QPrinter& printer, int leftMargin,
                       int rightMargin);

// Prints the document page by page inside the margins (twips): the printer's
// page range (all pages when it has none), as many copies as it asks for.
// Lines are never split across pages; an empty document still gives one
// page. False when the printer could not be started.
bool SubPrintRTFPages(QTextDocument& document, QPrinter& printer, int leftMargin, int topMargin,
                      int rightMargin, int bottomMargin);

} // namespace zarno

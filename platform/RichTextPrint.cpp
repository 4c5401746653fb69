#include "platform/RichTextPrint.h"

#include <QAbstractTextDocumentLayout>
#include <QList>
#include <QPainter>
#include <QPrinter>
#include <QTextDocument>
#include <QTextFrame>

namespace zarno {

namespace {

constexpr double kTwipsPerInch = 1440.0;

double toDevice(int twips, int resolution)
{
    return twips * resolution / kTwipsPerInch;
}

QSizeF paperTwips(QPrinter& printer)
{
    return printer.pageLayout().fullRect(QPageLayout::Inch).size() * kTwipsPerInch;
}

// The document wrapped to the line width, measured with the printer's own
// font metrics, and cut into pages of the printable height.
void layoutForPaper(QTextDocument& document, QPrinter& printer, int leftMargin, int topMargin,
                    int rightMargin, int bottomMargin)
{
    const QSizeF paper = paperTwips(printer);
    const int dpi = printer.resolution();
    document.documentLayout()->setPaintDevice(&printer);
    QTextFrameFormat root = document.rootFrame()->frameFormat();
    root.setMargin(0);
    document.rootFrame()->setFrameFormat(root);
    document.setDocumentMargin(0);
    const double width = toDevice(int(paper.width()) - leftMargin - rightMargin, dpi);
    const double height = bottomMargin < 0
                              ? -1
                              : toDevice(int(paper.height()) - topMargin - bottomMargin, dpi);
    document.setPageSize(QSizeF(width, height));
}

} // namespace

int SetRTFTargetDevice(QTextDocument& document, QPrinter& printer, int leftMargin,
                       int rightMargin)
{
    layoutForPaper(document, printer, leftMargin, 0, rightMargin, -1);
    return qRound(paperTwips(printer).width()) - leftMargin - rightMargin;
}

bool SubPrintRTFPages(QTextDocument& document, QPrinter& printer, int leftMargin, int topMargin,
                      int rightMargin, int bottomMargin)
{
    printer.setFullPage(true);
    layoutForPaper(document, printer, leftMargin, topMargin, rightMargin, bottomMargin);
    const int dpi = printer.resolution();
    const QSizeF page = document.pageSize();
    // The chosen pages, and the copies the printer does not make itself.
    const int pages = std::max(1, document.pageCount());
    const int first = printer.fromPage() > 0 ? printer.fromPage() : 1;
    const int last = printer.toPage() > 0 ? std::min(printer.toPage(), pages) : pages;
    const int copies = printer.supportsMultipleCopies() ? 1 : std::max(1, printer.copyCount());
    QList<int> order;
    for (int copy = 0; copy < (printer.collateCopies() ? copies : 1); ++copy)
        for (int i = first - 1; i < last; ++i)
            for (int same = 0; same < (printer.collateCopies() ? 1 : copies); ++same)
                order << i;
    if (order.isEmpty())
        return true; // the chosen pages lie past the end
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    for (qsizetype n = 0; n < order.size(); ++n) {
        const int i = order.at(n);
        if (n > 0)
            printer.newPage();
        painter.save();
        painter.translate(toDevice(leftMargin, dpi), toDevice(topMargin, dpi));
        // A line pushed to the next page starts right at this page's end:
        // the clip stops short of it, or its text would print twice.
        const QRectF visible(0, i * page.height(), page.width(), page.height() - 1);
        painter.setClipRect(QRectF(QPointF(0, 0), page.toSize()));
        painter.translate(0, -visible.top());
        QAbstractTextDocumentLayout::PaintContext context;
        context.clip = visible;
        context.palette.setColor(QPalette::Text, Qt::black);
        document.documentLayout()->draw(&painter, context);
        painter.restore();
    }
    painter.end();
    return true;
}

} // namespace zarno

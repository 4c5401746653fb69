#include "platform/FileDialogs.h"

#include <QFileDialog>
#include <QPrintDialog>
#include <QPrinter>

namespace zarno::dialogs {

namespace {
FileSeam* g_seam = nullptr;
} // namespace

FileSeam::FileSeam()
{
    Q_ASSERT(!g_seam);
    g_seam = this;
}

FileSeam::~FileSeam()
{
    g_seam = nullptr;
}

FileSeam* FileSeam::active()
{
    return g_seam;
}

std::optional<FileChoice> takeFileAnswer(const FileDialogShown& shown)
{
    g_seam->m_shown << shown;
    if (g_seam->m_files.empty())
        return std::nullopt;
    const FileSeam::QueuedFile answer = g_seam->m_files.front();
    g_seam->m_files.pop_front();
    if (!answer.chosen)
        return std::nullopt;
    return answer.choice;
}

std::optional<PrintChoice> takePrintAnswer(const FileDialogShown& shown)
{
    g_seam->m_shown << shown;
    if (g_seam->m_prints.empty())
        return std::nullopt;
    auto answer = g_seam->m_prints.front();
    g_seam->m_prints.pop_front();
    return answer;
}

std::optional<FileChoice> openFileDialog(QWidget* parent, const QString& title,
                                         const QStringList& filters, const QString& selectedFilter)
{
    if (g_seam)
        return takeFileAnswer({FileDialogShown::Open, title, filters, selectedFilter, {}});
    QString chosenFilter = selectedFilter;
    const QString path = QFileDialog::getOpenFileName(
        parent, title, {}, filters.join(QStringLiteral(";;")), &chosenFilter);
    if (path.isEmpty())
        return std::nullopt;
    return FileChoice{path, chosenFilter};
}

std::optional<FileChoice> saveFileDialog(QWidget* parent, const QString& title,
                                         const QString& suggestedPath, const QStringList& filters,
                                         const QString& selectedFilter)
{
    if (g_seam)
        return takeFileAnswer({FileDialogShown::Save, title, filters, selectedFilter, suggestedPath});
    QString chosenFilter = selectedFilter;
    const QString path = QFileDialog::getSaveFileName(
        parent, title, suggestedPath, filters.join(QStringLiteral(";;")), &chosenFilter);
    if (path.isEmpty())
        return std::nullopt;
    return FileChoice{path, chosenFilter};
}

std::optional<PrintChoice> printDialog(QWidget* parent, const QString& title)
{
    if (g_seam)
        return takePrintAnswer({FileDialogShown::Print, title, {}, {}, {}});
    QPrinter printer;
    QPrintDialog dialog(&printer, parent);
    if (!title.isEmpty())
        dialog.setWindowTitle(title);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    PrintChoice choice;
    if (printer.outputFormat() == QPrinter::PdfFormat)
        choice.pdfPath = printer.outputFileName();
    else
        choice.printerName = printer.printerName();
    choice.landscape = printer.pageLayout().orientation() == QPageLayout::Landscape;
    if (dialog.printRange() == QAbstractPrintDialog::PageRange) {
        choice.fromPage = printer.fromPage();
        choice.toPage = printer.toPage();
    }
    choice.copies = std::max(1, printer.copyCount());
    choice.collate = printer.collateCopies();
    return choice;
}

} // namespace zarno::dialogs

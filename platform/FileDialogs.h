#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <deque>
#include <optional>

class QPrinter;
class QWidget;

namespace zarno::dialogs {

// What the user chose in a file dialog: the path and the filter entry that
// was selected. No value means the dialog was cancelled.
struct FileChoice {
    QString path;
    QString filter;
};

// Filters as the dialogs show them: "Web page, complete (*.htm *.html)".
std::optional<FileChoice> openFileDialog(QWidget* parent, const QString& title,
                                         const QStringList& filters,
                                         const QString& selectedFilter = {});
std::optional<FileChoice> saveFileDialog(QWidget* parent, const QString& title,
                                         const QString& suggestedPath, const QStringList& filters,
                                         const QString& selectedFilter = {});

// Where a print goes, a printer by name or a PDF file, and how: the paper's
// orientation, the pages (counted from one; none chosen prints them all) and
// the copies.
struct PrintChoice {
    QString printerName;
    QString pdfPath;
    bool landscape = false;
    int fromPage = 0;
    int toPage = 0;
    int copies = 1;
    bool collate = true;
};
std::optional<PrintChoice> printDialog(QWidget* parent, const QString& title = {});

// Sets a printer up as the dialog was answered.
void applyPrintChoice(QPrinter& printer, const PrintChoice& choice);

// What a file or print dialog showed, as the seam records it.
struct FileDialogShown {
    enum Kind { Open, Save, Print } kind;
    QString title;
    QStringList filters;
    QString selectedFilter;
    QString suggestedPath; // a save dialog's proposal
};

// The test seam for file and print dialogs. While one exists no dialog is
// shown: each takes the next queued answer (a cancel when none is queued)
// and is recorded. Only one seam exists at a time.
class FileSeam {
public:
    FileSeam();
    ~FileSeam();
    FileSeam(const FileSeam&) = delete;
    FileSeam& operator=(const FileSeam&) = delete;

    void answerFile(const QString& path, const QString& filter = {})
    {
        m_files.push_back(QueuedFile{true, FileChoice{path, filter}});
    }
    void answerPrint(const PrintChoice& choice) { m_prints.push_back(choice); }
    void answerCancel() { m_files.push_back(QueuedFile{false, {}}); }
    const QList<FileDialogShown>& shown() const { return m_shown; }

    static FileSeam* active();

private:
    friend std::optional<FileChoice> takeFileAnswer(const FileDialogShown&);
    friend std::optional<PrintChoice> takePrintAnswer(const FileDialogShown&);
    struct QueuedFile {
        bool chosen;
        FileChoice choice;
    };
    std::deque<QueuedFile> m_files;
    std::deque<PrintChoice> m_prints;
    QList<FileDialogShown> m_shown;
};

} // namespace zarno::dialogs

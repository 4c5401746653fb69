// The document panel's formatting strip, the marking of typed changes and
// printing.

#include "documents/WordPanel.h"

#include "core/SharedRoutines.h"
#include "documents/RichEdit.h"
#include "platform/FileDialogs.h"
#include "platform/RichTextPrint.h"

#include <QAbstractTextDocumentLayout>
#include <QCheckBox>
#include <QFontDatabase>
#include <QLineEdit>
#include <QPrinter>
#include <QRadioButton>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextList>

#include <optional>

namespace zarno::documents {

namespace {

constexpr double kMaxPointSize = 1638.0;
constexpr int kMargin = 1440;

QString familyOf(const QTextCharFormat& format)
{
    const QStringList families = format.fontFamilies().toStringList();
    return families.isEmpty() ? format.font().family() : families.first();
}

// The font and size of the selection, each empty when the selection mixes
// several.
struct SelectionFont {
    std::optional<QString> family;
    std::optional<double> size;
};

SelectionFont selectionFont(const QTextEdit& editor)
{
    const QTextCursor cursor = editor.textCursor();
    const QTextCharFormat current = cursor.charFormat();
    SelectionFont result{familyOf(current), current.fontPointSize()};
    if (!cursor.hasSelection())
        return result;
    const int start = cursor.selectionStart();
    const int end = cursor.selectionEnd();
    bool first = true;
    const QTextDocument* doc = editor.document();
    for (QTextBlock block = doc->findBlock(start); block.isValid() && block.position() < end;
         block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (fragment.position() + fragment.length() <= start || fragment.position() >= end)
                continue;
            const QTextCharFormat f = fragment.charFormat();
            if (first) {
                result = {familyOf(f), f.fontPointSize()};
                first = false;
                continue;
            }
            if (result.family && *result.family != familyOf(f))
                result.family.reset();
            if (result.size && !qFuzzyCompare(*result.size, f.fontPointSize()))
                result.size.reset();
        }
    }
    return result;
}

QString sizeText(double size)
{
    return QLatin1Char(' ') + QString::number(size);
}

unsigned colorNumber(const QColor& color)
{
    return unsigned(color.red()) | unsigned(color.green()) << 8 | unsigned(color.blue()) << 16;
}

QColor colorOf(unsigned number)
{
    return QColor(int(number & 0xFF), int((number >> 8) & 0xFF), int((number >> 16) & 0xFF));
}

} // namespace

void WordPanel::applyToSelection(const QTextCharFormat& format)
{
    // Formatting alone is no change to save.
    const RichEdit::ProgramChange formatting(*m_rtf);
    m_rtf->mergeCurrentCharFormat(format);
}

void WordPanel::ChkFont_Click(int)
{
    if (!m_textPropsSyncing) {
        const RichEdit::ProgramChange formatting(*m_rtf);
        QTextCharFormat format;
        format.setFontWeight(m_chkFont[0]->isChecked() ? QFont::Bold : QFont::Normal);
        format.setFontItalic(m_chkFont[1]->isChecked());
        format.setFontUnderline(m_chkFont[2]->isChecked());
        format.setFontStrikeOut(m_chkFont[3]->isChecked());
        applyToSelection(format);
        QTextCursor cursor = m_rtf->textCursor();
        const bool bullet = m_chkFont[4]->isChecked();
        if (bullet && !cursor.currentList()) {
            cursor.createList(QTextListFormat::ListDisc);
        } else if (!bullet && cursor.currentList()) {
            // Every paragraph of the selection leaves its list.
            const QTextDocument* doc = m_rtf->document();
            for (QTextBlock block = doc->findBlock(cursor.selectionStart());
                 block.isValid() && block.position() <= cursor.selectionEnd();
                 block = block.next()) {
                if (QTextList* list = block.textList()) {
                    list->remove(block);
                    QTextCursor at(block);
                    QTextBlockFormat plain = block.blockFormat();
                    plain.setIndent(0);
                    at.setBlockFormat(plain);
                }
            }
        }
    }
    if (m_rtf->isVisible())
        m_rtf->setFocus();
}

void WordPanel::OptAllign_Click(int)
{
    if (m_textPropsSyncing)
        return;
    const RichEdit::ProgramChange formatting(*m_rtf);
    const Qt::Alignment alignments[] = {Qt::AlignLeft, Qt::AlignRight, Qt::AlignHCenter};
    for (int i = 0; i < 8; ++i) {
        if (!m_optAllign[i]->isChecked())
            continue;
        if (i < 3) {
            m_rtf->setAlignment(alignments[i]);
        } else {
            QTextCharFormat format;
            format.setForeground(colorOf(kColors[i - 3]));
            applyToSelection(format);
        }
    }
    if (m_rtf->isVisible())
        m_rtf->setFocus();
}

void WordPanel::CmbFonts_Click()
{
    QTextCharFormat format;
    format.setFontFamilies({m_cmbFonts->currentText()});
    applyToSelection(format);
    m_rtf->setFocus();
}

void WordPanel::CmbFonts_DropDown()
{
    if (m_cmbFonts->count() > 0)
        return;
    const QString shown = m_cmbFonts->currentText();
    const QSignalBlocker blocker(m_cmbFonts);
    for (const QString& family : QFontDatabase::families()) {
        if (!QFontDatabase::isPrivateFamily(family))
            m_cmbFonts->addItem(family);
    }
    m_cmbFonts->setCurrentIndex(m_cmbFonts->findText(shown));
}

void WordPanel::CmbFontSize_Change()
{
    if (m_textPropsSyncing)
        return;
    bool ok = false;
    const double size = m_cmbFontSize->currentText().trimmed().toDouble(&ok);
    if (!ok || size <= 0)
        return;
    QTextCharFormat format;
    format.setFontPointSize(std::min(size, kMaxPointSize));
    applyToSelection(format);
}

void WordPanel::CmbFontSize_Click()
{
    CmbFontSize_Change();
    m_rtf->setFocus();
}

void WordPanel::CmbFontSize_DropDown()
{
    if (m_cmbFontSize->count() == 0) {
        const QSignalBlocker blocker(m_cmbFontSize);
        const QString shown = m_cmbFontSize->currentText();
        for (int i = 0; i < kFontSizeEntries; ++i)
            m_cmbFontSize->addItem(sizeText(8 + i * 0.5));
        m_cmbFontSize->setEditText(shown);
    }
    const SelectionFont font = selectionFont(*m_rtf);
    if (font.size && *font.size > 0) {
        const QSignalBlocker blocker(m_cmbFontSize);
        m_cmbFontSize->setEditText(sizeText(*font.size));
    }
}

void WordPanel::RTF_GotFocus()
{
    if (m_textPropsSyncing)
        return;
    const SelectionFont font = selectionFont(*m_rtf);
    const QSignalBlocker fonts(m_cmbFonts);
    const QSignalBlocker sizes(m_cmbFontSize);
    if (font.family) {
        m_cmbFonts->setCurrentIndex(m_cmbFonts->findText(*font.family));
        m_cmbFonts->setPlaceholderText(*font.family);
    }
    if (font.size && *font.size > 0)
        m_cmbFontSize->setEditText(sizeText(*font.size));
}

void WordPanel::RTF_SelChange()
{
    m_textPropsSyncing = true;
    const SelectionFont font = selectionFont(*m_rtf);
    {
        const QSignalBlocker fonts(m_cmbFonts);
        const int index = font.family ? m_cmbFonts->findText(*font.family) : -1;
        m_cmbFonts->setCurrentIndex(index);
        // A family the list does not hold (or has not loaded yet) still shows.
        m_cmbFonts->setPlaceholderText(font.family ? *font.family : QString());
        const QSignalBlocker sizes(m_cmbFontSize);
        m_cmbFontSize->setEditText(font.size && *font.size > 0 ? sizeText(*font.size) : QString());
    }
    const QTextCursor cursor = m_rtf->textCursor();
    const QTextCharFormat format = cursor.charFormat();
    for (QCheckBox* box : m_chkFont)
        box->setChecked(false);
    m_chkFont[0]->setChecked(format.fontWeight() >= QFont::DemiBold);
    m_chkFont[1]->setChecked(format.fontItalic());
    m_chkFont[2]->setChecked(format.fontUnderline());
    m_chkFont[3]->setChecked(format.fontStrikeOut());
    m_chkFont[4]->setChecked(cursor.currentList() != nullptr);
    const QColor color =
        format.foreground().style() == Qt::NoBrush ? QColor(Qt::black) : format.foreground().color();
    for (int i = 3; i < 8; ++i) {
        if (colorNumber(color) == kColors[i - 3]) {
            m_optAllign[i]->setChecked(true);
            break;
        }
    }
    const Qt::Alignment alignment = m_rtf->alignment() & Qt::AlignHorizontal_Mask;
    if (alignment & Qt::AlignRight)
        m_optAllign[1]->setChecked(true);
    else if (alignment & Qt::AlignHCenter)
        m_optAllign[2]->setChecked(true);
    else if (!(alignment & Qt::AlignJustify))
        m_optAllign[0]->setChecked(true);
    m_textPropsSyncing = false;
}

void WordPanel::RTF_KeyDown()
{
    if (!m_rtf->isReadOnly())
        m_docChanged = true;
}

void WordPanel::SubResetTextProps()
{
    m_textPropsSyncing = true;
    for (QCheckBox* box : m_chkFont)
        box->setChecked(false);
    m_optAllign[0]->setChecked(true);
    m_optAllign[3]->setChecked(true);
    m_textPropsSyncing = false;
    const QSignalBlocker blocker(m_rtf);
    m_rtf->clear();
}

void WordPanel::SubPrintRTF(RichEdit* target)
{
    const std::optional<dialogs::PrintChoice> choice =
        dialogs::printDialog(this, QStringLiteral("Print"));
    if (!choice)
        return;
    QPrinter printer(QPrinter::HighResolution);
    if (!choice->pdfPath.isEmpty()) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(choice->pdfPath);
    } else {
        printer.setPrinterName(choice->printerName);
    }
    target->setRichText(m_rtf->richText());
    SetRTFTargetDevice(*target->document(), printer, kMargin, kMargin);
    if (!SubPrintRTFPages(*target->document(), printer, kMargin, kMargin, kMargin, kMargin))
        core::SubShowError(0, QStringLiteral("Printer error"),
                           QStringLiteral("Error printing document!"));
    // The printer goes with this call: the box must not measure with it
    // again.
    target->document()->documentLayout()->setPaintDevice(nullptr);
    target->document()->setPageSize(QSizeF());
    target->clear();
}

} // namespace zarno::documents

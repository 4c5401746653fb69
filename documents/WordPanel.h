#pragma once

#include "documents/GroupedList.h"
#include "documents/PanelParts.h"

#include <QComboBox>
#include <QPointer>
#include <QWidget>

#include <array>
#include <functional>

class QCheckBox;
class QFrame;
class QLineEdit;
class QRadioButton;
class QTextCharFormat;

namespace zarno {
class HoldToDrag;
class MailHtmlView;
class Toolbar;
} // namespace zarno

namespace zarno::documents {

class RichEdit;

// The main window's document panel: the rich-text editor with its toolbar
// and formatting strip, and the user's documents in groups beside it. It
// fills the main window's "WordPanel" area.
class WordPanel : public QWidget {
    Q_OBJECT
public:
    explicit WordPanel(QWidget* area, HoldToDrag& dragTimer);
    ~WordPanel() override;

    static WordPanel* instance();
    static void setInstance(WordPanel* panel);

    // Controls, by their names
    RichEdit* RTF() const { return m_rtf; }
    RichEdit* RTFprint() const { return m_rtfPrint; }
    Toolbar* RTFToolbar() const { return m_rtfToolbar; }
    Toolbar* CloseFileViewToolbar() const { return m_closeFileViewToolbar; }
    ListGrid* Grid() const { return m_grid; }
    QLineEdit* TxtDocSubj() const { return m_txtDocSubj; }
    QComboBox* CmbFonts() const { return m_cmbFonts; }
    QComboBox* CmbFontSize() const { return m_cmbFontSize; }
    QCheckBox* ChkFont(int index) const { return m_chkFont[index]; }
    QRadioButton* OptAllign(int index) const { return m_optAllign[index]; }
    QRadioButton* OptView(int index) const { return m_optView[index]; }
    QFrame* RTFToolbarFrame() const { return m_formatFrame; }
    // The panel's HTML view of the current mail.
    MailHtmlView* Web() const { return m_web; }
    GroupedList& documents() { return *m_docs; }
    HoldToDrag& dragTimer() { return m_drag; }
    void setDragStarter(std::function<void()> starter) { m_dragStarter = std::move(starter); }

    // Editor state
    int DocSource() const { return m_docSource; }
    qint64 CurrentMemoID() const { return m_currentMemoId; }
    QString ExternalFilePath() const { return m_externalFilePath; }
    bool DocChanged() const { return m_docChanged; }
    bool TextPropsSyncing() const { return m_textPropsSyncing; }
    qint64 DocDragID() const { return m_docDragId; }
    // The database document the editor holds, 0 for none.
    qint64 loadedMemoID() const { return m_loadedMemo; }

    // The main menu's "Word" command.
    void openPanel();
    // Asks the save question before the user's documents go, then empties
    // the editor and the list.
    void clearForLogout();
    // The save question before the user leaves (logout, "Close", the
    // program's end); false when a wanted save was cancelled or failed.
    bool programEnding();

    // Document store and editor state
    void SubLoadDocument();
    bool SubSaveMemoNVX();
    void SubLoadDocFile();
    bool SubSaveMemoExternal();
    void SubDeleteExternalMemo();
    // 1 when the question was asked, else 0. proceed is false when the user
    // wanted the changes saved and they were not: the caller then stops.
    int SubCheckMemoChange(bool* proceed = nullptr);
    void CloseFileViewToolbar_ButtonClick();

    // The document list
    void SubLoadDocList();
    void SubCollapsExpandGroup(bool forceExpand);
    qint64 DocumentGroup() const { return m_docs->selectedGroup(); }
    void Grid_SelChange();
    void Grid_Scroll();
    void Grid_DblClick();
    void Grid_GotFocus();
    // False when the row must not change (a wanted save failed).
    bool Grid_LeaveCell();
    void Grid_MouseDown(Qt::MouseButton button);
    void Grid_MouseUp();
    void Grid_MouseMove();
    void Grid_DragOver(int row);
    void Grid_DragDrop(int row);
    void SubAddMemoNVX();
    void SubAddNewGroup();
    void SubShowSubjEdit();
    void TxtDocSubj_KeyPress(int keyAscii);
    void TxtDocSubj_LostFocus(Qt::FocusReason reason);
    void SubDeleteNVXmemo();

    // Formatting and layout
    void ChkFont_Click(int index);
    void OptAllign_Click(int index);
    void CmbFonts_Click();
    void CmbFonts_DropDown();
    void CmbFontSize_Change();
    void CmbFontSize_Click();
    void CmbFontSize_DropDown();
    void RTF_GotFocus();
    void RTF_SelChange();
    void RTF_KeyDown();
    void SubResetTextProps();
    void SubFormatRTF();

    // Toolbar, printing, views
    void RTFToolbar_ButtonClick(int button);
    void RTFToolbar_ButtonMenuClick(int button, QAction* entry);
    void RTFToolbar_ButtonDropDown(int button);
    void RTF_Change();
    void OptView_Click(int index);
    void SubPrintRTF(RichEdit* target);
    void SubMailDocument();

    // Where the editor starts in the panel, in twips.
    static constexpr int kEditorLeftBesideList = 3480;
    static constexpr int kEditorLeftAlone = 30;
    static constexpr int kFontSizeEntries = 35;
    // Colours of the colour options, red in the lowest byte.
    static constexpr std::array<unsigned, 5> kColors = {0x000000, 0x0000FF, 0xFF0000, 0x00FF00,
                                                       0x00FFFF};

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void buildToolbar();
    void buildFormatStrip();
    void connectHandlers();
    void layoutControls();
    void showList(bool shown);
    void setEditorLeft(int twips);
    void selectQuietly(const std::function<void()>& select);
    void holdNoDocument();
    void setDocumentActions();
    bool mailAvailable() const;
    void followMailWindow();
    void installMailPanelCalls();
    QString askRecipient() const;
    void showMailText(const QString& text);
    void showMailHtml(const QString& html);
    void applyToSelection(const QTextCharFormat& format);
    void deleteDocument(int row);
    void deleteGroup(int row);

    HoldToDrag& m_drag;
    int m_dragList = 0;
    Toolbar* m_rtfToolbar = nullptr;
    Toolbar* m_closeFileViewToolbar = nullptr;
    QFrame* m_viewFrame = nullptr;
    std::array<QRadioButton*, 2> m_optView{};
    QFrame* m_formatFrame = nullptr;
    DropDownBox* m_cmbFonts = nullptr;
    DropDownBox* m_cmbFontSize = nullptr;
    std::array<QCheckBox*, 5> m_chkFont{};
    std::array<QRadioButton*, 8> m_optAllign{};
    ListGrid* m_grid = nullptr;
    QLineEdit* m_txtDocSubj = nullptr;
    QFrame* m_rowMarker = nullptr;
    GroupedList* m_docs = nullptr;
    RichEdit* m_rtf = nullptr;
    RichEdit* m_rtfPrint = nullptr;
    std::function<void()> m_dragStarter;

    int m_docSource = 0;
    qint64 m_currentMemoId = 0;
    qint64 m_loadedMemo = 0;
    QString m_externalFilePath;
    bool m_docChanged = false;
    bool m_textPropsSyncing = false;
    qint64 m_docDragId = 0;
    int m_editorLeft = kEditorLeftAlone;
    int m_lastRow = -1;
    bool m_askedAtPress = false;
    QByteArray m_savedEditorRtf;
    bool m_mailMode = false;
    bool m_deleteBeforeMailMode = false;
    MailHtmlView* m_web = nullptr;
    QPointer<QWidget> m_mailWindow;
};

} // namespace zarno::documents

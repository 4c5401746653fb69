#pragma once

#include <QString>

namespace zarno::documents {

// Where the editor's document comes from and goes to.
enum class DocSourceKind { External = 0, Database = -1 };

// Filter entries of the external save dialog.
enum class SaveFilter { Text = 1, RichText = 2 };

// The path an external save writes: the file name (never a folder of the
// path) is cut after its first "." and the filter's extension appended, or
// the extension appended when the name holds no ".".
QString externalSavePath(const QString& chosenPath, SaveFilter filter);

// The filter entry of a dialog's filter text; text unless it names *.rtf.
SaveFilter saveFilterOf(const QString& filterText);

// What Save acts on.
enum class SaveTarget { Nothing, DatabaseRow, ExternalFile };
// A database document is saved only while the editor holds its row.
SaveTarget saveTarget(int docSource, qint64 loadedMemo);

// Save, Mail and Print follow the editor's content: on for a document row
// held in the editor or any external document, off otherwise ("3t5t6t" /
// "3f5f6f" of the toolbar's state strings).
bool documentActionsEnabled(int docSource, qint64 loadedMemo, bool documentRowSelected);

} // namespace zarno::documents

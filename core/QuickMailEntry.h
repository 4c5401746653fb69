#pragma once

#include <QString>

namespace zarno::core {

// The quick mail window as windows of other subsystems reach it through the
// window registry (name "SimpleMail").
class QuickMailEntry {
public:
    virtual ~QuickMailEntry() = default;
    // To := address, subject := "Re:" + subject; the focus goes to the text.
    virtual void SubSetReply(const QString& toAddress, const QString& subject) = 0;
    // To := address; the focus goes to the subject, or to To when the
    // address is empty.
    virtual void setRecipient(const QString& toAddress) = 0;
    // Adds a row for the file, encoded under partName; false (the row kept,
    // its first cell empty) when it cannot be encoded.
    virtual bool addAttachment(const QString& path, const QString& partName) = 0;
};

} // namespace zarno::core

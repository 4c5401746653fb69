#pragma once

#include "platform/MailHtmlView.h"

namespace zarno {

// Makes the mail windows show HTML mail in the web engine, closed off.
void installEngineMailHtmlView();
MailHtmlView* createEngineMailHtmlView(QWidget* parent);

} // namespace zarno

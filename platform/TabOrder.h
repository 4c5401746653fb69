#pragma once

#include <QList>

class QWidget;

namespace zarno {

// Tab moves through the widgets in the order given, each after the one
// before it; hidden and disabled ones are passed over as always.
void chainTabOrder(const QList<QWidget*>& widgets);

} // namespace zarno

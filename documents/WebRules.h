#pragma once

#include <QString>
#include <QStringList>

namespace zarno::documents {

// The part of an address the history keeps: up to and including the first
// "/" behind the "//" (from the second character on when there is no "//").
// Empty when nothing is to be kept: no such slash, or a root of "///".
// A user name and password in front of the host never reach the history.
QString siteRoot(const QString& address);

// The state strings the link list's menu gets before it drops down, in the
// order they apply, from the current row's key and group cells and the
// browser's current address.
QStringList favoritesMenuSteps(const QString& keyCell, const QString& groupCell,
                               const QString& browserAddress);

// A list cell read as a number; an empty or non-numeric cell counts 0.
double cellNumber(const QString& text);

} // namespace zarno::documents

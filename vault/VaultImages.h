#pragma once

#include <QPixmap>

namespace zarno::vault {

enum class VaultImage { UserName, Password, Pointer, WebAddress };

// The vault's small pictures, from the desktop's icon theme; a drawn stand-in
// where the theme has none.
QPixmap vaultImage(VaultImage image);

} // namespace zarno::vault

#pragma once

#include <QString>

namespace zarno {

// The web engine lives in a plugin beside the programs, loaded the first
// time the browser or an HTML mail needs it: linking it into the program
// would build a GL context and load some sixty libraries at every start.
// Installs factories that load it on first use; until then, and for good
// when it cannot be loaded, HTML mail shows as closed-off rich text and the
// browser stays blank.
void useWebEnginePlugin(const QString& folder);

// Whether the plugin has been loaded into this process (tests and the
// start-up benchmark look).
bool webEngineLoaded();

} // namespace zarno

#pragma once

#include <functional>

namespace zarno {

// Runs the handler in the event loop when the system asks the program to end
// (SIGTERM, as at the end of a desktop session, or SIGHUP), so that it can
// close as it does when its window is closed.
void onTerminationRequest(std::function<void()> handler);

} // namespace zarno

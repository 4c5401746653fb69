#pragma once

namespace zarno {
class Toolbar;
}

namespace zarno::shell {

// Gives the main toolbar's buttons their images, by each button's image
// index, and a caption font and spacing that keep all eight buttons in the
// narrow main window.
void applyMainToolbarLook(Toolbar& toolbar);

} // namespace zarno::shell

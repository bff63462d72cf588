// A progress window gives the keyboard focus back, when it hides, to the control that had it
// when the window showed: the user goes on typing where he typed, not in whichever window the
// window manager picks.
#pragma once

class QWidget;

namespace platform {

enum class FocusTaking {
    Takes,  // the window takes the focus while it shows (the user's own work)
    Never,  // work the user did not ask for: where the platform activates the window all
            // the same, the focus goes back at once
};

// Watches the window from now on, each time it shows; nothing is given back where the focus
// has since gone to another window (the user moved it) or its control is gone.
void ReturnFocusOnHide(QWidget& window, FocusTaking taking = FocusTaking::Takes);

}  // namespace platform

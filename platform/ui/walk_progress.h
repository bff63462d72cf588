// The window of a long folder walk: the folder being read and a Cancel button.
#pragma once

#include "platform/folder_walk.h"

#include <QElapsedTimer>
#include <QPointer>

class QProgressDialog;

namespace platform {

// Shows nothing for a walk that ends soon; after that the window and pending events every
// tenth of a second. A walk the user asked for (see UserAskedForTheWork) holds his input
// until its window shows, so that a click is not taken by a window he has not yet seen, and
// then shows it modal, so that his clicks reach only its Cancel; the session's end and the
// program interface are served all along. A walk he did not ask for (a client's command, the
// moving map's search) leaves him working: his keys and clicks go where they went, and its
// window shows without taking the focus, with a Cancel for the mouse. Either window gives
// the focus back where it was when it closes. Nested walks are served by the outermost.
class QtWalkProgress final : public WalkProgress {
public:
    ~QtWalkProgress() override;
    void Begin() override;
    bool Step(const std::string& folder) override;
    void End() override;

private:
    void ShowWindow();

    int depth_ = 0;
    bool cancelled_ = false;
    bool asked_ = true;  // the user asked for the outermost walk
    QElapsedTimer started_, lastEvents_;
    QPointer<QProgressDialog> window_;
};

}  // namespace platform

// The window of a long folder walk: the folder being read and a Cancel button.
#pragma once

#include "platform/folder_walk.h"

#include <QElapsedTimer>
#include <QPointer>

class QProgressDialog;

namespace platform {

// Shows nothing for a walk that ends soon; after that the window (modal, so that the
// user's clicks reach only its Cancel) and pending events every tenth of a second. Until the
// window shows, the user's input waits: a click is not taken by a window the user has not
// yet seen, while the session's end and the program interface are still served.
class QtWalkProgress final : public WalkProgress {
public:
    ~QtWalkProgress() override;
    void Begin() override;
    bool Step(const std::string& folder) override;
    void End() override;

private:
    int depth_ = 0;
    bool cancelled_ = false;
    QElapsedTimer started_, lastEvents_;
    QPointer<QProgressDialog> window_;
};

}  // namespace platform

// The roll-up button of a tool window. Window managers own the caption bar, so the
// button sits at the top right of the client area. Rolled up, the window keeps only
// RemainHeight pixels of its client area (never less than the button, so it can be
// rolled down again); its unrolled size stays the window's size of record (UnrolledSize,
// for storing its place) and rolling down restores it exactly.
#pragma once

#include <QObject>
#include <QSize>

#include <functional>

class QLayout;
class QToolButton;
class QWidget;

namespace core {

enum class TRollerMode { rmUnrolled, rmRolledUp };

class TWinRoller final : public QObject {
public:
    // window must be a top-level window (std::invalid_argument "Class of the owner is not
    // a TForm!" otherwise); the roller is its child.
    explicit TWinRoller(QWidget* window);

    bool Enabled() const { return enabled_; }
    void SetEnabled(bool value);  // false after construction; a disabled button does not roll
    bool Visible() const { return visible_; }
    void SetVisible(bool value);  // hidden: the window behaves as if it had no roller
    int RemainHeight() const { return remainHeight_; }
    void SetRemainHeight(int value);
    bool Roller() const { return rolled_; }
    // Rolls up (true) or down; nothing unless Enabled and the value differs.
    void SetRoller(bool value);
    std::function<void(TWinRoller*, TRollerMode)> OnRoller;

    // The size of the window when unrolled (its current size while unrolled).
    QSize UnrolledSize() const;
    int RolledHeight() const;
    QToolButton* Button() const { return button_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void PlaceRollButton();
    void DrawRollButton();
    QWidget* window_;
    QToolButton* button_;
    bool enabled_ = false, visible_ = true, rolled_ = false;
    int remainHeight_ = 0;
    QSize unrolledSize_, savedMinimum_, savedMaximum_;
};

// An enabled roller for a tool window; the window's layout keeps the right-hand margin
// clear for the roll button in its top right-hand corner.
TWinRoller* AddCornerRoller(QWidget& window, QLayout& layout);

}  // namespace core

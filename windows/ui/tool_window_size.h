// The height steps of the object tool windows (Track Control, Point Control): rolled up to
// a strip of 88 pixels (scaled above 96 dpi), or grown and shrunk by 20 pixels with the
// height kept in the window's settings section under "Height".
#pragma once

#include <string>

class QAbstractButton;
class QToolButton;
class QWidget;

namespace core {
class TWinRoller;
}  // namespace core

namespace windows {

class ToolWindowSize {
public:
    // Places the window from the section (default 100, 100) and sets its stored height.
    ToolWindowSize(QWidget& window, std::string section);
    static int RolledHeight();
    bool Rolled() const;
    // Rolls up or back down; Larger and Smaller work only while unrolled.
    void Roll(QToolButton& rollButton, QAbstractButton& larger, QAbstractButton& smaller);
    void Larger();
    void Smaller();
    void SavePosition() const;

private:
    void StoreHeight(int height);
    QWidget& window_;
    std::string section_;
    core::TWinRoller* roller_;
};

}  // namespace windows

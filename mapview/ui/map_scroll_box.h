// TScrollBox1: the scrolling container of the map. Its scroll positions and ranges are
// properties clamped on writing; with NoScroll they live in the control alone and the
// scroll bars are left as they are. Scroll requests are reported before they act, with
// the position open to change, and the background is only erased once asked for.
#pragma once

#include <QAbstractScrollArea>

#include <functional>
#include <vector>

class QScrollBar;

namespace mapview {

// The scroll request codes, numbered as the system numbers them.
enum TScrollCode {
    scLineUp = 0, scLineDown = 1, scPageUp = 2, scPageDown = 3, scPosition = 4,
    scTrack = 5, scTop = 6, scBottom = 7, scEndScroll = 8,
};

class TScrollBox1 : public QAbstractScrollArea {
public:
    using ScrollEvent = std::function<void(TScrollBox1* sender, TScrollCode code, int& scrollPos)>;

    explicit TScrollBox1(QWidget* parent = nullptr);

    ScrollEvent OnVScroll;
    ScrollEvent OnHScroll;
    std::function<void(TScrollBox1* sender)> OnPaint;
    // The wheel turned over the map; the window decides what it scrolls.
    std::function<void(QWheelEvent* event)> OnMouseWheel;
    // The view moved (scroll bars, positions set, keys), after the move.
    std::function<void()> OnScrolled;

    int vPosition();
    int hPosition();
    int vRange();
    int hRange();
    void setVPosition(int value);
    void setHPosition(int value);
    void setVRange(int value);
    void setHRange(int value);
    bool NoScroll() const { return noScroll_; }
    // The window paints what it shows by itself: the bars, which would scroll nothing, are hidden.
    void setNoScroll(bool value);
    // Off until a map is opened or a calibration starts; the program never turns it off.
    bool EraseBackground() const { return eraseBackground_; }
    void setEraseBackground(bool value);

    // Line step of both scroll bars.
    void SetLineStep(int pixels);
    // Children that fill the client area (the map paint boxes) instead of scrolling.
    void AddClientAligned(QWidget* child);
    // Runs a scroll request as the scroll bar would: reported first, then acted on.
    void Scroll(Qt::Orientation axis, TScrollCode code);

    int ClientWidth() const;
    int ClientHeight() const;

protected:
    void scrollContentsBy(int dx, int dy) override;
    void resizeEvent(QResizeEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    void ApplyRange(Qt::Orientation axis);
    void OnBarAction(Qt::Orientation axis, int action);
    QScrollBar* Bar(Qt::Orientation axis) const;
    void LayoutClientAligned();

    // Stored values, and the ranges last given to the scroll bars.
    int vPos_ = 0, hPos_ = 0, vRange_ = 0, hRange_ = 0;
    int barVRange_ = 0, barHRange_ = 0;
    bool noScroll_ = false;
    bool eraseBackground_ = false;
    bool reporting_ = false;
    std::vector<QWidget*> clientAligned_;
};

}  // namespace mapview

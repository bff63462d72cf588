// The frame the map window lives in: the scroll box, the three stacked map boxes, the
// zoom box, the map menus, the cursor line and the status panels. The main window
// implements it; the map window reaches the frame only through it.
#pragma once

#include <string>

class QComboBox;
class QMenu;
class QWidget;

namespace mapview {
class TScrollBox1;
}  // namespace mapview

namespace mapview {

class MapFrame {
public:
    virtual ~MapFrame() = default;

    // The top-level window: the map window filters its keys and finds its panels there.
    virtual QWidget& FrameWindow() = 0;
    // mode 'd' draws (erasing the line before), 'r' erases the remembered line, 'e'
    // forgets it.
    virtual void DrawCursorLine(char mode, double lat1, double lon1, double lat2, double lon2) = 0;
    virtual void SetStatusText(int panel, const std::string& text) = 0;
    virtual std::string StatusText(int panel) const = 0;
    // The cursor number over the map (the program's cursor table).
    virtual int Map3Cursor() const = 0;
    virtual void SetMap3Cursor(int number) = 0;

    mapview::TScrollBox1* ScrollBox1 = nullptr;
    QWidget* map1 = nullptr;   // the map image
    QWidget* map2a = nullptr;  // overlays
    QWidget* Map3 = nullptr;   // takes the mouse
    QComboBox* ZoomCombo = nullptr;
    QMenu* GpsObjectMenu = nullptr;  // the menu of an object on the map
    QMenu* MapMenu = nullptr;        // the menu of the map itself
    // No key is held over the window (the cursor line is drawn only then).
    bool KeysReleased = true;
};

// The frame of the program's map window once there is one, else nullptr.
MapFrame* CurrentMapFrame();
void SetCurrentMapFrame(MapFrame* frame);

}  // namespace mapview

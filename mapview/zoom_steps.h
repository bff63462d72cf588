// Zoom arithmetic of the map window: the zoom texts offered for each kind of image, the
// zoom value a box text settles to, stepping through the list, and the scroll position
// that keeps the map point at the window centre where it was.
#pragma once

#include <string>
#include <vector>

namespace mapview {

// What the zoom list depends on: the open image kind and its size.
struct ZoomListSource {
    bool fromKvf2Levels = false;
    std::vector<double> kvf2Levels;  // percent of each level, level 0 first
    bool fromKvfLevels = false;
    std::vector<double> kvfLevels;
    bool mrsid = false;       // a MrSID image, either mode
    bool bandImage = false;   // a TIFF, BSB/NOS chart or KVF image (not MrSID)
    bool nzOrRik = false;     // a New Zealand tile map or a RIK map
    int imageWidth = 0, imageHeight = 0;
};

// The zoom box items, in order.
std::vector<std::string> ZoomListTexts(const ZoomListSource& source);

struct ZoomSetting {
    double percent = 100.0;
    double scaleFactor = 1.0;  // image pixels per screen pixel
    bool textReset = false;    // the box text must become "100"
};
// The zoom a box text gives. integerStepReader: a TIFF, chart or MrSID band reader is
// open, which sub-samples by whole steps at or below 100 %.
ZoomSetting SettleZoom(const std::string& text, bool integerStepReader);

// The item a zoom step selects, or -1 when the step changes nothing. selected = -1 when
// the box text is none of the items (the step then starts from "100").
int ZoomStepIndex(const std::vector<std::string>& items, int selected, bool zoomIn);

// Scroll position on one axis after a zoom: the point at the window centre stays there.
// The result is not clamped (the scroll box clamps it).
int CentredPositionAfterZoom(int oldPosition, int oldRange, int newRange, int clientSize);

}  // namespace mapview

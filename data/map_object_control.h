// The on-map control of a waypoint, event, map feature, map comment, track point or
// point: the map window implements this interface; the object stores only hold it.
#pragma once

#include <string>

namespace data {

struct TTrackPointRec;
struct PointRecord;

enum class MapObjectKind { Waypoint, Event, MapFeature, MapComment, TrackPoint, Point, Other };

class MapObjectControl {
public:
    virtual MapObjectKind Kind() const = 0;
    // Slot number of the object (waypoint, event, feature and comment controls).
    virtual int Tag() const = 0;
    // The point record behind a track-point or point control; null for other kinds.
    virtual TTrackPointRec* TrackPoint() const = 0;
    virtual PointRecord* Point() const = 0;

    virtual void SetHint(const std::string& hint) = 0;
    virtual void SetVisible(bool visible) = 0;
    // False once hidden (the popup's Hide, the View menu): the user no longer sees it.
    virtual bool Visible() const = 0;
    virtual int Width() const = 0;
    virtual int Height() const = 0;
    // Top-left corner in map window pixels.
    virtual void SetPosition(int left, int top) = 0;
    // Waypoint controls: shows or hides the name label and re-places it after a move.
    virtual void SetCaptionVisible(bool visible) = 0;
    virtual void RefreshCaption() = 0;

    // Frees the control; the caller forgets its pointer afterwards.
    virtual void Release() = 0;

protected:
    ~MapObjectControl() = default;
};

// Releases the control when there is one and sets the pointer to none.
inline void FreeControl(MapObjectControl*& control)
{
    if (control) {
        MapObjectControl* c = control;
        control = nullptr;
        c->Release();
    }
}

}  // namespace data

// A window's place is where its frame's top-left corner is, as the settings keep it. The
// window system draws the frame only some time after a window first shows, and until then
// Qt knows no frame: these steps work out the frame's place with the last frame seen for
// the one not drawn yet (or, with none seen, ask the window system to put the frame there),
// so that a window goes where its frame belongs at once, not where a later frame event
// would have to correct it, whatever the machine's load.
#pragma once

#include <QMargins>
#include <QPoint>
#include <QSize>

#include <string>

class QWidget;

namespace core {

// True when margins Qt reports round a window's client area are a frame the window system
// drew. Asked while the window manager is still building the frame, Qt measures the client
// area at the frame's corner (no left or top edge) or inside a frame not yet grown round it
// (an edge below zero), and keeps that until the next geometry event: such margins are no
// frame, or a window placed or centred with them lands a title bar too high or at the
// screen's centre.
bool IsDrawnFrame(const QMargins& margins);
// True when the window wears a frame the window system drew.
bool HasDrawnFrame(const QWidget& window);

// Where the window's frame is, or will be once the window system has drawn it.
QPoint FramePlace(const QWidget& window);
// The frame's size, or the one it will have: the window's size within the frame it has or
// will wear.
QSize FrameSize(const QWidget& window);
// Puts the window's frame there: the client area goes inside it by the frame's margins.
void MoveFrameTo(QWidget& window, QPoint place);
// Puts the window's frame in the middle of its screen; if the frame the window system
// draws differs from the one expected, the window is centred again with it.
void CentreFrame(QWidget& window);

// Moves the window to the place kept in the section, or to the one the placement rule
// gives (the default place without a rule). A place beyond the screen, or one that would
// leave the title bar off it, gives 100, 100. Only the title bar is kept on the screen here:
// the window has its size only when it shows (the form owner pulls its windows wholly onto
// the screen then).
void RestoreFormPlace(QWidget& window, const std::string& section, int defaultLeft, int defaultTop);
// Keeps the frame's place in the section (and the window's size, as the settings file did).
// A place with the title bar off the screen is not kept.
void SaveFormPlace(const QWidget& window, const std::string& section);
// Keeps the frame's place and the client area's size (the keys of WindowPlace), unless the
// title bar is off the screen. A window rolled up keeps its unrolled size.
void SaveFormPlaceAndSize(const QWidget& window, const std::string& section);

}  // namespace core

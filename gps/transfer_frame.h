// The frame every receiver transfer command runs in: the loaded-map check, the
// confirmation, the hourglass, the make's menu disabled, the link opened, the stop
// window shown, and at the end (also after a failure) the link closed and everything
// restored. Shared by the transfer commands of every receiver make, with the checked
// write of their packets.
#pragma once

#include <functional>
#include <string>

namespace gps {

// What a transfer shows and locks in the windows; the main window installs it.
class TransferView {
public:
    virtual ~TransferView() = default;
    virtual void ShowStopWindow(bool shown) = 0;
    // The configured make's receiver menu ("Garmin", "Lowrance" ...).
    virtual void EnableMakeMenu(bool enabled) = 0;
};
void InstallTransferView(TransferView* view);  // not owned; nullptr: nothing shown
TransferView& CurrentTransferView();

struct TransferFrame {
    bool checkMap = true;        // without a loaded map nothing happens
    std::string confirmation;    // empty: none
    bool yesNo = false;          // Yes and No buttons instead of OK and Cancel
    std::function<void()> confirmed;  // runs after the map check and a positive answer, if asked (clearing a store)
    std::function<bool()> open;  // opens the link; false ends the command
    std::function<void()> close;  // closes the link
    bool stopWindow = true;
    bool redraw = false;  // the command changed stored data
};

// Runs the body inside the frame; false when the frame ended before the body ran.
bool RunTransfer(const TransferFrame& frame, const std::function<void()>& body);

// "Failure to" and the step's description, captioned "GPS Communication Failure": a step
// that got no answer or could not send.
void ShowFailureTo(const std::string& description);
// The end text of a download, with the records the stores could not take:
// "Waypoints Received (3 skipped)".
std::string WithSkipped(const char* text, int skipped);
// The end text of a download that failed part way: the failed step and the records kept,
// "Get Waypoint Error - 3 Waypoints taken".
std::string IncompleteText(const char* step, int taken, const char* records);
// Writes the bytes to the GPS port; when not every byte went out it shows "Failure to"
// and the step's description (unless silent) and answers false.
bool CheckedGpsWrite(const std::string& bytes, const std::string& description, bool silent = false);

// Texts of the transfer commands of every make: status panel 0, a resource text, and
// "<what> <n> <after>" from two resource texts.
void ShowTransferStatus(const std::string& text);
std::string TransferText(const char* text);
std::string NumberedText(const char* what, int n, const char* after);

}  // namespace gps

// The transfer frame of the receiver commands.
#include "gps/transfer_frame.h"
#include "platform/hook.h"

#include "core/globals.h"
#include "data/object_stores.h"
#include "gps/serial_link.h"
#include "platform/dialogs.h"

namespace gps {

namespace {
// No main window: a transfer shows no stop window and locks no menu.
class NoTransferWindows final : public TransferView {
public:
    void ShowStopWindow(bool) override {}
    void EnableMakeMenu(bool) override {}
};

// No reset: an idle stand-in, which keeps no values
NoTransferWindows idleView;
TransferView* installedView = nullptr;
}  // namespace

namespace {
const platform::HostWatch watchedTransferView{"InstallTransferView", installedView};
}  // namespace
void InstallTransferView(TransferView* view) { installedView = view; }
// Never null: without an installed view the idle one takes the calls, so callers need no check.
TransferView& CurrentTransferView() { return installedView ? *installedView : idleView; }

// Everything locked here is released on each way out: a failed open, a body that throws and a
// normal end. True says only that the body ran to its end, not that the transfer succeeded; the
// body has to report its own failures.
bool RunTransfer(const TransferFrame& frame, const std::function<void()>& body)
{
    if (frame.checkMap && !data::CheckMapLoaded()) return false;
    if (!frame.confirmation.empty()) {
        const platform::ModalResult answer =
            platform::MessageDlg(core::ResourceString(frame.confirmation), platform::MsgDlgType::Confirmation,
                                 frame.yesNo ? platform::mbYesNo : platform::mbOKCancel);
        // A refusal returns before the cursor and the menu are changed, so there is nothing to
        // restore yet.
        if (answer != platform::ModalResult::Ok && answer != platform::ModalResult::Yes) return false;
    }
    // Runs before the link is opened, so what it does stays done even when open then fails.
    if (frame.confirmed) frame.confirmed();  // each transfer gives only the steps it has
    // Fetched once, so the view that is locked is also the one restored, even if another is
    // installed during the transfer.
    TransferView& view = CurrentTransferView();
    data::StoreStatus().ProcessMessages();
    data::StoreStatus().SetBusyCursor(true);
    view.EnableMakeMenu(false);
    auto restore = [&] {
        view.EnableMakeMenu(true);
        data::StoreStatus().SetBusyCursor(false);
    };
    // Neither close nor the stop window is involved on this path: close is not called after a
    // failed open, so open must itself release what it had taken.
    if (frame.open && !frame.open()) {
        restore();
        return false;
    }
    if (frame.stopWindow) view.ShowStopWindow(true);
    try {
        body();
    } catch (...) {
        // Same order as the normal end: link, stop window, then menu and cursor. The exception
        // goes on to the caller, and the redraw is left out.
        if (frame.close) frame.close();  // each transfer gives only the steps it has
        if (frame.stopWindow) view.ShowStopWindow(false);
        restore();
        throw;
    }
    if (frame.close) frame.close();  // each transfer gives only the steps it has
    if (frame.stopWindow) view.ShowStopWindow(false);
    restore();
    // Comes last, when the menu and the cursor are already back to normal.
    if (frame.redraw) data::StoreMapView().RedrawMapObjects();
    return true;
}

void ShowFailureTo(const std::string& description)
{
    platform::Dialogs().MessageDlg(core::ResourceString("Failure to") + " " + description,
                                   platform::MsgDlgType::Information, platform::mbOK,
                                   core::ResourceString("GPS Communication Failure"));
}

std::string WithSkipped(const char* text, int skipped)
{
    const std::string done = core::ResourceString(text);
    // With nothing skipped the plain text is returned, without brackets.
    return skipped ? done + " (" + std::to_string(skipped) + " " + core::ResourceString("skipped") + ")" : done;
}

std::string IncompleteText(const char* step, int taken, const char* records)
{
    return core::ResourceString(step) + " - " + std::to_string(taken) + " " + core::ResourceString(records) + " " +
           core::ResourceString("taken");
}

bool CheckedGpsWrite(const std::string& bytes, const std::string& description, bool silent)
{
    if (WriteGpsPort(bytes)) return true;
    // Silent drops only the message; the caller still gets false and must stop or go on by itself.
    if (!silent) ShowFailureTo(description);
    return false;
}

void ShowTransferStatus(const std::string& text) { data::StoreStatus().SetStatusText(0, text); }

std::string TransferText(const char* text) { return core::ResourceString(text); }

std::string NumberedText(const char* what, int n, const char* after)
{
    return TransferText(what) + " " + std::to_string(n) + " " + TransferText(after);
}

}  // namespace gps

// The overview image of maps drawn tile by tile.
#include "mapview/map_view_image.h"

#include "core/globals.h"
#include "mapview/overview_thumbnail.h"
#include "platform/dialogs.h"

#include <filesystem>

namespace mapview {

// Makes sure a map has a finished overview image on disk. EnsureMapViewImage returns early if
// there is one; otherwise it asks this question, prepares a background bitmap, lets the runner
// draw into it and saves the result under a name that tells finished from unfinished.
std::string CreateMapViewQuestion()
{
    using core::ResourceString;
    return ResourceString("The Image for \"MapView\" needs to be created") + "\n\n" +
           ResourceString("This will take considerable time.") + "\n\n" + ResourceString("Do you want to create it now?");
}

MapViewImageOutcome EnsureMapViewImage(const images::MapViewImageJob& job, MapViewImageRunner& runner)
{
    namespace fs = std::filesystem;
    const std::string done = ThumbnailFileName(job.mapFile, ".mvh");
    const std::string partial = ThumbnailFileName(job.mapFile, ".mvt");
    std::error_code error;
    // A job without a map file also counts as Present, so no question is asked.
    if (job.mapFile.empty() || fs::exists(done, error)) return MapViewImageOutcome::Present;
    const bool create = platform::MessageDlg(CreateMapViewQuestion(), platform::MsgDlgType::Confirmation,
                                             platform::mbYesNo) == platform::ModalResult::Yes;
    const ThumbnailSize size = OverviewThumbnailSize(job.width, job.height);
    images::Bitmap thumbnail;
    if (size.width == 0 || !images::CreateViewBackground(thumbnail, size.width, size.height))
        return MapViewImageOutcome::Failed;
    // After a No the runner is not called, and the bare background is saved below. A 10000 pixel
    // map on a 500 pixel thumbnail gives scale 20.
    const bool completed = create && runner.Run(job, thumbnail, double(job.width) / size.width);
    if (!completed) {
        SaveThumbnail(thumbnail, partial);
        return create ? MapViewImageOutcome::Cancelled : MapViewImageOutcome::Declined;
    }
    if (!SaveThumbnail(thumbnail, done)) return MapViewImageOutcome::Failed;
    // The unfinished image goes only once the finished one is saved.
    fs::remove(partial, error);
    return MapViewImageOutcome::Completed;
}

}  // namespace mapview

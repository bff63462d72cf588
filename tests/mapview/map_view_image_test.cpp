// The overview image of a map drawn tile by tile: asked for only while no ".mvh" exists,
// kept as ".mvh" when drawn, as ".mvt" when declined or cancelled.
#include "mapview/map_view_image.h"

#include "images/bmp.h"
#include "platform/scripted_dialogs.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

namespace mapview {
namespace {

namespace fs = std::filesystem;

// Runs the drawing directly, as the progress window does, cancelled when asked.
struct DirectRunner : MapViewImageRunner {
    bool cancel = false;
    int runs = 0;
    double scale = 0;
    bool Run(const images::MapViewImageJob& job, images::Bitmap& target, double s) override
    {
        struct Progress : images::TileProgress {
            bool cancel;
            void ShowRow(int, int) override {}
            bool Cancelled() override { return cancel; }
        } progress;
        progress.cancel = cancel;
        ++runs;
        scale = s;
        job.draw(target, s, progress);
        return !cancel;
    }
};

struct MapViewImage : ::testing::Test {
    fs::path dir = fs::temp_directory_path() / ("trovim_mvh_" + std::to_string(::getpid()));
    platform::ScriptedDialogs dialogs;
    DirectRunner runner;
    images::MapViewImageJob job;

    void SetUp() override
    {
        fs::remove_all(dir);
        fs::create_directories(dir);
        job.mapFile = (dir / "sheet.map").string();
        job.width = 6000, job.height = 2000;
        job.draw = [](images::Bitmap& target, double, images::TileProgress&) {
            for (int y = 0; y < target.height; ++y) target.Row(y)[0] = 7;  // a mark of the drawing
        };
    }
    void TearDown() override { fs::remove_all(dir); }
    bool Exists(const char* extension) const { return fs::exists(dir / (std::string("sheet") + extension)); }
};

TEST_F(MapViewImage, DecliningLeavesAnMvtAndAsksAgain)
{
    dialogs.messageAnswers = {platform::ModalResult::No, platform::ModalResult::No};
    EXPECT_EQ(EnsureMapViewImage(job, runner), MapViewImageOutcome::Declined);
    EXPECT_TRUE(Exists(".mvt"));
    EXPECT_FALSE(Exists(".mvh"));
    EXPECT_EQ(runner.runs, 0);
    EXPECT_EQ(EnsureMapViewImage(job, runner), MapViewImageOutcome::Declined);
    ASSERT_EQ(dialogs.asked.size(), 2u);
    EXPECT_EQ(dialogs.asked[0].text, CreateMapViewQuestion());
}

TEST_F(MapViewImage, ACancelledDrawingIsKeptAsMvt)
{
    dialogs.messageAnswers = {platform::ModalResult::Yes};
    runner.cancel = true;
    EXPECT_EQ(EnsureMapViewImage(job, runner), MapViewImageOutcome::Cancelled);
    EXPECT_TRUE(Exists(".mvt"));
    EXPECT_FALSE(Exists(".mvh"));
}

TEST_F(MapViewImage, ACompletedDrawingIsKeptAsMvhAndNotAskedAgain)
{
    dialogs.messageAnswers = {platform::ModalResult::No, platform::ModalResult::Yes};
    EnsureMapViewImage(job, runner);
    ASSERT_TRUE(Exists(".mvt"));
    EXPECT_EQ(EnsureMapViewImage(job, runner), MapViewImageOutcome::Completed);
    EXPECT_FALSE(Exists(".mvt"));
    ASSERT_TRUE(Exists(".mvh"));
    EXPECT_DOUBLE_EQ(runner.scale, 20.0);  // 6000 image pixels over 300
    // A map wider than high: 300 pixels wide, its shape kept.
    const images::Bitmap saved = images::BmpLoadFromFile((dir / "sheet.mvh").string());
    EXPECT_EQ(saved.width, 300);
    EXPECT_EQ(saved.height, 100);
    EXPECT_EQ(EnsureMapViewImage(job, runner), MapViewImageOutcome::Present);
    EXPECT_EQ(dialogs.asked.size(), 2u);
}

}  // namespace
}  // namespace mapview

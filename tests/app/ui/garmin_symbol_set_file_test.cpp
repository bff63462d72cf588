// The Garmin symbol set creator, opened from the configuration window of the running
// program, and its set file: a file that exists but cannot be read is never written
// again from what little was read of it.
#include "app/ui/config_form.h"
#include "core/command_registry.h"
#include "core/garmin_symbol_sets_file.h"
#include "gps/ui/garmin_symbol_set_window.h"
#include "platform/cp1252.h"
#include "tests/support/program_fixture.h"

#include "ui_fmConfig.h"
#include "ui_fmGarminSymbolCreate.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;

class GarminSymbolSetFileTest : public testsupport::ProgramTest {
protected:
    // File > Configuration, the Garmin make, "Create": act runs in the open creator, which
    // is closed after it, and the configuration is cancelled.
    void InCreator(const std::function<void(gps::TfmGarminSymbolCreate&)>& act)
    {
        OnNext<app::TfmConfig>([act](app::TfmConfig& config) {
            const int garmin = config.ui->cGpsMake->findText("Garmin");
            ASSERT_GE(garmin, 0);
            config.ui->cGpsMake->setCurrentIndex(garmin);
            emit config.ui->cGpsMake->activated(garmin);
            OnNext<gps::TfmGarminSymbolCreate>([act](gps::TfmGarminSymbolCreate& creator) {
                act(creator);
                creator.ui->bClose->click();
            });
            config.ui->bSymbolSetCreate->click();
            config.ui->bCancel->click();
        });
        ASSERT_TRUE(core::RunCommand("Configuration1Click"));
    }
};

// The set file is read when the creator opens; by the time of Save and Delete it cannot be
// read: a link to a folder, or to a file whose every read fails (the memory file of this
// process, unreadable even for the superuser). Either click says so and leaves the file.
TEST_F(GarminSymbolSetFileTest, AnUnreadableSetFileStopsSaveAndDeleteWithAMessage)
{
    const std::string sets = Path("GarminSymbolSets.dat");
    const fs::path folderTarget = Path("elsewhere");
    fs::create_directories(folderTarget);
    for (const fs::path& target : {folderTarget, fs::path("/proc/self/mem")}) {
        SCOPED_TRACE(target.string());
        fs::remove(sets);
        std::ofstream(sets, std::ios::binary)
            << ";Trovimapper\r\n;Garmin Symbol sets\r\nname = Boat\r\n1,2,\r\n########\r\nname = Car\r\n3,\r\n########\r\n";
        dialogs.asked.clear();
        InCreator([&](gps::TfmGarminSymbolCreate& creator) {
            ASSERT_GE(creator.ui->cGpsSymbolSet->findText("*Boat"), 0) << "the sets were read at the start";
            fs::remove(sets);
            fs::create_symlink(target, sets);
            creator.ui->cGpsSymbolSet->setCurrentIndex(creator.ui->cGpsSymbolSet->findText("*Boat"));
            creator.ui->bDelete->click();
            creator.ui->cNewName->setText("Walk");
            creator.ui->bSaveSet->click();
        });
        const std::string message = "Cannot open file " + platform::PathInMessage(sets);
        EXPECT_EQ(dialogs.Texts(), (std::vector<std::string>{message, message}));
        EXPECT_TRUE(fs::is_symlink(sets)) << "the file was replaced";
        EXPECT_EQ(fs::read_symlink(sets), target);
        EXPECT_TRUE(fs::is_empty(folderTarget));
    }
    // Readable again, the file keeps both sets through a Save of a third one.
    fs::remove(sets);
    std::ofstream(sets, std::ios::binary) << "name = Boat\r\n1,2,\r\n########\r\nname = Car\r\n3,\r\n########\r\n";
    InCreator([](gps::TfmGarminSymbolCreate& creator) {
        creator.ui->cNewName->setText("Walk");
        creator.ui->bSaveSet->click();
    });
    std::vector<std::string> names;
    for (const core::GarminSymbolSet& set : core::ReadGarminSymbolSets(sets)) names.push_back(set.Name);
    EXPECT_EQ(names, (std::vector<std::string>{"Boat", "Car", "Walk"}));
}

}  // namespace

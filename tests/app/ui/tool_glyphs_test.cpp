// Every tool button of the main tool bar and the file panel tells what it does: a caption or
// a picture, and its hint as tooltip; the pictures draw, tell buttons apart and grey out.
#include "app/program_state.h"
#include "core/globals.h"
#include "core/menu_tables.h"
#include "app/ui/main_form.h"
#include "app/ui/tool_glyphs.h"
#include "tests/support/main_form_as_built.h"

#include <QAbstractButton>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <map>

namespace {

struct ToolGlyphsFixture : testsupport::MainFormAsBuiltTest {
};

QImage Render(const QIcon& icon, int side, QIcon::Mode mode = QIcon::Normal)
{
    return icon.pixmap(QSize(side, side), 1.0, mode).toImage().convertToFormat(QImage::Format_ARGB32);
}

// Share of the picture's pixels that carry paint.
double Coverage(const QImage& image)
{
    int painted = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) painted += qAlpha(image.pixel(x, y)) > 0;
    return double(painted) / (image.width() * image.height());
}

void ExpectTellsWhatItDoes(QAbstractButton* b, const char* hint)
{
    ASSERT_NE(b, nullptr);
    EXPECT_TRUE(!b->text().isEmpty() || !b->icon().isNull()) << "blank button";
    EXPECT_EQ(b->toolTip(), QString::fromLatin1(hint));
    // Without a hint the caption has to say it all.
    if (!*hint) {
        EXPECT_FALSE(b->text().isEmpty());
    }
    if (!b->icon().isNull()) {
        EXPECT_GT(Coverage(Render(b->icon(), 24)), 0.05) << "the picture draws next to nothing";
    }
}

TEST_F(ToolGlyphsFixture, EveryMainToolButtonHasCaptionOrPictureAndTooltip)
{
    for (const core::ToolButtonDef& def : core::MainToolbarTable()) {
        // The combo shows its zoom; the two picture holders are never shown.
        if (def.kind == core::ToolKind::Combo || def.kind == core::ToolKind::Hidden) continue;
        SCOPED_TRACE(def.name);
        ExpectTellsWhatItDoes(form->Button(def.name), def.hint);
    }
}

TEST_F(ToolGlyphsFixture, EveryFilePanelButtonHasCaptionOrPictureAndTooltip)
{
    for (const core::FilePanelButtonDef& def : core::FilePanelTable()) {
        SCOPED_TRACE(def.name);
        ExpectTellsWhatItDoes(form->Button(def.name), def.hint);
    }
}

TEST_F(ToolGlyphsFixture, PicturesOfDifferentButtonsDiffer)
{
    // Buttons shown by their picture alone must not look alike.
    std::map<QByteArray, std::string> seen;
    for (const core::ToolButtonDef& def : core::MainToolbarTable()) {
        if (*def.caption || def.kind == core::ToolKind::Combo) continue;
        const QImage image = Render(app::ToolGlyph(def.name), 24);
        const QByteArray bytes(reinterpret_cast<const char*>(image.constBits()), image.sizeInBytes());
        const auto [it, added] = seen.emplace(bytes, def.name);
        EXPECT_TRUE(added) << def.name << " looks like " << it->second;
    }
}

TEST(ToolGlyphs, PicturesScaleAndGreyOutWhenDisabled)
{
    const QIcon icon = app::ToolGlyph("bWaypoint");
    ASSERT_FALSE(icon.isNull());
    // Drawn afresh at each size: a large picture covers as much of its square as a small one.
    EXPECT_NEAR(Coverage(Render(icon, 64)), Coverage(Render(icon, 16)), 0.08);
    const QImage grey = Render(icon, 24, QIcon::Disabled);
    for (int y = 0; y < grey.height(); ++y)
        for (int x = 0; x < grey.width(); ++x) {
            const QRgb px = grey.pixel(x, y);
            if (qAlpha(px) == 0) continue;
            ASSERT_LE(std::abs(qRed(px) - qBlue(px)) + std::abs(qGreen(px) - qBlue(px)), 6) << x << "," << y;
        }
    EXPECT_TRUE(app::ToolGlyph("noSuchButton").isNull());
    EXPECT_FALSE(app::HasToolGlyph("noSuchButton"));
}

TEST(ToolGlyphs, CommandPicturesNameDrawnGlyphs)
{
    // Every named picture of the user tool bar's commands exists as a drawing.
    for (int list : {1, 2})
        for (int index = 0; index < 60; ++index) {
            const QString name = app::CommandGlyphName(list, index);
            if (!name.isEmpty()) {
                EXPECT_TRUE(app::HasToolGlyph(name)) << list << "/" << index << " " << name.toStdString();
            }
        }
    EXPECT_TRUE(app::CommandGlyphName(1, -1).isEmpty());
}

}  // namespace

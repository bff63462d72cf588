// LoadMapImage: blank and named-size images, unsupported kinds, failed loads, plug-ins
// (through a fake library), the ".ecwp" indirection; and the run-time library readers
// (ECW, MrSID, Maptech) through fake back ends, with PCX tiles made by ImageMagick.
#include "core/globals.h"
#include "core/string_helpers.h"
#include "images/ecw.h"
#include "images/image_error.h"
#include "images/map_image_loader.h"
#include "images/mrsid.h"
#include "images/pcx.h"
#include "images/plain_bitmap_abi.h"
#include "images/rml.h"
#include "platform/library_loader.h"
#include "platform/scripted_dialogs.h"
#include "tests/images/images_test_util.h"
#include "tests/support/kvf_test_writer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include "tests/support/idle_hosts.h"
#include "tests/support/tool_output.h"

using namespace images;

namespace {

// The tests load images by file name and check what this leaves behind: the size in the map
// session, the loaded bitmap and reader, the calls made to the host and the texts of the dialogs.
// Fakes take the place of the plug-in, ECW, MrSID and Maptech libraries and record what they were
// asked for, so window and tile arithmetic can be checked without the real ones. Host, library
// opener and back ends are installed globally by pointer or function, so they must be taken out
// again before the next test. The PCX test instead compares the decoder with ImageMagick's reading
// of the same file.
struct RecordingHost : testing_support::IdleImageHost {
    // The -1 is a size no load would set, so a missing call cannot pass for a correct one.
    int scrollWidth = -1, scrollHeight = -1;
    bool noScroll = false;
    // Keeps the calls in order, so a test can check that the cursor was switched on and then off
    // again.
    std::vector<bool> busy;
    void SetScrollRanges(int w, int h) override { scrollWidth = w, scrollHeight = h; }
    void SetBusyCursor(bool on) override { busy.push_back(on); }
    void SetNoScroll(bool on) override { noScroll = on; }
};

// Gives each test a fresh host, dialogs and directory, and clears the global state that loading an
// image leaves behind.
struct LoaderFixture : ::testing::Test {
    imagestest::ScratchDir dir;
    platform::ScriptedDialogs dialogs;
    RecordingHost host;
    void SetUp() override
    {
        InstallMapImageHost(&host);
        // The zoom belongs to the session, not the fixture, and scales the scroll ranges, so a
        // value left by an earlier test would change the results.
        core::TheMapSession().ZoomPercent = 100;
    }
    // GoogleTest runs this even when an ASSERT has ended the test early, so the host pointer does
    // not outlive the fixture it points into.
    void TearDown() override
    {
        ResetState();
        InstallMapImageHost(nullptr);
        platform::InstallLibraryOpener({});
        InstallEcwBackend(nullptr);
    }
};

// The picture a fake import plug-in hands over.
struct FakePicture {
    // Two rows of 4 bytes for a picture 3 pixels wide; the fourth byte of each row is padding. The
    // members are static because the plug-in's functions are called through plain pointers,
    // without an object.
    static inline std::uint8_t pixels[4 * 2]{1, 2, 3, 4, 5, 6, 7, 8};
    static inline TrovimPlainBitmap picture{};
    // Makes the plug-in return a null picture, as one that cannot read the file.
    static inline bool fail = false;
};

// File information of a three-band image of the size.
EcwFileInfo Sized(int width, int height)
{
    EcwFileInfo info;
    info.width = width;
    info.height = height;
    info.bands = 3;
    return info;
}

// A fake ECW library: an image whose pixel (x, y) is blue x, green y, red 7.
struct FakeEcw : EcwBackend {
    // A test can change this between opens to present an image of another size.
    EcwFileInfo size = Sized(4000, 3000);
    std::string opened;
    EcwWindow lastWindow{};
    int line = 0;
    // The fake itself serves as the view handle: not null, and nothing to release on close.
    void* OpenFileView(const std::string& name, EcwFileInfo& info) override
    {
        opened = name;
        info = size;
        return this;
    }
    // Keeps the window for the tests to inspect and starts again at the first line, since the
    // lines that follow belong to the new window.
    bool SetFileView(void*, int, int l, int t, int r, int b, int w, int h) override
    {
        lastWindow = {l, t, r, b, w, h};
        line = 0;
        return true;
    }
    // Delivers the next line, three bytes per pixel in the order blue, green, red. The colours
    // count up from the window's left and top by one per output pixel, whatever the reduction, and
    // wrap at 256.
    bool ReadViewLineBGR(void*, std::uint8_t* out) override
    {
        for (int x = 0; x < lastWindow.outWidth; ++x) {
            out[3 * x] = std::uint8_t(lastWindow.left + x);
            out[3 * x + 1] = std::uint8_t(lastWindow.top + line);
            out[3 * x + 2] = 7;
        }
        ++line;
        return true;
    }
    void CloseFileView(void*) override {}
};

}  // namespace

TEST_F(LoaderFixture, BlankNamedAndUnsupportedImages)
{
    ASSERT_TRUE(LoadMapImage("newblank", false, 0));
    EXPECT_EQ(core::TheMapSession().MapImageWidth, 2500);
    EXPECT_EQ(core::TheMapSession().MapImageHeight, 1250);
    EXPECT_TRUE(host.noScroll);
    // The blank image is not one flat colour: its index is 0 in the top row and 255 in the bottom
    // row.
    EXPECT_EQ(LoadedImageState().bitmap.Row(0)[0], 0);
    EXPECT_EQ(LoadedImageState().bitmap.Row(1249)[0], 255);

    ASSERT_TRUE(LoadMapImage("", false, 0));
    EXPECT_EQ(core::TheMapSession().MapImageHeight, 1395);
    // The host keeps the last value it was given, so this shows that the next load took back the
    // flag set by the blank image.
    EXPECT_FALSE(host.noScroll);
    EXPECT_EQ(imagestest::Colour(LoadedImageState().bitmap, 5, 5), (Rgb{255, 255, 255}));

    ASSERT_TRUE(LoadMapImage("640x480.xxx", false, 0));
    EXPECT_EQ(core::TheMapSession().MapImageWidth, 640);
    EXPECT_EQ(core::TheMapSession().MapImageHeight, 480);
    // The size is read from the file name behind the directory, and a side that is too large is
    // cut to the limit instead of failing the load.
    ASSERT_TRUE(LoadMapImage(dir / "99999999x20.xxx", false, 0));
    EXPECT_EQ(core::TheMapSession().MapImageWidth, kMaxNamedImageSide);

    core::TheMapSession().ZoomPercent = 25;
    ASSERT_TRUE(LoadMapImage("10000x8.xxx", false, 0));
    // Scroll ranges follow the zoom: 10000 * 25 / 100 = 2500 and 8 * 25 / 100 = 2.
    EXPECT_EQ(host.scrollWidth, 2500);
    EXPECT_EQ(host.scrollHeight, 2);

    // An unknown extension is reported, but the load still succeeds with an image 2500 pixels
    // wide, unlike a known kind that cannot be read. The message shows the extension in capitals.
    ASSERT_TRUE(LoadMapImage(dir / "map.abc", false, 0));
    EXPECT_TRUE(LoadedImageState().loaded);
    EXPECT_EQ(core::TheMapSession().MapImageWidth, 2500);
    EXPECT_EQ(dialogs.Texts().back(), "The image type .ABC is not supported in this Version");
}

TEST_F(LoaderFixture, KindsOpenTheirReadersAndFailuresSaySo)
{
    const std::string kvf = dir / "map.kvf";
    kvftest::WriteFile(kvf, kvftest::TiledKvf({{300, 200, 100.0f, [](int x, int) { return std::uint8_t(x); }},
                                               {150, 100, 50.0f, [](int, int) { return std::uint8_t(1); }}},
                                              {10, 10, 0.0f, [](int, int) { return std::uint8_t(1); }}));
    ASSERT_TRUE(LoadMapImage(kvf, false, 0));
    ASSERT_TRUE(LoadedImageState().reader);
    EXPECT_EQ(LoadedImageState().reader->Kind(), ImageKind::Kvf);
    EXPECT_TRUE(LoadedImageState().tiledKvfLevels);
    EXPECT_EQ(core::TheMapSession().MapImageWidth, 300);
    // The stamp of the opened file is recorded, so it no longer has its default value.
    EXPECT_NE(LoadedImageState().fileStamp, TFileStamp{});

    const std::string kvf2 = dir / "map.kvf2";
    // The bytes are the same and only the extension differs, so the different kind and the scroll
    // flag below come from the name.
    std::filesystem::copy_file(kvf, kvf2);
    ASSERT_TRUE(LoadMapImage(kvf2, false, 0));
    ASSERT_TRUE(LoadedImageState().reader);
    EXPECT_EQ(LoadedImageState().reader->Kind(), ImageKind::Kvf2);
    EXPECT_TRUE(host.noScroll);

    std::vector<std::uint8_t> scrambled(200, 0);
    // The same first two bytes as the scrambled magic case of the .kvf tests; here the message has
    // to speak of a protected file.
    scrambled[0] = 0x79, scrambled[1] = 0x77;
    kvftest::WriteFile(dir / "bad.kvf", scrambled);
    EXPECT_FALSE(LoadMapImage(dir / "bad.kvf", false, 0));
    EXPECT_FALSE(LoadedImageState().loaded);
    // rfind with position 0 matches only at the start of the text, so this checks the prefix and
    // the next line looks for the reason behind it.
    EXPECT_EQ(dialogs.Texts().back().rfind("Error Loading Image", 0), 0u);
    EXPECT_NE(dialogs.Texts().back().find("protected"), std::string::npos);
    EXPECT_FALSE(LoadMapImage(dir / "missing.bmp", false, 0));

    // Long extensions open as the short ones (a TIFF and a JPEG made by ImageMagick). The
    // gradient has fewer than 256 colours: quantising it undithered first gives the same
    // files, without the slow general palette search.
    ASSERT_TRUE(testsupport::Shell(
        "convert -size 40x30 gradient:red-blue +dither -colors 256 -type Palette -write TIFF:" +
        testsupport::ShellWord(dir / "map.tiff") + " JPEG:" + testsupport::ShellWord(dir / "map.jpeg")));
    // These copies differ from the originals in case alone, which needs a file system that tells
    // the two apart.
    std::filesystem::copy_file(dir / "map.tiff", dir / "map.TIFF");
    std::filesystem::copy_file(dir / "map.jpeg", dir / "Map.Jpeg");
    for (const char* name : {"map.tiff", "map.TIFF", "map.jpeg", "Map.Jpeg"}) {
        const std::string file = dir / name;
        // The failed loads above left their messages, so the list is emptied for the check that
        // this load asks nothing.
        dialogs.asked.clear();
        ASSERT_TRUE(LoadMapImage(file, false, 0)) << name;
        EXPECT_TRUE(dialogs.asked.empty()) << name << ": " << (dialogs.asked.empty() ? "" : dialogs.Texts().back());
        EXPECT_EQ(core::TheMapSession().MapImageWidth, 40) << name;
        const Bitmap& bitmap = LoadedImageState().bitmap;
        // A bitmap left blank would have the same index in both rows.
        EXPECT_NE(bitmap.Row(0)[0], bitmap.Row(29)[0]) << name;  // red at the top, blue below
    }
}

TEST_F(LoaderFixture, PluginsComeFirstAndReportFailures)
{
    // The descriptor mixes a comment, an empty line, spaces around the comma and a long key name,
    // and all of them have to be accepted.
    std::ofstream(dir / "a.imp") << "; a plug-in\n\nExtension , jpg\nDLL, libfake.so\n";
    std::ofstream(dir / "b.imp") << "Dll,libother.so\n";
    LoadImagePlugins(dir.Path());
    int withExtension = 0;
    // b.imp names a library but no extension, so only entries that have one are counted.
    for (const auto& p : LoadedImageState().importPlugins)
        withExtension += p.extension.empty() ? 0 : 1;
    EXPECT_EQ(withExtension, 1);
    // The short key EXT works like Extension, and the text after the second comma is not part of
    // the extension.
    std::ofstream(dir / "c.imp") << "EXT, ecw , Enhanced Compressed Wavelet\n";
    LoadImagePlugins(dir.Path());
    std::vector<std::string> extensions;
    for (const auto& p : LoadedImageState().importPlugins)
        if (!p.extension.empty()) extensions.push_back(p.extension);
    // Sorted so that the check does not depend on the order in which the descriptors are found.
    std::sort(extensions.begin(), extensions.end());
    // Extensions are kept trimmed and in capitals. JPG appears once although the directory has
    // been read twice, so reading again does not add duplicates.
    EXPECT_EQ(extensions, (std::vector<std::string>{"ECW", "JPG"}));
    std::filesystem::remove(dir / "c.imp");
    LoadImagePlugins(dir.Path());

    // A class inside a function cannot have static data members, so the picture and the fail flag
    // are inherited from FakePicture.
    struct FakeLibrary : platform::SharedLibrary, FakePicture {
        static TrovimPlainBitmap* Load(const char*) { return fail ? nullptr : &picture; }
        // Nothing to release, as the picture handed out is a static object.
        static void Free(TrovimPlainBitmap*) {}
        void* Symbol(const std::string& name) override
        {
            if (name == "LoadImage")
                return reinterpret_cast<void*>(&Load);
            if (name == "FreeImage")
                return reinterpret_cast<void*>(&Free);
            return nullptr;
        }
    };
    // 3 x 2 pixels of 8 bits in rows of 4 bytes. Pixel (1, 1) is byte 4 + 1 of the array, which
    // holds 6.
    FakeLibrary::picture = {3, 2, 8, 4, {}, FakeLibrary::pixels};
    FakeLibrary::picture.palette[6][0] = 200;  // pixel (1, 1) is index 6
    std::vector<std::string> opened;
    // Records each library name asked for. The lambda refers to a local list, so it must not be
    // called once the test has returned.
    platform::InstallLibraryOpener([&](const std::string& name) -> std::unique_ptr<platform::SharedLibrary> {
        opened.push_back(name);
        return std::make_unique<FakeLibrary>();
    });
    // No such photo exists in the directory, so the load can succeed only through the plug-in. The
    // extension matches whatever its case.
    ASSERT_TRUE(LoadMapImage(dir / "photo.JPG", false, 0));
    EXPECT_TRUE(LoadedImageState().pluginLoaded);
    EXPECT_EQ(opened, std::vector<std::string>{"libfake.so"});
    EXPECT_EQ(core::TheMapSession().MapImageWidth, 3);
    EXPECT_EQ(imagestest::Colour(LoadedImageState().bitmap, 1, 1).r, 200);

    FakePicture::fail = true;
    EXPECT_FALSE(LoadMapImage(dir / "photo.jpg", false, 0));  // then the JPEG reader fails too
    const auto texts = dialogs.Texts();
    // Searched for in the whole list, because the JPEG reader that is tried next may add a message
    // after the plug-in's.
    EXPECT_NE(std::find(texts.begin(), texts.end(), "Error Loading Image  libfake.so"), texts.end());
    // The flag is static and would otherwise still be set for a later use of the fake.
    FakePicture::fail = false;
}

TEST_F(LoaderFixture, EcwThroughTheLibrary)
{
    FakeEcw ecw;
    InstallEcwBackend(&ecw);
    // The small file holds only the address of the image. The address has to reach the library
    // without the line end.
    std::ofstream(dir / "x.ecwp") << "ecwp://server/layer.ecw\r\n";
    ASSERT_TRUE(LoadMapImage(dir / "x.ecwp", false, 0));
    EXPECT_EQ(ecw.opened, "ecwp://server/layer.ecw");
    ImageReader* reader = LoadedImageState().reader.get();
    ASSERT_TRUE(reader);
    EXPECT_EQ(reader->Kind(), ImageKind::Ecw);
    EXPECT_EQ(reader->ReadMode(), ImageReadMode::Regions);
    EXPECT_EQ(core::TheMapSession().MapImageWidth, 4000);

    // Rows 100..149 of all columns at factor 2.
    const EcwWindow w = EcwRegionWindow(ecw.size, 100, 2.0, 50, 0, 0);
    // The first row counts reduced rows, so top is 100 * 2 = 200. Right and bottom are the image
    // positions of the last output pixel: 1999 * 2 = 3998 and 200 + 49 * 2 = 298. The column count
    // of 0 takes the whole width, 4000 / 2 = 2000.
    EXPECT_EQ((std::array<int, 6>{w.left, w.top, w.right, w.bottom, w.outWidth, w.outHeight}),
              (std::array<int, 6>{0, 200, 3998, 298, 2000, 50}));
    const EcwWindow half = EcwRegionWindow(ecw.size, 10, 0.5, 5, 20, 30);
    // A factor below 1 does not scale the window: left stays 20 instead of becoming 10, and the 30
    // columns asked for are delivered one to one.
    EXPECT_EQ(half.left, 20);
    EXPECT_EQ(half.outWidth, 30);

    // Lines shown on screen get the colour mode: night vision blue keeps blue only.
    Bitmap view;
    ASSERT_TRUE(view.Create(100, 10, 24));
    // Loading the image may already have switched the cursor, and only the calls of this read are
    // to be compared.
    host.busy.clear();
    ASSERT_TRUE(reader->ReadRegion(view, 3, 4, 10, 50, 1.0, {true, 1, false, 100}));
    // The fake's pixel also has red 7, so the two zeros come from the colour mode. The pixel
    // stands at view column 10, its own column in the image.
    EXPECT_EQ(imagestest::Colour(view, 10, 0), (Rgb{0, 0, 10}));
    EXPECT_EQ(host.busy, (std::vector<bool>{true, false}));  // the hourglass while the region is decoded

    Bitmap rect = EcwReadRect(dir / "y.ecw", 3500, 0, 1000, 1000);
    // From column 3500 only 4000 - 3500 = 500 columns are left; the 1000 rows all fit.
    EXPECT_EQ(rect.width, 500);
    EXPECT_EQ(rect.height, 1000);
    // Column 1 of the rectangle is image column 3501, which the fake's byte holds as 3501 - 13 *
    // 256 = 173.
    EXPECT_EQ(imagestest::Colour(rect, 1, 2), (Rgb{7, 2, std::uint8_t(3501)}));

    // The whole image at factor 2: one view of the whole picture at half size, lines from the top.
    Bitmap whole = EcwLoadWhole(dir / "y.ecw", 2);
    EXPECT_EQ((std::array<int, 6>{ecw.lastWindow.left, ecw.lastWindow.top, ecw.lastWindow.right,
                                  ecw.lastWindow.bottom, ecw.lastWindow.outWidth, ecw.lastWindow.outHeight}),
              (std::array<int, 6>{0, 0, 3999, 2999, 2000, 1500}));
    EXPECT_EQ(whole.width, 2000);
    EXPECT_EQ(whole.height, 1500);
    // The fake does not scale its colours, so output pixel (5, 9) has blue 5 and green 9 even at
    // factor 2.
    EXPECT_EQ(imagestest::Colour(whole, 5, 9), (Rgb{7, 9, 5}));

    ecw.size = Sized(20000, 8000);
    int width = 0, height = 0;
    bool large = false;
    EcwHandle handle;
    Bitmap screen = EcwOpenForDisplay(dir / "z.ecw", 1, handle, large, height, width, {});
    // An image of 20000 x 8000 counts as large, and the open returns a bitmap of screen width
    // instead of one for the whole picture.
    EXPECT_TRUE(large);
    EXPECT_EQ(screen.width, 1920);

    // Puts the tests in the state of a machine without the library: opening fails with the text
    // that says so, and reading the file information fails too.
    InstallEcwBackend(nullptr, true);
    EXPECT_FALSE(LoadMapImage(dir / "z.ecw", false, 0));
    EXPECT_NE(dialogs.Texts().back().find(kEcwMissingText), std::string::npos);
    EcwFileInfo info;
    EXPECT_FALSE(EcwReadInfo(dir / "z.ecw", info));
}

TEST(MrSid, LevelsRegionsAndTheMissingLibrary)
{
    platform::ScriptedDialogs dialogs;
    struct FakeSid : MrSidBackend {
        // Each entry holds x, y, width, height and level of one strip asked for.
        std::vector<std::array<int, 5>> strips;
        // The comma expression sets both sizes and then returns true.
        bool Open(const std::string&, int& w, int& h) override { return w = 1000, h = 800, true; }
        Bitmap LoadStrip(int x, int y, int w, int h, int level) override
        {
            strips.push_back({x, y, w, h, level});
            Bitmap b;
            b.Create(w, h, 24);
            return b;
        }
        Bitmap LoadImage(const std::string&, int) override { return CreateRgbDib(4, 4); }
        void Close() override {}
    } sid;
    // A level n stands for a reduction by 2 to the power n: 4 gives 2 and 32 gives 5. A factor
    // that is no power of two, such as 3, falls back to level 0, full resolution.
    EXPECT_EQ(MrSidLevel(3), 0);
    EXPECT_EQ(MrSidLevel(4), 2);
    EXPECT_EQ(MrSidLevel(32), 5);
    InstallMrSidBackend(&sid);
    Bitmap map;
    int w = 0, h = 0;
    bool viewMode = false;
    ASSERT_TRUE(MrSidOpenForDisplay(map, "a.sid", 2, false, w, h, viewMode, {}));
    EXPECT_TRUE(viewMode);
    // The size returned is already reduced by the factor: 1000 / 2 = 500.
    EXPECT_EQ(w, 500);
    EXPECT_EQ(map.width, 1920);  // screen-sized in view mode
    Bitmap region;
    region.Create(600, 100, 24);
    ASSERT_TRUE(MrSidReadRegion(region, 4, 10, 50, 0, 0, {}));
    // The strip is 500 wide although the bitmap has 600 columns, because it is cut to the width
    // the open returned. Factor 4 asks the library for level 2.
    EXPECT_EQ(sid.strips.back(), (std::array<int, 5>{0, 10, 500, 50, 2}));
    // A rectangle for printing: full resolution, cut to the size the open returned.
    const Bitmap rect = MrSidReadRect("a.sid", 100, 20, 1000, 300);
    EXPECT_EQ(sid.strips.back(), (std::array<int, 5>{100, 20, 500, 300, 0}));
    EXPECT_EQ(rect.width, 500);
    // The rectangle read works on the image opened last, so after the close it has nothing to
    // read, whatever name it is given.
    MrSidClose();
    EXPECT_TRUE(MrSidReadRect("a.sid", 0, 0, 10, 10).Empty());  // nothing open
    InstallMrSidBackend(nullptr, true);
    EXPECT_FALSE(MrSidOpenForDisplay(map, "a.sid", 1, false, w, h, viewMode, {}));
    EXPECT_EQ(dialogs.Texts().back(), kMrSidMissingText);
    // The back end is global, so the missing-library state must not remain for other tests.
    InstallMrSidBackend(nullptr);
}

TEST(Rml, TilesAreDrawnAsViewsNeedThem)
{
    imagestest::ScratchDir dir;
    platform::ScriptedDialogs dialogs;
    struct FakeRml : RmlBackend {
        int rows = 3;
        std::vector<std::pair<int, int>> asked;
        int GetXtiles(const std::string&) override { return 3; }
        int GetYtiles(const std::string&) override { return rows; }
        int GetPCXXtiles(const std::string&) override { return 3; }
        int GetPCXYtiles(const std::string&) override { return 9; }
        bool GetRMLpalette(const std::string&, Palette& p) override { return p[3] = {1, 2, 3}, true; }
        Bitmap GetRMLdib(const std::string&, int c, int r) override
        {
            // One entry per tile decoded, which lets the test see when a tile is drawn and that it
            // is not drawn twice.
            asked.emplace_back(c, r);
            Bitmap b = CreateGreyDib(640, 480);
            // Columns and rows are counted from 1 to 3, so c * 4 + r differs for all nine tiles,
            // and one pixel is enough to show which tile lies there.
            std::fill(b.pixels.begin(), b.pixels.end(), std::uint8_t(c * 4 + r));
            return b;
        }
    } rml;
    InstallRmlBackend(&rml);
    std::ofstream(dir / "map.mvh") << "overview";
    Bitmap map;
    ASSERT_EQ(RmlOpenForDisplay(dir / "map.map", dir / "chart.rml", map), 1);
    EXPECT_TRUE(rml.asked.empty());  // the overview exists: nothing decoded at open
    // Three tiles of 640 pixels side by side.
    EXPECT_EQ(map.width, 1920);
    RmlDrawView(dir / "chart.rml", map, 0, 0, 700, 500);
    // A view of 700 x 500 from the corner reaches just past the first tile of 640 x 480 in both
    // directions, so it needs 2 x 2 tiles.
    EXPECT_EQ(rml.asked.size(), 4u);
    // Column 700 and row 500 both lie in the second tile, so the value is 2 * 4 + 2 = 10.
    EXPECT_EQ(map.Row(500)[700], 2 * 4 + 2);
    RmlDrawAllTiles(dir / "chart.rml", map);
    // Only the five tiles the view had not drawn are decoded now: 4 + 5 = 9.
    EXPECT_EQ(rml.asked.size(), 9u);
    EXPECT_EQ(map.palette[3], (Rgb{1, 2, 3}));

    // The map window's reader completes its bitmap for printing with the tiles no view drew.
    rml.asked.clear();
    const std::unique_ptr<ImageReader> reader = CreateImageReader(".RML");
    ImageOpenRequest request;
    request.fileName = dir / "chart.rml";
    request.mapFileName = dir / "map.map";
    Bitmap shown;
    ASSERT_TRUE(reader->Open(request, shown));
    EXPECT_TRUE(rml.asked.empty());
    reader->CompleteMapBitmap(shown);
    // The new open starts with no tile drawn, so all nine are decoded again even though the
    // earlier bitmap had them.
    EXPECT_EQ(rml.asked.size(), 9u);
    EXPECT_EQ(shown.Row(1400)[1900], 3 * 4 + 3);

    // Column and row count from 0 here: column 2 becomes the letter C and row 8 the number 09. The
    // tile lies in a folder named after the header, beside the headers' own folder.
    EXPECT_EQ(core::ExtractFileName(RmlTileFileName("/d/CHARTS/HEADERS1/BAY.HDR", 2, 8)), "BAY.C09");
    EXPECT_EQ(RmlTileFileName("/d/CHARTS/HEADERS1/BAY.HDR", 0, 0), "/d/CHARTS/BAY/BAY.A01");
    // A chart without rows of tiles cannot be shown, and the open reports that with 0.
    rml.rows = 0;
    EXPECT_EQ(RmlOpenForDisplay(dir / "map.map", dir / "chart.rml", map), 0);

    InstallRmlBackend(nullptr, true);
    EXPECT_EQ(RmlOpenForDisplay(dir / "map.map", dir / "chart.rml", map), 0);
    EXPECT_EQ(dialogs.Texts().back(), kRmlMissingText);
    InstallRmlBackend(nullptr);
}

TEST(Pcx, TilesMadeByImageMagickDecode)
{
    imagestest::ScratchDir dir;
    const std::string pcx = dir / "tile.pcx", ref = dir / "tile.ppm";
    // The reference is made from the PCX file, not from the gradient, so both sides start from the
    // same stored pixels. PCX rows take an even number of bytes, so the odd width of 37 also tests
    // that padding is skipped.
    ASSERT_TRUE(testsupport::Shell("convert -size 37x11 gradient:red-blue -colors 16 -type Palette " +
                                   testsupport::ShellWord(pcx) + " && convert " + testsupport::ShellWord(pcx) +
                                   " -depth 8 " + testsupport::ShellWord(ref)));
    const Bitmap b = Pcx2Dib(pcx);
    ASSERT_FALSE(b.Empty());
    std::ifstream in(ref, std::ios::binary);
    std::string magic;
    int w = 0, h = 0, maxval = 0;
    in >> magic >> w >> h >> maxval;
    // Exactly one white-space byte separates the PPM header from the pixels. Left unread, it would
    // shift each colour by one byte.
    in.get();
    ASSERT_EQ(w, b.width);
    ASSERT_EQ(h, b.height);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // PPM pixels follow one another without row padding, top row first, so reading in step
            // with the loops is enough.
            unsigned char c[3];
            in.read(reinterpret_cast<char*>(c), 3);
            ASSERT_EQ(imagestest::Colour(b, x, y), (Rgb{c[0], c[1], c[2]})) << x << "," << y;
        }
    // Four bytes are less than the 128-byte PCX header.
    EXPECT_TRUE(DecodePcx({10, 5, 1, 8}).Empty());
    std::vector<std::uint8_t> truncated(128, 0);
    // A complete header for 100 x 100 pixels (the last column and row are 99) in one plane of 8
    // bits with 100 bytes per row, but no pixel data after it. The decoder must return an empty
    // bitmap instead of reading past the end.
    truncated[0] = 10, truncated[2] = 1, truncated[3] = 8, truncated[65] = 1, truncated[8] = 99,
    truncated[10] = 99, truncated[66] = 100;
    EXPECT_TRUE(DecodePcx(truncated).Empty());
}

// The program-wide settings and run-time state of the shell and their start values.
#include "platform/hook.h"
#include "core/globals.h"

#include "core/string_helpers.h"
#include "core/units.h"
#include "platform/program_folder.h"
#include "platform/state_reset.h"

namespace core {

// The owners of the state; InitGlobals puts every field back to its start value.
std::array<std::string, 19> GridIntervalNames;

namespace detail {
// These objects stand above moduleInit on purpose: within one source file, objects are initialised
// from top to bottom, and moduleInit writes to them while the program loads.
ProgramFiles programFiles;
MapSession mapSession;
Settings settings;
}  // namespace detail

// Runs parallel to kGridIntervalEnglish, so both must change together: entry 7 is 1.0 / 60 and "1
// Min", entry 11 is 0.25 and "15 Min".
const std::array<double, 19> GridIntervalDegrees = {
    0.0,         1.0 / 3600, 2.0 / 3600, 5.0 / 3600, 10.0 / 3600, 15.0 / 3600, 30.0 / 3600,
    1.0 / 60,    2.0 / 60,   5.0 / 60,   10.0 / 60,  0.25,        0.5,         1.0,
    2.0,         5.0,        10.0,       20.0,       30.0};
const std::array<double, 19> MetricGridLineIntervals = {
    0, 1, 2, 5, 10, 20, 50, 100, 200, 500, 1000, 2000, 5000, 10000, 20000, 50000, 100000, 200000, 500000};
const std::array<double, 19> MetricGridLabelIntervals = MetricGridLineIntervals;

namespace {

platform::Hook<std::string(const std::string&)>& ResourceHook()
{
    // A static inside the function is made at its first use. ResourceString is already called
    // while the program loads, when a hook at namespace level in this file might not exist yet.
    static platform::Hook<std::string(const std::string&)> hook{"SetResourceStringHook"};
    return hook;
}


// The English texts of the grid interval names, entries 1..18.
constexpr const char* kGridIntervalEnglish[19] = {
    "",       "1 Sec",  "2 Sec",  "5 Sec",  "10 Sec", "15 Sec", "30 Sec", "1 Min",  "2 Min", "5 Min",
    "10 Min", "15 Min", "30 Min", "1 Deg",  "2 Deg",  "5 Deg",  "10 Deg", "20 Deg", "30 Deg"};

void ResetGridSetups()
{
    // The whole struct is replaced first, which empties its texts, so the texts are filled in
    // afterwards. The saved copies come last so that they match the finished set-ups, texts
    // included.
    TheMapSession().LatLonGridSettings = TLatLonGridSettings{};
    TheMapSession().LatLonGridSettings.LineIntervalText = Truncated(ResourceString("No Grid"), 10);
    TheMapSession().LatLonGridSettings.LabelIntervalText = Truncated(ResourceString("No Labels"), 10);
    TheMapSession().OtherGridSettings = TOtherGridSettings{};
    TheMapSession().OtherGridSettings.LineIntervalText = TheMapSession().LatLonGridSettings.LineIntervalText;
    TheMapSession().OtherGridSettings.LabelIntervalText = TheMapSession().LatLonGridSettings.LabelIntervalText;
    TheMapSession().SavedLatLonGridSettings = TheMapSession().LatLonGridSettings;
    TheMapSession().SavedOtherGridSettings = TheMapSession().OtherGridSettings;
}

void SetDefaultWaypointNameChars()
{
    // Leaves 38 characters allowed: the space, the hyphen, ten digits and the capitals A to Z.
    // Lower-case letters are not in the set.
    TheSettings().WaypointNameChars.reset();
    TheSettings().WaypointNameChars.set(' ');
    TheSettings().WaypointNameChars.set('-');
    for (int c = '0'; c <= '9'; ++c) TheSettings().WaypointNameChars.set(static_cast<std::size_t>(c));
    for (int c = 'A'; c <= 'Z'; ++c) TheSettings().WaypointNameChars.set(static_cast<std::size_t>(c));
}

}  // namespace

std::string ResourceString(const std::string& english)
{
    // Without a language library the texts stay English.
    return ResourceHook() ? ResourceHook()(english) : english;
}

std::string ResourceString(const std::string& english, const std::vector<std::string>& values)
{
    const std::string sentence = ResourceString(english);
    std::string text;
    text.reserve(sentence.size());
    for (std::size_t i = 0; i < sentence.size(); ++i) {
        const char c = sentence[i];
        // Turns the character after this one into an index: '1' gives 0, '2' gives 1. A character
        // below '1' becomes a huge unsigned number, and the last character of the sentence gets
        // values.size(); both fail the test below and the text is copied as it stands. With the
        // values {"3", "10"}, "%2 of %1" gives "10 of 3", while "%3" stays "%3".
        const std::size_t place = i + 1 < sentence.size() ? std::size_t(sentence[i + 1] - '1') : values.size();
        if (c == '%' && place < values.size()) {
            text += values[place];
            ++i;
        } else {
            text += c;
        }
    }
    return text;
}

void SetResourceStringHook(std::function<std::string(const std::string&)> hook)
{
    // Texts already stored in the settings do not change with the hook; LoadLocalizedDefaults has
    // to run again to fetch them in the new language.
    ResourceHook() = std::move(hook);
}

double RadiusUnitFactor(const std::string& unit)
{
    // The factor multiplies a radius in the given unit to give metres: 2 "Nautical Miles" are 2 *
    // 1852 = 3704. An unknown unit falls through to 1.0 and is taken as metres.
    if (unit == "Metres" || core::IsUnit(unit, "Meters")) return 1.0;
    if (unit == "Kilometres" || core::IsUnit(unit, "Kilometers")) return 1000.0;
    if (core::IsUnit(unit, "Miles")) return 1609.344;
    if (core::IsUnit(unit, "Feet")) return 0.3048;
    if (core::IsUnit(unit, "Yards")) return 3 * 0.3048;
    if (core::IsUnit(unit, "Nautical Miles")) return 1852.0;
    return 1.0;
}

void InitProgramFolders()
{
    const platform::ProgramFolders folders = platform::DecideProgramFolders();
    TheProgramFiles().ProgramFolder = folders.programFolder;
    TheProgramFiles().TempFolder = folders.tempFolder;
    TheProgramFiles().RunningFromCd = folders.runningFromReadOnly;
}

namespace {

void InitGlobalsImpl()
{
    // Every field to the start value its owner declares.
    detail::programFiles = ProgramFiles{};
    // These resets must come before the steps below: run later, they would wipe the folders, the
    // grid texts and the name characters again.
    detail::mapSession = MapSession{};
    detail::settings = Settings{};

    // Start values that depend on the program's place and the language.
    const std::string exeFolder = GetProgramFolder();
    // Both default folders start at the executable's folder, even when InitProgramFolders then
    // puts ProgramFolder somewhere else.
    TheProgramFiles().DataFilePath = TheProgramFiles().MapFilePath = exeFolder;
    InitProgramFolders();
    ClearMapObjectLists();
    SetDefaultWaypointNameChars();
    TheProgramFiles().AutoTrackLogFileName = exeFolder + "/mmTrack.plt";

    // Texts that a language file replaces, in their built-in form until it is chosen.
    LoadLocalizedDefaults();
}

}  // namespace

void InitGlobals() { InitGlobalsImpl(); }
const platform::StateReset globalsReset{"core/globals", InitGlobals, platform::ResetStage::Settings};

void LoadLocalizedDefaults()
{
    // Overwrites whatever the fields hold, so values read from a settings file have to be applied
    // after this call. Each text is cut to its field's length, which a translation may exceed.
    TheSettings().DistanceUnit = Truncated(ResourceString("Kilometers"), 15);
    TheMapSession().MapViewSize = "normal";
    TheSettings().TrackLogUnit = Truncated(ResourceString("Meters"), 15);
    TheSettings().MapMovingMapFlag = Truncated(ResourceString("No"), 2);
    TheSettings().RegionHemisphereNS = "N";
    TheSettings().RegionHemisphereEW = "W";
    TheSettings().PrintSettings.MapScale = Truncated(ResourceString("1,000,000"), 12);
    TheMapSession().CompassRose.Direction = Truncated(ResourceString("True North"), 20);
    TheSettings().BearingUnit = Truncated(ResourceString("True"), 10);
    TheSettings().UserToolbarPosition = "Top";  // a keyword, as the bar keeps its place
    // Entry 0 means no interval and stays without a name, so the loop starts at 1.
    GridIntervalNames[0].clear();
    for (int i = 1; i <= 18; ++i) GridIntervalNames[static_cast<std::size_t>(i)] = Truncated(ResourceString(kGridIntervalEnglish[i]), 8);
}

void ClearMapObjectLists()
{
    // The field's declared start value is false; objects become visible at start-up through this
    // line.
    TheMapSession().MapObjectsVisible = true;
    ResetGridSetups();
}

namespace {
// The module initialisation: start values before main runs.
struct ModuleInit {
    // Runs before main, normally with no translator installed yet, so the texts start in English.
    // It stands last in the file because it uses the objects defined above it.
    ModuleInit() { InitGlobalsImpl(); }
} moduleInit;
}  // namespace

}  // namespace core

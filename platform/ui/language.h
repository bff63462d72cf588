// Language files: "trovim3952_R." + a three-letter code beside the program is a Qt
// translation file. They are looked for in a fixed order and the last one that loads
// replaces the built-in English texts of windows and resource strings; the system's
// translation of Qt's own texts for that language comes with it where it is installed.
#pragma once

#include <memory>
#include <string>
#include <vector>

class QTranslator;

namespace platform {

// The codes in the order they are tried: esp, nor, slo, pol, swe, ita, svk, dut, fin.
const std::vector<std::string>& LanguageSearchOrder();

class LanguageLibrary {
public:
    LanguageLibrary();
    ~LanguageLibrary();
    LanguageLibrary(const LanguageLibrary&) = delete;
    LanguageLibrary& operator=(const LanguageLibrary&) = delete;

    // Tries every code in order in the folder (file names compared without regard to
    // case); each file that loads becomes the installed translator, freeing the one
    // before it. A file that is present but does not load leaves the earlier choice.
    // Returns the lower-case code in force, empty when none loaded. With a code in force,
    // the system's "qtbase_<language>.qm" is installed too, and skipped when absent.
    std::string LoadFromFolder(const std::string& folder);
    // The code in force (lower case), empty when no library is installed.
    const std::string& Code() const { return code_; }
    // Removes the installed translators.
    void Release();

private:
    std::unique_ptr<QTranslator> translator_;
    std::unique_ptr<QTranslator> qtTranslator_;  // the system's translation of Qt's own texts
    std::unique_ptr<std::vector<unsigned char>> data_;  // the translator reads from it
    std::string code_;
};

}  // namespace platform

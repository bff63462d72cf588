// Reading the Garmin symbol set file.
#include "core/garmin_symbol_sets_file.h"

#include "core/globals.h"
#include "core/string_helpers.h"
#include "platform/program_folder.h"

#include <fstream>

namespace core {

std::string GarminSymbolSetsPath()
{
    const std::string found = platform::FindFileNoCase(TheProgramFiles().ProgramFolder, "GarminSymbolSets.dat");
    return found.empty() ? TheProgramFiles().ProgramFolder + "/GarminSymbolSets.dat" : found;
}

std::vector<GarminSymbolSet> ReadGarminSymbolSets(const std::string& path)
{
    std::vector<GarminSymbolSet> sets;
    std::ifstream file(path, std::ios::binary);
    std::string line;
    bool inSet = false;
    while (ReadTextLine(file, line)) {
        line = TrimBlanks(line);
        const std::string upper = UpperCaseText(line);
        if (upper.starts_with("NAME =")) {
            // The keyword is found in the upper-case copy, but the name is cut from the line
            // itself and so keeps its case: "Name = Hiking" gives "Hiking". Six is the length of
            // "NAME =". The set is added at once, so one without codes is still listed.
            sets.push_back({TrimBlanks(line.substr(6)), {}});
            inSet = true;
            continue;
        }
        // A separator closes the set; lines after it are skipped until the next name line.
        if (upper.starts_with("##")) {
            inSet = false;
            continue;
        }
        if (!inSet) continue;
        // Codes field by field until a field is missing or not a number.
        std::size_t start = 0;
        while (start < line.size()) {
            const std::size_t comma = line.find(',', start);
            const std::string field = TrimBlanks(line.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
            int code = 0;
            // Ends this line only: "12, 34, x, 56" adds 12 and 34, and the next line goes on
            // adding to the same set.
            if (!TryStrToInt(field, code)) break;
            sets.back().Codes.push_back(code);
            // After the last field there is no comma; npos + 1 would wrap to 0 and read the line
            // again without end.
            if (comma == std::string::npos) break;
            start = comma + 1;
        }
    }
    return sets;
}

std::vector<int> ConfiguredGarminSymbolSetCodes(const std::string& path, const std::string& name)
{
    std::vector<int> codes;
    std::ifstream file(path, std::ios::binary);
    std::string line;
    bool inSet = false;
    while (ReadTextLine(file, line)) {
        if (inSet) {
            if (UpperCaseText(line).starts_with("NAME =")) break;
            for (int n = 1;; ++n) {
                // Fields count from 1. The default -777 marks the end of the line's codes, so it
                // cannot itself be used as a code.
                const int code = GetCommaInt(line, n, -777);
                if (code == -777) break;
                codes.push_back(code);
            }
            continue;
        }
        const std::string trimmed = TrimBlanks(line);
        // The file's name is cut to 200 before the comparison, so `name` must be within that
        // length to match. The keyword ignores case, the name does not.
        inSet = UpperCaseText(trimmed).starts_with("NAME =") && Truncated(TrimBlanks(trimmed.substr(6)), 200) == name;
    }
    return codes;
}

}  // namespace core

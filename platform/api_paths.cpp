// The program interface's path fields: the readings of a field's text settled by the disk.
#include "platform/api_paths.h"

#include "platform/api_commands.h"
#include "platform/cp1252.h"

#include <sys/stat.h>

#include <algorithm>
#include <vector>

namespace platform {

namespace {

// stat follows links, so a link whose target is gone counts as absent. A folder counts as well as
// a file.
bool OnDisk(const std::string& path)
{
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0;
}

bool FolderOnDisk(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    // "maps/a" gives "maps", "/a" gives the root, and a name without a slash is looked for in the
    // current folder.
    const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
    struct stat info {};
    return ::stat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

}  // namespace

std::string PathFromFrameText(const std::string& text)
{
    const std::vector<std::string> readings = PathReadings(text);
    // With a single reading there is nothing to settle, and the disk is not asked.
    if (readings.size() == 1) return readings.front();
    // Where two readings name files, the client wrote the code page, as the clients do: the
    // other file is told apart by no form of a field.
    const std::string codePage = Cp1252ToUtf8(text);
    const auto named = std::count_if(readings.begin(), readings.end(), OnDisk);
    // When several readings exist but the code page's is not among them, the next line takes the
    // first that exists, in the order of PathReadings.
    if (named > 1 && OnDisk(codePage)) return codePage;
    if (named > 0) return *std::find_if(readings.begin(), readings.end(), OnDisk);
    const auto placed = std::count_if(readings.begin(), readings.end(), FolderOnDisk);
    if (placed == 1) return *std::find_if(readings.begin(), readings.end(), FolderOnDisk);
    return placed > 1 ? codePage : readings.front();
}

std::string PathToFrameText(const std::string& path)
{
    // The form is tried with the very reader the program uses, so the result depends on what is on
    // the disk at the time of the call.
    return PathToFieldText(
        path, [](const std::string& text) { return text; }, PathFromFrameText);
}

void RefuseNulInFileNames(int code, const std::string& text)
{
    const std::uint32_t names = ApiFileNameFields(code);
    std::size_t start = 0;
    // The mask has 32 bits, and ApiFieldBit must not shift beyond them. Since start may equal the
    // size, an empty last field is still visited; after the last field start is one past the size
    // and ends the loop.
    for (int field = 1; field <= 32 && start <= text.size(); ++field) {
        const std::size_t tab = std::min(text.find('\t', start), text.size());
        const std::string value = text.substr(start, tab - start);
        if ((names & ApiFieldBit(field)) != 0 && value.find('\0') != std::string::npos) throw PathHoldsNul(value);
        start = tab + 1;
    }
}

std::optional<ApiFieldRefusal> ApiTextFromLetters(const std::string& letters, const std::function<bool(int field)>& isPath,
                                                  std::string& out)
{
    out.clear();
    int field = 0;
    for (std::size_t start = 0;;) {
        const std::size_t tab = letters.find('\t', start);
        // Without a further TAB, tab is npos and the count is larger than what is left, which
        // substr cuts to the end of the text.
        const std::string fieldLetters = letters.substr(start, tab - start);
        ++field;
        std::string form, refused;
        const bool inCodePage = Utf8ToCp1252Exact(fieldLetters, form, refused);
        if (!isPath(field)) {
            // A path field replaces the form made above by its own and reads it back; only the
            // same name passes.
            if (!inCodePage) return ApiFieldRefusal{field, refused, {}};
        } else if (form = PathToFrameText(fieldLetters); PathFromFrameText(form) != fieldLetters) {
            // If the code page has every letter, the trouble is the other name the form reads as;
            // otherwise it is the letter that is lacking.
            return inCodePage ? ApiFieldRefusal{field, {}, PathFromFrameText(form)} : ApiFieldRefusal{field, refused, {}};
        }
        out += form;
        // Leaving here, before a TAB is added, keeps the number of fields: "a\t" is two fields,
        // the second empty, and comes out with its one TAB.
        if (tab == std::string::npos) return std::nullopt;
        out += '\t';
        start = tab + 1;
    }
}

}  // namespace platform

// Every unit of the product sources that holds program-wide mutable state registers the
// reset of that state beside it (platform::StateReset), so the reset between tests and
// runs leaves no owner out. The sources are read as text: variables at namespace scope
// and static variables in functions, that are not const and are no link to an object
// that another owner makes. The planted tree shows that the check finds a unit that
// registers none.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace state_owners {
namespace {

namespace fs = std::filesystem;

// Units that hold such state and register no reset, and why.
const std::map<std::string, std::string> kOwnersWithoutReset = {
    {"platform/state_reset", "the registry of the resets itself"},
    {"platform/hook", "how an unjoined call reports (each program's main sets it) and the list of live seams"},
    {"platform/program_folder", "the program's own folder: set once by the program's main and each test program's"},
    {"platform/library_loader", "counts the changes of the library opener, which the loaded libraries compare with"},
    {"core/command_registry", "the command handlers: each subsystem registers its own as the program starts"},
    {"core/ui/form_registry",
     "the window classes registered as the program starts, and the windows they made "
     "(core::FreeAllForms frees them)"},
    {"app/ui/startup", "the process's start: its folder, its end-of-session pipe and the call log of its steps"},
    {"app/ui/status_bar", "the status bar's hooks, joined by the main window"},
    {"gps/position_source", "the subscriptions of live windows and links: each subscriber ends its own"},
    {"elevation/ui/elevation_install", "the elevation source the start-up installs, which keeps no values"},
    {"mapview/ui/night_vision_palette",
     "the palette kept while night vision is on: night vision's own reset "
     "(mapview/night_vision) gives it back"},
    {"geodesy/projection_binding", "the set-up each projection routine last had, redone when its inputs change"},
    {"geodesy/projection_binding_proj", "projection objects and the last ellipsoid's eccentricity: caches"},
    {"data/map_pixel", "the map projection looked up by its name, again when the name changes: a cache"},
    {"mapview/ui/symbol_store", "the pictures of the symbol set in use, read again when the set or folder changes"},
    {"mapview/ui/track_painter", "the screen runs of the tracks last painted and their zoom: a cache"},
    {"navigation/ui/symbol_bitmaps", "scaled symbol pictures: a cache"},
};

// The source with comments, literals and preprocessor lines blanked: quotes stay as "".
std::string Blanked(const std::string& text)
{
    std::string out;
    out.reserve(text.size());
    const std::size_t n = text.size();
    bool lineStart = true;
    for (std::size_t i = 0; i < n;) {
        const char c = text[i];
        if (c == '/' && i + 1 < n && text[i + 1] == '/') {
            i = text.find('\n', i);
            if (i == std::string::npos) i = n;
            continue;
        }
        if (c == '/' && i + 1 < n && text[i + 1] == '*') {
            const std::size_t end = text.find("*/", i + 2);
            i = end == std::string::npos ? n : end + 2;
            out += ' ';
            continue;
        }
        if (c == 'R' && i + 1 < n && text[i + 1] == '"' &&
            (i == 0 || !std::isalnum(static_cast<unsigned char>(text[i - 1])))) {
            const std::size_t open = text.find('(', i + 2);
            if (open != std::string::npos) {
                const std::string close = ")" + text.substr(i + 2, open - i - 2) + "\"";
                const std::size_t end = text.find(close, open);
                i = end == std::string::npos ? n : end + close.size();
                out += "\"\"";
                continue;
            }
        }
        if (c == '"' || (c == '\'' && (i == 0 || !std::isalnum(static_cast<unsigned char>(text[i - 1]))))) {
            std::size_t j = i + 1;
            while (j < n && text[j] != c) j += text[j] == '\\' ? 2 : 1;
            i = j + 1;
            out += "\"\"";
            continue;
        }
        if (c == '#' && lineStart) {
            while (i < n && text[i] != '\n') i += text[i] == '\\' ? 2 : 1;
            continue;
        }
        if (c == '\n')
            lineStart = true;
        else if (!std::isspace(static_cast<unsigned char>(c)))
            lineStart = false;
        out += c;
        ++i;
    }
    return out;
}

bool IsWordChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

std::string Trimmed(std::string_view s)
{
    const std::size_t a = s.find_first_not_of(" \t\n\r");
    if (a == std::string_view::npos) return {};
    return std::string(s.substr(a, s.find_last_not_of(" \t\n\r") - a + 1));
}

std::vector<std::string> Words(std::string_view s)
{
    std::vector<std::string> words;
    for (std::size_t i = 0; i < s.size();) {
        if (!IsWordChar(s[i])) {
            ++i;
            continue;
        }
        std::size_t j = i;
        while (j < s.size() && IsWordChar(s[j])) ++j;
        words.emplace_back(s.substr(i, j - i));
        i = j;
    }
    return words;
}

bool StartsWithWord(const std::string& s, std::string_view word)
{
    return s.starts_with(word) && (s.size() == word.size() || !IsWordChar(s[word.size()]));
}

// A declaration's part before its initializer, array bound or parameter list, and the
// character that ended it (0 at the end).
std::pair<std::string, char> Head(std::string_view declaration)
{
    int angles = 0;
    for (std::size_t i = 0; i < declaration.size(); ++i) {
        const char c = declaration[i];
        if (c == '<')
            ++angles;
        else if (c == '>' && angles > 0)
            --angles;
        else if (angles == 0 && (c == '=' || c == '{' || c == '(' || c == '[' || c == ','))
            return {Trimmed(declaration.substr(0, i)), c};
    }
    return {Trimmed(declaration), 0};
}

// The text outside template arguments.
std::string OutsideAngles(std::string_view s)
{
    std::string out;
    int angles = 0;
    for (char c : s) {
        if (c == '<')
            ++angles;
        else if (c == '>' && angles > 0)
            --angles;
        else if (angles == 0)
            out += c;
    }
    return out;
}

bool EndsWithAny(const std::string& word, std::initializer_list<std::string_view> endings)
{
    return std::any_of(endings.begin(), endings.end(), [&](std::string_view e) { return word.ends_with(e); });
}

// Whether a variable declared by this head is program-wide mutable state. Not counted:
// what is const; a link to an object that another owner makes and takes down (a pointer,
// a reference, a view, a seam: the wiring test checks those); a lock; an idle stand-in
// or an adapter that the program installs where a lower layer calls (keeps no values).
bool HoldsState(const std::string& head)
{
    const std::string top = OutsideAngles(head);
    std::vector<std::string> words = Words(top);
    const std::set<std::string> specifiers = {"static", "inline", "thread_local", "mutable", "constinit", "volatile"};
    std::erase_if(words, [&](const std::string& w) { return specifiers.contains(w); });
    if (words.size() < 2) return false;  // no type and name: not a variable
    for (const std::string& w : words)
        if (w == "const" || w == "constexpr" || w == "operator" || w == "return" || w == "typename") return false;
    if (top.find_first_of("*&") != std::string::npos) return false;
    for (const char* link :
         {"QPointer<", "unique_ptr<", "shared_ptr<", "weak_ptr<", "span<", "Hook<", "HostWatch", "StateReset", "mutex"})
        if (head.find(link) != std::string::npos) return false;
    if (head.find("atomic<") != std::string::npos && head.find('*') != std::string::npos) return false;
    const std::string& name = words.back();
    const std::string& type = words[words.size() - 2];
    if (name.starts_with("idle") || name.starts_with("default") ||
        (name.starts_with("no") && name.size() > 2 && std::isupper(static_cast<unsigned char>(name[2]))))
        return false;
    if (type.starts_with("Idle") ||
        EndsWithAny(type, {"Host", "Hooks", "Links", "View", "Windows", "Sink", "Runner", "Factory", "Opener",
                           "Dialogs", "Clock", "Steps", "Owner", "Standin"}))
        return false;
    return true;
}

// The static and thread-local variables declared in a block of function code.
void StaticsIn(std::string_view body, std::vector<std::string>& found)
{
    for (std::size_t i = 0; i < body.size();) {
        if (!IsWordChar(body[i])) {
            ++i;
            continue;
        }
        std::size_t j = i;
        while (j < body.size() && IsWordChar(body[j])) ++j;
        const std::string_view word = body.substr(i, j - i);
        if ((word == "static" || word == "thread_local") && (i == 0 || !IsWordChar(body[i - 1]))) {
            const std::size_t end = body.find_first_of(";{", j);
            const auto [head, stop] = Head(body.substr(i, end == std::string_view::npos ? body.size() - i : end - i));
            if (stop != '(' && HoldsState(head)) found.push_back(head);
        }
        i = j;
    }
}

// The end of the block that opens at `open`.
std::size_t BlockEnd(const std::string& t, std::size_t open)
{
    int depth = 0;
    for (std::size_t i = open; i < t.size(); ++i) {
        if (t[i] == '{')
            ++depth;
        else if (t[i] == '}' && --depth == 0)
            return i;
    }
    return t.size() - 1;
}

bool FunctionHeader(const std::string& statement)
{
    const std::string top = OutsideAngles(statement);
    const std::size_t paren = top.find('(');
    return paren != std::string::npos && paren < top.find('=');
}

bool OpensNamespace(const std::string& statement)
{
    const std::vector<std::string> words = Words(statement);
    if (words.empty()) return false;
    if (words[0] == "extern" && statement.find("\"\"") != std::string::npos) return true;
    return words[0] == "namespace" || (words.size() > 1 && words[0] == "inline" && words[1] == "namespace");
}

bool OpensClass(const std::string& statement)
{
    const std::string s =
        StartsWithWord(statement, "template") ? Trimmed(statement.substr(statement.find('>') + 1)) : statement;
    for (const char* key : {"class", "struct", "union", "enum"})
        if (StartsWithWord(s, key)) return s.find('=') == std::string::npos && s.find('(') == std::string::npos;
    return false;
}

// The declarations of program-wide mutable state in one source.
std::vector<std::string> StateDeclarations(const std::string& text)
{
    const std::string t = Blanked(text);
    enum class Scope { Namespace, Class };
    std::vector<Scope> scopes;
    std::vector<std::string> found;
    std::string statement;
    const auto atNamespaceLevel = [&] {
        return std::all_of(scopes.begin(), scopes.end(), [](Scope s) { return s == Scope::Namespace; });
    };
    for (std::size_t i = 0; i < t.size(); ++i) {
        const char c = t[i];
        if (c == '{') {
            const std::string s = Trimmed(statement);
            if (OpensNamespace(s) || OpensClass(s)) {
                scopes.push_back(OpensNamespace(s) ? Scope::Namespace : Scope::Class);
                statement.clear();
                continue;
            }
            const std::size_t end = BlockEnd(t, i);
            StaticsIn(std::string_view(t).substr(i, end - i), found);
            // A function's body (its parameters come before any '=') ends its statement; an
            // initializer's block is part of it.
            if (FunctionHeader(s))
                statement.clear();
            else
                statement += "{}";
            i = end;
        } else if (c == '}') {
            if (!scopes.empty()) scopes.pop_back();
            statement.clear();
        } else if (c == ';') {
            const std::string s = Trimmed(statement);
            statement.clear();
            const bool classStatic = !scopes.empty() && scopes.back() == Scope::Class && StartsWithWord(s, "static") &&
                                     Words(s).size() > 1 && Words(s)[1] == "inline";
            if (!atNamespaceLevel() && !classStatic) continue;
            bool declaration = true;
            for (const char* key : {"using", "typedef", "namespace", "template", "friend", "static_assert", "extern",
                                    "class", "struct", "enum", "union"})
                if (StartsWithWord(s, key)) declaration = false;
            const auto [head, stop] = Head(s);
            if (declaration && stop != '(' && HoldsState(head)) found.push_back(head);
        } else {
            statement += c;
        }
    }
    return found;
}

bool RegistersReset(const std::string& text)
{
    const std::string t = Blanked(text);
    for (std::size_t at = t.find("StateReset"); at != std::string::npos; at = t.find("StateReset", at + 1)) {
        // "StateReset name{" or "StateReset name(": a registration, not the class itself.
        std::size_t i = at + std::string_view("StateReset").size();
        if (i < t.size() && IsWordChar(t[i])) continue;
        while (i < t.size() && std::isspace(static_cast<unsigned char>(t[i]))) ++i;
        const std::size_t name = i;
        while (i < t.size() && IsWordChar(t[i])) ++i;
        while (i < t.size() && std::isspace(static_cast<unsigned char>(t[i]))) ++i;
        if (i > name && i < t.size() && (t[i] == '{' || t[i] == '(')) return true;
    }
    return false;
}

std::string Read(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Each unit ("folder/name": its .h and .cpp) that holds state and registers no reset,
// with the declarations found, one line per unit.
std::vector<std::string> OwnersWithoutReset(const fs::path& root)
{
    struct Unit {
        std::vector<std::string> state;
        bool registers = false;
    };
    std::map<std::string, Unit> units;
    for (const char* folder : {"platform", "core", "geodesy", "images", "data", "mapview", "gps", "navigation",
                               "mapmaking", "windows", "elevation", "app"}) {
        if (!fs::is_directory(root / folder)) continue;
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root / folder)) {
            const fs::path& path = entry.path();
            if (path.extension() != ".cpp" && path.extension() != ".h") continue;
            const std::string text = Read(path);
            Unit& unit = units[fs::relative(path, root).replace_extension().generic_string()];
            for (std::string& s : StateDeclarations(text)) unit.state.push_back(std::move(s));
            unit.registers = unit.registers || RegistersReset(text);
        }
    }
    std::vector<std::string> owners;
    for (const auto& [name, unit] : units) {
        if (unit.state.empty() || unit.registers || kOwnersWithoutReset.contains(name)) continue;
        std::string line = name + ":";
        for (const std::string& s : unit.state) line += " [" + s + "]";
        owners.push_back(line);
    }
    return owners;
}

std::string Lines(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines) text += "  " + line + "\n";
    return text;
}

TEST(StateOwners, EveryOwnerOfProgramWideStateRegistersItsReset)
{
    const std::vector<std::string> owners = OwnersWithoutReset(TROVIM_SOURCE_DIR);
    EXPECT_TRUE(owners.empty()) << "units that hold program-wide state and register no reset:\n" << Lines(owners);
    // An exception that no longer holds state, or now registers its reset, leaves the list.
    for (const auto& [name, reason] : kOwnersWithoutReset) {
        const fs::path base = fs::path(TROVIM_SOURCE_DIR) / name;
        std::vector<std::string> state;
        bool registers = false;
        for (const char* extension : {".cpp", ".h"})
            if (const fs::path path = fs::path(base).replace_extension(extension); fs::exists(path)) {
                const std::string text = Read(path);
                for (std::string& s : StateDeclarations(text)) state.push_back(std::move(s));
                registers = registers || RegistersReset(text);
            }
        EXPECT_FALSE(state.empty() || registers) << name << " is no exception: " << reason;
    }
}

// Planted units: state at namespace scope and in a function without a reset are found;
// a registered reset, constants, links, seams and declarations are not.
TEST(StateOwners, AUnitWithStateAndNoResetIsFound)
{
    const std::vector<std::string> owners = OwnersWithoutReset(TROVIM_FIXTURES_DIR "/state_owners");
    EXPECT_EQ(Lines(owners), Lines({"core/counter: [int calls]", "data/tally: [static std::vector<int> seen]"}));
}

}  // namespace
}  // namespace state_owners

// Every program-wide variable of the product sources is put back by the reset its unit
// registers (platform::StateReset), is a seam (which the test programs and shut-down empty,
// platform::EmptyAllSeams), or says on its line, or in the comment right above it, why it
// is not reset ("No reset: ..."). The sources are read as text, variable by variable:
// variables at namespace scope, static members, and static variables in functions, that
// the program can change. A const variable holds no state unless it owns what `new` made;
// a pointer counts unless it is const itself; a reference only when it stands for what
// `new` made. A variable is reset when its name is in its unit's registration of a reset
// ("folder/name": the .h and the .cpp), or in a function of the unit that the registration
// calls, in turn. The planted snippets show the check on text.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace state_owners {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kNoReset = "No reset:";

bool IsWordChar(char c);

// A quote after a letter or digit separates digits (1'000), unless the letters before it are
// a character literal's prefix (u'.', U'x', L'x', u8'x').
bool OpensCharLiteral(const std::string& text, std::size_t at)
{
    std::size_t start = at;
    while (start > 0 && IsWordChar(text[start - 1])) --start;
    const std::string_view word(text.data() + start, at - start);
    return word.empty() || word == "u" || word == "U" || word == "L" || word == "u8";
}

// The source with comments, literals and preprocessor lines blanked to spaces, at the
// same places (a literal keeps its quotes), so that a place in it is a place in the source.
std::string Blanked(const std::string& text)
{
    std::string out = text;
    const std::size_t n = text.size();
    const auto blank = [&](std::size_t from, std::size_t to) {
        for (std::size_t k = from; k < to && k < n; ++k)
            if (out[k] != '\n') out[k] = ' ';
    };
    bool lineStart = true;
    for (std::size_t i = 0; i < n;) {
        const char c = text[i];
        if (c == '/' && i + 1 < n && text[i + 1] == '/') {
            const std::size_t end = std::min(text.find('\n', i), n);
            blank(i, end);
            i = end;
            continue;
        }
        if (c == '/' && i + 1 < n && text[i + 1] == '*') {
            const std::size_t close = text.find("*/", i + 2);
            const std::size_t end = close == std::string::npos ? n : close + 2;
            blank(i, end);
            i = end;
            continue;
        }
        if (c == 'R' && i + 1 < n && text[i + 1] == '"' &&
            (i == 0 || !std::isalnum(static_cast<unsigned char>(text[i - 1])))) {
            const std::size_t open = text.find('(', i + 2);
            if (open != std::string::npos) {
                const std::string close = ")" + text.substr(i + 2, open - i - 2) + "\"";
                const std::size_t at = text.find(close, open);
                const std::size_t end = at == std::string::npos ? n : at + close.size();
                blank(i + 2, end - 1);
                i = end;
                continue;
            }
        }
        if (c == '"' || (c == '\'' && OpensCharLiteral(text, i))) {
            std::size_t j = i + 1;
            while (j < n && text[j] != c) j += text[j] == '\\' ? 2 : 1;
            blank(i + 1, j);
            i = j + 1;
            continue;
        }
        if (c == '#' && lineStart) {
            std::size_t j = i;
            while (j < n && text[j] != '\n') j += text[j] == '\\' ? 2 : 1;
            blank(i, j);
            i = j;
            continue;
        }
        if (c == '\n')
            lineStart = true;
        else if (!std::isspace(static_cast<unsigned char>(c)))
            lineStart = false;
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

// The text with its runs of blanks (line ends among them) made one space.
std::string OneLine(std::string_view s)
{
    std::string out;
    for (char c : Trimmed(s)) {
        const bool space = std::isspace(static_cast<unsigned char>(c));
        if (space && !out.empty() && out.back() == ' ') continue;
        out += space ? ' ' : c;
    }
    return out;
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
        if (!std::isdigit(static_cast<unsigned char>(s[i]))) words.emplace_back(s.substr(i, j - i));
        i = j;
    }
    return words;
}

bool HasWord(std::string_view s, std::string_view word)
{
    const std::vector<std::string> words = Words(s);
    return std::find(words.begin(), words.end(), word) != words.end();
}

bool StartsWithWord(const std::string& s, std::string_view word)
{
    return s.starts_with(word) && (s.size() == word.size() || !IsWordChar(s[word.size()]));
}

// Where a declaration's part before its initializer, array bound or parameter list ends,
// and the character there (0 at the end).
std::pair<std::size_t, char> HeadEnd(std::string_view declaration)
{
    int angles = 0;
    for (std::size_t i = 0; i < declaration.size(); ++i) {
        const char c = declaration[i];
        if (c == '<')
            ++angles;
        else if (c == '>' && angles > 0)
            --angles;
        else if (angles == 0 && (c == '=' || c == '{' || c == '(' || c == '[' || c == ','))
            return {i, c};
    }
    return {declaration.size(), 0};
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

// One variable that the program can change.
struct Variable {
    std::string name;
    std::string head;     // its declaration up to the initializer, on one line
    std::size_t from, to;  // its declaration's place in the file
    bool seam = false;     // a hook slot (platform::Hook)
};

// The variable a declaration makes, if it is one the program can change: its head (before
// the initializer) and the initializer.
std::optional<Variable> ChangeableVariable(std::string_view head, std::string_view initializer)
{
    const std::string top = OutsideAngles(head);
    std::vector<std::string> words = Words(top);
    const std::set<std::string> specifiers = {"static", "inline", "thread_local", "mutable", "constinit", "volatile"};
    std::erase_if(words, [&](const std::string& w) { return specifiers.contains(w); });
    if (words.size() < 2) return std::nullopt;  // no type and name: not a variable
    for (const std::string& w : words)
        if (w == "operator" || w == "return" || w == "typename" || w == "delete" || w == "goto") return std::nullopt;
    // Owns what `new` made: the initializer is a new expression or a make_unique/make_shared.
    const std::string initialValue =
        Trimmed(initializer.substr(std::min(initializer.find_first_not_of("={(* \t\n"), initializer.size())));
    const bool made = StartsWithWord(initialValue, "new") || initialValue.starts_with("std::make_") ||
                      initialValue.starts_with("make_");
    const std::size_t star = top.rfind('*');
    bool changeable;
    if (HasWord(top, "constexpr"))
        changeable = false;
    else if (star != std::string::npos)
        changeable = !HasWord(top.substr(star), "const") || made;  // a pointer, unless const itself
    else if (top.find('&') != std::string::npos)
        changeable = made;  // a reference stands for another variable, or for what new made
    else
        changeable = !HasWord(top, "const") || made;
    if (!changeable) return std::nullopt;
    Variable v;
    v.name = words.back();
    v.head = OneLine(head);
    v.seam = head.find("Hook<") != std::string_view::npos;
    return v;
}

bool OpensNamespace(const std::string& statement)
{
    const std::vector<std::string> words = Words(statement);
    if (words.empty()) return false;
    if (words[0] == "extern" && statement.find('"') != std::string::npos) return true;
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

// The function a statement that opens a block heads, if it heads one: its name (the word
// before its parameter list).
std::optional<std::string> FunctionName(const std::string& statement)
{
    const std::string top = OutsideAngles(statement);
    const std::size_t paren = top.find('(');
    if (paren == std::string::npos) return std::nullopt;
    const std::vector<std::string> words = Words(top.substr(0, paren));
    // An '=' before the parameters is an initializer's, unless it names an operator.
    const bool op = std::find(words.begin(), words.end(), "operator") != words.end();
    if (paren > top.find('=') && !op) return std::nullopt;
    if (words.empty()) return std::string();
    return words.back();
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

// What one source of a unit holds: its changeable variables, the bodies of its functions
// by name, the text of the resets it registers and the host slots its seams watch.
struct Source {
    std::vector<Variable> variables;
    std::multimap<std::string, std::string> bodies;
    std::vector<std::string> resets;
    std::set<std::string> watched;
};

// The arguments of a braced or parenthesized initializer, split at its top-level commas.
std::vector<std::string> Arguments(std::string_view initializer)
{
    std::vector<std::string> args(1);
    int depth = 0;
    for (char c : initializer) {
        if (c == '(' || c == '{' || c == '[' || c == '<') {
            if (depth++ == 0) continue;
        } else if (c == ')' || c == '}' || c == ']' || c == '>') {
            if (--depth == 0) continue;
        } else if (c == ',' && depth == 1) {
            args.emplace_back();
            continue;
        }
        if (depth >= 1) args.back() += c;
    }
    return args;
}

// The static and thread-local variables declared in a block of function code at `at`.
void StaticsIn(const std::string& t, std::size_t at, std::size_t end, std::vector<Variable>& found)
{
    for (std::size_t i = at; i < end;) {
        if (!IsWordChar(t[i])) {
            ++i;
            continue;
        }
        std::size_t j = i;
        while (j < end && IsWordChar(t[j])) ++j;
        const std::string_view word = std::string_view(t).substr(i, j - i);
        if ((word == "static" || word == "thread_local") && (i == 0 || !IsWordChar(t[i - 1]))) {
            std::size_t stop = t.find(';', j);
            if (stop == std::string::npos || stop > end) stop = end;
            // A block in the initializer (a lambda's) is part of the declaration.
            for (std::size_t k = j; k < stop; ++k)
                if (t[k] == '{') {
                    k = BlockEnd(t, k);
                    stop = std::max(stop, std::min(t.find(';', k), end));
                }
            const std::string_view declaration = std::string_view(t).substr(i, stop - i);
            const auto [headEnd, c] = HeadEnd(declaration);
            if (c != '(' || declaration.find('=') < headEnd)
                if (auto v = ChangeableVariable(declaration.substr(0, headEnd), declaration.substr(headEnd))) {
                    v->from = i;
                    v->to = stop;
                    found.push_back(*v);
                }
            j = stop;
        }
        i = j;
    }
}

Source ReadSource(const std::string& text)
{
    const std::string t = Blanked(text);
    enum class Scope { Namespace, Class };
    std::vector<Scope> scopes;
    Source source;
    std::string statement;
    std::size_t statementAt = 0;
    const auto atNamespaceLevel = [&] {
        return std::all_of(scopes.begin(), scopes.end(), [](Scope s) { return s == Scope::Namespace; });
    };
    const auto startStatement = [&](std::size_t next) {
        statement.clear();
        statementAt = next;
    };
    for (std::size_t i = 0; i < t.size(); ++i) {
        const char c = t[i];
        if (statement.empty() && std::isspace(static_cast<unsigned char>(c))) {
            statementAt = i + 1;
            continue;
        }
        if (c == '{') {
            const std::string s = Trimmed(statement);
            if (OpensNamespace(s) || OpensClass(s)) {
                scopes.push_back(OpensNamespace(s) ? Scope::Namespace : Scope::Class);
                startStatement(i + 1);
                continue;
            }
            const std::size_t end = BlockEnd(t, i);
            StaticsIn(t, i, end, source.variables);
            // A function's body (its parameters come before any '=') ends its statement; an
            // initializer's block is part of it.
            if (const std::optional<std::string> name = FunctionName(s)) {
                source.bodies.emplace(*name, t.substr(i, end - i + 1));
                startStatement(end + 1);
            } else {
                statement += t.substr(i, end - i + 1);
            }
            i = end;
        } else if (c == '}') {
            if (!scopes.empty()) scopes.pop_back();
            startStatement(i + 1);
        } else if (c == ';') {
            const std::string s = Trimmed(statement);
            const std::size_t from = statementAt;
            startStatement(i + 1);
            const auto [headEnd, stop] = HeadEnd(s);
            const std::string head = s.substr(0, headEnd), initializer = s.substr(headEnd);
            if (HasWord(OutsideAngles(head), "StateReset")) source.resets.push_back(s);
            // A host slot that a seam watches, and the idle stand-in it is emptied to.
            if (HasWord(OutsideAngles(head), "HostWatch")) {
                const std::vector<std::string> args = Arguments(initializer);
                for (std::size_t a = 1; a < args.size() && a < 3; ++a)
                    if (!Words(args[a]).empty()) source.watched.insert(Words(args[a]).back());
            }
            const bool classStatic = !scopes.empty() && scopes.back() == Scope::Class && StartsWithWord(s, "static");
            if (!atNamespaceLevel() && !classStatic) continue;
            // A static member declared in its class is counted where it is defined, unless
            // it is defined there (inline).
            if (classStatic && !HasWord(head, "inline")) continue;
            bool declaration = true;
            for (const char* key : {"using", "typedef", "namespace", "template", "friend", "static_assert", "extern",
                                    "class", "struct", "enum", "union"})
                if (StartsWithWord(s, key)) declaration = false;
            // A parameter list is a function's declaration; "T name(args)" with a type of
            // the program is taken for one too.
            if (!declaration || stop == '(') continue;
            if (auto v = ChangeableVariable(head, initializer)) {
                v->from = from;
                v->to = i;
                source.variables.push_back(*v);
            }
        } else {
            statement += c;
        }
    }
    return source;
}

// The names a unit's registered resets reach: the registrations' words and, in turn, the
// words of each function of the unit they name.
std::set<std::string> ResetReach(const std::vector<Source>& sources)
{
    std::set<std::string> reached;
    std::vector<std::string> pending;
    for (const Source& s : sources)
        for (const std::string& reset : s.resets)
            for (std::string& w : Words(reset)) pending.push_back(std::move(w));
    while (!pending.empty()) {
        const std::string word = std::move(pending.back());
        pending.pop_back();
        if (!reached.insert(word).second) continue;
        for (const Source& s : sources)
            for (auto [at, end] = s.bodies.equal_range(word); at != end; ++at)
                for (std::string& w : Words(at->second)) pending.push_back(std::move(w));
    }
    return reached;
}

int LineOf(const std::string& text, std::size_t at)
{
    return 1 + static_cast<int>(std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(at), '\n'));
}

// Whether the declaration's lines, or the comment lines right above it, say why it is not
// reset.
bool SaysWhyNotReset(const std::string& text, const Variable& v)
{
    std::size_t from = text.rfind('\n', v.from);
    from = from == std::string::npos ? 0 : from + 1;
    // The comment lines right above.
    while (from > 0) {
        const std::size_t above = text.rfind('\n', from - 2);
        const std::size_t start = above == std::string::npos ? 0 : above + 1;
        if (!Trimmed(std::string_view(text).substr(start, from - start)).starts_with("//")) break;
        from = start;
    }
    std::size_t to = text.find('\n', v.to);
    if (to == std::string::npos) to = text.size();
    return std::string_view(text).substr(from, to - from).find(kNoReset) != std::string_view::npos;
}

// The variables of one unit (its sources' texts, by file name) that no registered reset
// reaches, that are no seam and that do not say why: "file:line: declaration".
std::vector<std::string> UnresetVariables(const std::map<std::string, std::string>& files)
{
    std::vector<Source> sources;
    for (const auto& [name, text] : files) sources.push_back(ReadSource(text));
    const std::set<std::string> reached = ResetReach(sources);
    std::set<std::string> watched;
    for (const Source& s : sources) watched.insert(s.watched.begin(), s.watched.end());
    std::vector<std::string> found;
    std::size_t i = 0;
    for (const auto& [name, text] : files) {
        for (const Variable& v : sources[i].variables) {
            if (v.seam || watched.contains(v.name) || reached.contains(v.name) || SaysWhyNotReset(text, v)) continue;
            found.push_back(name + ":" + std::to_string(LineOf(text, v.from)) + ": " + v.head);
        }
        ++i;
    }
    return found;
}

std::string Read(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string Lines(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines) text += "  " + line + "\n";
    return text;
}

TEST(StateOwners, EveryProgramWideVariableIsResetOrSaysWhyNot)
{
    const fs::path root = TROVIM_SOURCE_DIR;
    std::map<std::string, std::map<std::string, std::string>> units;
    for (const char* folder : {"platform", "core", "geodesy", "images", "data", "mapview", "gps", "navigation",
                               "mapmaking", "windows", "elevation", "app"})
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root / folder)) {
            const fs::path& path = entry.path();
            if (path.extension() != ".cpp" && path.extension() != ".h") continue;
            const fs::path relative = fs::relative(path, root);
            units[fs::path(relative).replace_extension().generic_string()][relative.generic_string()] = Read(path);
        }
    std::vector<std::string> found;
    for (const auto& [unit, files] : units)
        for (std::string& line : UnresetVariables(files)) found.push_back(std::move(line));
    EXPECT_TRUE(found.empty()) << "program-wide variables that no registered reset reaches, and that do not say why ("
                               << kNoReset << " ...):\n"
                               << Lines(found);
}

// Snippets of a unit, each planted in a source that registers a reset of another variable
// and holds a seam: each variable the program can change is found unless its unit's reset
// reaches it, it is a seam, or it says why it is not reset; whatever its name or type.
TEST(StateOwners, EachVariableThatNoResetReachesIsFound)
{
    const std::string header = R"(#pragma once
namespace data {
struct MapHost;
extern int declaredElsewhere;
int Counted();
class Table {
public:
    static int Count();
    static constexpr int kRows = 2;
private:
    int rows_ = 0;
};
}  // namespace data
)";
    const std::string cpp = R"(#include "data/tally.h"
#include "platform/hook.h"
#include "platform/state_reset.h"
namespace data {
namespace {
int kept = 0;
void ResetKept() { kept = 0; }
const platform::StateReset tallyReset{"data/tally", [] { ResetKept(); }};
platform::Hook<void()> Changed{"TallyHooks.Changed"};
MapHost* host = nullptr;
const platform::HostWatch watchedHost{"InstallMapHost", host};
const int kLimit = 3;
constexpr const char* kName = "tally";
const char* const kOther = "other";
}  // namespace
int Counted() { return kept; }
@PLANT@
}  // namespace data
)";
    struct Case {
        const char* what;
        std::string planted;
        std::vector<std::string> found;  // lines of the header's and the source's finds
    } const cases[] = {
        {"nothing planted", "", {}},
        {"a second variable beside the reset", "int second = 0;", {"data/tally.cpp:17: int second"}},
        {"a pointer", "struct Map; Map* current = nullptr;", {"data/tally.cpp:17: Map* current"}},
        {"a pointer to const", "const char* lastName = nullptr;", {"data/tally.cpp:17: const char* lastName"}},
        {"a unique_ptr", "std::unique_ptr<Table> table;", {"data/tally.cpp:17: std::unique_ptr<Table> table"}},
        {"a const unique_ptr made once", "const std::unique_ptr<Table> made = std::make_unique<Table>();",
         {"data/tally.cpp:17: const std::unique_ptr<Table> made"}},
        {"a function-static new", "Table& Tables() {\n    static Table* tables = new Table;\n    return *tables;\n}",
         {"data/tally.cpp:18: static Table* tables"}},
        {"a function-static reference to what new made",
         "Table& Shared() {\n    static Table& shared = *new Table;\n    return shared;\n}",
         {"data/tally.cpp:18: static Table& shared"}},
        {"a function-static list", "int Seen() {\n    static std::vector<int> seen;\n    return seen.size();\n}",
         {"data/tally.cpp:18: static std::vector<int> seen"}},
        {"a type named ...Host", "MapHost idleHost;", {"data/tally.cpp:17: MapHost idleHost"}},
        {"a seam's idle stand-in",
         "MapHost noMap;\nMapHost* map = &noMap;\nconst platform::HostWatch watchedMap{\"InstallMap\", map, &noMap};",
         {}},
        {"a const table of factories", "const Row kRows[] = {{\"a\", [] { return std::make_unique<Table>(); }}};", {}},
        {"a type named ...Links", "PaneLinks links;", {"data/tally.cpp:17: PaneLinks links"}},
        {"a type named ...View", "ListView view;", {"data/tally.cpp:17: ListView view"}},
        {"a name beginning with default", "Table defaultTable;", {"data/tally.cpp:17: Table defaultTable"}},
        {"a name beginning with idle", "Table idleTable;", {"data/tally.cpp:17: Table idleTable"}},
        {"a name beginning with no", "Table noTable;", {"data/tally.cpp:17: Table noTable"}},
        {"a mutex", "std::mutex lock;", {"data/tally.cpp:17: std::mutex lock"}},
        {"a static member defined out of its class", "int Table::total = 0;", {"data/tally.cpp:17: int Table::total"}},
        {"a static member defined in its class", "class Cache {\n    static inline int hits = 0;\n};",
         {"data/tally.cpp:18: static inline int hits"}},
        {"saying why on its line", "int calls = 0;  // No reset: counts for the log of the whole run", {}},
        {"saying why above", "// Set once by main.\n// No reset: the program's own.\nint mainSet = 0;", {}},
        {"a reference to another variable", "int& alias = kept;", {}},
        {"a const pointer to const", "const char* const kThird = \"third\";", {}},
        {"a declaration of a function", "Table MakeTable(int rows);", {}},
        {"after an assignment operator",
         "Table& Table::operator=(const Table&) { return *this; }\nint afterOperator = 0;",
         {"data/tally.cpp:18: int afterOperator"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string source = cpp;
        source.replace(source.find("@PLANT@"), 7, c.planted);
        EXPECT_EQ(Lines(UnresetVariables({{"data/tally.h", header}, {"data/tally.cpp", source}})), Lines(c.found));
    }
}

}  // namespace
}  // namespace state_owners

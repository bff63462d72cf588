// trovim-ipc: drives a running trovim from the shell through its program interface.
//   trovim-ipc CODE [FIELD...]   a command; the fields joined by TAB are its text (a field
//                                holding a TAB is refused: it would shift the fields after it)
//   trovim-ipc --post CODE       a posted registered message (no answer)
//   trovim-ipc --clip-set TEXT   sets the program's clipboard
//   trovim-ipc --clip-get        prints the program's clipboard
//   trovim-ipc --listen SECONDS  becomes the client and prints "code<TAB>text" per notification
// The program drops one line end (CR LF, LF or CR) that ends a command's whole text, and a
// zero byte after it, as a client counts a C string's (a line break elsewhere stays: in a
// path it is part of the name); a clipboard text keeps its line ends, and a posted command
// reads each of them as a blank.
// Options: --stdin (the command text from standard input), --socket PATH, --bytes (texts
// pass as bytes; otherwise each text field goes in Windows-1252, a letter it lacks refused,
// and each path field - platform/api_commands.h names them - in the form the program reads
// back as its letters: Windows-1252, or UTF-8 for a file name with a letter that lacks; a
// path in a reply or on the clipboard is read as the program reads one).
// A text longer than a frame holds (platform::kMaxApiPayloadBytes) is refused before it is sent.
// Exit status: 0 done, 2 the program is still starting (nothing ran), 3 the program took the
// command but its work failed (it shows why), 1 no connection or an error.
#include "platform/api_commands.h"
#include "platform/api_link.h"
#include "platform/api_paths.h"
#include "platform/cp1252.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLocalSocket>

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <functional>
#include <iostream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr int kDone = 0, kFailed = 1, kStarting = 2, kNotDone = 3;

struct Options {
    enum class Action { Command, Post, ClipSet, ClipGet, Listen } action = Action::Command;
    long long code = 0;
    std::vector<std::string> fields;
    std::string clipText;
    int listenSeconds = 0;
    bool fromStdin = false;
    bool bytes = false;
    std::string socketPath;
};

void Usage()
{
    std::cerr << "usage: trovim-ipc [--socket PATH] [--bytes] [--stdin] CODE [FIELD...]\n"
                 "       trovim-ipc [--socket PATH] --post CODE\n"
                 "       trovim-ipc [--socket PATH] [--bytes] --clip-set TEXT | --clip-get\n"
                 "       trovim-ipc [--socket PATH] [--bytes] --listen SECONDS\n";
}

std::optional<long long> ParseNumber(const std::string& text, long long low, long long high)
{
    long long value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (ec != std::errc() || ptr != end || value < low || value > high) return std::nullopt;
    return value;
}

std::optional<Options> ParseArguments(const std::vector<std::string>& args)
{
    Options o;
    bool actionGiven = false;
    auto setAction = [&](Options::Action a) {
        if (actionGiven) return false;
        actionGiven = true;
        o.action = a;
        return true;
    };
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        const bool hasValue = i + 1 < args.size();
        if (a == "--socket" && hasValue) o.socketPath = args[++i];
        else if (a == "--bytes") o.bytes = true;
        else if (a == "--stdin") o.fromStdin = true;
        else if (a == "--clip-get") { if (!setAction(Options::Action::ClipGet)) return std::nullopt; }
        else if (a == "--clip-set" && hasValue) {
            if (!setAction(Options::Action::ClipSet)) return std::nullopt;
            o.clipText = args[++i];
        } else if (a == "--post" && hasValue) {
            if (!setAction(Options::Action::Post)) return std::nullopt;
            const auto code = ParseNumber(args[++i], INT32_MIN, INT32_MAX);
            if (!code) return std::nullopt;
            o.code = *code;
        } else if (a == "--listen" && hasValue) {
            if (!setAction(Options::Action::Listen)) return std::nullopt;
            const auto seconds = ParseNumber(args[++i], 0, 86400 * 365);
            if (!seconds) return std::nullopt;
            o.listenSeconds = static_cast<int>(*seconds);
        } else if (a.starts_with("--")) {
            return std::nullopt;
        } else {
            if (!setAction(Options::Action::Command)) return std::nullopt;
            const auto code = ParseNumber(a, 0, UINT32_MAX);
            if (!code) return std::nullopt;
            o.code = *code;
            o.fields.assign(args.begin() + static_cast<long>(i) + 1, args.end());
            break;
        }
    }
    if (!actionGiven || (o.fromStdin && (o.action != Options::Action::Command || !o.fields.empty())))
        return std::nullopt;
    return o;
}

// Splits a text at its TABs, the fields of the program's texts.
std::vector<std::string> TabFields(const std::string& text)
{
    std::vector<std::string> fields;
    for (std::size_t start = 0;;) {
        const std::size_t tab = text.find('\t', start);
        fields.push_back(text.substr(start, tab - start));
        if (tab == std::string::npos) return fields;
        start = tab + 1;
    }
}

// The command code as the program takes it.
int ProgramCode(long long code) { return static_cast<int>(code & 0xFFFF); }

// Text from the user to the program, each field in the form the program reads back as the
// same letters (platform::ApiTextFromLetters). The program reads a command's text, and a
// posted command the clipboard's, without the zero and the line end that end it
// (platform::ApiPayloadText): the fields are judged as it reads them, and what ended the
// text goes along, so that it reads those fields exactly. False, with a message, for a field
// the program would read as other letters or another name.
bool ToProgramText(const std::string& utf8, bool bytes, const std::function<bool(int field)>& isPath, std::string& out)
{
    if (bytes) {
        out = utf8;
        return true;
    }
    const std::string read = platform::ApiPayloadText(utf8);
    const std::optional<platform::ApiFieldRefusal> refusal = platform::ApiTextFromLetters(read, isPath, out);
    out += utf8.substr(read.size());
    if (!refusal) return true;
    std::cerr << "trovim-ipc: field " << refusal->field;
    if (refusal->letter.empty())
        std::cerr << " would be read by the program as \"" << refusal->readAs << "\", a name on the disk\n";
    else if (!isPath(refusal->field))
        std::cerr << " holds \"" << refusal->letter
                  << "\", which is not in the Windows-1252 code page the program keeps its texts in\n";
    else
        std::cerr << " holds \"" << refusal->letter
                  << "\", which is not in the Windows-1252 code page: the program takes it only in a file name "
                     "whose file, or folder, is there under that name alone\n";
    return false;
}

// A text of the program for the terminal, without the line end it may carry; a path's fields
// (and the clipboard's, which may hold one) are read as the program reads them.
std::string ToUserText(std::string text, bool bytes, bool path = false)
{
    if (bytes) return text;
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    if (!path) return platform::Cp1252ToUtf8(text);
    const std::vector<std::string> fields = TabFields(text);
    std::string letters;
    for (std::size_t i = 0; i < fields.size(); ++i) letters += (i ? "\t" : "") + platform::PathFromFrameText(fields[i]);
    return letters;
}

class Link {
public:
    bool Connect(const std::string& path)
    {
        socket_.connectToServer(QString::fromStdString(path));
        return socket_.waitForConnected(3000);
    }
    bool Send(std::uint32_t kind, std::uint32_t code, const std::string& payload)
    {
        std::string frame;
        platform::AppendApiFrame(frame, kind, code, payload);
        if (socket_.write(frame.data(), static_cast<qint64>(frame.size())) != static_cast<qint64>(frame.size()))
            return false;
        while (socket_.bytesToWrite() > 0)
            if (!socket_.waitForBytesWritten(-1)) return false;
        return true;
    }
    // The next frame; false when the program goes away or the time (ms, -1 none) runs out.
    bool Receive(platform::ApiFrame& frame, int timeoutMs = -1)
    {
        QElapsedTimer timer;
        timer.start();
        for (;;) {
            const auto status = reader_.Next(frame);
            if (status == platform::ApiFrameReader::Status::Frame) return true;
            if (status == platform::ApiFrameReader::Status::Bad) return false;
            int wait = -1;
            if (timeoutMs >= 0) {
                wait = static_cast<int>(timeoutMs - timer.elapsed());
                if (wait <= 0) return false;
            }
            if (socket_.bytesAvailable() == 0 && !socket_.waitForReadyRead(wait)) return false;
            const QByteArray bytes = socket_.readAll();
            reader_.Add(bytes.constData(), static_cast<std::size_t>(bytes.size()));
        }
    }
    // The program's clipboard. The program takes the frames of one connection in order,
    // so its answer also shows that everything sent before has been handled: a script's
    // next call cannot overtake a posted message or a clipboard text.
    std::optional<std::string> ReadClipboard()
    {
        if (!Send(platform::kApiReadClipboard, 0, "")) return std::nullopt;
        platform::ApiFrame frame;
        while (Receive(frame))
            if (frame.kind == platform::kApiReply && frame.code == 0) return frame.payload;
        return std::nullopt;
    }
    void Close()
    {
        socket_.disconnectFromServer();
        if (socket_.state() != QLocalSocket::UnconnectedState) socket_.waitForDisconnected(1000);
    }

private:
    QLocalSocket socket_;
    platform::ApiFrameReader reader_;
};

void PrintLine(const std::string& text)
{
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

// Sends a command and prints its replies; the exit status from its result.
int RunCommand(Link& link, std::uint32_t code, const std::string& text, bool bytes)
{
    if (!link.Send(platform::kApiCommand, code, text)) return kFailed;
    const int taken = ProgramCode(code);
    platform::ApiFrame frame;
    while (link.Receive(frame)) {
        if (frame.kind == platform::kApiReply) {
            const bool answer = static_cast<int>(frame.code) == taken;
            PrintLine(ToUserText(frame.payload, bytes, answer && platform::IsApiPathReply(taken)));
        }
        if (frame.kind != platform::kApiResult) continue;
        const std::int32_t result = platform::ApiResultValue(frame.payload);
        if (result == platform::kApiResultStarting) return kStarting;
        if (result == platform::kApiResultDone) return kDone;
        std::cerr << "trovim-ipc: the program did not get command " << taken << " done (it shows why)\n";
        return kNotDone;
    }
    std::cerr << "trovim-ipc: the program closed the connection\n";
    return kFailed;
}

int Run(const Options& o)
{
    std::string text;
    if (o.action == Options::Action::Command) {
        std::string joined;
        if (o.fromStdin) {
            joined.assign(std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>());
        } else {
            for (std::size_t i = 0; i < o.fields.size(); ++i) {
                // A TAB would split the field in two and shift every field after it.
                if (o.fields[i].find('\t') != std::string::npos) {
                    std::cerr << "trovim-ipc: field " << i + 1
                              << " contains a TAB, which separates the fields (give the whole text with --stdin)\n";
                    return kFailed;
                }
                joined += (i ? "\t" : "") + o.fields[i];
            }
        }
        const int code = ProgramCode(o.code);
        if (!ToProgramText(joined, o.bytes, [code](int field) { return platform::IsApiPathField(code, field); }, text))
            return kFailed;
    } else if (o.action == Options::Action::ClipSet &&
               // The clipboard's fields are not bound to one command: any may be a path.
               !ToProgramText(o.clipText, o.bytes, [](int) { return true; }, text)) {
        return kFailed;
    }
    // The program closes a connection whose frame would hold more.
    if (text.size() > platform::kMaxApiPayloadBytes) {
        std::cerr << "trovim-ipc: the text is " << text.size() << " bytes long as sent, more than the "
                  << platform::kMaxApiPayloadBytes << " that a frame to the program holds\n";
        return kFailed;
    }

    Link link;
    const std::string path = o.socketPath.empty() ? platform::DefaultApiSocketPath() : o.socketPath;
    if (!link.Connect(path)) {
        std::cerr << "trovim-ipc: no program answers on " << path << "\n";
        return kFailed;
    }
    int status = kDone;
    switch (o.action) {
    case Options::Action::Command:
        status = RunCommand(link, static_cast<std::uint32_t>(o.code), text, o.bytes);
        break;
    case Options::Action::Post:
        status = link.Send(platform::kApiPosted, static_cast<std::uint32_t>(o.code), "") && link.ReadClipboard()
                     ? kDone
                     : kFailed;
        break;
    case Options::Action::ClipSet:
        status = link.Send(platform::kApiSetClipboard, 0, text) && link.ReadClipboard() ? kDone : kFailed;
        break;
    case Options::Action::ClipGet: {
        const std::optional<std::string> clipboard = link.ReadClipboard();
        if (clipboard) PrintLine(ToUserText(*clipboard, o.bytes, true));
        status = clipboard ? kDone : kFailed;
        break;
    }
    case Options::Action::Listen: {
        status = RunCommand(link, platform::kApiRegisterCode, "", o.bytes);
        if (status != kDone) break;
        QElapsedTimer timer;
        timer.start();
        const qint64 total = static_cast<qint64>(o.listenSeconds) * 1000;
        platform::ApiFrame frame;
        for (qint64 left = total; left > 0; left = total - timer.elapsed()) {
            if (!link.Receive(frame, static_cast<int>(left))) break;
            if (frame.kind == platform::kApiReply)
                PrintLine(std::to_string(frame.code) + "\t" + ToUserText(frame.payload, o.bytes));
        }
        break;
    }
    }
    link.Close();
    return status;
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const std::vector<std::string> args(argv + 1, argv + argc);
    const std::optional<Options> options = ParseArguments(args);
    if (!options) {
        Usage();
        return kFailed;
    }
    try {
        return Run(*options);
    } catch (const std::exception& failure) {  // a path field holding a NUL, which names no file
        std::cerr << "trovim-ipc: " << failure.what() << "\n";
        return kFailed;
    }
}

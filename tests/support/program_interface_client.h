// The running program with its demo map and its program interface listening, and a raw
// client connected to it: a test drives the program as another program does.
#pragma once

#include "app/ui/program_link.h"
#include "core/startup_state.h"
#include "tests/support/api_raw_client.h"
#include "tests/support/program_fixture.h"
#include "tests/support/trovim_ipc_run.h"

#include <QCoreApplication>
#include <QProcess>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace testsupport {

struct ProgramInterfaceClientTest : DemoMapTest {
    // The frame kinds of the posted messages and the clipboard, as the layout numbers them.
    static constexpr std::uint32_t kPosted = 4, kSetClipboard = 5, kReadClipboard = 6;

    void SetUp() override
    {
        DemoMapTest::SetUp();
        socket = Path("Trovimapper");
        ASSERT_TRUE(app::StartProgramLink(socket));
        core::Startup().StartingUp = false;
        client = std::make_unique<ApiRawClient>(socket, [] { QCoreApplication::processEvents(QEventLoop::AllEvents, 5); });
    }
    void TearDown() override
    {
        client.reset();
        app::StopProgramLink();
        DemoMapTest::TearDown();
    }
    // The replies of a command, up to its result.
    std::vector<std::string> Command(std::uint32_t code, const std::string& text)
    {
        return client->CommandReplies(code, text);
    }
    // A posted message with the clipboard text, then a clipboard read, which the program
    // answers after the message: the first frame that comes back, however busy the machine,
    // and any other that follows it at once.
    std::vector<ApiRawClient::Frame> PostedThenClipboard(std::uint32_t code, const std::string& clipboard)
    {
        client->Send(kSetClipboard, 0, clipboard);
        client->Send(kPosted, code, "");
        client->Send(kReadClipboard, 0, "");
        std::vector<ApiRawClient::Frame> frames = client->Receive(1);
        for (ApiRawClient::Frame& more : client->Receive(1, 0)) frames.push_back(std::move(more));
        return frames;
    }

    // The real trovim-ipc with its arguments (and standard input), run to its end.
    IpcRun Ipc(const QStringList& args, const QByteArray& input = {})
    {
        QProcess p;
        return RunTrovimIpc(p, QString::fromStdString(socket), args, input);
    }
    // A copy of the demo map at path, with the image and the files it names beside it.
    void CopyDemoMap(const std::string& path)
    {
        namespace fs = std::filesystem;
        const fs::path folder = fs::path(path).parent_path();
        fs::create_directories(folder);
        fs::copy_file(Path("demo/demo.map"), path);
        for (const fs::directory_entry& file : fs::directory_iterator(Path("demo")))
            if (file.path().extension() != ".map")
                fs::copy_file(file.path(), folder / file.path().filename(), fs::copy_options::skip_existing);
    }

    std::string socket;
    std::unique_ptr<ApiRawClient> client;
};

}  // namespace testsupport

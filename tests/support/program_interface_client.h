// The running program with its demo map and its program interface listening, and a raw
// client connected to it: a test drives the program as another program does.
#pragma once

#include "app/ui/program_link.h"
#include "core/startup_state.h"
#include "tests/support/api_raw_client.h"
#include "tests/support/program_fixture.h"

#include <QCoreApplication>

#include <cstdint>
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
    // answers after the message: the frames that come back within half a second.
    std::vector<ApiRawClient::Frame> PostedThenClipboard(std::uint32_t code, const std::string& clipboard)
    {
        client->Send(kSetClipboard, 0, clipboard);
        client->Send(kPosted, code, "");
        client->Send(kReadClipboard, 0, "");
        return client->Receive(2, 500);
    }

    std::string socket;
    std::unique_ptr<ApiRawClient> client;
};

}  // namespace testsupport

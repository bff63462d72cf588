// The event file: byte-exact layout, slot numbering, defaults and the append rules.
#include "data/event_file.h"

#include "core/globals.h"
#include "data/object_tables.h"
#include "tests/support/object_store_fixture.h"

namespace {

using data::EventTable;
using testsupport::ObjectStoreTest;

class EventFileTest : public ObjectStoreTest {
protected:
    // These values have to stay in step with events_golden.evt. Slot 3 sets only position and
    // symbol and leaves the rest as the empty table has it, while slot 17 sets its own code,
    // colours and size.
    void FillGoldenTable()
    {
        data::TEventRec& a = EventTable[3];
        a.Lat = 51.477928;
        a.Lon = -0.001545;
        a.Symbol = 3;
        data::TEventRec& b = EventTable[17];
        b.Lat = -12.25;
        b.Lon = 130.875;
        b.Symbol = 12;
        b.Code = 42;
        b.ForeColor = 0;
        b.BackColor = 255;
        b.SymbolSize = 9;
    }
};

TEST_F(EventFileTest, WritesAndReadsTheGoldenFile)
{
    FillGoldenTable();
    core::TheMapSession().EventFileName = TempPath("out.evt");
    // Cleared first, so that the check after the write shows the write itself setting the flag.
    core::TheMapSession().EventsSaved = false;
    // No file dialog answer is queued for this call: the name comes from the session. The call
    // with false below takes its name from the dialog instead.
    data::WriteEventFile(true, false);
    EXPECT_EQ(ReadFile(TempPath("out.evt")), Fixture("events_golden.evt"));
    EXPECT_TRUE(core::TheMapSession().EventsSaved);
    EXPECT_EQ(hooks.status[1], "Events Used : 2 of 500");

    // Every event marked: "selected only" writes the same file.
    EventTable[3].Marked = EventTable[17].Marked = 1;
    dialogs.AcceptFile(TempPath("sel.evt"));
    data::WriteEventFile(false, true);
    // The same bytes as without marks, so the mark itself leaves no trace in the file.
    EXPECT_EQ(ReadFile(TempPath("sel.evt")), Fixture("events_golden.evt"));

    // With the tables emptied, everything checked below must come from the file.
    data::EmptyObjectTables();
    // A name not used before, so the last check shows that reading moves the session on to the
    // file just read.
    WriteFile(TempPath("in.evt"), Fixture("events_golden.evt"));
    data::ReadEventFile(TempPath("in.evt"));
    EXPECT_DOUBLE_EQ(EventTable[3].Lat, 51.477928);
    EXPECT_DOUBLE_EQ(EventTable[3].Lon, -0.001545);
    EXPECT_EQ(EventTable[17].Symbol, 12);
    EXPECT_EQ(EventTable[17].Code, 42);
    EXPECT_EQ(EventTable[17].BackColor, 255);
    EXPECT_EQ(EventTable[17].SymbolSize, 9);
    EXPECT_EQ(data::CountEvents(), 2);  // slots 3 and 17 only: numbers stay slot numbers
    EXPECT_EQ(hooks.eventControlsCreated, (std::vector<int>{3, 17}));
    EXPECT_EQ(core::TheMapSession().EventFileName, TempPath("in.evt"));
}

TEST_F(EventFileTest, ReaderSlotsAndDefaults)
{
    core::TheSettings().EventCapacity = 10;
    core::TheSettings().DefaultEventSymbol = -4;      // negative: read as 0
    core::TheSettings().DefaultEventSymbolSize = 2;   // below 4: read as 17
    core::TheSettings().EventForeColor = 0x123456;
    // Four header lines come before the events. The records stop after the longitude, so symbol,
    // size and colours must come from the defaults set above.
    WriteFile(TempPath("in.evt"), "v\r\nWGS 84\r\nr\r\nr\r\n"
                                  " 600,1.0,2.0\r\n"      // above the capacity, not above 1000
                                  "1001,1.0,2.0\r\n"
                                  "  -5,1.0,2.0\r\n"       // negative: never outside the table
                                  "   0,1.0,2.0\r\n");
    data::ReadEventFile(TempPath("in.evt"));
    // Slot 600 is kept although the capacity is 10: the reader's limit is the table, not the
    // setting.
    const data::TEventRec& e = EventTable[600];
    EXPECT_DOUBLE_EQ(e.Lat, 1.0);
    EXPECT_EQ(e.Symbol, 0);
    EXPECT_EQ(e.SymbolSize, 17);
    EXPECT_EQ(e.ForeColor, 0x123456);
    EXPECT_EQ(e.BackColor, 0xFFFFFF);
    // AnyEvents looks past the capacity and CountEvents does not, so the two can disagree about
    // the same table. A count of 0 is no proof that the table is empty.
    EXPECT_TRUE(data::AnyEvents());
    EXPECT_EQ(data::CountEvents(), 0);  // 600 lies beyond the capacity of 10
}

TEST_F(EventFileTest, AppendFillsFreeSlotsAndStopsWhenFull)
{
    // With slot 2 taken, only 1 and 3 are free. Record 50 goes to slot 1, record 51 to slot 3, and
    // record 52 finds none and brings up the message. The numbers in the file play no part, which
    // the check on slot 50 confirms.
    core::TheSettings().EventCapacity = 3;
    EventTable[2].Lat = 9.0;
    WriteFile(TempPath("a.evt"), "v\r\nWGS 84\r\nr\r\nr\r\n 50,1.0,1.0\r\n 51,2.0,2.0\r\n 52,3.0,3.0\r\n");
    dialogs.AcceptFile(TempPath("a.evt"));
    data::AppendEventsFromFile();
    EXPECT_DOUBLE_EQ(EventTable[1].Lat, 1.0);
    EXPECT_EQ(EventTable[1].Symbol, 3);  // the append default
    EXPECT_DOUBLE_EQ(EventTable[3].Lat, 2.0);
    EXPECT_FALSE(data::IsUsedSlot(EventTable[50]));
    EXPECT_EQ(dialogs.Texts().back(), "There are no more free Events to Allocate");
    // The two events placed before the table filled up still count as unsaved changes.
    EXPECT_FALSE(core::TheMapSession().EventsSaved);
    EXPECT_EQ(hooks.status[0], "Events Appended");
}

TEST_F(EventFileTest, MissingFileLeavesTheEventsAlone)
{
    EventTable[4].Lat = 4.0;
    // The cleared flag is what brings up the question about unsaved changes.
    core::TheMapSession().EventsSaved = false;
    // Yes agrees to lose the loaded events, yet the file is missing, so slot 4 and the unsaved
    // flag must both survive.
    dialogs.messageAnswers.push_back(platform::ModalResult::Yes);
    data::ReadEventFile(TempPath("none.evt"));
    EXPECT_DOUBLE_EQ(EventTable[4].Lat, 4.0);
    EXPECT_FALSE(core::TheMapSession().EventsSaved);
    // The question is the first text; what is said about the missing file can only come after it.
    EXPECT_EQ(dialogs.Texts().front(),
              "The Events Loaded have changes which have not been Saved\r\nContinue to Load New Event File");
}

}  // namespace

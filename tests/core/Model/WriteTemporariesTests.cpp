// Which names are the temporaries that an interrupted write leaves behind.
#include "core/Model/Files/WriteTemporaries.h"

#include <gtest/gtest.h>

using namespace zuvo;

TEST(WriteTemporaries, TellsTheWritersTemporariesFromBoardContent)
{
    const struct {
        const char* name;
        bool temporary;
    } cases[] = {
        {".board.json.3kq0z8m1", true},
        {".board.json.1", true},
        {".0F8FAD5B-D9CB-469F-A165-70867728950E.zuvo.retitle.x9", true},
        {".payload.json.abc", true},
        {".zuvo-copy-7k2", true},
        {"board.json", false},
        {".board.json.", false},               // no random tail
        {".board.json.ABC", false},            // not the writers' digits
        {".board.json.0123456789abcd", false}, // longer than any 64-bit number in base 36
        {".notes.backup", false},              // a hidden file of the user's
        {".DS_Store", false},
        {".zuvo-copy-", false},
        {"photo.jpg", false},
        {"photo.jpg.part", false}, // a download in progress belongs to the downloader
    };
    for (const auto& c : cases)
        EXPECT_EQ(isWriteTemporaryName(c.name), c.temporary) << c.name;
    // The writer's own names, whatever random tail it draws.
    EXPECT_TRUE(isWriteTemporaryName(atomicWriteTemporaryPrefix("board.json") + "zz"));
}

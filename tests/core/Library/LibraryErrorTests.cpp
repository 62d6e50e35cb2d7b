/*
 * Pins the user-facing sentences of LibraryError and the rules for when two errors are equal. A
 * table pairs errors with their full text, and each text is checked through both description() and
 * what(), so the two cannot drift apart.
 */
#include "core/Model/Files/LibraryError.h"

#include "LibraryTestSupport.h"

#include <gtest/gtest.h>

using namespace zuvo;

TEST(LibraryError, EveryTextAsTheUserReadsIt)
{
    // The name goes into the sentence unchanged: an empty one leaves two spaces in a row, and
    // quotes or angle brackets are not escaped.
    const struct {
        LibraryError error;
        const char* text;
    } cases[] = {
        {LibraryError::bundleMissing("Plan"), "The files for Plan are missing from disk."},
        {LibraryError::bundleMissing(""), "The files for  are missing from disk."},
        {LibraryError::bundleMissing(" \"Q3\" <b>"), "The files for  \"Q3\" <b> are missing from disk."},
        {LibraryError::notABoardBundle("Export.zuvo"), "Export.zuvo is not a Zuvo board folder."},
        {LibraryError::emptyName(), "Enter a name."},
        {LibraryError::notFound(), "That item no longer exists."},
        {LibraryError::noTable(), "No table on the clipboard."},
        {LibraryError::notATableCSV(), "This file is not a Miro table export."},
        {LibraryError::emptyTable(), "This file has no rows."},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.error.description(), QString::fromUtf8(c.text));
        // Compares characters; EXPECT_EQ on two char pointers would compare addresses.
        EXPECT_STREQ(c.error.what(), c.text);
    }
}

TEST(LibraryError, EqualByCaseAndPayload)
{
    EXPECT_EQ(LibraryError::emptyName(), LibraryError::emptyName());
    EXPECT_EQ(LibraryError::bundleMissing("A"), LibraryError::bundleMissing("A"));
    EXPECT_FALSE(LibraryError::bundleMissing("A") == LibraryError::bundleMissing("B"));
    EXPECT_FALSE(LibraryError::notFound() == LibraryError::emptyName());
    // The same payload under a different case must not compare equal.
    EXPECT_FALSE(LibraryError::bundleMissing("A") == LibraryError::notABoardBundle("A"));
}

/*
 * Represents a failure as a code and one string, made through a named factory for each code. The
 * factories settle which codes carry an argument, and description() relies on that when it builds
 * its text.
 */
#pragma once
// The library's failures, each with the text the user reads.
#include "core/Model/Error.h"

namespace zuvo {

class LibraryError : public Error {
public:
    enum class Code {
        bundleMissing,   // argument: the board's title
        notABoardBundle, // argument: the folder's name
        emptyName,
        notFound,
        noTable,
        notATableCSV,
        emptyTable,
    };

    static LibraryError bundleMissing(QString title) { return LibraryError(Code::bundleMissing, std::move(title)); }
    static LibraryError notABoardBundle(QString folderName)
    {
        return LibraryError(Code::notABoardBundle, std::move(folderName));
    }
    static LibraryError emptyName() { return LibraryError(Code::emptyName, {}); }
    static LibraryError notFound() { return LibraryError(Code::notFound, {}); }
    static LibraryError noTable() { return LibraryError(Code::noTable, {}); }
    static LibraryError notATableCSV() { return LibraryError(Code::notATableCSV, {}); }
    static LibraryError emptyTable() { return LibraryError(Code::emptyTable, {}); }

    Code code() const { return code_; }
    const QString& argument() const { return argument_; }
    QString description() const override;

    // The argument counts too: bundleMissing("A") and bundleMissing("B") are different errors.
    bool operator==(const LibraryError& o) const { return code_ == o.code_ && argument_ == o.argument_; }

private:
    // Private, so that a caller cannot pair a code with an argument it does not use, or leave out
    // one that it needs.
    LibraryError(Code code, QString argument) : code_(code), argument_(std::move(argument)) {}
    Code code_;
    QString argument_;
};

} // namespace zuvo

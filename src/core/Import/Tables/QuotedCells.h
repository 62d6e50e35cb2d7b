#pragma once
// Cells that a spreadsheet put in quotes when it copied a table as text: a
// field that starts with a quotation mark runs to the next lone one and may
// hold tabs and line breaks; two quotation marks inside stand for one. The
// table reader works line by line and tab by tab, so the tabs and line feeds
// inside such cells are held by two stand-in characters while it does, and put
// back in the cells it returns. Fields without quotes are left as they are, and
// so is a quotation mark that no lone one closes before a tab, a line end or the
// end of the text.
#include <QString>

namespace zuvo {

class QuotedCells {
public:
    // `text` has its line ends made line feeds.
    explicit QuotedCells(const QString& text);

    // The text with each quoted cell's quotes dropped, its doubled quotation
    // marks made single and its tabs and line feeds replaced by stand-ins.
    const QString& text() const { return text_; }
    // A piece of text() with tabs and line feeds in place of the stand-ins.
    QString restored(const QString& piece) const;
    // Whether any quoted cell held a tab or a line feed.
    bool holdsStandIns() const { return standIns_; }

private:
    QString text_;
    QChar tab_;
    QChar lineFeed_;
    bool standIns_ = false;
};

} // namespace zuvo

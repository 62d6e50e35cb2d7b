#pragma once
// Find on the open board: the query, the items whose text holds it (in reading
// order) and the current one, stepped through with wrap-around. Every change of
// the results is reported to `onResults` (the canvas outlines the matches and,
// when a current id is given, scrolls to it). Main thread only; each observed
// value signals only a real change (`focusRequests` on every request).
#include "core/BoardWindow/Find/BoardTextSearchCache.h"
#include "core/Document/BoardDocument.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace zuvo {

class BoardFindViewModel : public QObject {
    Q_OBJECT

public:
    using Matches = std::vector<std::int64_t>;
    // The matches and the current one; `reveal` asks to bring the current
    // match into view (a new search or a step), not an edit of the board.
    using ResultsCallback =
        std::function<void(const Matches& matches, std::optional<std::int64_t> current, bool reveal)>;

    explicit BoardFindViewModel(QObject* parent = nullptr);

    bool isPresented() const { return isPresented_; }
    const Matches& matches() const { return matches_; }
    int index() const { return index_; }
    // Grows by one whenever the find field should take the keyboard.
    int focusRequests() const { return focusRequests_; }
    const QString& query() const { return query_; }
    // A different text searches again from the first match.
    void setQuery(const QString& query);

    const ResultsCallback& onResults() const { return onResults_; }
    void setOnResults(ResultsCallback callback) { onResults_ = std::move(callback); }
    // The document searched; set by `present`, kept by `close`, null once released.
    BoardDocument* document() const { return document_.data(); }

    // The match at `index`, if any.
    std::optional<std::int64_t> currentMatchID() const;
    // "" for an empty query, "No results", or "2 of 5".
    QString statusText() const;

    // Shows the bar for the document, asks for focus and searches from the first match.
    void present(BoardDocument& document);
    // Hides the bar and clears the results (the query stays); nothing when hidden.
    void close();
    // Moves the current match by delta (+1 next, -1 previous), wrapping around.
    void step(int delta);
    // Searches again. With `reset` the first match becomes current and is
    // reported; without it the current match is kept where it is still found
    // (else its position, clamped) and no current id is reported, so the
    // canvas does not move.
    void refresh(bool reset);

signals:
    void isPresentedChanged();
    void matchesChanged();
    void indexChanged();
    void focusRequestsChanged();
    void queryChanged();

private:
    void setPresented(bool presented);
    void setResults(Matches matches, int index);
    void setIndex(int index);
    void report(bool reveal);

    bool isPresented_ = false;
    Matches matches_;
    int index_ = 0;
    int focusRequests_ = 0;
    QString query_;
    ResultsCallback onResults_;
    QPointer<BoardDocument> document_;
    BoardTextSearchCache searchCache_;
};

} // namespace zuvo

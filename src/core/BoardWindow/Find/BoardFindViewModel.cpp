#include "core/BoardWindow/Find/BoardFindViewModel.h"

#include "core/Document/BoardDocument.h"

#include <algorithm>

namespace zuvo {

BoardFindViewModel::BoardFindViewModel(QObject* parent) : QObject(parent) {}

void BoardFindViewModel::setQuery(const QString& query)
{
    if (query == query_)
        return;
    query_ = query;
    emit queryChanged();
    refresh(true);
}

std::optional<std::int64_t> BoardFindViewModel::currentMatchID() const
{
    if (index_ < 0 || std::size_t(index_) >= matches_.size())
        return std::nullopt;
    return matches_[std::size_t(index_)];
}

QString BoardFindViewModel::statusText() const
{
    if (query_.isEmpty())
        return {};
    if (matches_.empty())
        return QStringLiteral("No results");
    return QStringLiteral("%1 of %2").arg(index_ + 1).arg(qulonglong(matches_.size()));
}

void BoardFindViewModel::present(BoardDocument& document)
{
    document_ = &document;
    setPresented(true);
    ++focusRequests_;
    emit focusRequestsChanged();
    refresh(true);
}

void BoardFindViewModel::close()
{
    if (!isPresented_)
        return;
    setPresented(false);
    setResults({}, 0);
    report(false);
}

void BoardFindViewModel::step(int delta)
{
    if (matches_.empty())
        return;
    // In 64 bits and reduced first, so no delta can overflow the sum.
    const std::int64_t count = std::int64_t(matches_.size());
    const std::int64_t next = ((std::int64_t(index_) + std::int64_t(delta) % count) % count + count) % count;
    setIndex(int(next));
    report(true);
}

void BoardFindViewModel::refresh(bool reset)
{
    if (!isPresented_ || !document_)
        return;
    const std::optional<std::int64_t> remembered = currentMatchID();
    const BoardDocument& document = *document_;
    Matches found = searchCache_.search(query_, document.board(), document.layout().layouts,
                                        document.layout().connectorPaths);

    int next = 0;
    if (!reset) {
        const auto it = remembered ? std::find(found.begin(), found.end(), *remembered) : found.end();
        if (it != found.end())
            next = int(it - found.begin());
        else
            next = std::min(index_, std::max(int(found.size()) - 1, 0));
    }
    setResults(std::move(found), next);
    // An edit of the board refreshes the outlines and keeps the view where it
    // is, but the canvas still marks the match the counter names: the current
    // one may have changed when the old one went.
    report(reset);
}

void BoardFindViewModel::setPresented(bool presented)
{
    if (presented == isPresented_)
        return;
    isPresented_ = presented;
    emit isPresentedChanged();
}

void BoardFindViewModel::setResults(Matches matches, int index)
{
    // Both are stored before either signals, so no observer sees an index
    // outside the list.
    const bool matchesDiffer = matches != matches_;
    const bool indexDiffers = index != index_;
    matches_ = std::move(matches);
    index_ = index;
    if (matchesDiffer)
        emit matchesChanged();
    if (indexDiffers)
        emit indexChanged();
}

void BoardFindViewModel::setIndex(int index)
{
    if (index == index_)
        return;
    index_ = index;
    emit indexChanged();
}

void BoardFindViewModel::report(bool reveal)
{
    if (onResults_)
        onResults_(matches_, currentMatchID(), reveal);
}

} // namespace zuvo

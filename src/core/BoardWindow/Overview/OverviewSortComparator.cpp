/*
 * Sorts overview rows by integer ranks instead of by their texts. For each comparator the field's
 * values are collected and ranked, either by locale collation or by code point order of the
 * composed text, and one stable sort of row indexes then compares only those numbers. The code
 * point comparison is also offered on its own for two single strings.
 */
#include "core/BoardWindow/Overview/OverviewSortComparator.h"

#include <QCollator>
#include <QHash>
#include <QLocale>

#include <algorithm>
#include <numeric>

namespace zuvo {

namespace {

// Text below U+0300 has no combining marks and is already composed.
bool isComposedForSure(QStringView text)
{
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x0300; });
}

QString composed(const QString& text)
{
    // Composing first makes an accented letter equal to the same letter followed by a combining
    // mark. The scan spares text that cannot change the cost of normalising.
    return isComposedForSure(text) ? text : text.normalized(QString::NormalizationForm_C);
}

// UTF-16 units shifted so that comparing them orders code points: surrogates
// (which stand for code points above U+FFFF) move above U+E000..U+FFFF.
char32_t scalarOrderKey(char16_t unit)
{
    if (unit < 0xD800)
        return unit;
    // U+E000 maps to 0xD800 and U+FFFF to 0xF7FF, while the surrogates 0xD800 to 0xDFFF map to
    // 0xF800 to 0xFFFF, so the ranges swap places without overlapping.
    return unit >= 0xE000 ? char32_t(unit - 0x800) : char32_t(unit + 0x2000);
}

int compareComposed(QStringView a, QStringView b)
{
    // The first differing unit decides; if there is none, the shorter text is a prefix of the
    // longer and goes first.
    const qsizetype n = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t x = a[i].unicode();
        const char16_t y = b[i].unicode();
        if (x != y)
            return scalarOrderKey(x) < scalarOrderKey(y) ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

// Ranks of the values under the comparison: equal values (under it) share a
// rank, a smaller rank sorts first. Each distinct text is compared only with
// other distinct texts.
std::vector<int> ranks(const std::vector<QString>& values, OverviewSortComparison comparison)
{
    // Each distinct text gets a slot in order of first appearance, and slotIndexes records the
    // slot of every value. For "b", "a", "b" the slots are 0, 1, 0; sorting ranks "a" 0 and "b" 1,
    // so the result is 1, 0, 1.
    QHash<QString, int> slotOf;
    std::vector<QString> distinct;
    std::vector<int> slotIndexes;
    slotIndexes.reserve(values.size());
    for (const QString& value : values) {
        auto it = slotOf.find(value);
        if (it == slotOf.end()) {
            it = slotOf.insert(value, int(distinct.size()));
            distinct.push_back(value);
        }
        slotIndexes.push_back(*it);
    }

    std::vector<int> order(distinct.size());
    std::iota(order.begin(), order.end(), 0);
    std::vector<int> rankOfSlot(distinct.size());
    // Sorts the slots, then walks them and raises the rank only where a slot differs from the one
    // before it. Different texts that compare equal thus share a rank, which leaves the decision
    // to the next comparator.
    auto assign = [&](auto compare) {
        std::sort(order.begin(), order.end(), [&](int a, int b) { return compare(a, b) < 0; });
        int rank = 0;
        for (std::size_t i = 0; i < order.size(); ++i) {
            if (i > 0 && compare(order[i - 1], order[i]) != 0)
                ++rank;
            rankOfSlot[std::size_t(order[i])] = rank;
        }
    };
    if (comparison == OverviewSortComparison::localizedStandard) {
        // The C locale collates by code point alone (no numbers by value, case
        // counts); names then sort as in English.
        const QLocale locale = QLocale().language() == QLocale::C ? QLocale(QLocale::English) : QLocale();
        QCollator collator{locale};
        // Digits compare by value, so "Frame 2" goes before "Frame 10".
        collator.setNumericMode(true);
        collator.setCaseSensitivity(Qt::CaseInsensitive);
        assign([&](int a, int b) { return collator.compare(distinct[std::size_t(a)], distinct[std::size_t(b)]); });
    } else {
        // Composed once per distinct text and indexed like distinct, so the sort does not
        // normalise again at every comparison.
        std::vector<QString> keys;
        keys.reserve(distinct.size());
        for (const QString& value : distinct)
            keys.push_back(composed(value));
        assign([&](int a, int b) { return compareComposed(keys[std::size_t(a)], keys[std::size_t(b)]); });
    }

    std::vector<int> result;
    result.reserve(values.size());
    for (int slot : slotIndexes)
        result.push_back(rankOfSlot[std::size_t(slot)]);
    return result;
}

} // namespace

OverviewSortComparator OverviewSortComparator::column(OverviewSortField field, bool ascending)
{
    const bool localized = field == OverviewSortField::type || field == OverviewSortField::frame;
    return {field, localized ? OverviewSortComparison::localizedStandard : OverviewSortComparison::unicodeScalars,
            ascending};
}

QString overviewSortValue(const BoardOverviewItem& item, OverviewSortField field)
{
    switch (field) {
    case OverviewSortField::text:
        return item.text;
    case OverviewSortField::type:
        return item.typeLabel();
    case OverviewSortField::frame:
        return item.frame;
    case OverviewSortField::colorName:
        return item.colorName;
    }
    // Every enumerator returns above; only a value outside the enumeration gets here.
    return {};
}

int compareUnicodeScalars(const QString& a, const QString& b) { return compareComposed(composed(a), composed(b)); }

std::vector<BoardOverviewItem> sortedOverviewItems(const std::vector<BoardOverviewItem>& items,
                                                   const OverviewSortOrder& order)
{
    if (order.empty() || items.size() < 2)
        return items;
    // keys[k][i] is the rank of item i under comparator k. Ranks are comparable only within the
    // same k.
    std::vector<std::vector<int>> keys;
    keys.reserve(order.size());
    for (const OverviewSortComparator& comparator : order) {
        std::vector<QString> values;
        values.reserve(items.size());
        for (const BoardOverviewItem& item : items)
            values.push_back(overviewSortValue(item, comparator.field));
        keys.push_back(ranks(values, comparator.comparison));
    }

    std::vector<std::size_t> indexes(items.size());
    std::iota(indexes.begin(), indexes.end(), std::size_t(0));
    // The first comparator whose ranks differ decides. Descending swaps the operands instead of
    // reversing the finished list, so tied rows keep their incoming order in both directions.
    std::stable_sort(indexes.begin(), indexes.end(), [&](std::size_t a, std::size_t b) {
        for (std::size_t k = 0; k < order.size(); ++k) {
            const int x = keys[k][a];
            const int y = keys[k][b];
            if (x != y)
                return order[k].ascending ? x < y : y < x;
        }
        // Equal under every key: neither goes before the other, as a strict ordering requires, and
        // the stable sort keeps their order.
        return false;
    });

    std::vector<BoardOverviewItem> sorted;
    sorted.reserve(items.size());
    for (std::size_t i : indexes)
        sorted.push_back(items[i]);
    return sorted;
}

} // namespace zuvo

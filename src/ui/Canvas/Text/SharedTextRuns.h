#pragma once
// An item's styled text runs as a value that is cheap to copy: copies share
// one immutable list, so that the render state, the layer's content, the
// layout key and the fit cache of a note with a hundred thousand runs hold
// one list between them instead of one each. Two values are equal when their
// runs are; sharing the list settles that without looking at the runs.
// The list's plain text is joined once, when the list is made. The list may
// be the beginning of a longer text, as much of it as the item can show
// (`continues`).
#include "core/Model/RichText/TextRun.h"

#include <initializer_list>
#include <memory>
#include <vector>

namespace zuvo {

class SharedTextRuns {
public:
    SharedTextRuns() = default;
    SharedTextRuns(std::vector<TextRun> runs) // NOLINT(google-explicit-constructor): a value of the runs
        : shared_(runs.empty() ? nullptr : std::make_shared<const Shared>(std::move(runs)))
    {
    }
    SharedTextRuns(std::initializer_list<TextRun> runs) : SharedTextRuns(std::vector<TextRun>(runs)) {}
    // The first runs of a text, followed by more when `continues`.
    SharedTextRuns(std::vector<TextRun> runs, bool continues) : SharedTextRuns(std::move(runs))
    {
        continues_ = continues;
    }

    const std::vector<TextRun>& get() const { return shared_ ? shared_->runs : none(); }
    // The characters of the runs one after another.
    const QString& text() const { return shared_ ? shared_->text : noText(); }
    operator const std::vector<TextRun>&() const { return get(); } // NOLINT(google-explicit-constructor)

    bool empty() const { return !shared_; }
    // More text follows the runs (they are its beginning).
    bool continues() const { return continues_; }
    std::size_t size() const { return get().size(); }
    const TextRun& front() const { return get().front(); }
    const TextRun& back() const { return get().back(); }
    const TextRun& operator[](std::size_t index) const { return get()[index]; }
    std::vector<TextRun>::const_iterator begin() const { return get().begin(); }
    std::vector<TextRun>::const_iterator end() const { return get().end(); }

    // Whether both values hold the very same list (both empty counts).
    bool sharesStorageWith(const SharedTextRuns& other) const { return shared_ == other.shared_; }

    friend bool operator==(const SharedTextRuns& a, const SharedTextRuns& b)
    {
        return a.continues_ == b.continues_ && (a.shared_ == b.shared_ || a.get() == b.get());
    }
    friend bool operator==(const SharedTextRuns& a, const std::vector<TextRun>& b)
    {
        return !a.continues_ && a.get() == b;
    }

private:
    struct Shared {
        explicit Shared(std::vector<TextRun> list) : runs(std::move(list))
        {
            if (runs.size() == 1) {
                text = runs.front().text;
                return;
            }
            for (const TextRun& run : runs)
                text += run.text;
        }
        std::vector<TextRun> runs;
        QString text;
    };

    static const std::vector<TextRun>& none()
    {
        static const std::vector<TextRun> runs;
        return runs;
    }

    static const QString& noText()
    {
        static const QString none;
        return none;
    }

    std::shared_ptr<const Shared> shared_; // null when there are no runs
    bool continues_ = false;
};

} // namespace zuvo

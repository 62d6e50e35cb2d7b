#include "ui/Canvas/Render/CanvasWorkers.h"

#include "core/Model/Background/BackgroundJob.h"
#include "core/Model/Background/ThreadBudget.h"
#include "ui/Canvas/Scene/QtInternals.h"

#include <QMetaObject>
#include <QObject>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

#include <pthread.h>

namespace zuvo {

namespace {

// Below this many pieces the hand-over costs more than it saves.
constexpr std::size_t fewPieces = 16;
// Each thread takes about this many runs, so that a slow run (a long text)
// leaves the others something to take.
constexpr std::size_t runsPerThread = 8;

// What the threads share for one `forEach`: the next run to take and how many
// are done. Threads that wake after the last run was taken find none and
// wait again; the state outlives the call for them.
struct Shared {
    const std::function<void(std::size_t)>* work = nullptr;
    std::size_t count = 0;
    std::size_t runLength = 1;
    std::size_t runs = 0;
    std::atomic<std::size_t> next{0};
    std::mutex mutex;
    std::condition_variable allDone;
    std::size_t done = 0;       // under `mutex`
    std::exception_ptr failure; // under `mutex`: the first run's that threw

    // Takes and runs runs until none is left.
    void takeRuns()
    {
        for (std::size_t run = next.fetch_add(1); run < runs; run = next.fetch_add(1)) {
            const std::size_t begin = run * runLength;
            const std::size_t end = std::min(count, begin + runLength);
            // A run that throws still counts as done, so the caller stops waiting.
            std::exception_ptr thrown = runGuarded("a run of canvas work", [&] {
                for (std::size_t i = begin; i < end; ++i)
                    (*work)(i);
            });
            const std::lock_guard lock(mutex);
            if (thrown && !failure)
                failure = std::move(thrown);
            if (++done == runs)
                allDone.notify_all();
        }
    }
};

} // namespace

// What a lane's pieces and the pool's queue share: whether the pieces of a
// round still count, and where their results go.
struct CanvasWorkers::Lane::State {
    QObject* context = nullptr; // under `mutex`; none once the lane is gone
    // Changed under `mutex` (a drop starts the next), read without it by the
    // lane's owner, so that posting never waits for a worker handing back.
    std::atomic<std::uint64_t> round{0};
    std::size_t running = 0;             // under `mutex`: pieces begun, not ended
    std::atomic<std::size_t> waiting{0}; // pieces queued, not begun
    std::mutex mutex;
    std::condition_variable ended; // a piece ended

    // Whether a piece of the round may run; if so, it counts as running.
    bool begin(std::uint64_t pieceRound)
    {
        const std::lock_guard lock(mutex);
        if (!context || round != pieceRound)
            return false;
        ++running;
        return true;
    }
    // Queued under the lock, so that no result is queued once `drop`
    // returns (or to a context being destroyed).
    void end(std::uint64_t pieceRound, std::function<void()> then)
    {
        const std::lock_guard lock(mutex);
        if (then && context && round == pieceRound)
            QMetaObject::invokeMethod(context, std::move(then), Qt::QueuedConnection);
        --running;
        ended.notify_all();
    }
};

namespace {

struct BackgroundPiece {
    std::shared_ptr<CanvasWorkers::Lane::State> lane;
    std::uint64_t round = 0;
    CanvasWorkers::Lane::Piece piece;
};

void runPiece(BackgroundPiece& entry)
{
    if (!entry.lane->begin(entry.round))
        return;
    std::function<void()> then;
    runGuarded("a piece of background canvas work", [&] { then = entry.piece(); });
    entry.piece = nullptr; // what it holds is let go here, not on the caller's thread
    entry.lane->end(entry.round, std::move(then));
}

// Threads that wait for a job and take its runs, and between jobs take the
// lanes' pieces, one thread at a time. They are plain threads (the pieces use Qt's
// text classes, which work on any thread) handed each job under one lock,
// and live as long as the process.
class Pool {
public:
    explicit Pool(int threads)
    {
        for (int i = 0; i < threads; ++i)
            std::thread([this] { serve(); }).detach();
    }

    void post(std::shared_ptr<Shared> job)
    {
        {
            const std::lock_guard lock(mutex_);
            job_ = std::move(job);
            ++generation_;
        }
        wake_.notify_all();
    }

    void post(BackgroundPiece piece)
    {
        piece.lane->waiting.fetch_add(1);
        bool idle = false;
        {
            const std::lock_guard lock(mutex_);
            background_.push_back(std::move(piece));
            idle = !runningPiece_;
        }
        // While a piece runs, its thread takes the next when it is done.
        if (idle)
            wake_.notify_one();
    }

    // Takes the lane's waiting pieces out of the queue; they are destroyed
    // on the caller's thread, after the lock.
    std::deque<BackgroundPiece> remove(const CanvasWorkers::Lane::State* lane)
    {
        std::deque<BackgroundPiece> removed;
        const std::lock_guard lock(mutex_);
        std::deque<BackgroundPiece> kept;
        for (BackgroundPiece& piece : background_)
            (piece.lane.get() == lane ? removed : kept).push_back(std::move(piece));
        background_ = std::move(kept);
        return removed;
    }

private:
    void serve()
    {
        pthread_setname_np(pthread_self(), "zuvo.canvaswork"); // at most 15 characters
        std::uint64_t seen = 0;
        for (;;) {
            std::shared_ptr<Shared> job;
            std::optional<BackgroundPiece> piece;
            {
                std::unique_lock lock(mutex_);
                wake_.wait(lock, [&] { return generation_ != seen || (!background_.empty() && !runningPiece_); });
                // A job comes first: a background piece is taken only
                // when this thread has seen every job posted.
                if (generation_ != seen) {
                    seen = generation_;
                    job = job_;
                } else {
                    runningPiece_ = true;
                    piece.emplace(std::move(background_.front()));
                    background_.pop_front();
                    piece->lane->waiting.fetch_sub(1);
                }
            }
            if (job) {
                job->takeRuns();
                continue;
            }
            runPiece(*piece);
            const std::lock_guard lock(mutex_);
            runningPiece_ = false; // this thread takes the next piece, unless a job came
        }
    }

    std::mutex mutex_;
    std::condition_variable wake_;
    std::shared_ptr<Shared> job_;            // under `mutex_`
    std::uint64_t generation_ = 0;           // under `mutex_`
    std::deque<BackgroundPiece> background_; // under `mutex_`
    // A background piece runs on one thread at a time: the pieces make Qt's
    // font engines, which each thread makes for itself under one lock of
    // the process, and threads doing so at once mostly wait for each other
    // (the first 500 notes of a 20,000-item board were fitted cold in
    // ~190 ms by one thread, ~520 ms by two, ~670 ms by seven; the whole
    // board took ~1 s by either). The other threads stay free for jobs.
    static_assert(ThreadBudget::fitAheadThreads == 1, "a lane's pieces run one at a time, in the order posted");
    bool runningPiece_ = false; // under `mutex_`
};

Pool& pool()
{
    static Pool* const workers = new Pool(CanvasWorkers::threadCount()); // never ends: threads wait on it
    return *workers;
}

} // namespace

int CanvasWorkers::threadCount() { return ThreadBudget::machine().threads(ThreadSet::CanvasWorkers); }

void CanvasWorkers::forEach(std::size_t count, const std::function<void(std::size_t)>& work)
{
    // Text laid out here is drawn on other threads, with engines of their
    // own only while Qt's internals may be used (drawTextLine): otherwise it
    // is laid out on the thread that draws it.
    if (count < fewPieces || !QtInternals::usable()) {
        for (std::size_t i = 0; i < count; ++i)
            work(i);
        return;
    }
    const auto threads = static_cast<std::size_t>(threadCount()) + 1;
    auto shared = std::make_shared<Shared>();
    shared->work = &work;
    shared->count = count;
    shared->runLength = std::max<std::size_t>(1, count / (threads * runsPerThread));
    shared->runs = (count + shared->runLength - 1) / shared->runLength;
    pool().post(shared);
    shared->takeRuns();
    std::unique_lock lock(shared->mutex);
    shared->allDone.wait(lock, [&] { return shared->done == shared->runs; });
    if (shared->failure)
        std::rethrow_exception(shared->failure);
}

CanvasWorkers::Lane::Lane(QObject& context) : state_(std::make_shared<State>()) { state_->context = &context; }

CanvasWorkers::Lane::~Lane()
{
    drop();
    // A running piece is let end first: its owner may be the last thing
    // between it and the application's end, and what it uses (Qt's fonts)
    // goes with the application.
    std::unique_lock lock(state_->mutex);
    state_->context = nullptr;
    state_->ended.wait(lock, [&] { return state_->running == 0; });
}

void CanvasWorkers::Lane::post(Piece piece)
{
    pool().post(BackgroundPiece{state_, state_->round.load(), std::move(piece)});
}

void CanvasWorkers::Lane::drop()
{
    {
        const std::lock_guard lock(state_->mutex);
        ++state_->round;
    }
    const std::deque<BackgroundPiece> removed = pool().remove(state_.get());
    state_->waiting.fetch_sub(removed.size());
}

std::size_t CanvasWorkers::Lane::waiting() const { return state_->waiting.load(); }

} // namespace zuvo

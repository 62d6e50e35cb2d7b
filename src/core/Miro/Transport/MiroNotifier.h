#pragma once
// A wake-up a coroutine can wait on while other code fires it: "a fetch
// finished", "the wait is over". Firing sets a flag that one wait consumes, so
// a fire before the wait is not lost and several fires wake once. The waiter
// resumes from the event loop, never inside the code that fired.
#include <QObject>

#include <coroutine>

namespace zuvo {

class MiroNotifier : public QObject {
    Q_OBJECT

public:
    void fire();

    struct Awaiter {
        MiroNotifier& notifier;
        bool await_ready() const noexcept { return notifier.consume(); }
        void await_suspend(std::coroutine_handle<> waiter) noexcept { notifier.suspend(waiter); }
        void await_resume() const noexcept {}
    };
    // co_await notifier.wait();
    Awaiter wait() { return Awaiter{*this}; }

private:
    bool consume();
    void suspend(std::coroutine_handle<> waiter);
    void resumeWaiter();

    bool pending_ = false;
    bool scheduled_ = false;
    std::coroutine_handle<> waiter_;
};

} // namespace zuvo

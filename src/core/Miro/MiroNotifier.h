#pragma once
// A signal a coroutine can wait on while other code fires it: the downloader's
// "a fetch finished" and "the wait is over".
#include <QObject>

namespace zuvo {

class MiroNotifier : public QObject {
    Q_OBJECT

public:
    void fire() { emit fired(); }

signals:
    void fired();
};

} // namespace zuvo

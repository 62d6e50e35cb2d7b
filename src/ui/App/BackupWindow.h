#pragma once
// The window "Back Up from Miro": a top-level window of its own beside the main
// window, holding the backup wizard. Ctrl+W closes it; closing it while a
// backup runs first asks whether to stop the backup. It is deleted when closed,
// so each opening gets fresh content.
#include <QPointer>
#include <QWidget>

#include <functional>

namespace zuvo {

class BackupWindow final : public QWidget {
    Q_OBJECT

public:
    static const QString title;

    // Makes the window's content; none leaves it empty.
    using ContentFactory = std::function<QWidget*(QWidget* parent)>;

    explicit BackupWindow(const ContentFactory& content = {}, QWidget* parent = nullptr);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    QPointer<QWidget> content_;
};

} // namespace zuvo

#pragma once
// The floating find bar of the board window: the find field bound to the find
// model's query, the match counter, and previous, next and close buttons.
// Return in the field steps to the next match (Shift-Return to the previous,
// repeating while held); Escape closes. The field takes the keyboard when the
// bar appears and whenever the model asks for focus.
#include "ui/Style/FloatingPanel.h"

#include <QPointer>

#include <functional>

class QLabel;
class QLineEdit;
class QToolButton;

namespace zuvo {

class BoardFindViewModel;

class BoardFindBar final : public FloatingPanel {
    Q_OBJECT

public:
    BoardFindBar(BoardFindViewModel& model, std::function<void()> onClose, QWidget* parent = nullptr);

    QLineEdit* field() const { return field_; }
    QLabel* counter() const { return counter_; }
    QToolButton* previousButton() const { return previous_; }
    QToolButton* nextButton() const { return next_; }
    QToolButton* closeButton() const { return close_; }

    // Puts the keyboard into the find field.
    void focusField();
    // The find field is 180 wide; a bar short of room gives up some of it,
    // down to `narrowestField`, and reports the panel width it takes.
    static constexpr int widestField = 180;
    static constexpr int narrowestField = 64;
    int fitPanelWidth(int available);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void showQuery();
    void showResults();

    QPointer<BoardFindViewModel> model_;
    std::function<void()> onClose_;
    QLineEdit* field_ = nullptr;
    QLabel* counter_ = nullptr;
    QToolButton* previous_ = nullptr;
    QToolButton* next_ = nullptr;
    QToolButton* close_ = nullptr;
};

} // namespace zuvo

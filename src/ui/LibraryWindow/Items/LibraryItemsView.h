#pragma once
// The common body of the library grid and list: one painted widget over the
// shared boards model that draws only the items inside the exposed area (so a
// library of any size scrolls at the cost of one screen), hit-tests the
// pointer, and hands clicks, double clicks, drags and context menus to
// LibraryBoardInteraction. It is as tall as all its items and scrolls inside
// the boards pane. Subclasses give the geometry and the delegate.
// The board at the keyboard cursor hands Tab on to its own buttons (the star,
// "More actions") before the focus leaves the view; Return or Space presses
// the button that has it, and an accent ring shows which one that is.
#include <QPoint>
#include <QPointer>
#include <QUuid>
#include <QWidget>

#include <functional>
#include <optional>
#include <utility>
#include <vector>

class QStyledItemDelegate;
class QStyleOptionViewItem;

namespace zuvo {

class LibraryBoardInteraction;
class LibraryBoardsModel;

class LibraryItemsView : public QWidget {
    Q_OBJECT

public:
    // What of the cursor's board has the keyboard focus, in Tab order.
    enum class Part { board, star, more };

    LibraryItemsView(LibraryBoardsModel& model, LibraryBoardInteraction& interaction, QWidget* parent = nullptr);

    LibraryBoardsModel& model() const { return model_; }

    // The pane's keyboard-focus flag: focus that did not come from a pointer
    // selection. Selected items then draw the accent border.
    void setKeyboardFocusFlag(bool flag);
    bool keyboardFocusFlag() const { return keyboardFocusFlag_; }
    // Whether the star button shows (not in the Trash).
    virtual void setShowsStar(bool shows) = 0;

    // Geometry, in this widget's coordinates.
    virtual QRect itemRect(int row) const = 0;
    // The row under a point, or -1.
    virtual int rowAt(const QPoint& point) const = 0;
    // The first and one-past-last row meeting a rectangle.
    virtual std::pair<int, int> rowsIn(const QRect& rect) const = 0;
    virtual int contentHeight() const = 0;
    // The rectangle of a board's button; empty when the board has none.
    virtual QRect partRect(int row, Part part) const = 0;
    // The buttons a board shows, in Tab order (the board itself not counted).
    std::vector<Part> buttons(int row) const;

    // The row of the keyboard cursor's board, or -1.
    int focusRow() const;
    Part focusedPart() const { return focusedPart_; }
    void setFocusedPart(Part part);
    // What a pointer click or Return or Space on the button does.
    void pressButton(int row, Part part);

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    // Keys reach the pane first; unhandled ones go on to the window.
    void setKeyHandler(std::function<bool(QKeyEvent*)> handler) { keyHandler_ = std::move(handler); }
    // A click on no item (empty space between items).
    void setEmptyClickHandler(std::function<void()> handler) { emptyClick_ = std::move(handler); }

    int hoveredRow() const { return hoveredRow_; }
    LibraryBoardInteraction& interaction() const { return interaction_; }

protected:
    virtual QStyledItemDelegate& delegate() const = 0;
    virtual void paintHeader(QPainter&) const {}
    // The help text of an item away from its buttons; none by default.
    virtual QString itemToolTip(int) const { return {}; }
    // Items shown or sizes changed: the widget's height follows.
    void layoutChanged();
    // The buttons shown changed: accessible elements made for them go.
    void buttonsChanged();

    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    bool focusNextPrevChild(bool next) override;
    bool event(QEvent* event) override;

private:
    QStyleOptionViewItem itemOption(int row) const;
    // The button under a point, if any.
    std::optional<Part> buttonAt(int row, const QPoint& point) const;
    void resetAccessibility();
    void announceFocus();
    void setHoveredRow(int row);
    void startDrag(int row);

    LibraryBoardsModel& model_;
    LibraryBoardInteraction& interaction_;
    bool keyboardFocusFlag_ = false;
    Part focusedPart_ = Part::board;
    int hoveredRow_ = -1;
    int pressedRow_ = -1;
    QPoint pressPos_;
    std::function<bool(QKeyEvent*)> keyHandler_;
    std::function<void()> emptyClick_;
};

} // namespace zuvo

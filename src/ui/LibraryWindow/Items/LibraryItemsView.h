#pragma once
// The common body of the library grid and list: one painted widget over the
// shared boards model that draws only the items inside the exposed area (so a
// library of any size scrolls at the cost of one screen), hit-tests the
// pointer, and hands clicks, double clicks, drags and context menus to
// LibraryBoardInteraction. It is as tall as all its items and scrolls inside
// the boards pane. Subclasses give the geometry and the delegate.
#include <QPoint>
#include <QPointer>
#include <QUuid>
#include <QWidget>

#include <functional>
#include <utility>

class QStyledItemDelegate;
class QStyleOptionViewItem;

namespace zuvo {

class LibraryBoardInteraction;
class LibraryBoardsModel;

class LibraryItemsView : public QWidget {
    Q_OBJECT

public:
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
    // A click on one of the item's own buttons; true when it was taken.
    virtual bool clickButton(int row, const QPoint& point) = 0;
    // The help text of the item's button under the point (fixed texts only).
    virtual QString toolTipAt(int row, const QPoint& point) const = 0;
    // Items shown or sizes changed: the widget's height follows.
    void layoutChanged();

    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool event(QEvent* event) override;


private:
    QStyleOptionViewItem itemOption(int row) const;
    void setHoveredRow(int row);
    void startDrag(int row);

    LibraryBoardsModel& model_;
    LibraryBoardInteraction& interaction_;
    bool keyboardFocusFlag_ = false;
    int hoveredRow_ = -1;
    int pressedRow_ = -1;
    QPoint pressPos_;
    std::function<bool(QKeyEvent*)> keyHandler_;
    std::function<void()> emptyClick_;
};

} // namespace zuvo

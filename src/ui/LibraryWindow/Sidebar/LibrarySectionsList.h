#pragma once
// The sidebar's sections list as one painted widget: Home, Recent, Starred,
// the Spaces header with its disclosure and "New Space" buttons, the spaces
// while expanded, and Trash. Space rows take dropped boards and have a context
// menu; the up and down arrows step through the sections. The disclosure and
// "New Space" are buttons of their own over the painted header, which Tab
// reaches after the list. What each gesture does is the sidebar's; this
// widget draws rows and reports hits.
#include "core/LibraryWindow/LibrarySidebarRows.h"

#include <QMenu>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <vector>

class QAbstractButton;

namespace zuvo {

class PaintedPartButton;

class LibrarySectionsList : public QWidget {
    Q_OBJECT

public:
    struct Handlers {
        std::function<void(const LibrarySection&)> select;
        std::function<void(int delta)> step;
        std::function<void()> toggleSpaces;
        std::function<void()> newSpace;
        std::function<void(const QUuid&)> renameSpace;
        std::function<void(const QUuid&)> deleteSpace;
        // The dropped texts on a space; true when the drop was taken.
        std::function<bool(const QUuid& space, const QStringList& texts)> drop;
    };

    explicit LibrarySectionsList(Handlers handlers, QWidget* parent = nullptr);

    void setRows(std::vector<LibrarySidebarRow> rows);
    const std::vector<LibrarySidebarRow>& rows() const { return rows_; }
    void setCurrent(const LibrarySection& section);
    const std::optional<LibrarySection>& current() const { return current_; }
    // Runs the row's click: what a pointer click and the accessible press do.
    void choose(const LibrarySection& section) { handlers_.select(section); }
    void setSpacesExpanded(bool expanded);
    // Whether the selected row draws the keyboard ring.
    void setShowsFocusRing(bool shows);
    bool showsFocusRing() const { return showsFocusRing_; }

    // Geometry, for hit testing and tests.
    QRect rowRect(int index) const;
    int rowAt(const QPoint& point) const;
    // The row of a section, or -1.
    int indexOf(const LibrarySection& section) const;
    QRect disclosureRect() const;
    QRect newSpaceRect() const;
    QAbstractButton* disclosureButton() const;
    QAbstractButton* newSpaceButton() const;
    QMenu* shownMenu() const { return menu_.data(); }
    // The space row a drag of boards hovers and would drop on, highlighted.
    const std::optional<QUuid>& dropTarget() const { return dropTarget_; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool event(QEvent* event) override;

private:
    int rowHeight(const LibrarySidebarRow& row) const;
    int contentHeight() const;
    // The space row under a point, or none.
    std::optional<QUuid> spaceAt(const QPoint& point) const;
    void paintSectionRow(QPainter& painter, const LibrarySidebarRow& row, const QRect& rect) const;
    void paintSpacesHeader(QPainter& painter, const QRect& rect) const;
    void setDropTarget(std::optional<QUuid> space);
    void placeHeaderButtons();

    Handlers handlers_;
    std::vector<LibrarySidebarRow> rows_;
    std::optional<LibrarySection> current_;
    bool spacesExpanded_ = true;
    bool showsFocusRing_ = false;
    QPointer<QMenu> menu_;
    std::optional<QUuid> dropTarget_;
    PaintedPartButton* disclosure_ = nullptr;
    PaintedPartButton* newSpace_ = nullptr;
};

} // namespace zuvo

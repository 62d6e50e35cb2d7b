#pragma once
// A row of mutually exclusive text segments, one of them current, painted as
// one rounded control: the board window's view switcher and the kanban
// overview's grouping picker. It keeps its natural size. Tab reaches it (the
// current segment shows the accent ring), the arrow keys, Home and End choose
// a segment; screen readers read it as a tab list of its segments.
#include <QStringList>
#include <QWidget>

namespace zuvo {

class SegmentedControl final : public QWidget {
    Q_OBJECT

public:
    SegmentedControl(QStringList titles, QWidget* parent = nullptr);

    int currentIndex() const { return current_; }
    // Shows the segment as current without signalling.
    void setCurrentIndex(int index);
    const QStringList& titles() const { return titles_; }
    // The segment's rectangle in this widget.
    QRect segmentRect(int index) const;
    // Chooses a segment as a click on it does.
    void choose(int index);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

signals:
    // The user chose a segment (also the current one).
    void segmentChosen(int index);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    int segmentAt(QPoint point) const;

    QStringList titles_;
    int current_ = 0;
    int hovered_ = -1;
};

} // namespace zuvo

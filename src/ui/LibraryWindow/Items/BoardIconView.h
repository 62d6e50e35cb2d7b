#pragma once
// The little symbol that stands for a board: its id decides symbol and colour;
// a board whose files are missing shows the orange warning symbol. Hidden from
// accessibility: the tile or row around it carries the board's title.
#include <QUuid>
#include <QWidget>

class QPainter;

namespace zuvo {

class BoardIconView : public QWidget {
    Q_OBJECT

public:
    BoardIconView(const QUuid& id, bool isMissing, double size, QWidget* parent = nullptr);

    const QUuid& id() const { return id_; }
    bool isMissing() const { return isMissing_; }
    double symbolSize() const { return size_; }
    void setBoard(const QUuid& id, bool isMissing);

    // Draws the icon centred in rect; list and grid delegates call this directly.
    static void paint(QPainter& painter, const QRectF& rect, const QUuid& id, bool isMissing, double size);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QUuid id_;
    bool isMissing_ = false;
    double size_ = 16;
};

} // namespace zuvo

#include "ui/Style/AppIcon.h"

#include "ui/Style/PaletteQColor.h"

#include <QFile>
#include <QFontDatabase>
#include <QGlyphRun>
#include <QEvent>
#include <QIconEngine>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QRawFont>
#include <QRectF>

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

namespace zuvo {

namespace {

constexpr const char* iconFontFiles[] = {
    "/usr/share/fonts/truetype/material-design-icons-iconfont/MaterialIcons-Regular.ttf",
    "/usr/local/share/fonts/MaterialIcons-Regular.ttf",
};

const QString& iconFamily()
{
    static const QString family = [] {
        const QString installed = QStringLiteral("Material Icons");
        if (QFontDatabase::families().contains(installed))
            return installed;
        for (const char* file : iconFontFiles) {
            if (!QFile::exists(QString::fromLatin1(file)))
                continue;
            const int id = QFontDatabase::addApplicationFont(QString::fromLatin1(file));
            const QStringList families = QFontDatabase::applicationFontFamilies(id);
            if (!families.isEmpty())
                return families.first();
        }
        return QString();
    }();
    return family;
}

// The icon font as drawn: one raw font read from its file, cloned at each
// pixel size. A QFont per size would have fontconfig weigh every installed
// font once more for each new size, a few milliseconds apiece on a system
// with a couple of thousand fonts, most of them before the first window
// shows. Without the file the installed family stands in, matched once.
// Widgets draw on the main thread only, which owns these fonts.
class IconFaces {
public:
    static IconFaces& shared()
    {
        static IconFaces faces;
        return faces;
    }

    // Invalid when the font is nowhere to be found.
    QRawFont at(int pixelSize)
    {
        if (!base_.isValid())
            return base_;
        auto it = sized_.find(pixelSize);
        if (it == sized_.end()) {
            QRawFont font = base_;
            font.setPixelSize(pixelSize);
            it = sized_.emplace(pixelSize, font).first;
        }
        return it->second;
    }

private:
    IconFaces()
    {
        for (const char* file : iconFontFiles) {
            base_ = QRawFont(QString::fromLatin1(file), 24);
            if (base_.isValid())
                return;
        }
        if (!iconFamily().isEmpty())
            base_ = QRawFont::fromFont(AppIcon::font(24));
    }

    QRawFont base_;
    std::map<int, QRawFont> sized_;
};

// The glyph centred in `rect` as a line of the font would be: across its
// advance, and down its ascent and descent.
bool paintGlyph(QPainter& painter, const QRectF& rect, char32_t codepoint, const QColor& color, double pixelSize)
{
    const QRawFont font = IconFaces::shared().at(std::max(1, int(std::lround(pixelSize))));
    if (!font.isValid())
        return false;
    const QList<quint32> glyphs = font.glyphIndexesForString(QString::fromUcs4(&codepoint, 1));
    if (glyphs.size() != 1 || glyphs.front() == 0)
        return false;
    const QList<QPointF> advances = font.advancesForGlyphIndexes(glyphs);
    const double advance = advances.isEmpty() ? 0 : advances.front().x();
    const QPointF baseline(rect.center().x() - advance / 2,
                           rect.center().y() - (font.ascent() + font.descent()) / 2 + font.ascent());
    QGlyphRun run;
    run.setRawFont(font);
    run.setGlyphIndexes(glyphs);
    run.setPositions({QPointF(0, 0)});
    painter.setPen(color);
    painter.drawGlyphRun(baseline, run);
    return true;
}

// A rounded square with a dot: what a symbol the table lacks looks like.
void paintPlaceholder(QPainter& painter, const QRectF& rect, const QColor& color, double pixelSize)
{
    const double side = pixelSize * 0.7;
    const QRectF box(rect.center().x() - side / 2, rect.center().y() - side / 2, side, side);
    painter.setPen(QPen(color, std::max(1.0, pixelSize / 12)));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(box, side * 0.2, side * 0.2);
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    const double dot = side * 0.22;
    painter.drawEllipse(box.center(), dot / 2, dot / 2);
}

// An upright rhombus outline, the size of a glyph of the icon font.
void paintDiamond(QPainter& painter, const QRectF& rect, const QColor& color, double pixelSize)
{
    const double half = pixelSize * 0.38;
    const QPointF c = rect.center();
    QPainterPath path;
    path.moveTo(c.x(), c.y() - half);
    path.lineTo(c.x() + half, c.y());
    path.lineTo(c.x(), c.y() + half);
    path.lineTo(c.x() - half, c.y());
    path.closeSubpath();
    painter.setPen(QPen(color, std::max(1.0, pixelSize / 10), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(path);
}

} // namespace

bool AppIcon::isPainted(const QString& symbolName) { return symbolName == QLatin1String("shape-diamond"); }

bool AppIcon::isFontAvailable() { return !iconFamily().isEmpty(); }

QFont AppIcon::font(double pixelSize)
{
    QFont font;
    if (isFontAvailable()) {
        font = QFont(iconFamily());
        font.setStyleStrategy(QFont::NoFontMerging);
    }
    font.setPixelSize(std::max(1, int(std::lround(pixelSize))));
    return font;
}

void AppIcon::paint(QPainter& painter, const QRectF& rect, const QString& symbolName, const QColor& color,
                    double pixelSize)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const auto found = glyph(symbolName);
    if (isPainted(symbolName)) {
        paintDiamond(painter, rect, color, pixelSize);
    } else if (!found || !paintGlyph(painter, rect, found->codepoint, color, pixelSize)) {
        paintPlaceholder(painter, rect, color, pixelSize);
    }
    painter.restore();
}

QPixmap AppIcon::pixmap(const QString& symbolName, const QColor& color, int pixelSize, double devicePixelRatio)
{
    const int side = std::max(1, int(std::ceil(pixelSize * devicePixelRatio)));
    QPixmap image(side, side);
    image.setDevicePixelRatio(devicePixelRatio);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    paint(painter, QRectF(0, 0, pixelSize, pixelSize), symbolName, color, pixelSize);
    painter.end();
    return image;
}

namespace {

// Draws the symbol when asked, at the size and scale asked. A colour that is
// one of the named palette colours is looked up again each time, so that the
// icon follows the application from light to dark and back.
class SymbolIconEngine final : public QIconEngine {
public:
    SymbolIconEngine(QString symbol, QColor color, int pixelSize)
        : symbol_(std::move(symbol)), color_(color), pixelSize_(pixelSize)
    {
        for (PaletteColor named : allPaletteColors)
            if (paletteQColor(named).rgba() == color.rgba())
                named_ = named;
    }

    QIconEngine* clone() const override { return new SymbolIconEngine(*this); }
    QString key() const override { return QStringLiteral("zuvo.symbol"); }

    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override
    {
        const int side = std::min({size.width(), size.height(), pixelSize_});
        return QSize(side, side);
    }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State) override
    {
        const int side = std::min({rect.width(), rect.height(), pixelSize_});
        const QRectF square(rect.x() + (rect.width() - side) / 2.0, rect.y() + (rect.height() - side) / 2.0, side,
                            side);
        AppIcon::paint(*painter, square, symbol_, colorFor(mode), side);
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return scaledPixmap(size, mode, state, 1.0);
    }

    // Buttons and menus ask for their icon on every paint: each size, scale
    // and colour is drawn once. The colour is part of the key, so a switch of
    // appearance draws the icon again in the new variant.
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal scale) override
    {
        const int side = actualSize(size, mode, state).width();
        const QColor color = colorFor(mode);
        for (const Drawn& d : drawn_)
            if (d.side == side && d.scale == scale && d.rgba == color.rgba())
                return d.pixmap;
        if (drawn_.size() == maximumDrawn)
            drawn_.erase(drawn_.begin());
        drawn_.push_back({side, scale, color.rgba(), AppIcon::pixmap(symbol_, color, side, scale)});
        return drawn_.back().pixmap;
    }

private:
    QColor colorFor(QIcon::Mode mode) const
    {
        QColor color = named_ ? paletteQColor(*named_) : color_;
        if (mode == QIcon::Disabled)
            color.setAlphaF(color.alphaF() * 0.4f);
        return color;
    }

    struct Drawn {
        int side;
        qreal scale;
        QRgb rgba;
        QPixmap pixmap;
    };
    // Enough for the sizes and modes of one icon in both appearances.
    static constexpr std::size_t maximumDrawn = 8;

    QString symbol_;
    QColor color_;
    std::optional<PaletteColor> named_;
    int pixelSize_;
    std::vector<Drawn> drawn_;
};

} // namespace

QIcon AppIcon::icon(const QString& symbolName, const QColor& color, int pixelSize)
{
    return QIcon(new SymbolIconEngine(symbolName, color, pixelSize));
}

namespace {

// Keeps a label's symbol pixmap drawn in the palette of the moment.
class LabelSymbol final : public QObject {
public:
    LabelSymbol(QLabel& label, QIcon icon, int pixelSize)
        : QObject(&label), label_(label), icon_(std::move(icon)), pixelSize_(pixelSize)
    {
        setObjectName(QStringLiteral("zuvo.labelSymbol"));
        label.installEventFilter(this);
        draw();
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == &label_
            && (event->type() == QEvent::ApplicationPaletteChange || event->type() == QEvent::PaletteChange))
            draw();
        return QObject::eventFilter(watched, event);
    }

private:
    void draw() { label_.setPixmap(icon_.pixmap(QSize(pixelSize_, pixelSize_), label_.devicePixelRatioF())); }

    QLabel& label_;
    QIcon icon_;
    int pixelSize_;
};

} // namespace

void AppIcon::showOn(QLabel& label, const QString& symbolName, const QColor& color, int pixelSize)
{
    delete label.findChild<QObject*>(QStringLiteral("zuvo.labelSymbol"), Qt::FindDirectChildrenOnly);
    new LabelSymbol(label, icon(symbolName, color, pixelSize), pixelSize);
}

} // namespace zuvo

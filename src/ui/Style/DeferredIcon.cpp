/*
 * Wraps a function that makes an icon in an icon engine, so the function runs when the icon is
 * first drawn, measured or asked for pixmaps. The engine's drawing and size calls go through
 * Deferred::get(), which makes the icon once and passes later calls straight to it. Clones of the
 * engine hold the same Deferred, so copies share one made icon.
 */
#include "ui/Style/DeferredIcon.h"

#include <QIconEngine>
#include <QPainter>

#include <memory>

namespace zuvo {

namespace {

// The icon, made on demand and shared by the engine's clones.
struct Deferred {
    std::function<QIcon()> make;
    std::optional<QIcon> icon;

    QIcon& get()
    {
        if (!icon) {
            icon = make();
            // Dropping the function releases whatever it captured. This comes after the icon is
            // stored: if making it throws, the function is still there for the next call.
            make = nullptr;
        }
        return *icon;
    }
};

class DeferredIconEngine final : public QIconEngine {
public:
    explicit DeferredIconEngine(std::shared_ptr<Deferred> deferred) : deferred_(std::move(deferred)) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        icon().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return icon().actualSize(size, mode, state);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        // The ratio of 1.0 keeps `size` in plain pixels; without it QIcon would apply the
        // application's own ratio.
        return icon().pixmap(size, 1.0, mode, state);
    }
    // `size` is in device pixels here; the icon takes it in logical ones.
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal scale) override
    {
        if (scale <= 0)
            return pixmap(size, mode, state);
        // For 64x64 at scale 2 the icon is asked for 32x32 logical pixels at ratio 2.
        return icon().pixmap((QSizeF(size) / scale).toSize(), scale, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override
    {
        return icon().availableSizes(mode, state);
    }
    // Not null without making it: asking would make it.
    bool isNull() override { return false; }
    void virtual_hook(int id, void* data) override
    {
        if (id == QIconEngine::ScaledPixmapHook) {
            auto& argument = *static_cast<QIconEngine::ScaledPixmapArgument*>(data);
            argument.pixmap = scaledPixmap(argument.size, argument.mode, argument.state, argument.scale);
        } else if (id == QIconEngine::IsNullHook) {
            *static_cast<bool*>(data) = false;
        } else {
            QIconEngine::virtual_hook(id, data);
        }
    }
    QString key() const override { return QStringLiteral("zuvo.deferred"); }
    QIconEngine* clone() const override { return new DeferredIconEngine(deferred_); }

private:
    QIcon& icon() { return deferred_->get(); }

    std::shared_ptr<Deferred> deferred_;
};

} // namespace

QIcon deferredIcon(std::function<QIcon()> make)
{
    return QIcon(new DeferredIconEngine(std::make_shared<Deferred>(Deferred{std::move(make), std::nullopt})));
}

} // namespace zuvo

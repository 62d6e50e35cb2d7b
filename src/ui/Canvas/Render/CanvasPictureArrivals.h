#pragma once
// The pictures the item layers in view show, and those arriving: a decode
// that comes back between passes is shown with the others of its turn of the
// event loop, in one update, and a picture that arrives after its layer
// showed it loading fades in over a few frames, each drawing its place in the
// board cache again (CanvasRenderPass+Pictures.cpp does the drawing).
#include <QElapsedTimer>
#include <QString>
#include <QTimer>

#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

class QObject;

namespace zuvo {

class ItemLayer;

class CanvasPictureArrivals {
public:
    // How often a picture's arrival fade is drawn further.
    static constexpr int fadeFrameMilliseconds = 16;

    struct ShownPicture {
        std::int64_t id = 0;
        QString key; // the image resource id
    };
    // A fading layer, and whether it is the layer in view for its id (else
    // it left the view, and shows its picture whole again).
    using FadeStepped = std::function<void(std::int64_t id, const ItemLayer* inView)>;

    // `update` shows the pictures that changed, and `stepFade` draws the
    // next step of the fades; both are called on `context`'s thread.
    CanvasPictureArrivals(std::function<void()> update, std::function<void()> stepFade, QObject& context);

    // The pictures shown, in no particular order.
    const std::vector<ShownPicture>& shown() const { return shown_; }
    void show(std::int64_t id, const QString& key) { shown_.push_back({id, key}); }
    // Forgets the pictures of the ids (ascending).
    void forget(const std::vector<std::int64_t>& ids);
    void clearShown() { shown_.clear(); }

    // Soon an update, with the others that come back in this turn.
    void queueUpdate();

    // A layer whose picture has just arrived starts its fade.
    void startFade(std::int64_t id, const std::shared_ptr<ItemLayer>& layer);
    // Each fading layer a step further, by the layers in view (`layers`);
    // `stepped` hears of each whose layer is still there.
    void stepFades(const std::unordered_map<std::int64_t, std::shared_ptr<ItemLayer>>& layers,
                   const FadeStepped& stepped);
    // Every fade ends, its picture shown whole.
    void endFades();
    std::size_t fadeCount() const { return fades_.size(); }

private:
    struct Fade {
        std::int64_t id = 0;
        std::weak_ptr<ItemLayer> layer;
        qint64 startedAt = 0; // on clock_, in milliseconds
    };

    std::function<void()> update_;
    QObject& context_;
    std::vector<ShownPicture> shown_;
    bool updateQueued_ = false;
    std::vector<Fade> fades_;
    QElapsedTimer clock_;
    QTimer timer_;
};

} // namespace zuvo

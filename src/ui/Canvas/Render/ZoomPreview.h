#pragma once
// A wheel or pinch zoom in progress over a large board. Each step changes the
// viewport at once, but instead of a render pass per step the next frame draws
// the board cache as it stands, scaled and moved to the new viewport; the real
// render pass follows once that frame is on screen. Steps that arrive between
// two frames thus cost one frame together, and a step that arrives after the
// pass but before its frame drops that frame's repaint of the cache: its
// preview shows instead. A step that follows the last within a series waits
// for the series to pause before it settles, so that a spun wheel previews
// every notch rather than settling after each. Boards whose last pass drew
// few layers render every step for real: their pass fits a frame's budget.
// A lone step that turns out to begin a series has settled already; the
// renderer keeps the picture from before it for the series to come back to,
// and a step back at its zoom settles at once.
#include "core/Document/Layout/Viewport.h"

#include <QTimer>
#include <QTransform>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>

namespace zuvo {

class ZoomPreview {
public:
    // Above this many layers in the last pass a step is previewed.
    static constexpr std::size_t previewAboveLayers = 1500;
    // The pause after a step of a series that settles it; also the settle of
    // a step whose preview is never drawn (a view that shows no frame).
    static constexpr int settleMilliseconds = 40;
    // A step this soon after the one before continues its series.
    static constexpr int seriesMilliseconds = 100;

    // A steady clock in milliseconds.
    using Clock = std::function<std::int64_t()>;

    explicit ZoomPreview(std::function<void()> settled, Clock clock = {});

    // Whether a step over a pass of `layers` layers is previewed rather than rendered.
    static bool previews(std::size_t layers) { return layers > previewAboveLayers; }

    // A step: the frames show the cache scaled until the zoom settles. A
    // step whose settle repaints little (`cheap`) settles once its preview
    // is drawn, also within a series.
    void step(bool cheap = false);
    // A frame of the preview has been drawn: a step on its own settles now,
    // once control is back in the event loop.
    void shown();
    // A frame after the settle has been drawn. The time from the settle's
    // start to here does not count between the step and the next: steps that
    // waited for it (a wheel turned on while it ran) continue the series.
    void settledShown();
    // Work for the latest step ran while it waited (its settle's pass, run
    // ahead) from `start` on the clock until now: like the settle's own
    // time, it does not count between the step and the next.
    void workedSince(std::int64_t start);
    // The clock's reading now.
    std::int64_t now() const { return clock_(); }
    // The real render pass has run: frames show the cache again.
    void end();
    bool isActive() const { return active_; }
    // Whether the latest step came soon after the one before.
    bool continuesSeries() const { return inSeries_; }
    // How long, on the clock, a step may still come and continue the
    // latest step's series; 0 once none would (or before any step).
    std::int64_t seriesLeft() const;
    // The clock that tells a series from lone steps (tests pace steps on their own).
    void setClock(Clock clock);
    // The wait before the settle, in milliseconds; none while inactive.
    std::optional<int> settleDelay() const;

    // The transform from view points of `drawn` (where a picture of the board
    // was made) to view points of `shown`.
    static QTransform transform(const Viewport& drawn, const Viewport& shown);
    // The viewport a settled zoom renders at. Back at the zoom of `drawn` (a
    // picture of the board, up to rounding), the origin moves by under half a device pixel
    // so that the picture stands on whole pixels and is moved, not drawn
    // again; at any other zoom, or without a picture, `shown` as it is.
    static Viewport settledViewport(const Viewport& shown, const Viewport& drawn, double devicePixelRatio);

private:
    QTimer settle_;
    Clock clock_;
    std::optional<std::int64_t> lastStep_;  // on `clock_`
    std::optional<std::int64_t> settledAt_; // the start of the settle after the latest step
    std::int64_t busy_ = 0;                 // the time that settle took, up to its frame
    std::int64_t worked_ = 0;               // the time work run ahead for the latest step took
    bool settledShown_ = false;
    bool active_ = false;
    bool inSeries_ = false; // the latest step came soon after the one before
    bool cheap_ = false;    // the latest step settles once drawn all the same
};

} // namespace zuvo

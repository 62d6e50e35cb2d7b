#pragma once
// A view stepped between a viewport and the same one zoomed by a factor, as
// a wheel notch settles and the next one goes back: each step is the real
// render pass, then the frame, which draws the board cache afresh. The two
// are timed apart, as "pass_ms" and "paint_ms" (per step) for the caller's
// counters.
#include "ui/Canvas/BoardCanvasView.h"

#include <QElapsedTimer>
#include <QImage>

#include <benchmark/benchmark.h>

namespace zuvo::bench {

struct ZoomStepTimes {
    double passMilliseconds = 0;
    double paintMilliseconds = 0;
};

inline ZoomStepTimes timeZoomSteps(benchmark::State& state, BoardCanvasView& view, const Viewport start, double factor,
                                   QImage& image)
{
    int step = 0;
    QElapsedTimer clock;
    double passNanoseconds = 0;
    double paintNanoseconds = 0;
    for (auto _ : state) {
        Viewport next = start;
        next.zoom = start.zoom * (++step % 2 ? factor : 1);
        view.setViewport(next);
        clock.start();
        view.render();
        passNanoseconds += double(clock.nsecsElapsed());
        clock.start();
        view.render(&image);
        paintNanoseconds += double(clock.nsecsElapsed());
        benchmark::DoNotOptimize(image.constBits());
    }
    const double steps = step > 0 ? double(step) : 1;
    return {passNanoseconds / 1e6 / steps, paintNanoseconds / 1e6 / steps};
}

} // namespace zuvo::bench

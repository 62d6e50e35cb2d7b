#include "core/Document/Gestures/Snapping.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace zuvo {

namespace {

// Lines closer than this count as the same line when guides are collected.
constexpr double kCoincidence = 0.001;

bool coincide(double a, double b) { return std::abs(a - b) < kCoincidence; }

// A guide is only worth drawing when all of it lies at finite coordinates; lines
// of rectangles at the edge of the double range can overflow.
void appendGuide(std::vector<SnapGuide>& guides, const SnapGuide& guide)
{
    if (std::isfinite(guide.position) && std::isfinite(guide.start) && std::isfinite(guide.end))
        guides.push_back(guide);
}

using Lines = std::array<double, 3>;

// Standardised once per rectangle; the null rectangle's lines lie at infinity and
// so never coincide with anything.
Lines verticalLines(const Rect& r)
{
    const Rect s = r.standardized();
    return {s.origin.x, s.origin.x + s.size.width / 2, s.origin.x + s.size.width};
}

Lines horizontalLines(const Rect& r)
{
    const Rect s = r.standardized();
    return {s.origin.y, s.origin.y + s.size.height / 2, s.origin.y + s.size.height};
}

// The lines of every rectangle, concatenated in rectangle order.
std::vector<double> concatenatedLines(const std::vector<Rect>& rects, Lines (*lines)(const Rect&))
{
    std::vector<double> all;
    all.reserve(rects.size() * 3);
    for (const Rect& r : rects) {
        const Lines l = lines(r);
        all.insert(all.end(), l.begin(), l.end());
    }
    return all;
}

bool anyCoincides(const Lines& lines, double value)
{
    return std::any_of(lines.begin(), lines.end(), [&](double l) { return coincide(l, value); });
}

} // namespace

double bestSnapOffset(const std::vector<double>& values, const std::vector<double>& targets, double threshold)
{
    bool found = false;
    double best = 0;
    for (double v : values) {
        for (double u : targets) {
            const double d = u - v;
            // A difference that overflowed is never a usable offset, whatever the threshold.
            if (!std::isfinite(d) || !(std::abs(d) <= threshold))
                continue;
            if (!found || std::abs(d) < std::abs(best)) {
                best = d;
                found = true;
            }
        }
    }
    return best;
}

std::vector<std::pair<double, double>> snapPairs(const std::vector<double>& first, const std::vector<double>& second)
{
    std::vector<std::pair<double, double>> pairs;
    pairs.reserve(first.size() * second.size());
    for (double a : first)
        for (double b : second)
            pairs.emplace_back(a, b);
    return pairs;
}

std::vector<double> verticalSnapLines(const Rect& r)
{
    const Lines l = verticalLines(r);
    return {l.begin(), l.end()};
}

std::vector<double> horizontalSnapLines(const Rect& r)
{
    const Lines l = horizontalLines(r);
    return {l.begin(), l.end()};
}

SnapMoveResult snapMove(const std::vector<Rect>& candidates, const Rect& moving, double threshold)
{
    const std::vector<double> targetsX = concatenatedLines(candidates, verticalLines);
    const std::vector<double> targetsY = concatenatedLines(candidates, horizontalLines);
    SnapMoveResult result;
    result.dx = bestSnapOffset(verticalSnapLines(moving), targetsX, threshold);
    result.dy = bestSnapOffset(horizontalSnapLines(moving), targetsY, threshold);

    // Every coinciding pair with every candidate gives a guide (the pairs of
    // snapPairs, walked in place), also alignments that were not snapped to.
    const Rect snapped = moving.offsetBy(result.dx, result.dy);
    const Lines movedX = verticalLines(snapped);
    const Lines movedY = horizontalLines(snapped);
    for (std::size_t i = 0; i < candidates.size(); ++i) {
        const double* candidateX = &targetsX[3 * i];
        const double* candidateY = &targetsY[3 * i];
        for (double a : movedX)
            for (int k = 0; k < 3; ++k)
                if (coincide(a, candidateX[k]))
                    appendGuide(result.guides,
                                {SnapGuide::Axis::vertical, candidateX[k], std::min(movedY[0], candidateY[0]),
                                 std::max(movedY[2], candidateY[2])});
        for (double a : movedY)
            for (int k = 0; k < 3; ++k)
                if (coincide(a, candidateY[k]))
                    appendGuide(result.guides,
                                {SnapGuide::Axis::horizontal, candidateY[k], std::min(movedX[0], candidateX[0]),
                                 std::max(movedX[2], candidateX[2])});
    }
    return result;
}

SnapResizeResult snapResize(const std::vector<Rect>& candidates, bool snapX, bool snapY, Point point, double threshold)
{
    const double dx = snapX ? bestSnapOffset({point.x}, concatenatedLines(candidates, verticalLines), threshold) : 0;
    const double dy = snapY ? bestSnapOffset({point.y}, concatenatedLines(candidates, horizontalLines), threshold) : 0;

    SnapResizeResult result;
    result.point = {point.x + dx, point.y + dy};
    const Point p = result.point;
    for (const Rect& c : candidates) {
        if (snapX && anyCoincides(verticalLines(c), p.x))
            appendGuide(result.guides,
                        {SnapGuide::Axis::vertical, p.x, std::min(c.minY(), p.y), std::max(c.maxY(), p.y)});
        if (snapY && anyCoincides(horizontalLines(c), p.y))
            appendGuide(result.guides,
                        {SnapGuide::Axis::horizontal, p.y, std::min(c.minX(), p.x), std::max(c.maxX(), p.x)});
    }
    return result;
}

} // namespace zuvo

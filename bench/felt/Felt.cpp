// zuvo-felt: the times a user feels, taken from outside the real application
// under the current X display. It starts the program, watches its window's
// pixels, and then opens a board the way a user can from the keyboard (Find
// Boards, the title, Shift+Tab, Down, Return), so that anyone can repeat the figures:
//
//   zuvo-felt [--app PROGRAM] [--data DIR] [--config DIR] "Board title"
//   zuvo-felt [--app PROGRAM] [--data DIR] [--config DIR] --start
//
//   start → library window   the first painted frame of the main window
//   library settled          its pixels unchanged for half a second
//   Return → board frame     the first frame that differs after Return
//   board settled            unchanged for half a second (pictures decoded)
//
// With --start it ends once the library has settled, opening no board (an
// empty library has none to open).
//
// With --zoom N it then turns the wheel N notches in with Ctrl held at the
// window's centre, one notch once the last has settled, and reports for each
//   notch -> first change     the first frame that differs (the preview)
//   notch -> sharp            the last change before half a second without one
// (both include starting xdotool, a few milliseconds; Ctrl is held before).
//
// With --pan N it pans the board with the wheel at the window's centre as soon
// as its first frame shows, N notches at one every --pan-interval milliseconds
// (20 by default), swinging 5 notches either way, while its pictures still decode;
// then, once the board has settled, the same pan again. For each series
//   pan steps drawn           the changed frames seen (at most N) of N
//   pan gaps                  median, 90th percentile and longest time
//                             between changed frames while the wheel turned
// and the same for each half second of the series. The settle after the first
// series is timed from Return as before, so it is the arrival's end unless the
// pan lasted longer (its end is printed too). A changed frame need not show a
// pan step (pictures arriving change frames too), so at the end each series
// is read again for the board's vertical moves between its frames:
//   pan positions drawn       the notches whose position a frame showed, of N
//                             (a frame two notches on skipped one), and the
//                             gaps between the frames that moved the board
//
// PROGRAM defaults to the zuvo built next to this program; DIR sets
// XDG_DATA_HOME (the library) and XDG_CONFIG_HOME for it. Keys go through
// xdotool, which must be installed. The application is closed at the end.
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QProcess>
#include <QScreen>
#include <QThread>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <vector>

namespace {

struct Options {
    QString program;
    QString data;
    QString config;
    QString title;
    int zoomNotches = 0;
    int panSteps = 0;
    int panInterval = 20;
    bool startOnly = false;
};

std::optional<Options> parse(const QStringList& args, const QString& here)
{
    Options o;
    o.program = here + QStringLiteral("/../src/app/zuvo");
    for (int i = 1; i < args.size(); ++i) {
        const QString& a = args[i];
        if ((a == QLatin1String("--app") || a == QLatin1String("--data") || a == QLatin1String("--config"))
            && i + 1 < args.size()) {
            (a == QLatin1String("--app") ? o.program : a == QLatin1String("--data") ? o.data : o.config) = args[++i];
        } else if (a == QLatin1String("--zoom") && i + 1 < args.size()) {
            o.zoomNotches = args[++i].toInt();
        } else if (a == QLatin1String("--pan") && i + 1 < args.size()) {
            o.panSteps = args[++i].toInt();
        } else if (a == QLatin1String("--pan-interval") && i + 1 < args.size()) {
            o.panInterval = std::max(1, args[++i].toInt());
        } else if (a == QLatin1String("--start")) {
            o.startOnly = true;
        } else if (!a.startsWith(QLatin1String("--")) && o.title.isEmpty()) {
            o.title = a;
        } else {
            return std::nullopt;
        }
    }
    if (o.title.isEmpty() == !o.startOnly)
        return std::nullopt;
    return o;
}

QString xdotool(const QStringList& args)
{
    QProcess p;
    p.start(QStringLiteral("xdotool"), args);
    p.waitForFinished(30'000);
    return QString::fromLocal8Bit(p.readAllStandardOutput()).trimmed();
}

QImage grab(WId window) { return QGuiApplication::primaryScreen()->grabWindow(window).toImage(); }

// A frame kept small enough to tell how far its content moved up or down: each
// row in a few segments, every 4th pixel of a segment hashed (0 for a plain
// segment, which matches anywhere and so tells nothing).
struct Sketch {
    static constexpr int segments = 16;
    int rows = 0;
    std::vector<quint64> cells; // rows × segments

    explicit Sketch(const QImage& frame) : rows(frame.height()), cells(std::size_t(rows) * segments, 0)
    {
        const QImage image = frame.convertToFormat(QImage::Format_RGB32);
        const int width = image.width();
        for (int y = 0; y < rows; ++y) {
            const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
            for (int k = 0; k < segments; ++k) {
                quint64 hash = 1469598103934665603ull;
                bool plain = true;
                const int from = width * k / segments, to = width * (k + 1) / segments;
                for (int x = from; x < to; x += 4) {
                    plain = plain && line[x] == line[from];
                    hash = (hash ^ line[x]) * 1099511628211ull;
                }
                cells[std::size_t(y) * segments + std::size_t(k)] = plain ? 0 : hash | 1;
            }
        }
    }
};

// The rows the content moved down from `before` to `after` (negative: up):
// the shift under which most segments that show something agree.
int shiftBetween(const Sketch& before, const Sketch& after)
{
    if (before.rows != after.rows)
        return 0;
    const int rows = after.rows;
    int best = 0;
    long long bestCount = -1;
    for (int shift = -rows / 2; shift <= rows / 2; ++shift) {
        long long count = 0;
        for (int y = std::max(0, shift); y < std::min(rows, rows + shift); ++y) {
            const quint64* now = &after.cells[std::size_t(y) * Sketch::segments];
            const quint64* then = &before.cells[std::size_t(y - shift) * Sketch::segments];
            for (int k = 0; k < Sketch::segments; ++k)
                count += now[k] != 0 && now[k] == then[k];
        }
        if (count > bestCount || (count == bestCount && std::abs(shift) < std::abs(best))) {
            bestCount = count;
            best = shift;
        }
    }
    return best;
}

bool isBlank(const QImage& image)
{
    if (image.isNull())
        return true;
    const QRgb first = image.pixel(0, 0);
    for (int y = 0; y < image.height(); y += 4)
        for (int x = 0; x < image.width(); x += 4)
            if (image.pixel(x, y) != first)
                return false;
    return true;
}

// The program's visible window, looked for every few milliseconds: xdotool's
// own "--sync" looks only every half second, which rounds the start up to it.
std::optional<WId> findWindow(qint64 pid, const QElapsedTimer& clock)
{
    while (clock.elapsed() < 60'000) {
        const QString found = xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                       QStringLiteral("--pid"), QString::number(pid)})
                                  .section(QLatin1Char('\n'), 0, 0);
        bool numeric = false;
        const WId window = WId(found.toULongLong(&numeric));
        if (numeric)
            return window;
        QThread::msleep(4);
    }
    return std::nullopt;
}

// Polls the window every few milliseconds until `done` holds for a frame; the
// time of that frame from `clock`, or none after a minute.
template <class Done> std::optional<double> waitFor(WId window, const QElapsedTimer& clock, Done done)
{
    while (clock.elapsed() < 60'000) {
        const double at = double(clock.nsecsElapsed()) / 1e6;
        if (done(grab(window)))
            return at;
        QThread::msleep(4);
    }
    return std::nullopt;
}

// The time at which the window last changed, once it has not changed for half a second.
double settled(WId window, const QElapsedTimer& clock)
{
    QImage last = grab(window);
    double changed = double(clock.nsecsElapsed()) / 1e6;
    while (double(clock.nsecsElapsed()) / 1e6 - changed < 500 && clock.elapsed() < 120'000) {
        QThread::msleep(10);
        const QImage now = grab(window);
        if (now != last) {
            changed = double(clock.nsecsElapsed()) / 1e6;
            last = now;
        }
    }
    return changed;
}

void report(const char* what, std::optional<double> ms)
{
    if (ms)
        std::printf("%-26s %8.0f ms\n", what, *ms);
    else
        std::printf("%-26s   (not seen)\n", what);
    std::fflush(stdout);
}

// The notches of a pan in the order sent: +1 down, -1 up.
std::vector<int> panNotches(int steps)
{
    std::vector<int> notches;
    for (int sent = 0, run = 5, down = 1; sent < steps; sent += run, run = 10, down = !down)
        notches.insert(notches.end(), std::size_t(std::min(run, steps - sent)), down ? 1 : -1);
    return notches;
}

struct PanWatch {
    std::vector<double> changes;  // the times of the changed frames
    std::vector<Sketch> sketches; // the frame before the pan, then each changed one
};

// The times of the frames that changed while a pan of `steps` wheel notches
// ran, one every `interval` ms, from the start of the pan; sent by one
// xdotool so that their rate is steady.
PanWatch watchPan(WId window, int steps, int interval)
{
    // Five notches down, then ten up and ten down in turn: the view swings
    // about where it started, the board in sight.
    QStringList clicks;
    const QString delay = QString::number(interval);
    for (int sent = 0, run = 5, down = 1; sent < steps; sent += run, run = 10, down = !down)
        clicks << QStringLiteral("click") << QStringLiteral("--repeat") << QString::number(std::min(run, steps - sent))
               << QStringLiteral("--delay") << delay << (down ? QStringLiteral("5") : QStringLiteral("4"));
    QImage last = grab(window);
    PanWatch watch;
    watch.sketches.emplace_back(last);
    std::vector<double>& changes = watch.changes;
    QElapsedTimer clock;
    clock.start();
    QProcess wheel;
    wheel.start(QStringLiteral("xdotool"), clicks);
    // The last notch's frame may come a little after xdotool is done.
    double end = 60'000;
    while (double(clock.nsecsElapsed()) / 1e6 < end) {
        const double at = double(clock.nsecsElapsed()) / 1e6;
        QImage now = grab(window);
        if (now != last) {
            changes.push_back(at);
            watch.sketches.emplace_back(now);
            last = std::move(now);
        }
        // Without an event loop only a wait notices that xdotool has ended.
        if (end == 60'000 && (wheel.state() == QProcess::NotRunning || wheel.waitForFinished(0)))
            end = at + 2.0 * interval;
        QThread::msleep(1);
    }
    wheel.waitForFinished(1000);
    return watch;
}

struct Gaps {
    std::size_t frames = 0;
    double median = 0, p90 = 0, longest = 0;
};

// The changed frames in [from, to) and the gaps between them.
Gaps gapsWithin(const std::vector<double>& changes, double from, double to)
{
    std::vector<double> gaps;
    Gaps g;
    for (std::size_t i = 0; i < changes.size(); ++i) {
        if (changes[i] < from || changes[i] >= to)
            continue;
        ++g.frames;
        if (i > 0 && changes[i - 1] >= from)
            gaps.push_back(changes[i] - changes[i - 1]);
    }
    std::sort(gaps.begin(), gaps.end());
    if (!gaps.empty()) {
        g.median = gaps[gaps.size() / 2];
        g.p90 = gaps[std::size_t(0.9 * double(gaps.size() - 1))];
        g.longest = gaps.back();
    }
    return g;
}

// The whole series, then each half second of it: the arrival may end within it.
void reportPan(const char* when, const std::vector<double>& changes, int steps, int interval)
{
    const Gaps all = gapsWithin(changes, 0, 1e9);
    std::printf("%s: pan steps drawn %d of %d; gaps median %.0f ms, p90 %.0f ms, longest %.0f ms\n", when,
                int(std::min<std::size_t>(all.frames, std::size_t(steps))), steps, all.median, all.p90, all.longest);
    const double slice = 500;
    for (double from = 0; from < double(steps) * interval; from += slice) {
        const Gaps g = gapsWithin(changes, from, from + slice);
        std::printf("  %5.0f-%5.0f ms: %3zu frames for %d steps; gaps median %3.0f ms, longest %3.0f ms\n", from,
                    from + slice, g.frames, int(std::min(slice, double(steps) * interval - from) / interval), g.median,
                    g.longest);
    }
    std::fflush(stdout);
}

// The notches whose position a frame showed: the board's moves between the
// changed frames, in notches (the most common move is one), matched in turn
// against the notches sent; and the gaps between the frames that moved it.
void reportPositions(const char* when, const PanWatch& watch, int steps)
{
    std::vector<int> shifts;
    for (std::size_t i = 1; i < watch.sketches.size(); ++i)
        shifts.push_back(shiftBetween(watch.sketches[i - 1], watch.sketches[i]));
    std::vector<int> sizes;
    for (const int shift : shifts)
        if (shift != 0)
            sizes.push_back(std::abs(shift));
    if (sizes.empty()) {
        std::printf("%s: pan positions drawn 0 of %d\n", when, steps);
        return;
    }
    std::sort(sizes.begin(), sizes.end());
    int notch = sizes[0], most = 0;
    for (std::size_t i = 0, j = 0; i < sizes.size(); i = j) {
        for (j = i; j < sizes.size() && sizes[j] == sizes[i]; ++j) {}
        if (int(j - i) > most) {
            most = int(j - i);
            notch = sizes[i];
        }
    }
    // The first move is down (the first notches are): it gives the sign.
    const int down = *std::find_if(shifts.begin(), shifts.end(), [](int s) { return s != 0; }) > 0 ? 1 : -1;
    const std::vector<int> notches = panNotches(steps);
    std::vector<int> expected; // the position after each notch
    for (int position = 0; const int n : notches)
        expected.push_back(position += n);
    std::size_t next = 0;
    int drawn = 0, position = 0;
    std::vector<double> moved;
    for (std::size_t i = 0; i < shifts.size(); ++i) {
        if (shifts[i] == 0)
            continue;
        moved.push_back(watch.changes[i]);
        position += int(std::lround(double(shifts[i] * down) / notch));
        // The next notch that leaves the board here, less than a swing on.
        for (std::size_t ahead = next; ahead < std::min(expected.size(), next + 8); ++ahead) {
            if (expected[ahead] == position) {
                ++drawn;
                next = ahead + 1;
                break;
            }
        }
    }
    std::vector<double> gaps;
    for (std::size_t i = 1; i < moved.size(); ++i)
        gaps.push_back(moved[i] - moved[i - 1]);
    std::sort(gaps.begin(), gaps.end());
    const auto at = [&](double share) {
        return gaps.empty() ? 0.0 : gaps[std::size_t(share * double(gaps.size() - 1))];
    };
    std::printf("%s: pan positions drawn %d of %d (%zu frames moved the board, a notch %d px); gaps between them "
                "median %.0f ms, p90 %.0f ms, longest %.0f ms\n",
                when, drawn, steps, moved.size(), notch, at(0.5), at(0.9), gaps.empty() ? 0.0 : gaps.back());
    std::fflush(stdout);
}

int close(QProcess& zuvo)
{
    zuvo.terminate();
    if (!zuvo.waitForFinished(10'000))
        zuvo.kill();
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    const auto options = parse(app.arguments(), QCoreApplication::applicationDirPath());
    if (!options) {
        std::fprintf(stderr,
                     "usage: zuvo-felt [--app PROGRAM] [--data DIR] [--config DIR] \"Board title\" | --start\n");
        return 2;
    }
    QProcess zuvo;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    if (!options->data.isEmpty())
        env.insert(QStringLiteral("XDG_DATA_HOME"), options->data);
    if (!options->config.isEmpty())
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), options->config);
    zuvo.setProcessEnvironment(env);
    zuvo.setProcessChannelMode(QProcess::ForwardedChannels);
    QElapsedTimer clock;
    clock.start();
    zuvo.start(options->program, {});
    if (!zuvo.waitForStarted()) {
        std::fprintf(stderr, "cannot start %s\n", qPrintable(options->program));
        return 1;
    }
    const std::optional<WId> shown = findWindow(zuvo.processId(), clock);
    if (!shown) {
        std::fprintf(stderr, "the application's window did not show\n");
        zuvo.kill();
        return 1;
    }
    const WId window = *shown;
    report("start -> library window", waitFor(window, clock, [](const QImage& i) { return !isBlank(i); }));
    report("library settled", settled(window, clock));
    if (options->startOnly)
        return close(zuvo);

    const QString id = QString::number(window);
    xdotool({QStringLiteral("windowactivate"), QStringLiteral("--sync"), id});
    xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), id});
    xdotool({QStringLiteral("key"), QStringLiteral("--clearmodifiers"), QStringLiteral("ctrl+f")});
    xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("20"), options->title});
    // Back from the search field to the list of boards, whose first row it selects.
    xdotool({QStringLiteral("key"), QStringLiteral("shift+Tab"), QStringLiteral("Down")});
    if (options->panSteps > 0) {
        const QImage shown = grab(window);
        xdotool({QStringLiteral("mousemove"), QStringLiteral("--window"), id, QString::number(shown.width() / 2),
                 QString::number(shown.height() / 2)});
    }
    settled(window, clock);
    const QImage library = grab(window);
    QElapsedTimer opening;
    opening.start();
    xdotool({QStringLiteral("key"), QStringLiteral("Return")});
    report("Return -> board frame", waitFor(window, opening, [&](const QImage& i) { return i != library; }));
    std::optional<PanWatch> during, after;
    if (options->panSteps > 0) {
        during = watchPan(window, options->panSteps, options->panInterval);
        reportPan("during arrival", during->changes, options->panSteps, options->panInterval);
        report("pan ended", double(opening.nsecsElapsed()) / 1e6);
    }
    report("board settled", settled(window, opening));
    if (options->panSteps > 0) {
        after = watchPan(window, options->panSteps, options->panInterval);
        reportPan("after arrival", after->changes, options->panSteps, options->panInterval);
        // Read once the watching is over: it takes a moment.
        reportPositions("during arrival", *during, options->panSteps);
        reportPositions("after arrival", *after, options->panSteps);
    }

    if (options->zoomNotches > 0) {
        const QImage board = grab(window);
        xdotool({QStringLiteral("mousemove"), QStringLiteral("--window"), id, QString::number(board.width() / 2),
                 QString::number(board.height() / 2)});
        settled(window, opening);
    }
    for (int notch = 0; notch < options->zoomNotches; ++notch) {
        const QImage before = grab(window);
        // Ctrl is held before the clock starts and the click is sent beside
        // the watch: the times hold only the start of one xdotool, not its
        // whole run with the key presses.
        xdotool({QStringLiteral("keydown"), QStringLiteral("ctrl")});
        QElapsedTimer zooming;
        zooming.start();
        QProcess click;
        click.start(QStringLiteral("xdotool"), {QStringLiteral("click"), QStringLiteral("4")});
        report("notch -> first change", waitFor(window, zooming, [&](const QImage& i) { return i != before; }));
        report("notch -> sharp", settled(window, zooming));
        click.waitForFinished(30'000);
        xdotool({QStringLiteral("keyup"), QStringLiteral("ctrl")});
    }

    return close(zuvo);
}

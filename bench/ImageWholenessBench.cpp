// The wholeness check of a picture file against the decode it guards: the
// check walks every byte (a JPEG's scans, a GIF's sub-blocks) or only the
// chunk headers (PNG), and should cost a small part of a full decode.
#include "core/Model/Files/ImageWholeness.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>

#include <benchmark/benchmark.h>

namespace {

// A 12-megapixel photograph-like picture with noise, as one encoded file.
QByteArray photo(const char* format)
{
    QImage image(4000, 3000, QImage::Format_RGB32);
    quint32 seed = 12345;
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            seed = seed * 1664525 + 1013904223;
            const int noise = int(seed >> 27);
            line[x] = qRgb((x / 16 + noise) & 0xFF, (y / 12 + noise) & 0xFF, (128 + noise) & 0xFF);
        }
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    writer.write(image);
    return bytes;
}

const QByteArray& sample(int which)
{
    static const QByteArray jpeg = photo("jpeg"), png = photo("png");
    return which == 0 ? jpeg : png;
}

void BM_ImageWholeness(benchmark::State& state)
{
    const QByteArray& bytes = sample(int(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(zuvo::imageWholeness(bytes));
    state.SetBytesProcessed(state.iterations() * bytes.size());
    state.SetLabel(state.range(0) == 0 ? "jpeg" : "png");
}
BENCHMARK(BM_ImageWholeness)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The decode the check comes before, for scale.
void BM_ImageFullDecode(benchmark::State& state)
{
    QByteArray bytes = sample(int(state.range(0)));
    for (auto _ : state) {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        QImageReader reader(&buffer);
        benchmark::DoNotOptimize(reader.read());
    }
    state.SetLabel(state.range(0) == 0 ? "jpeg" : "png");
}
BENCHMARK(BM_ImageFullDecode)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace

// An SVG document: XML read to its end, with a size to draw at.
#include "core/Model/Files/ImageWholeness+Formats.h"

#include <QRegularExpression>
#include <QXmlStreamReader>

#include <optional>
#include <utility>

namespace zuvo::wholeness {

namespace {

// A length's number ("12", "3.5px", "1e2mm"); none for a percentage, which
// takes its size from elsewhere, or for no number at all.
std::optional<double> absoluteLength(QStringView text)
{
    static const QRegularExpression length(
        QStringLiteral(R"(^\s*([+-]?(\d+\.?\d*|\.\d+)([eE][+-]?\d+)?)\s*(px|pt|pc|mm|cm|in|em|ex)?\s*$)"));
    const QRegularExpressionMatch match = length.match(text.toString());
    if (!match.hasMatch())
        return std::nullopt;
    return match.capturedView(1).toDouble();
}

// The width and height of a viewBox ("min-x min-y width height").
std::optional<std::pair<double, double>> viewBoxSize(QStringView text)
{
    static const QRegularExpression separators(QStringLiteral(R"([\s,]+)"));
    const QStringList parts = text.toString().trimmed().split(separators, Qt::SkipEmptyParts);
    if (parts.size() != 4)
        return std::nullopt;
    bool wide = false, high = false;
    const double width = parts[2].toDouble(&wide), height = parts[3].toDouble(&high);
    if (!wide || !high)
        return std::nullopt;
    return std::pair(width, height);
}

// The root's size is positive: every absolute width or height it states, and
// the viewBox where one of them is missing or relative.
bool hasPositiveSize(const QXmlStreamAttributes& root)
{
    const std::optional<double> width = absoluteLength(root.value(QLatin1String("width")));
    const std::optional<double> height = absoluteLength(root.value(QLatin1String("height")));
    if ((width && *width <= 0) || (height && *height <= 0))
        return false;
    if (width && height)
        return true;
    const std::optional<std::pair<double, double>> box = viewBoxSize(root.value(QLatin1String("viewBox")));
    return box && box->first > 0 && box->second > 0;
}

} // namespace

bool svgIsWhole(QByteArrayView bytes)
{
    QXmlStreamReader reader(QByteArray::fromRawData(bytes.data(), bytes.size()));
    bool rootSeen = false;
    while (!reader.atEnd()) {
        if (reader.readNext() != QXmlStreamReader::StartElement || rootSeen)
            continue;
        rootSeen = true;
        if (reader.name() != QLatin1String("svg") || !hasPositiveSize(reader.attributes()))
            return false;
    }
    // A document cut short ends with an error: an element left open.
    return rootSeen && !reader.hasError();
}

} // namespace zuvo::wholeness

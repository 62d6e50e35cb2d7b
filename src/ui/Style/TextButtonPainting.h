#pragma once
// The drawing the filled and outlined text buttons share: a 34-pixel rounded
// pill with an optional symbol and one line of text, elided when the button
// is narrower than its label.
#include <QColor>
#include <QIcon>
#include <QSize>
#include <QString>

#include <optional>

class QFont;
class QPainter;
class QRect;

namespace zuvo {

struct TextButtonLook {
    QColor fill;
    QColor foreground;
    std::optional<QColor> border;
    double opacity = 1;
};

inline constexpr int textButtonHeight = 34;
inline constexpr int textButtonPadding = 16;
inline constexpr int textButtonRadius = 8;
inline constexpr int textButtonIconSize = 16;
inline constexpr int textButtonIconSpacing = 6;

void paintTextButton(QPainter& painter, const QRect& rect, const QString& text, const QIcon& icon, const QFont& font,
                     const TextButtonLook& look);
// Width and height of a text button with this label.
QSize textButtonSize(const QString& text, bool hasIcon, const QFont& font);

} // namespace zuvo

#pragma once
// The application's widget style: the desktop's own, except that the arrows
// of a toolbar too narrow for its items are loaded when first shown. Loading
// them at once made the first toolbar load every image format plugin (tens of
// milliseconds) before the first window could show.
#include <QProxyStyle>

namespace zuvo {

class ApplicationStyle final : public QProxyStyle {
public:
    ApplicationStyle() = default;

    // Makes a new one the application's style.
    static void apply();

    QIcon standardIcon(StandardPixmap standardIcon, const QStyleOption* option = nullptr,
                       const QWidget* widget = nullptr) const override;
};

} // namespace zuvo

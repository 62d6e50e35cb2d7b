#pragma once
// The seven fixed fonts of the application's interface text: three sizes of
// the display face for headings and the wordmark, and four Noto Sans faces for
// body text, emphasis, headlines and captions. Each is made once, on first
// use, after the application's fonts are registered.
//
// Sizes are in pixels (device-independent pixels of the widget, the unit the
// interface is laid out in), so that the text has the same size relative to
// the interface whatever the screen's dots per inch. Each font records the
// standard text style it would scale with; the platform here offers no
// user text-size setting, so the sizes stand as they are.
#include <QFont>
#include <QString>

namespace zuvo {

struct Typography {
    Typography() = delete;

    enum class TextStyle { largeTitle, title, title2, body, headline, caption };

    struct Font {
        QString name; // PostScript name of the face
        int size = 0; // pixels
        TextStyle relativeTo = TextStyle::body;
        QFont font; // the face at that size
    };

    static const Font& displayLarge();  // display face, 28
    static const Font& displayTitle();  // display face, 24
    static const Font& displayTitle2(); // display face, 18
    static const Font& body();          // "NotoSans-Regular", 14
    static const Font& bodySemibold();  // "NotoSans-SemiBold", 14
    static const Font& headline();      // "NotoSans-Bold", 14
    static const Font& caption();       // "NotoSans-Medium", 12

    // The font for a PostScript name at a pixel size; when no registered face
    // has the name, the system font at the weight the name's suffix gives.
    static QFont make(const QString& postScriptName, int size);
};

} // namespace zuvo

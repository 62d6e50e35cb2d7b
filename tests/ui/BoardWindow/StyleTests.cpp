// The board window's shared looks: the icon table and its font, the
// three button styles, the floating panel and the window's light appearance.
#include "ui/BoardWindow/Editor/BoardWindowStyle.h"
#include "ui/Style/AppIcon.h"
#include "ui/Style/FilledButtonStyle.h"
#include "ui/Style/ApplicationPalette.h"
#include "ui/Style/FloatingPanel.h"
#include "ui/Style/OutlinedButtonStyle.h"
#include "ui/Style/PaletteQColor.h"
#include "ui/Style/PanelButtonStyle.h"

#include "core/BoardWindow/Canvas/CanvasTool.h"

#include <QApplication>
#include <QFileDialog>
#include <QFontMetrics>
#include <QLabel>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QPushButton>
#include <QRawFont>
#include <QToolButton>
#include <gtest/gtest.h>

#include <cmath>

using namespace zuvo;

namespace {

// Checks looks in two ways: by asking the style code for colours, sizes and opacities, and by
// rendering icons and widgets into images and sampling their pixels. Rendering goes through grab()
// or a painter on an image, and expected colours come from the same palette lookup the widgets
// use. The window tests follow a style object whose host widget is shown, hidden and deleted, and
// watch the window's palette change and return. One of them switches the palette of the whole
// application to dark and must put it back to light at its end, because later tests share it.
int countPixels(const QImage& image, const std::function<bool(QColor)>& test)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += test(image.pixelColor(x, y)) ? 1 : 0;
    return count;
}

} // namespace

TEST(AppIconTest, EveryTableEntryIsAGlyphOfTheIconFont)
{
    ASSERT_TRUE(AppIcon::isFontAvailable());
    // Font matching may quietly fall back to another family when the wanted one is missing, so the
    // family name is checked before the characters are.
    const QRawFont raw = QRawFont::fromFont(AppIcon::font(24));
    ASSERT_TRUE(raw.isValid());
    EXPECT_EQ(raw.familyName(), QStringLiteral("Material Icons"));
    for (const QString& name : AppIcon::symbolNames()) {
        const auto glyph = AppIcon::glyph(name);
        ASSERT_TRUE(glyph) << name.toStdString();
        // A table entry whose code point the font lacks would be drawn as an empty box or nothing,
        // without an error.
        EXPECT_TRUE(raw.supportsCharacter(glyph->codepoint)) << name.toStdString();
    }
}

TEST(AppIconTest, NamesTheWindowsUseAreInTheTable)
{
    QStringList names = {"edit-find",
                         "go-up",
                         "go-down",
                         "window-close",
                         "list-add",
                         "zoom-in",
                         "zoom-out",
                         "edit-undo",
                         "edit-redo",
                         "zoom-fit-best",
                         "shape-rectangle",
                         "shape-rounded-rectangle",
                         "shape-oval",
                         "shape-diamond",
                         "shape-arrow",
                         "shape-cloud",
                         "view-canvas",
                         "view-table",
                         "view-kanban",
                         "sticky-note",
                         "sidebar",
                         "view-more",
                         "edit-rename",
                         "edit-duplicate",
                         "star",
                         "starred",
                         "go-home",
                         "document-send",
                         "dot",
                         "dialog-warning",
                         "board-overview",
                         "document-open-recent",
                         "lightbulb",
                         "cloud",
                         "flag",
                         "leaf",
                         "paper-plane",
                         "bolt",
                         "puzzle-piece",
                         "map",
                         "target",
                         "stacked-squares",
                         "sparkles",
                         "dialog-warning-filled",
                         "user-trash",
                         "edit-delete",
                         "folder",
                         "list-remove"};
    // The tools' symbols are taken from the tool list itself, so a new tool with an unknown symbol
    // fails here without a change to the names above.
    for (CanvasTool tool : allCanvasTools())
        names << canvasToolSymbol(tool);
    // A name may be served in two ways, as a glyph of the font or as a shape painted by code;
    // either is enough.
    for (const QString& name : names)
        EXPECT_TRUE(AppIcon::glyph(name) || AppIcon::isPainted(name)) << name.toStdString();
    // An unknown name gives no glyph, so the loop above cannot pass by accident through a
    // catch-all.
    EXPECT_FALSE(AppIcon::glyph(QStringLiteral("no.such.symbol")));
}

TEST(AppIconTest, DrawsInTheGivenColourAndPaintsAPlaceholderForAnUnknownName)
{
    // Accepts strong red and skips the faint, half-transparent pixels that smoothing leaves along
    // the edges.
    const auto isRed = [](QColor c) { return c.alpha() > 128 && c.red() > 200 && c.green() < 60 && c.blue() < 60; };
    const QImage star = AppIcon::pixmap("starred", Qt::red, 24).toImage();
    const QImage cloud = AppIcon::pixmap("cloud", Qt::red, 24).toImage();
    const QImage unknown = AppIcon::pixmap("no.such.symbol", Qt::red, 24).toImage();
    EXPECT_EQ(star.size(), QSize(24, 24));
    EXPECT_GT(countPixels(star, isRed), 40);
    // An unknown name is still visible, and in the requested colour, so a typing error shows up on
    // screen.
    EXPECT_GT(countPixels(unknown, isRed), 20);
    EXPECT_NE(star, cloud);
    EXPECT_NE(star, unknown);
    // A painted shape is neither a glyph nor the placeholder.
    const QImage diamond = AppIcon::pixmap("shape-diamond", Qt::red, 24).toImage();
    EXPECT_GT(countPixels(diamond, isRed), 20);
    EXPECT_NE(diamond, unknown);
    // The middle of the 24 by 24 image is fully transparent, so what lies behind the shape shows
    // through.
    EXPECT_EQ(diamond.pixelColor(12, 12).alpha(), 0); // an outline
    // A pixmap for a high-density screen keeps its logical size.
    const QPixmap dense = AppIcon::pixmap("starred", Qt::red, 24, 2.0);
    // The size counts device pixels, 24 times 2.0, while the device-independent size stays 24 and
    // layouts do not grow.
    EXPECT_EQ(dense.size(), QSize(48, 48));
    EXPECT_EQ(dense.deviceIndependentSize(), QSizeF(24, 24));
}

TEST(ButtonStyleTest, FilledOutlinedAndPanelLooksFollowTheirState)
{
    const QColor ink = paletteQColor(PaletteColor::ink);
    const QColor surface = paletteQColor(PaletteColor::surface);
    const QColor selected = paletteQColor(PaletteColor::selected);
    const QColor panel = paletteQColor(PaletteColor::panel);
    struct Case {
        ButtonState state;
        double filledOpacity;
        QColor outlinedFill;
        double outlinedOpacity;
        // No value means that the panel button paints no background at all.
        std::optional<QColor> panelFill;
        double panelOpacity;
    };
    // With the first flag off, all three looks fade to 0.4, even when the second is on: the filled
    // look then takes 0.4, not 0.75. The second flag gives the outlined and panel looks the
    // selected fill. The third brings the panel fill only while the first is on, and the fourth
    // outranks it with the selected fill. The filled and outlined looks ignore the last two.
    const Case cases[] = {
        {{true, false, false, false}, 1.0, surface, 1.0, std::nullopt, 1.0},
        {{true, true, false, false}, 0.75, selected, 1.0, selected, 1.0},
        {{false, true, false, false}, 0.4, selected, 0.4, selected, 0.4},
        {{false, false, true, false}, 0.4, surface, 0.4, std::nullopt, 0.4},
        {{true, false, true, false}, 1.0, surface, 1.0, panel, 1.0},
        {{true, false, true, true}, 1.0, surface, 1.0, selected, 1.0},
        {{true, false, false, true}, 1.0, surface, 1.0, selected, 1.0},
    };
    for (const Case& c : cases) {
        const TextButtonLook filled = FilledButtonStyle::lookFor(c.state);
        EXPECT_EQ(filled.fill, ink);
        EXPECT_EQ(filled.foreground, surface);
        // The border is optional, and the filled look has none.
        EXPECT_FALSE(filled.border);
        EXPECT_DOUBLE_EQ(filled.opacity, c.filledOpacity);
        const TextButtonLook outlined = OutlinedButtonStyle::lookFor(c.state);
        EXPECT_EQ(outlined.fill, c.outlinedFill);
        EXPECT_EQ(outlined.foreground, ink);
        EXPECT_EQ(outlined.border, paletteQColor(PaletteColor::border));
        EXPECT_DOUBLE_EQ(outlined.opacity, c.outlinedOpacity);
        EXPECT_EQ(PanelButtonStyle::background(c.state), c.panelFill);
        EXPECT_DOUBLE_EQ(PanelButtonStyle::opacity(c.state), c.panelOpacity);
    }
}

TEST(ButtonStyleTest, TextButtonsAre34HighWithPaddingAndStayOnOneLine)
{
    QPushButton button(QStringLiteral("Create new"));
    FilledButtonStyle::apply(button, QStringLiteral("list-add"));
    const QFontMetricsF metrics(button.font());
    EXPECT_EQ(button.sizeHint().height(), 34);
    // The advance is rounded up first: a text 70.3 wide counts as 71, and 71 + 16 + 6 + 32 makes
    // 125. The 32 is the padding of 16 on both sides; the other 22 come with the icon, as a button
    // without one adds just the 32.
    EXPECT_EQ(button.sizeHint().width(), int(std::ceil(metrics.horizontalAdvance("Create new"))) + 16 + 6 + 32);

    QPushButton outlined(QStringLiteral("A very long title that would not fit in the button at all"));
    OutlinedButtonStyle::apply(outlined);
    // Much narrower than the title needs, so the text must be shortened rather than wrapped.
    outlined.resize(120, 34);
    const QImage image = outlined.grab().toImage();
    const QColor border = paletteQColor(PaletteColor::border);
    // The border runs along the top edge and text stays in the middle band.
    EXPECT_LT(std::abs(image.pixelColor(60, 0).red() - border.red()), 40);
    const QColor ink = paletteQColor(PaletteColor::ink);
    const auto isInk = [&](QColor c) { return c.red() < ink.red() + 60 && c.alpha() > 200; };
    int inkOutsideBand = 0;
    // Rows near the top and bottom of the 34, between the paddings at 16 and 104. A second line of
    // text would leave ink there, while a single centred line does not reach them.
    for (int y : {3, 4, 29, 30})
        for (int x = 16; x < 104; ++x)
            inkOutsideBand += isInk(image.pixelColor(x, y)) ? 1 : 0;
    EXPECT_EQ(inkOutsideBand, 0);

    QPushButton filled(QStringLiteral("Go"));
    FilledButtonStyle::apply(filled);
    filled.resize(filled.sizeHint());
    const QImage drawn = filled.grab().toImage();
    // Halfway down and inside the left padding, so this pixel shows the fill and not a letter.
    EXPECT_EQ(drawn.pixelColor(4, 17), ink);
}

TEST(ButtonStyleTest, ALabelFitsWholeAtTheButtonsOwnSize)
{
    // Advances are fractional: a size rounded down used to cut the last letter.
    for (const QString& label : {QStringLiteral("Back Up from Miro"), QStringLiteral("Import Another…"),
                                 QStringLiteral("Import board"), QStringLiteral("Retry")}) {
        QPushButton button(label);
        OutlinedButtonStyle::apply(button);
        // Without an icon the padding is the sole addition, so taking off 32 leaves the room for
        // the text.
        const int textWidth = button.sizeHint().width() - 32;
        // elidedText returns the label unchanged only if it fits. A text 70.4 wide in a room of 70
        // would come back with an ellipsis; rounded up to 71 it stays whole.
        EXPECT_EQ(QFontMetricsF(button.font()).elidedText(label, Qt::ElideRight, textWidth), label)
            << label.toStdString();
    }
}

TEST(ButtonStyleTest, PanelButtonIsASquareIconButtonShowingItsCheckedStateAsSelected)
{
    QWidget backdrop;
    QPalette palette;
    // A green that the button does not use, so a pixel that is still green was left unpainted.
    palette.setColor(QPalette::Window, QColor(0, 255, 0));
    backdrop.setPalette(palette);
    backdrop.setAutoFillBackground(true);
    backdrop.resize(36, 36);
    QToolButton* button = PanelButtonStyle::makeButton("zoom-in", "Zoom in", "Zoom in (Ctrl++)", &backdrop);
    EXPECT_EQ(button->size(), QSize(36, 36));
    EXPECT_EQ(button->toolTip(), QStringLiteral("Zoom in (Ctrl++)"));
    EXPECT_EQ(button->accessibleName(), QStringLiteral("Zoom in"));
    EXPECT_EQ(button->focusPolicy(), Qt::NoFocus);
    // Grabs the parent rather than the button, so the backdrop shows wherever the button is
    // transparent.
    const QImage plain = backdrop.grab().toImage();
    EXPECT_EQ(plain.pixelColor(3, 18), QColor(0, 255, 0));
    // Must come before setChecked, which has no effect on a button that is not checkable.
    button->setCheckable(true);
    button->setChecked(true);
    const QImage checked = backdrop.grab().toImage();
    EXPECT_EQ(checked.pixelColor(3, 18), paletteQColor(PaletteColor::selected));
    // The symbol is drawn in ink in the middle.
    const QColor ink = paletteQColor(PaletteColor::ink);
    const auto isInk = [&](QColor c) {
        return std::abs(c.red() - ink.red()) < 30 && std::abs(c.blue() - ink.blue()) < 30;
    };
    // The inner 18 by 18 square of the 36 by 36 button, with 9 pixels left on each side; the next
    // check looks at a strip along the left edge, which the symbol must not touch.
    EXPECT_GT(countPixels(checked.copy(9, 9, 18, 18), isInk), 10);
    EXPECT_EQ(countPixels(checked.copy(0, 10, 6, 16), isInk), 0);
}

TEST(FloatingPanelTest, PaintsTheSurfaceInsideAShadowMargin)
{
    FloatingPanel panel;
    // The geometry given is that of the visible panel; the widget itself is larger by the shadow
    // margin, and the caller need not add it.
    panel.setPanelGeometry(QRect(20, 30, 100, 40));
    EXPECT_EQ(panel.panelGeometry(), QRect(20, 30, 100, 40));
    EXPECT_EQ(panel.panelRect().size(), QSize(100, 40));
    const QImage image = panel.grab().toImage();
    const int m = FloatingPanel::shadowMargin;
    // In the widget's own coordinates the panel starts at the margin, so this is the centre of the
    // 100 by 40 panel.
    EXPECT_EQ(image.pixelColor(m + 50, m + 20), paletteQColor(PaletteColor::surface));
    // Outside the panel: only a faint shadow, stronger below than above.
    const int above = image.pixelColor(m + 50, m - 2).alpha();
    // Two pixels below the lower edge, which lies at the margin plus 40, to match the two pixels
    // above the upper one.
    const int below = image.pixelColor(m + 50, m + 40 + 2).alpha();
    EXPECT_LT(above, 30);
    EXPECT_GT(below, above);
    // The shadow has faded out before the corner of the widget, so it is not cut off visibly.
    EXPECT_EQ(image.pixelColor(0, 0).alpha(), 0);
}

TEST(FloatingPanelTest, RepaintsShowItsLookAtTheCurrentSize)
{
    // Repainted often over a moving canvas, the panel draws a kept picture of
    // its look; a new size draws the look anew.
    FloatingPanel panel;
    // Draws the look straight onto a clear image, without a widget and its kept picture, as the
    // reference for what the widget shows.
    const auto drawnAt = [](QSize size) {
        QImage image(size, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        const int m = FloatingPanel::shadowMargin;
        FloatingPanel::paintPanel(painter, QRectF(QRect(QPoint(0, 0), size).adjusted(m, m, -m, -m)));
        return image;
    };
    // The first size comes twice, so the second pass repaints without a change of size; the later
    // ones grow and then change proportions, where a stale or stretched picture would differ.
    for (const QSize size : {QSize(116, 56), QSize(116, 56), QSize(216, 96), QSize(60, 300)}) {
        panel.resize(size);
        // Images in different formats do not compare equal, so the grab is brought to the format
        // of the reference.
        const QImage shown = panel.grab().toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
        EXPECT_EQ(shown, drawnAt(size)) << size.width() << " × " << size.height();
    }
}

TEST(BoardWindowStyleTest, LightPaletteWhileShownAndThePreviousOneAfter)
{
    QWidget window;
    QPalette dark;
    // A palette of the window's own, which must come back exactly and not be replaced by the
    // application's.
    dark.setColor(QPalette::Window, QColor(20, 20, 20));
    dark.setColor(QPalette::WindowText, QColor(230, 230, 230));
    window.setPalette(dark);
    auto* host = new QWidget(&window);
    // The style belongs to the host and follows its visibility: it acts on the window around the
    // host, not on the host alone.
    auto* style = new BoardWindowStyle(host);
    window.show();
    EXPECT_EQ(style->styledWindow(), &window);
    EXPECT_EQ(window.palette().color(QPalette::Window), paletteQColor(PaletteColor::surface));
    EXPECT_EQ(window.palette().color(QPalette::WindowText), paletteQColor(PaletteColor::ink));
    // Hiding the host is enough to give the window back, although the window itself stays open.
    host->hide();
    EXPECT_EQ(style->styledWindow(), nullptr);
    EXPECT_EQ(window.palette().color(QPalette::Window), QColor(20, 20, 20));
    host->show();
    EXPECT_EQ(window.palette().color(QPalette::Window), paletteQColor(PaletteColor::surface));
    // Deleting the host deletes the style with it, and that path must restore the palette too,
    // without a hide from the caller.
    delete host; // the editor leaving the window
    EXPECT_EQ(window.palette().color(QPalette::Window), QColor(20, 20, 20));
}

TEST(BoardWindowStyleTest, AWindowWithoutItsOwnPaletteFollowsTheApplicationAgain)
{
    QWidget window;
    auto* host = new QWidget(&window);
    new BoardWindowStyle(host);
    // Read after the style exists but before the window is shown, when the palette is still the
    // inherited one.
    const QColor system = window.palette().color(QPalette::Window);
    window.show();
    EXPECT_TRUE(window.testAttribute(Qt::WA_SetPalette));
    delete host;
    // Equal colours are not enough: with the attribute still set, the window would keep a palette
    // of its own and stop following later changes of the application's.
    EXPECT_FALSE(window.testAttribute(Qt::WA_SetPalette));
    EXPECT_EQ(window.palette().color(QPalette::Window), system);
}

namespace {

// Paints itself in the surface colour of the appearance it is painted in.
class SurfaceProbe final : public QWidget {
public:
    using QWidget::QWidget;

protected:
    // Looks the colour up without naming an appearance, so the result depends on the one in force
    // during painting, and that is what the test observes.
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), paletteQColor(PaletteColor::surface)); }
};

// Unlike the probe, this label has its colour set once, when it is made. It shows whether stored
// colours are changed along with the window, not just those looked up while painting.
QLabel* secondaryLabel(QWidget* parent)
{
    auto* label = new QLabel(QStringLiteral("Modified yesterday"), parent);
    QPalette own = label->palette();
    own.setColor(QPalette::WindowText, paletteQColor(PaletteColor::inkSecondary));
    label->setPalette(own);
    return label;
}

// The grab makes the probe paint itself anew, so the pixel reflects the appearance of this moment.
QColor painted(SurfaceProbe& probe) { return probe.grab().toImage().pixelColor(2, 2); }

} // namespace

// On a dark desktop the window showing a board is light, and that window
// alone: another window (the backup window) and its file dialog stay dark,
// and so do the colours of their widgets, painted and set.
TEST(BoardWindowStyleTest, OnlyTheBoardsWindowTurnsLight)
{
    ApplicationPalette::apply();
    ApplicationPalette::show(Appearance::dark); // as a dark desktop asks
    // The expected colours name their appearance outright and so do not depend on which one is in
    // force when they are read.
    const QColor darkSurface = paletteQColor(PaletteColor::surface, Appearance::dark);
    const QColor lightSurface = paletteQColor(PaletteColor::surface, Appearance::light);
    {
        // The widgets live in an inner block and are gone before the application returns to light
        // below.
        QWidget board;
        auto* boardProbe = new SurfaceProbe(&board);
        QLabel* boardNote = secondaryLabel(&board);
        auto* host = new QWidget(&board);
        new BoardWindowStyle(host);
        QWidget backup;
        auto* backupProbe = new SurfaceProbe(&backup);
        QLabel* backupNote = secondaryLabel(&backup);
        auto* dialog = new QFileDialog(&backup);
        // A native dialog is drawn by the platform, and its colours could not be read from a Qt
        // palette.
        dialog->setOption(QFileDialog::DontUseNativeDialog);
        for (QWidget* window : {&board, &backup}) {
            window->resize(200, 100);
            window->show();
        }
        // A part the board's window makes later, outside any of its events.
        QLabel* later = secondaryLabel(&board);
        // A child added to a window that is already visible stays hidden until it is shown itself.
        later->show();

        // The application's palette stays dark: the board's window is made light on its own, not
        // by switching everything.
        EXPECT_EQ(QApplication::palette().color(QPalette::Window), darkSurface);
        EXPECT_EQ(board.palette().color(QPalette::Window), lightSurface);
        EXPECT_EQ(painted(*boardProbe), lightSurface);
        for (QLabel* note : {boardNote, later})
            EXPECT_EQ(note->palette().color(QPalette::WindowText),
                      paletteQColor(PaletteColor::inkSecondary, Appearance::light));
        EXPECT_EQ(backup.palette().color(QPalette::Window), darkSurface);
        EXPECT_EQ(painted(*backupProbe), darkSurface);
        EXPECT_EQ(backupNote->palette().color(QPalette::WindowText),
                  paletteQColor(PaletteColor::inkSecondary, Appearance::dark));
        dialog->show();
        EXPECT_EQ(dialog->palette().color(QPalette::Window), darkSurface) << "the backup window's file dialog";
        // A part made on its own, in the desktop's colours, then given to
        // the board's window, takes that window's as it shows.
        QLabel* madeAlone = secondaryLabel(nullptr);
        ASSERT_EQ(madeAlone->palette().color(QPalette::WindowText),
                  paletteQColor(PaletteColor::inkSecondary, Appearance::dark));
        madeAlone->setParent(&board);
        // setParent hides a widget, so it has to be shown again; its colour is checked after that.
        madeAlone->show();
        EXPECT_EQ(madeAlone->palette().color(QPalette::WindowText),
                  paletteQColor(PaletteColor::inkSecondary, Appearance::light));

        // The board closes: its window follows the desktop again.
        host->hide();
        EXPECT_EQ(board.palette().color(QPalette::Window), darkSurface);
        EXPECT_EQ(painted(*boardProbe), darkSurface);
        // The colour stored in the label turns back too, not just the palette of the window.
        EXPECT_EQ(boardNote->palette().color(QPalette::WindowText),
                  paletteQColor(PaletteColor::inkSecondary, Appearance::dark));
    }
    // The appearance belongs to the whole process, so tests that run afterwards would otherwise
    // start in dark.
    ApplicationPalette::show(Appearance::light);
}

// The glyphs come from a raw font cloned per size; they must land exactly where
// and as the icon font's own text drawing puts them, at every size the windows
// use and on dense screens.
TEST(AppIconTest, GlyphsAreDrawnAsTheIconFontDrawsThem)
{
    const QStringList names = {"edit-find", "starred", "edit-clear", "list-add", "view-grid"};
    for (double ratio : {1.0, 2.0}) {
        for (int px : {12, 14, 16, 17, 18, 24, 32}) {
            for (const QString& name : names) {
                const auto glyph = AppIcon::glyph(name);
                ASSERT_TRUE(glyph) << name.toStdString();
                // Four units of space surround the symbol, so one drawn slightly off its place is
                // still inside the image and is caught. At 16 px and ratio 2.0 the image is 24
                // units wide, or 48 device pixels.
                QImage expected(QSize(px + 8, px + 8) * ratio, QImage::Format_ARGB32_Premultiplied);
                expected.setDevicePixelRatio(ratio);
                expected.fill(Qt::transparent);
                // Copied while still blank, so both images start with the same size, format and
                // ratio; painting on one does not touch the other.
                QImage drawn = expected;
                {
                    // The inner blocks end the painters before the images are compared.
                    QPainter painter(&expected);
                    painter.setRenderHint(QPainter::Antialiasing);
                    painter.setFont(AppIcon::font(px));
                    painter.setPen(Qt::blue);
                    // Passed as a full 32-bit code point, so a symbol beyond the 16-bit range
                    // would be converted correctly as well.
                    const char32_t codepoint = glyph->codepoint;
                    painter.drawText(QRectF(4, 4, px, px), Qt::AlignCenter, QString::fromUcs4(&codepoint, 1));
                }
                {
                    QPainter painter(&drawn);
                    AppIcon::paint(painter, QRectF(4, 4, px, px), name, Qt::blue, px);
                }
                // An exact comparison with no tolerance: a shift by a fraction of a pixel would
                // change the smoothed edges and fail, and the message names the symbol, size and
                // ratio.
                EXPECT_EQ(drawn, expected) << name.toStdString() << " at " << px << " px, ratio " << ratio;
            }
        }
    }
}

/*
 * Draws a rounded bar that reflects the state of a paste model and passes button presses back to
 * it. The constructor builds the widgets, connects the model's change signals to refresh() and
 * calls it once, so the bar is filled in before the first signal arrives. refresh() works out
 * texts, progress and visibility from the model afresh each time, so the order in which signals
 * come does not matter. The button handlers write only to the model and leave the widgets to
 * refresh().
 */
#include "ui/MiroPaste/MiroPasteBanner.h"

#include "core/Miro/MiroPasteViewModel.h"
#include "core/Model/Style/PaletteColors.h"
#include "ui/Style/Typography.h"

#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QProgressBar>
#include <QPushButton>

#include <cmath>

namespace zuvo {

namespace {

QColor qColor(PaletteColor color)
{
    const RGBA c = paletteColor(color);
    return QColor::fromRgbF(float(c.red), float(c.green), float(c.blue), float(c.alpha));
}

// A one-line label that may be given less room than its text needs (a
// narrow window) and then ends the text with "…" instead of cutting it.
class ElidingLabel final : public QLabel {
public:
    using QLabel::QLabel;
    // Zero minimum width lets the layout shrink the label below its text; the height still comes
    // from QLabel.
    QSize minimumSizeHint() const override { return {0, QLabel::minimumSizeHint().height()}; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setPen(palette().color(QPalette::WindowText));
        // Shortened only while painting, so text() keeps the full sentence and statusText()
        // returns it uncut.
        const QString shown = fontMetrics().elidedText(text(), Qt::ElideRight, contentsRect().width());
        painter.drawText(contentsRect(), int(alignment()), shown);
    }
};

// The warning triangle, drawn in the ink colour at the caption's size.
QPixmap warningSymbol(qreal devicePixelRatio)
{
    const int side = 14;
    // The side is in logical pixels: at a ratio of 2 the pixmap holds 28 by 28 device pixels,
    // while the drawing below still uses coordinates from 0 to 14.
    QPixmap pixmap(QSize(side, side) * devicePixelRatio);
    pixmap.setDevicePixelRatio(devicePixelRatio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    QPen pen(qColor(PaletteColor::ink), 1.4);
    pen.setJoinStyle(Qt::RoundJoin);
    painter.setPen(pen);
    QPainterPath triangle;
    triangle.moveTo(side / 2.0, 1.5);
    triangle.lineTo(side - 1.0, side - 1.5);
    triangle.lineTo(1.0, side - 1.5);
    triangle.closeSubpath();
    painter.drawPath(triangle);
    painter.drawLine(QPointF(side / 2.0, 5.0), QPointF(side / 2.0, 8.5));
    painter.drawPoint(QPointF(side / 2.0, 10.8));
    return pixmap;
}

} // namespace

// Only a count of exactly 1 takes the singular: 1 with false gives "1 image could not be
// downloaded", while 0 and 2 both take "images".
QString miroFailureSentence(std::size_t failures, bool needsSignIn)
{
    return QString::number(failures) + (failures == 1 ? QStringLiteral(" image") : QStringLiteral(" images"))
           + (needsSignIn ? QStringLiteral(" need a Miro sign-in to download")
                          : QStringLiteral(" could not be downloaded"));
}

MiroPasteBanner::MiroPasteBanner(MiroPasteViewModel& model, QWidget* parent)
    : QWidget(parent), model_(model), symbol_(new QLabel(this)), status_(new ElidingLabel(this)),
      progress_(new QProgressBar(this)), count_(new QLabel(this)),
      signIn_(new QPushButton(QStringLiteral("Sign in to Miro"), this)),
      retry_(new QPushButton(QStringLiteral("Retry"), this)), dismiss_(new QPushButton(QStringLiteral("Dismiss"), this))
{
    setObjectName(QStringLiteral("MiroPasteBanner"));
    setAccessibleName(QStringLiteral("Miro paste"));
    // Keeps the corners outside the rounded fill of paintEvent() see-through.
    setAttribute(Qt::WA_TranslucentBackground);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setFixedHeight(bannerHeight);

    const QFont caption = Typography::caption().font;
    QPalette ink = palette();
    ink.setColor(QPalette::WindowText, qColor(PaletteColor::ink));
    for (QLabel* label : {status_, count_}) {
        label->setFont(caption);
        label->setPalette(ink);
        label->setTextFormat(Qt::PlainText); // paste errors carry outside text
    }
    status_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    status_->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    symbol_->setPixmap(warningSymbol(devicePixelRatioF()));
    progress_->setRange(0, 1000);
    progress_->setTextVisible(false);
    progress_->setFixedWidth(progressWidth);
    progress_->setAccessibleName(QStringLiteral("Image download"));
    QPalette accent = progress_->palette();
    accent.setColor(QPalette::Highlight, qColor(PaletteColor::accent));
    progress_->setPalette(accent);
    // Noto Sans draws tabular digits by default: the count keeps its width.

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(16, 0, 16, 0);
    row->setSpacing(8);
    for (QWidget* part :
         std::initializer_list<QWidget*>{symbol_, status_, progress_, count_, signIn_, retry_, dismiss_}) {
        row->addWidget(part, 0, Qt::AlignVCenter);
        if (auto* button = qobject_cast<QPushButton*>(part)) {
            button->setFont(caption);
            // The style's own padding leaves a long title touching the frame.
            button->setMinimumWidth(button->sizeHint().width() + 12);
        }
    }

    auto* shadow = new QGraphicsDropShadowEffect(this);
    // Black at 8 percent: 255 * 0.08 is 20.4, rounded to an alpha of 20.
    shadow->setColor(QColor(0, 0, 0, qRound(255 * 0.08)));
    shadow->setBlurRadius(6);
    shadow->setOffset(0, 2);
    setGraphicsEffect(shadow);

    connect(signIn_, &QPushButton::clicked, this, &MiroPasteBanner::signIn);
    connect(retry_, &QPushButton::clicked, this, &MiroPasteBanner::retry);
    connect(dismiss_, &QPushButton::clicked, this, &MiroPasteBanner::dismiss);
    for (auto signal : {&MiroPasteViewModel::isDownloadingChanged, &MiroPasteViewModel::savedCountChanged,
                        &MiroPasteViewModel::totalCountChanged, &MiroPasteViewModel::failuresChanged,
                        &MiroPasteViewModel::needsSignInChanged, &MiroPasteViewModel::pasteErrorChanged})
        connect(&model_, signal, this, &MiroPasteBanner::refresh);
    // This signal belongs to the base class, so its member pointer has another type and cannot
    // join the list above.
    connect(&model_, &BoardPasteModel::imageProgressChanged, this, &MiroPasteBanner::refresh);
    refresh();
}

// The banner keeps a reference to the model, so the model must outlive it.
QWidget* MiroPasteBanner::make(BoardPasteModel& model, QWidget* parent)
{
    auto* miro = qobject_cast<MiroPasteViewModel*>(&model);
    return miro ? new MiroPasteBanner(*miro, parent) : nullptr;
}

QString MiroPasteBanner::statusText() const { return status_->text(); }

void MiroPasteBanner::refresh()
{
    setVisible(model_.showsBanner());
    const bool downloading = model_.isDownloading();
    const bool failed = !model_.failures().empty();
    // A running download outranks a paste error, which in turn outranks failed images.
    if (downloading)
        status_->setText(QStringLiteral("Downloading images from Miro"));
    else if (model_.pasteError())
        status_->setText(*model_.pasteError());
    else
        status_->setText(miroFailureSentence(model_.failures().size(), model_.needsSignIn()));
    symbol_->setVisible(!downloading);
    progress_->setVisible(downloading);
    // The model's fraction is scaled to the bar's range of 0 to 1000 and rounded: 0.4567 becomes
    // 457.
    progress_->setValue(int(std::lround(model_.overallProgress() * 1000)));
    count_->setVisible(downloading);
    count_->setText(QString::number(model_.savedCount()) + QStringLiteral(" of ")
                    + QString::number(model_.totalCount()));
    // Sign-in is offered for any failed image, Retry only when no sign-in is needed. After a paste
    // error without failed images, Dismiss is the only button left.
    signIn_->setVisible(!downloading && failed);
    retry_->setVisible(!downloading && failed && !model_.needsSignIn());
    dismiss_->setVisible(!downloading);
}

void MiroPasteBanner::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath background;
    background.addRoundedRect(QRectF(rect()), 12, 12);
    painter.fillPath(background, qColor(PaletteColor::surface));
}

// Only sets a flag in the model; the sign-in itself is not opened here.
void MiroPasteBanner::signIn() { model_.setIsSigningIn(true); }

void MiroPasteBanner::retry()
{
    // The last run's outcome is cleared before the new one starts; clearing it afterwards could
    // wipe failures the new run had already reported.
    model_.setFailures({});
    model_.setNeedsSignIn(false);
    model_.startDownload();
}

void MiroPasteBanner::dismiss()
{
    model_.setPasteError(std::nullopt);
    // Failures are dropped only when no download is running, so those of a run in progress
    // survive; the paste error goes either way.
    if (!model_.isDownloading())
        model_.setFailures({});
}

} // namespace zuvo

/*
 * Builds the widgets of the import sheet from plain content values. One function picks the view by
 * the content's kind: a centred message, a busy indicator or a scrolling list of results, whose
 * rows are built one by one. Small helpers make the labels and symbols, so fonts, colours and
 * plain-text handling stay alike across the views. Each widget is created under the parent passed
 * in, which owns it through Qt, and nothing here updates a view after it is built. Buttons and
 * their object names are made separately from the content.
 */
#include "ui/Import/ImportSheetWidgets.h"

#include "ui/Style/AppIcon.h"
#include "ui/Style/FilledButtonStyle.h"
#include "ui/Style/OutlinedButtonStyle.h"
#include "ui/Style/PaletteQColor.h"
#include "ui/Style/PlainTextToolTip.h"
#include "ui/Style/Typography.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

namespace zuvo {

namespace {

constexpr int kSymbolSize = 48;
constexpr int kRowSymbolSize = 16;

QLabel* textLabel(const QString& text, const QFont& font, const QColor& color, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText); // titles and errors come from outside
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
    return label;
}

// A one-line label that shortens its text with "…" to the width it gets.
class ElidingLabel final : public QLabel {
public:
    ElidingLabel(const QString& text, QWidget* parent) : QLabel(text, parent)
    {
        // The layout disregards the text's natural width and gives the label whatever room is
        // left, so a long title cannot widen the sheet.
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    }
    // A minimum width of zero lets the label shrink below its text; the height still comes from
    // QLabel, so the line is not squashed.
    QSize minimumSizeHint() const override { return {0, QLabel::minimumSizeHint().height()}; }

protected:
    // The text is shortened anew at each paint and so follows a resize, while text() keeps the
    // full string.
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setFont(font());
        painter.setPen(palette().color(QPalette::WindowText));
        const QString shown = fontMetrics().elidedText(text(), Qt::ElideRight, contentsRect().width());
        painter.drawText(contentsRect(), static_cast<int>(alignment()), shown);
    }
};

QLabel* elidingLabel(const QString& text, const QFont& font, const QColor& color, QWidget* parent)
{
    auto* label = new ElidingLabel(text, parent);
    // Painting draws the raw string anyway, but this also keeps QLabel from measuring text that
    // looks like markup as rich text.
    label->setTextFormat(Qt::PlainText);
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
    return label;
}

// The pixmap is rendered once, at the parent's device pixel ratio, so the parent must not be null
// here, unlike for an ordinary widget.
QLabel* symbolLabel(const QString& symbol, ImportTone tone, int size, QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setPixmap(AppIcon::pixmap(symbol, importToneColor(tone), size, parent->devicePixelRatioF()));
    label->setAccessibleName(QString()); // decoration only
    label->setObjectName(QStringLiteral("symbol:") + symbol);
    return label;
}

QWidget* makeProgress(QWidget* parent)
{
    auto* box = new QWidget(parent);
    auto* layout = new QVBoxLayout(box);
    layout->setSpacing(12);
    layout->setAlignment(Qt::AlignCenter);
    auto* spinner = new QProgressBar(box);
    spinner->setRange(0, 0); // busy: keeps moving while the worker runs
    spinner->setTextVisible(false);
    spinner->setFixedWidth(160);
    spinner->setObjectName(QStringLiteral("progress"));
    auto* label = textLabel(QStringLiteral("Importing\u2026"), Typography::body().font,
                            importPaletteColor(PaletteColor::ink), box);
    label->setObjectName(QStringLiteral("progressLabel"));
    label->setAlignment(Qt::AlignCenter);
    // The bar shows no text of its own, so it borrows the label's words for screen readers; the
    // label has to exist first.
    spinner->setAccessibleName(label->text());
    layout->addWidget(spinner, 0, Qt::AlignHCenter);
    layout->addWidget(label, 0, Qt::AlignHCenter);
    return box;
}

} // namespace

QColor importPaletteColor(PaletteColor color) { return paletteQColor(color); }

// The secondary tone comes from the shared palette, the others are fixed values set here. A value
// outside the enum gives an invalid colour.
QColor importToneColor(ImportTone tone)
{
    switch (tone) {
    case ImportTone::secondary:
        return paletteQColor(PaletteColor::inkSecondary);
    case ImportTone::red:
        return QColor(0xFF, 0x3B, 0x30);
    case ImportTone::orange:
        return QColor(0xFF, 0x95, 0x00);
    case ImportTone::green:
        return QColor(0x34, 0xC7, 0x59);
    }
    return {};
}

QWidget* makeImportContentWidget(const ImportSheetContent& content, QWidget* parent)
{
    switch (content.kind) {
    case ImportSheetContent::Kind::message:
        return makeStatusMessage(content.message, parent);
    case ImportSheetContent::Kind::importing:
        return makeProgress(parent);
    case ImportSheetContent::Kind::results:
        return makeResultList(content.results, parent);
    }
    // Reached only for a kind outside the enum; the caller still gets a widget it can place in a
    // layout.
    return new QWidget(parent);
}

QWidget* makeStatusMessage(const ImportStatusMessage& message, QWidget* parent)
{
    auto* box = new QWidget(parent);
    box->setObjectName(QStringLiteral("statusMessage"));
    auto* layout = new QVBoxLayout(box);
    layout->setSpacing(16);
    layout->setContentsMargins(0, 0, 0, 0);
    // This stretch and the equal one at the end share the spare height, which centres the block
    // vertically.
    layout->addStretch(1);
    layout->addWidget(symbolLabel(message.symbol, message.tone, kSymbolSize, box), 0, Qt::AlignHCenter);
    QLabel* title = textLabel(message.title, Typography::displayTitle2().font, importPaletteColor(PaletteColor::ink),
                              box);
    title->setObjectName(QStringLiteral("statusTitle"));
    title->setAlignment(Qt::AlignCenter);
    title->setWordWrap(true);
    title->setAccessibleDescription(QStringLiteral("heading"));
    layout->addWidget(title);
    QLabel* text = textLabel(message.message, Typography::body().font, importPaletteColor(PaletteColor::inkSecondary),
                             box);
    text->setObjectName(QStringLiteral("statusText"));
    text->setAlignment(Qt::AlignCenter);
    text->setWordWrap(true);
    layout->addWidget(text);
    layout->addStretch(1);
    return box;
}

// Lays a row out in one of two ways, chosen by its tone: green puts title and detail side by side
// on one line, any other tone stacks them. Both carry the full detail in the tooltip and the
// accessible name, so a shortened text can still be read.
QWidget* makeResultRow(const ImportResultRow& row, QWidget* parent)
{
    auto* box = new QWidget(parent);
    box->setObjectName(QStringLiteral("resultRow"));
    auto* layout = new QHBoxLayout(box);
    layout->setSpacing(8);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(symbolLabel(row.symbol, row.tone, kRowSymbolSize, box), 0, Qt::AlignVCenter);
    QLabel* title = elidingLabel(row.title, Typography::body().font, importPaletteColor(PaletteColor::ink), box);
    title->setObjectName(QStringLiteral("resultTitle"));
    title->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    box->setToolTip(plainTextToolTip(row.detail));
    box->setAccessibleName(row.title + QStringLiteral(", ") + row.detail);
    // The tone alone marks success, so a newly added tone would get the stacked layout too.
    if (row.tone != ImportTone::green) {
        // Why a board was not imported is read whole: the text wraps under
        // its title instead of being cut.
        auto* column = new QVBoxLayout;
        column->setSpacing(2);
        column->addWidget(title);
        QLabel* detail = textLabel(row.detail, Typography::body().font, importPaletteColor(PaletteColor::inkSecondary),
                                   box);
        detail->setObjectName(QStringLiteral("resultDetail"));
        detail->setWordWrap(true);
        // Lets the user select the explanation with the mouse and copy it.
        detail->setTextInteractionFlags(Qt::TextSelectableByMouse);
        column->addWidget(detail);
        layout->addLayout(column, 1);
        return box;
    }
    // Title and count share the row; the title is cut with "…" when long
    // (the tooltip has the whole detail), the count never taking more than half.
    layout->addWidget(title, 1);
    layout->addSpacing(8);
    QLabel* detail = elidingLabel(row.detail, Typography::body().font, importPaletteColor(PaletteColor::inkSecondary),
                                  box);
    detail->setObjectName(QStringLiteral("resultDetail"));
    detail->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The measured text width plus two pixels limits the label below, so a short detail takes no
    // more room than it needs.
    const int detailWidth = detail->fontMetrics().horizontalAdvance(row.detail) + 2;
    // Replaces the Ignored policy of the eliding label; otherwise the layout would disregard this
    // text's natural width.
    detail->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // A text 40 wide gives 42 for both limits and so a fixed width. One 120 wide may range from 60
    // to 122, and one 300 wide from 60 to 208, where it is always shortened.
    detail->setMinimumWidth(std::min(detailWidth, 60));
    detail->setMaximumWidth(std::min(detailWidth, 208));
    layout->addWidget(detail);
    return box;
}

// The header sits outside the scroll area and stays in place while the rows move. An empty list
// gives the header above an empty area.
QWidget* makeResultList(const ImportResultList& list, QWidget* parent)
{
    auto* box = new QWidget(parent);
    box->setObjectName(QStringLiteral("resultList"));
    auto* layout = new QVBoxLayout(box);
    layout->setSpacing(16);
    layout->setContentsMargins(0, 0, 0, 0);

    auto* header = new QWidget(box);
    auto* headerLayout = new QHBoxLayout(header);
    headerLayout->setContentsMargins(0, 0, 0, 0);
    headerLayout->setSpacing(8);
    // Paired with the stretch after the title, this centres symbol and title together.
    headerLayout->addStretch(1);
    headerLayout->addWidget(symbolLabel(list.headerSymbol, list.headerTone, 22, header));
    QLabel* title = textLabel(list.header, Typography::displayTitle2().font, importPaletteColor(PaletteColor::ink),
                              header);
    title->setObjectName(QStringLiteral("resultsHeader"));
    title->setAccessibleDescription(QStringLiteral("heading"));
    headerLayout->addWidget(title);
    headerLayout->addStretch(1);
    layout->addWidget(header);

    auto* scroll = new QScrollArea(box);
    scroll->setFrameShape(QFrame::NoFrame);
    // The rows take the width of the viewport, which is what makes titles shorten and details
    // wrap; with the horizontal bar off, wider content could not be reached.
    scroll->setWidgetResizable(true);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* rows = new QWidget(scroll);
    rows->setAutoFillBackground(false);
    auto* rowsLayout = new QVBoxLayout(rows);
    rowsLayout->setSpacing(8);
    rowsLayout->setContentsMargins(0, 0, 0, 0);
    for (const ImportResultRow& row : list.rows)
        rowsLayout->addWidget(makeResultRow(row, rows));
    // Takes up the spare height, so a few rows stay together at the top instead of spreading out.
    rowsLayout->addStretch(1);
    // Called once the rows have their layout, as QScrollArea needs the layout in place before it
    // takes the widget.
    scroll->setWidget(rows);
    scroll->viewport()->setAutoFillBackground(false);
    layout->addWidget(scroll, 1);
    return box;
}

QPushButton* makeImportButton(const QString& text, bool filled, QWidget* parent)
{
    auto* button = new QPushButton(text, parent);
    button->setFont(Typography::body().font);
    if (filled)
        FilledButtonStyle::apply(*button);
    else
        OutlinedButtonStyle::apply(*button);
    // Comes after font and style because both can change the size hint. The width is fixed as a
    // minimum for the text given here, so the label is not squeezed by a narrow layout; a later
    // change of text does not update it.
    button->setMinimumWidth(button->sizeHint().width());
    return button;
}

// Gives each action its own object name, by which its button can be found in the widget tree; a
// value outside the enum gives an empty name.
QString importButtonObjectName(ImportSheetButton::Action action)
{
    using Action = ImportSheetButton::Action;
    switch (action) {
    case Action::cancel:
        return QStringLiteral("cancelButton");
    case Action::chooseFolder:
        return QStringLiteral("chooseFolderButton");
    case Action::done:
        return QStringLiteral("doneButton");
    case Action::openBoard:
        return QStringLiteral("openBoardButton");
    }
    return {};
}

} // namespace zuvo

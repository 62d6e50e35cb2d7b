/*
 * Joins a find field, a match counter and the step and close buttons to a find model. Typing sends
 * the text to the model, and the model's signals bring the query, status text and match state back
 * into the widgets, so the bar keeps no find state of its own. Steps go to the model from the
 * buttons or the Return key, while closing is left to the callback given at construction. The
 * model is not owned and may be destroyed first, so handlers test the guarded pointer before using
 * it.
 */
#include "ui/BoardWindow/Find/BoardFindBar.h"

#include "core/BoardWindow/Find/BoardFindViewModel.h"
#include "ui/Style/AppIcon.h"
#include "ui/Style/PaletteQColor.h"
#include "ui/Style/PanelButtonStyle.h"
#include "ui/BoardWindow/Text/BoardWindowText.h"
#include "ui/Style/Typography.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

#include <algorithm>

namespace zuvo {

BoardFindBar::BoardFindBar(BoardFindViewModel& model, std::function<void()> onClose, QWidget* parent)
    : FloatingPanel(parent), model_(&model), onClose_(std::move(onClose))
{
    setPadding({16, 4, 4, 4});
    auto* row = new QHBoxLayout(this);
    row->setSpacing(4);
    // The layout takes over the panel's margins and the widget's own are then zeroed. A layout
    // also keeps inside its widget's contents margins, so leaving both set would inset the row
    // twice.
    row->setContentsMargins(contentsMargins());
    setContentsMargins(0, 0, 0, 0);

    auto* glass = new QLabel(this);
    glass->setPixmap(AppIcon::pixmap(QStringLiteral("edit-find"), paletteQColor(PaletteColor::inkSecondary), 17,
                                     devicePixelRatioF()));
    glass->setFixedSize(17, 17);

    field_ = new QLineEdit(this);
    field_->setFrame(false);
    field_->setPlaceholderText(QStringLiteral("Find on board"));
    field_->setFont(Typography::body().font);
    field_->setFixedWidth(widestField);
    field_->setAccessibleName(QStringLiteral("Find on board"));
    QPalette fieldPalette = field_->palette();
    fieldPalette.setColor(QPalette::Base, Qt::transparent);
    fieldPalette.setColor(QPalette::Text, paletteQColor(PaletteColor::ink));
    fieldPalette.setColor(QPalette::PlaceholderText, paletteQColor(PaletteColor::inkSecondary));
    field_->setPalette(fieldPalette);
    // Return and Escape are caught in eventFilter() before the line edit sees them.
    field_->installEventFilter(this);

    counter_ = new QLabel(this);
    counter_->setTextFormat(Qt::PlainText);
    counter_->setFont(Typography::body().font);
    counter_->setMinimumWidth(72);
    counter_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QPalette counterPalette = counter_->palette();
    counterPalette.setColor(QPalette::WindowText, paletteQColor(PaletteColor::inkSecondary));
    counter_->setPalette(counterPalette);

    const QKeySequence findNext(Qt::CTRL | Qt::Key_G);
    const QKeySequence findPrevious(Qt::CTRL | Qt::SHIFT | Qt::Key_G);
    previous_ = PanelButtonStyle::makeButton(QStringLiteral("go-up"), QStringLiteral("Previous result"),
                                             BoardWindowText::helpText(QStringLiteral("Previous result"), findPrevious),
                                             this);
    next_ = PanelButtonStyle::makeButton(QStringLiteral("go-down"), QStringLiteral("Next result"),
                                         BoardWindowText::helpText(QStringLiteral("Next result"), findNext), this);
    close_ = PanelButtonStyle::makeButton(QStringLiteral("window-close"), QStringLiteral("Close find"),
                                          BoardWindowText::helpText(QStringLiteral("Close"), Qt::Key_Escape), this);

    row->addWidget(glass);
    row->addWidget(field_);
    row->addWidget(counter_);
    row->addWidget(previous_);
    row->addWidget(next_);
    row->addWidget(close_);

    connect(field_, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (model_)
            model_->setQuery(text);
    });
    connect(previous_, &QToolButton::clicked, this, [this] {
        if (model_)
            model_->step(-1);
    });
    connect(next_, &QToolButton::clicked, this, [this] {
        if (model_)
            model_->step(1);
    });
    connect(close_, &QToolButton::clicked, this, [this] {
        if (onClose_)
            onClose_();
    });
    // A query set from elsewhere reaches the field this way, and so does the echo of the user's
    // own typing, which showQuery() has to recognise.
    connect(&model, &BoardFindViewModel::queryChanged, this, &BoardFindBar::showQuery);
    connect(&model, &BoardFindViewModel::matchesChanged, this, &BoardFindBar::showResults);
    connect(&model, &BoardFindViewModel::indexChanged, this, &BoardFindBar::showResults);
    connect(&model, &BoardFindViewModel::focusRequestsChanged, this, &BoardFindBar::focusField);
    showQuery();
    showResults();
    resize(sizeHint());
}

void BoardFindBar::focusField()
{
    field_->setFocus(Qt::OtherFocusReason);
    field_->selectAll();
}

int BoardFindBar::fitPanelWidth(int available)
{
    // Start again from the full width, so that a field narrowed by an earlier call can grow back
    // when there is room.
    field_->setFixedWidth(widestField);
    const int wanted = panelSizeHint().width();
    if (wanted > available)
        field_->setFixedWidth(std::max(narrowestField, widestField - (wanted - available)));
    return panelSizeHint().width();
}

void BoardFindBar::showQuery()
{
    // Write only a differing text: setText() moves the cursor to the end, which would disturb
    // someone typing in the middle of the query, and it would send the text round to the model
    // again.
    if (model_ && field_->text() != model_->query())
        field_->setText(model_->query());
    showResults();
}

void BoardFindBar::showResults()
{
    if (!model_)
        return;
    counter_->setText(model_->statusText());
    // Only the buttons depend on there being matches. Return in the field still calls the model's
    // step() when the list is empty.
    const bool hasMatches = !model_->matches().empty();
    previous_->setEnabled(hasMatches);
    next_->setEnabled(hasMatches);
}

bool BoardFindBar::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == field_ && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            if (model_)
                model_->step(key->modifiers().testFlag(Qt::ShiftModifier) ? -1 : 1);
            // Consumed even when the model is gone, so the key goes no further than this filter.
            return true;
        }
        if (key->key() == Qt::Key_Escape) {
            if (onClose_)
                onClose_();
            return true;
        }
    }
    return FloatingPanel::eventFilter(watched, event);
}

void BoardFindBar::showEvent(QShowEvent* event)
{
    FloatingPanel::showEvent(event);
    focusField();
}

} // namespace zuvo

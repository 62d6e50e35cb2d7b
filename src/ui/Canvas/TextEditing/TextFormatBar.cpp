/*
 * Builds a row of checkable buttons and keeps their check marks in step with the shared state's
 * active set. A click restores the marks and then passes the request to the state; new marks
 * arrive with the state's activeChanged signal. The state is held by a guarded pointer, and
 * without one a refresh unchecks every button and a press requests nothing.
 */
#include "ui/Canvas/TextEditing/TextFormatBar.h"

#include "ui/Canvas/TextEditing/TextFormatState.h"

#include <QHBoxLayout>
#include <QIcon>
#include <QToolButton>

namespace zuvo {

namespace {

// The freedesktop icon of each symbol; a letter drawn in the format itself
// stands in when the icon theme has none.
QString themeIconName(TextFormat format) { return QStringLiteral("format-text-") + textFormatSymbol(format); }

void showFallbackLetter(QToolButton& button, TextFormat format)
{
    // Indexed by the enum's value, so the letters must keep the order of its enumerators.
    static constexpr const char* letters[] = {"B", "I", "U", "S"};
    button.setText(QString::fromLatin1(letters[int(format)]));
    QFont font = button.font();
    font.setBold(format == TextFormat::bold);
    font.setItalic(format == TextFormat::italic);
    font.setUnderline(format == TextFormat::underline);
    font.setStrikeOut(format == TextFormat::strike);
    button.setFont(font);
}

// The values run from 0 to 3 and so fit the button array, which has one slot per format.
std::size_t indexOf(TextFormat format) { return std::size_t(format); }

} // namespace

TextFormatBar::TextFormatBar(TextFormatState* state, QWidget* parent) : QWidget(parent), state_(state)
{
    setFocusPolicy(Qt::NoFocus);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);

    for (TextFormat format : allTextFormats) {
        auto* button = new QToolButton(this);
        const QString label = textFormatLabel(format);
        button->setCheckable(true);
        button->setFocusPolicy(Qt::NoFocus);
        button->setAutoRaise(true);
        button->setToolTip(label);
        button->setAccessibleName(label);
        const QIcon icon = QIcon::fromTheme(themeIconName(format));
        if (icon.isNull())
            showFallbackLetter(*button, format);
        else
            button->setIcon(icon);
        // Qt shows a button's text in this mode when it has no icon, so the fallback letter still
        // appears.
        button->setToolButtonStyle(Qt::ToolButtonIconOnly);
        // setChecked does not emit clicked, so refreshing the marks cannot send a request.
        connect(button, &QToolButton::clicked, this, [this, format] { press(format); });
        row->addWidget(button, 0, Qt::AlignVCenter);
        buttons_[indexOf(format)] = button;
    }

    if (state_)
        connect(state_, &TextFormatState::activeChanged, this, &TextFormatBar::showActive);
    // The signal reports only later changes, so the current set is shown once here.
    showActive();
}

QToolButton* TextFormatBar::button(TextFormat format) const { return buttons_[indexOf(format)]; }

void TextFormatBar::press(TextFormat format)
{
    // The click's own new check state is ignored: the button keeps showing
    // the active set, which the editor reports back after applying the format.
    showActive();
    if (state_)
        state_->requestToggle(format);
}

void TextFormatBar::showActive()
{
    const TextFormatSet active = state_ ? state_->active() : TextFormatSet{};
    for (TextFormat format : allTextFormats)
        button(format)->setChecked(active.contains(format));
}

} // namespace zuvo

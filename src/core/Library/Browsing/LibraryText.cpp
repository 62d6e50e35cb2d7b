#include "core/Library/Browsing/LibraryText.h"

#include <QLocale>

namespace zuvo {

QCollator standardTitleCollator()
{
    QLocale locale;
    if (locale.language() == QLocale::C)
        locale = QLocale(QLocale::English, QLocale::UnitedStates);
    QCollator collator(locale);
    collator.setNumericMode(true);
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    return collator;
}

static bool isASCII(const QString& text)
{
    for (QChar c : text)
        if (c.unicode() >= 0x80)
            return false;
    return true;
}

QString foldedForTitleSearch(const QString& text)
{
    if (isASCII(text))
        return text.toLower(); // ASCII folds to lower case and is already composed
    // Folding can undo a composition, so compose again afterwards.
    return text.normalized(QString::NormalizationForm_C).toCaseFolded().normalized(QString::NormalizationForm_C);
}

} // namespace zuvo

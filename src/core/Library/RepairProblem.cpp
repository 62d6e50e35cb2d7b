/*
 * Builds the title and text of the alert about what the start-up repair left unmended.
 */
#include "core/Library/RepairProblem.h"

#include <QStringList>

namespace zuvo {

QString repairReportTitle() { return QStringLiteral("Some of the library could not be repaired"); }

QString repairReportText(const std::vector<RepairProblem>& problems)
{
    QStringList paragraphs;
    for (const RepairProblem& p : problems) {
        QString text = p.what + QStringLiteral(": ") + p.why;
        // Without a path the paragraph ends after the reason, with no empty line.
        if (!p.where.isEmpty())
            text += QLatin1Char('\n') + p.where;
        paragraphs << text;
    }
    // Added whatever the list holds, so an empty list still yields this closing paragraph.
    paragraphs << QStringLiteral("Everything else was repaired. What is listed was left as it is; Zuvo tries again "
                                 "at the next start.");
    return paragraphs.join(QStringLiteral("\n\n"));
}

} // namespace zuvo

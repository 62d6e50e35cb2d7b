#pragma once
// One thing the start-up repair found and could not mend, for the user: what
// it is, where on disk, and why it could not be mended. It is left as it was;
// the next start tries again.
#include <QString>

#include <vector>

namespace zuvo {

struct RepairProblem {
    QString what;
    QString where;
    QString why;

    bool operator==(const RepairProblem&) const = default;
};

// The title of the one alert that tells the user of them.
QString repairReportTitle();
// One paragraph per problem: "<what>: <why>" and the path on the next line.
QString repairReportText(const std::vector<RepairProblem>& problems);

} // namespace zuvo

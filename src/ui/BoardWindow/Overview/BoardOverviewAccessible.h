#pragma once
// Accessibility of the overview area: it holds the page it shows (the table,
// the kanban view or the empty state) and nothing else. The pages it keeps
// hidden stay out of the tree, so a reader never meets the cells of a table
// that the kanban covers (a table's cells do not look at whether their table
// is shown).
#include <QAccessibleWidget>

namespace zuvo {

class BoardOverviewView;

class BoardOverviewAccessible final : public QAccessibleWidget {
public:
    explicit BoardOverviewAccessible(BoardOverviewView* view);

    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;

    static QAccessibleInterface* factory(const QString& className, QObject* object);

private:
    // The page on show, or null (in canvas mode, or while the overview is hidden).
    QWidget* shownPage() const;
};

} // namespace zuvo

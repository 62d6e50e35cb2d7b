#pragma once
// Accessibility shared by painted lists (the library's grid, list and sections
// list, the kanban overview's cards): a row is a childless list item acting on
// its owner widget, and the owner keeps one registered interface per row.
#include <QAccessibleActionInterface>
#include <QAccessibleInterface>
#include <QHash>
#include <QWidget>

namespace zuvo {

class PaintedRowAccessible : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return owner() ? owner()->window()->windowHandle() : nullptr; }
    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(owner()); }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* focusChild() const override { return nullptr; }
    void setText(QAccessible::Text, const QString&) override {}
    QAccessible::Role role() const override { return QAccessible::ListItem; }
    void* interface_cast(QAccessible::InterfaceType type) override
    {
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this) : nullptr;
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

protected:
    // The painted widget the row belongs to; null once it is gone.
    virtual QWidget* owner() const = 0;
};

// The row interfaces made so far, registered with QAccessible and deleted with
// the cache or on reset.
class PaintedRowCache {
public:
    PaintedRowCache() = default;
    PaintedRowCache(const PaintedRowCache&) = delete;
    PaintedRowCache& operator=(const PaintedRowCache&) = delete;
    ~PaintedRowCache() { reset(); }

    // The row's interface, made by `make` the first time it is asked for.
    template <typename Make> QAccessibleInterface* row(int index, Make make)
    {
        if (const auto found = ids_.constFind(index); found != ids_.constEnd())
            return QAccessible::accessibleInterface(*found);
        QAccessibleInterface* made = make();
        ids_.insert(index, QAccessible::registerAccessibleInterface(made));
        return made;
    }

    int indexOf(const QAccessibleInterface* row) const
    {
        for (auto it = ids_.constBegin(); it != ids_.constEnd(); ++it)
            if (QAccessible::accessibleInterface(it.value()) == row)
                return it.key();
        return -1;
    }

    void reset()
    {
        for (QAccessible::Id id : std::as_const(ids_))
            QAccessible::deleteAccessibleInterface(id);
        ids_.clear();
    }

private:
    QHash<int, QAccessible::Id> ids_;
};

} // namespace zuvo

/*
 * Opens menus by key and by pointer and checks what each way brings: a highlighted item, a request
 * for a context menu, or a place in the accessibility tree. MenuWindow is the scene for the first
 * and last test, and Recorder keeps the reason of a context menu request for the second.
 * KeyboardMenus::install comes before the input it should act on. Window activation and pop-ups go
 * through the event loop, so the tests wait for them before looking at the result.
 */
#include "ui/Style/KeyboardMenus.h"

#include "ui/Style/ApplicationAccessible.h"

#include <QAccessible>
#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <optional>

using namespace zuvo;

namespace {

// A button whose menu opens without blocking, as the board window's do.
struct MenuWindow {
    // Comes first because the button is built as its child and the menu as the button's; the
    // window thereby owns both.
    QWidget window;
    QPushButton* button = new QPushButton(QStringLiteral("Menu"), &window);
    QMenu* menu = new QMenu(button);

    MenuWindow()
    {
        // A disabled item and a separator stand ahead of First, so a highlight that simply took
        // the first entry would be caught.
        QAction* disabled = menu->addAction(QStringLiteral("Not now"));
        disabled->setEnabled(false);
        menu->addSeparator();
        menu->addAction(QStringLiteral("First"));
        menu->addAction(QStringLiteral("Second"));
        QObject::connect(button, &QPushButton::clicked, menu,
                         [this] { menu->popup(button->mapToGlobal(QPoint(0, button->height()))); });
        window.resize(300, 200);
        window.show();
        window.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
        button->setFocus();
    }
    // An open pop-up takes the application's input, so it is closed before the next case or test
    // starts.
    ~MenuWindow() { menu->close(); }
};

class Recorder final : public QWidget {
public:
    // Empty until a request arrives, which keeps "not asked" apart from every reason.
    std::optional<QContextMenuEvent::Reason> reason;

protected:
    void contextMenuEvent(QContextMenuEvent* event) override { reason = event->reason(); }
};

} // namespace

TEST(KeyboardMenus, AMenuOpenedByAKeyHighlightsItsFirstUsableItemAndOneOpenedByThePointerNone)
{
    KeyboardMenus::install();
    const struct {
        const char* name;
        std::function<void(QPushButton&)> open;
        // Null means that no item is highlighted.
        const char* highlighted;
    } cases[] = {
        {"Space", [](QPushButton& b) { QTest::keyClick(&b, Qt::Key_Space); }, "First"},
        {"a click", [](QPushButton& b) { QTest::mouseClick(&b, Qt::LeftButton); }, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MenuWindow shown;
        c.open(*shown.button);
        ASSERT_TRUE(QTest::qWaitFor([&] { return shown.menu->isVisible(); }));
        QCoreApplication::processEvents(); // the highlight comes on the next turn of the loop
        QAction* active = shown.menu->activeAction();
        // Both sides turn null into "none", since a std::string can't be built from a null
        // pointer.
        EXPECT_EQ(active ? active->text().toStdString() : std::string("none"),
                  c.highlighted ? std::string(c.highlighted) : std::string("none"));
    }
}

TEST(KeyboardMenus, ShiftF10AsksTheFocusedWidgetForItsMenuAsTheMenuKeyDoes)
{
    KeyboardMenus::install();
    QWidget window;
    auto* target = new Recorder;
    target->setParent(&window);
    target->setFocusPolicy(Qt::StrongFocus);
    target->resize(100, 100);
    window.resize(200, 200);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    target->setFocus();
    // Pressed without Shift first, to show that the modifier is what brings the request.
    QTest::keyClick(target, Qt::Key_F10);
    EXPECT_FALSE(target->reason.has_value()) << "F10 alone";
    QTest::keyClick(target, Qt::Key_F10, Qt::ShiftModifier);
    ASSERT_TRUE(target->reason.has_value());
    EXPECT_EQ(*target->reason, QContextMenuEvent::Keyboard);
}

TEST(ApplicationAccessible, TheApplicationHoldsAShownPopUpMenuButNotTheMenuBarsOwn)
{
    QAccessibleInterface* app = ApplicationAccessible::factory(QStringLiteral("QApplication"), qApp);
    ASSERT_NE(app, nullptr);
    // Registering hands the interface to Qt's cache, which is why the test ends by deleting it
    // through this id.
    const QAccessible::Id id = QAccessible::registerAccessibleInterface(app);
    // Returning null is how an accessibility factory leaves a class to the other factories.
    EXPECT_EQ(ApplicationAccessible::factory(QStringLiteral("QWidget"), qApp), nullptr);
    MenuWindow shown;
    QMenu sub(QStringLiteral("More"));
    // addMenu takes no ownership of a QMenu passed in; sub lives on the stack and goes before the
    // scene that shows it.
    shown.menu->addMenu(&sub);
    // Counted with the window already shown, so the menu is the one child added and its index
    // equals this count.
    const int before = app->childCount();
    shown.menu->popup(QPoint(10, 10));
    sub.popup(QPoint(40, 40));
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown.menu->isVisible() && sub.isVisible(); }));
    ASSERT_EQ(app->childCount(), before + 1) << "the submenu belongs to its item";
    QAccessibleInterface* menu = app->child(before);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->object(), shown.menu);
    // child and indexOfChild must undo each other, or assistive tools lose their place in the
    // tree.
    EXPECT_EQ(app->indexOfChild(menu), before);
    EXPECT_GE(menu->childCount(), 3);
    sub.close();
    shown.menu->close();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !shown.menu->isVisible(); }));
    EXPECT_EQ(app->childCount(), before);
    QAccessible::deleteAccessibleInterface(id);
}

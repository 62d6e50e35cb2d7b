#pragma once
// Drives another process's windows on the test's X display: lists top-level
// windows by title, and sends real key presses and pointer clicks through the
// XTest extension. The X libraries are loaded at run time, so the tests need
// no X development headers; the few declarations used are written here.
#include <QPoint>
#include <QRect>
#include <QString>

#include <optional>
#include <vector>

namespace zuvo::test {

class XTestDriver {
public:
    XTestDriver();
    ~XTestDriver();
    XTestDriver(const XTestDriver&) = delete;
    XTestDriver& operator=(const XTestDriver&) = delete;

    bool isReady() const { return display_ != nullptr; }

    struct TopLevel {
        unsigned long id = 0;
        QString title;
        QRect frame; // in root coordinates
        bool viewable = false;
    };
    std::vector<TopLevel> topLevels() const;
    // The first viewable top-level window with that title.
    std::optional<TopLevel> window(const QString& title) const;
    // Whether the X keyboard focus is in that top-level window: keys sent
    // before it is are lost, or reach another window.
    bool hasInputFocus(const TopLevel& window) const;

    // Presses and releases the keys of an X key symbol with modifiers held
    // ("ctrl", "shift", "alt").
    void key(unsigned long keysym, const std::vector<QString>& modifiers = {});
    void type(const QString& text);
    // A press and release of a pointer button (1 left, 3 right) at a point.
    void click(QPoint rootPoint, unsigned int button = 1);
    void flush();

private:
    void* x11_ = nullptr;
    void* xtst_ = nullptr;
    void* display_ = nullptr;
};

} // namespace zuvo::test

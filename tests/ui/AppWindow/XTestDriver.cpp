/*
 * Sends real key and button events to an X server through XTest and reads its window tree, over a
 * connection of its own separate from Qt's. The constructor loads libX11 and libXtst at run time,
 * fills one shared table of function pointers and opens the display only when the table is
 * complete. From then on display_ is the guard: without it, queries give empty or false results
 * and input does nothing. Key and click queue their events and end in flush, while type goes
 * through key for each character.
 */
#include "XTestDriver.h"

#include "support/EventWait.h"

#include <dlfcn.h>

namespace zuvo::test {

namespace {

using Display = void;
using Window = unsigned long;

// The public layout of Xlib's window attributes (unchanged since X11R6).
struct XWindowAttributes {
    int x, y;
    int width, height;
    int border_width;
    int depth;
    void* visual;
    Window root;
    int c_class;
    int bit_gravity;
    int win_gravity;
    int backing_store;
    unsigned long backing_planes;
    unsigned long backing_pixel;
    int save_under;
    unsigned long colormap;
    int map_installed;
    // Compared with isViewable in topLevels. Its offset depends on each field above it, so their
    // types and order must match Xlib's.
    int map_state;
    long all_event_masks;
    long your_event_mask;
    long do_not_propagate_mask;
    int override_redirect;
    void* screen;
};
// The map state of a window that is mapped and whose ancestors are mapped too.
constexpr int isViewable = 2;

// Gives null for a library that did not load as well as for a missing function, so the constructor
// can test the pointers alone.
template <class F> F symbol(void* library, const char* name)
{
    return library ? reinterpret_cast<F>(dlsym(library, name)) : nullptr;
}

struct X11 {
    Display* (*openDisplay)(const char*);
    int (*closeDisplay)(Display*);
    Window (*defaultRootWindow)(Display*);
    int (*queryTree)(Display*, Window, Window*, Window*, Window**, unsigned int*);
    int (*fetchName)(Display*, Window, char**);
    int (*free)(void*);
    int (*getWindowAttributes)(Display*, Window, XWindowAttributes*);
    int (*translateCoordinates)(Display*, Window, Window, int, int, int*, int*, Window*);
    unsigned char (*keysymToKeycode)(Display*, unsigned long);
    int (*flush)(Display*);
    int (*sync)(Display*, int);
    int (*fakeKey)(Display*, unsigned int, int, unsigned long);
    int (*fakeButton)(Display*, unsigned int, int, unsigned long);
    int (*fakeMotion)(Display*, int, int, int, unsigned long);
    int (*getInputFocus)(Display*, Window*, int*);
};

// One table for the whole process; each constructed driver fills it again.
X11& x11()
{
    static X11 functions{};
    return functions;
}

unsigned long modifierKeysym(const QString& name)
{
    if (name == QLatin1String("shift"))
        return 0xffe1; // Shift_L
    if (name == QLatin1String("alt"))
        return 0xffe9; // Alt_L
    // Any name other than shift and alt ends here, "ctrl" included.
    return 0xffe3;     // Control_L
}

} // namespace

XTestDriver::XTestDriver()
{
    x11_ = dlopen("libX11.so.6", RTLD_NOW);
    xtst_ = dlopen("libXtst.so.6", RTLD_NOW);
    X11& f = x11();
    f.openDisplay = symbol<decltype(f.openDisplay)>(x11_, "XOpenDisplay");
    f.closeDisplay = symbol<decltype(f.closeDisplay)>(x11_, "XCloseDisplay");
    f.defaultRootWindow = symbol<decltype(f.defaultRootWindow)>(x11_, "XDefaultRootWindow");
    f.queryTree = symbol<decltype(f.queryTree)>(x11_, "XQueryTree");
    f.fetchName = symbol<decltype(f.fetchName)>(x11_, "XFetchName");
    f.free = symbol<decltype(f.free)>(x11_, "XFree");
    f.getWindowAttributes = symbol<decltype(f.getWindowAttributes)>(x11_, "XGetWindowAttributes");
    f.translateCoordinates = symbol<decltype(f.translateCoordinates)>(x11_, "XTranslateCoordinates");
    f.keysymToKeycode = symbol<decltype(f.keysymToKeycode)>(x11_, "XKeysymToKeycode");
    f.flush = symbol<decltype(f.flush)>(x11_, "XFlush");
    f.sync = symbol<decltype(f.sync)>(x11_, "XSync");
    f.fakeKey = symbol<decltype(f.fakeKey)>(xtst_, "XTestFakeKeyEvent");
    f.fakeButton = symbol<decltype(f.fakeButton)>(xtst_, "XTestFakeButtonEvent");
    f.fakeMotion = symbol<decltype(f.fakeMotion)>(xtst_, "XTestFakeMotionEvent");
    f.getInputFocus = symbol<decltype(f.getInputFocus)>(x11_, "XGetInputFocus");
    const bool complete = f.openDisplay && f.closeDisplay && f.defaultRootWindow && f.queryTree && f.fetchName && f.free
                          && f.getWindowAttributes && f.translateCoordinates && f.keysymToKeycode && f.flush && f.sync
                          && f.fakeKey && f.fakeButton && f.fakeMotion && f.getInputFocus;
    // A null name means the display given by the DISPLAY environment variable.
    if (complete)
        display_ = f.openDisplay(nullptr);
}

XTestDriver::~XTestDriver()
{
    // The connection is closed first, because closeDisplay points into libX11, which is unloaded
    // last.
    if (display_)
        x11().closeDisplay(display_);
    if (xtst_)
        dlclose(xtst_);
    if (x11_)
        dlclose(x11_);
}

std::vector<XTestDriver::TopLevel> XTestDriver::topLevels() const
{
    std::vector<TopLevel> result;
    if (!display_)
        return result;
    X11& f = x11();
    // Waits until the server has handled the requests sent so far, so the tree reflects them; 0
    // keeps events already queued.
    f.sync(display_, 0);
    const Window root = f.defaultRootWindow(display_);
    Window rootReturn = 0, parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    if (!f.queryTree(display_, root, &rootReturn, &parent, &children, &count))
        return result;
    for (unsigned int i = 0; i < count; ++i) {
        TopLevel top;
        top.id = children[i];
        char* name = nullptr;
        if (f.fetchName(display_, children[i], &name) && name) {
            top.title = QString::fromLatin1(name);
            f.free(name);
        }
        // Zeroed, aligned and 256 bytes larger than the struct declared here, which leaves room
        // should the library write more than that.
        alignas(16) unsigned char buffer[sizeof(XWindowAttributes) + 256] = {};
        auto* attributes = reinterpret_cast<XWindowAttributes*>(buffer);
        if (f.getWindowAttributes(display_, children[i], attributes)) {
            int x = 0, y = 0;
            Window child = 0;
            // Maps the window's own corner (0, 0) to root coordinates, the same ones click takes.
            f.translateCoordinates(display_, children[i], root, 0, 0, &x, &y, &child);
            top.frame = QRect(x, y, attributes->width, attributes->height);
            top.viewable = attributes->map_state == isViewable;
        }
        // A window is listed even if its name or attributes could not be read.
        result.push_back(top);
    }
    if (children)
        f.free(children);
    return result;
}

std::optional<XTestDriver::TopLevel> XTestDriver::window(const QString& title) const
{
    // Xlib lists children from the bottom of the stack up, so among viewable windows with the same
    // title the lowest one is returned.
    for (const TopLevel& top : topLevels())
        if (top.viewable && top.title == title)
            return top;
    return std::nullopt;
}

bool XTestDriver::hasInputFocus(const TopLevel& window) const
{
    if (!display_)
        return false;
    X11& f = x11();
    Window focus = 0;
    int revert = 0;
    f.getInputFocus(display_, &focus, &revert);
    // The focus may be on a window inside the top level (a window manager's
    // frame holds the application's window).
    const Window root = f.defaultRootWindow(display_);
    // Climbs from the focused window to its ancestors. With focus on 30, inside 20, inside top
    // level 10, the third pass matches id 10; reaching the root means the focus is elsewhere.
    while (focus > 1 && focus != root) { // 0 is None, 1 PointerRoot
        if (focus == window.id)
            return true;
        Window rootReturn = 0, parent = 0;
        Window* children = nullptr;
        unsigned int count = 0;
        if (!f.queryTree(display_, focus, &rootReturn, &parent, &children, &count))
            return false;
        // Only the parent is needed, but Xlib allocates the child list on each pass.
        if (children)
            f.free(children);
        focus = parent;
    }
    return false;
}

void XTestDriver::key(unsigned long keysym, const std::vector<QString>& modifiers)
{
    if (!display_)
        return;
    X11& f = x11();
    // XTest takes keycodes, which stand for physical keys, so a capital needs shift among the
    // modifiers. For 'o' with ctrl the order is ctrl down, o down, o up, ctrl up; several
    // modifiers are released in reverse order.
    for (const QString& m : modifiers)
        f.fakeKey(display_, f.keysymToKeycode(display_, modifierKeysym(m)), 1, 0);
    const unsigned int code = f.keysymToKeycode(display_, keysym);
    f.fakeKey(display_, code, 1, 0);
    f.fakeKey(display_, code, 0, 0);
    for (auto it = modifiers.rbegin(); it != modifiers.rend(); ++it)
        f.fakeKey(display_, f.keysymToKeycode(display_, modifierKeysym(*it)), 0, 0);
    flush();
}

void XTestDriver::type(const QString& text)
{
    for (QChar c : text) {
        const bool upper = c.isUpper();
        // Latin-1 characters have keysyms equal to their code points, so 'A' becomes shift with
        // 0x61, the keysym of 'a'.
        key(c.toLower().unicode(), upper ? std::vector<QString>{QStringLiteral("shift")} : std::vector<QString>{});
        // A typist's pace, with the event loop running, so that a window of
        // this process takes each key as it comes, as it would from a person.
        runEventsFor(30);
    }
}

void XTestDriver::click(QPoint rootPoint, unsigned int button)
{
    if (!display_)
        return;
    X11& f = x11();
    // The pointer moves first, since a button event lands wherever the pointer is; -1 means the
    // screen it is already on.
    f.fakeMotion(display_, -1, rootPoint.x(), rootPoint.y(), 0);
    f.fakeButton(display_, button, 1, 0);
    f.fakeButton(display_, button, 0, 0);
    flush();
}

void XTestDriver::flush()
{
    // Xlib buffers requests, so without this the faked events could wait in the client until a
    // later call sends them.
    if (display_)
        x11().flush(display_);
}

} // namespace zuvo::test

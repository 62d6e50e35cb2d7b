#include "ui/App/SharedGLContext.h"

#include <QCoreApplication>
#include <QOpenGLContext>
#include <QSurfaceFormat>
#include <QtGui/private/qopenglcontext_p.h>

namespace zuvo {

namespace {

void releaseSharedContext()
{
    QOpenGLContext* context = qt_gl_global_share_context();
    qt_gl_set_global_share_context(nullptr);
    delete context;
}

} // namespace

void SharedGLContext::ensure()
{
    // Qt warns that the attribute belongs before the QApplication is made; it
    // governs the contexts made after it is set, and no window has one yet.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    if (qt_gl_global_share_context())
        return;
    auto* context = new QOpenGLContext;
    context->setFormat(QSurfaceFormat::defaultFormat());
    // A platform without GL (offscreen, a bare X server) leaves the context
    // invalid, as Qt's own start would: the web engine then draws in software.
    context->create();
    qt_gl_set_global_share_context(context);
    // Post routines run first thing as the QApplication ends, in the reverse
    // order of their adding: after the web engine's, before the platform goes.
    qAddPostRoutine(releaseSharedContext);
}

} // namespace zuvo

#include "shell/qt/WebEngineLibrary.h"

#include "shell/qt/ProgramLibrary.h"
#include "stage/core/Log.h"

#include <QCoreApplication>
#include <QOpenGLContext>

// Qt's own hooks for the context every other one shares with, which the
// engine itself declares the same way.
QT_BEGIN_NAMESPACE
Q_GUI_EXPORT void qt_gl_set_global_share_context(QOpenGLContext* context);
Q_GUI_EXPORT QOpenGLContext* qt_gl_global_share_context();
QT_END_NAMESPACE

namespace {
// The engine draws its pages with OpenGL in contexts that share with one the
// application holds. Qt::AA_ShareOpenGLContexts set before the QApplication
// would make that context at start, loading the GL driver (tens of megabytes,
// most of the window's memory) for a window that paints with QPainter alone;
// made here it costs only the runs that show a page.
void shareOpenGLContexts()
{
    if (qt_gl_global_share_context())
        return;
    auto* context = new QOpenGLContext;
    context->setFormat(QSurfaceFormat::defaultFormat());
    context->create();
    qt_gl_set_global_share_context(context);
    // Post routines run before the window system goes, the latest first: after the engine's own.
    qAddPostRoutine([] {
        delete qt_gl_global_share_context();
        qt_gl_set_global_share_context(nullptr);
    });
}

WebEnginePane::Make loadMake()
{
    shareOpenGLContexts();
    QString problem;
    const auto make = reinterpret_cast<WebEnginePane::Make>(ProgramLibrary::resolve(WebEnginePane::LIBRARY_NAME, WebEnginePane::MAKE_SYMBOL, problem));
    if (!make)
        stage::Log::debug(stage::webLog(), QStringLiteral("web pages cannot be shown: %1").arg(problem));
    return make;
}
}

std::unique_ptr<WebEnginePane> WebEngineLibrary::makePane(QWidget& parent, WebEnginePane::Hooks hooks)
{
    static const WebEnginePane::Make make = loadMake();
    return make ? std::unique_ptr<WebEnginePane>(make(&parent, std::move(hooks))) : nullptr;
}

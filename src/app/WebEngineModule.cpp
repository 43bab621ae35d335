#include "app/WebEngineModule.h"

#include "dialogs/Prompts.h"

#include <QApplication>
#include <QFileInfo>
#include <QLibrary>
#include <QOpenGLContext>

// Qt's own setter of the context every OpenGL context shares, which the engine declares the same way.
QT_BEGIN_NAMESPACE
Q_GUI_EXPORT void qt_gl_set_global_share_context(QOpenGLContext *context);
QT_END_NAMESPACE

namespace {

constexpr auto kModuleFile = "merivane_webengine.so";

// Beside the program in a build tree; in the library folder when installed.
QString modulePath()
{
    const QString folder = QCoreApplication::applicationDirPath();
    const QString beside = folder + u'/' + QLatin1String(kModuleFile);
    if (QFileInfo::exists(beside))
        return beside;
    return QFileInfo(folder + QStringLiteral("/" MERIVANE_WEB_MODULE_DIR "/") + QLatin1String(kModuleFile))
        .absoluteFilePath();
}

// The engine draws into contexts that share with one global context, which it expects to find when it
// loads. Qt::AA_ShareOpenGLContexts would make that context with the application object and so load the
// whole graphics stack at start-up; made here, it costs only the sessions that open a web window.
void shareOpenGLContexts()
{
    if (QOpenGLContext::globalShareContext())
        return;
    auto *context = new QOpenGLContext(qApp);
    if (context->create())
        qt_gl_set_global_share_context(context);
    else // The engine draws in software then.
        delete context;
}

} // namespace

void WebEngineModule::open(const WebWindowRequest &request)
{
    if (!m_windows) {
        shareOpenGLContexts();
        // Never unloaded: its windows and the engine's threads live until the program ends.
        QLibrary module(modulePath());
        using Entry = WebWindowOpener *(*)();
        const auto entry = module.load() ? reinterpret_cast<Entry>(module.resolve("merivaneWebWindows")) : nullptr;
        if (!entry) {
            prompts().message(QApplication::activeWindow(),
                              QStringLiteral("The web window cannot open: its browser engine could not be loaded (%1).")
                                  .arg(module.errorString()));
            return;
        }
        m_windows = entry();
    }
    m_windows->open(request);
}

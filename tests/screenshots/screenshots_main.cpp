// Writes pictures of the windows, pages and printouts into a folder, to be looked at:
//   screenshots <folder> [light|dark] [WIDTHxHEIGHT]
// on an offscreen screen of that size (1400x1000, the tests' screen, unless told). Each writer is a
// gtest case, so a step that fails says where; --gtest_filter picks writers.
#include "Screenshots.h"
#include "TempHome.h"
#include "app/Application.h"

#ifdef MERIVANE_WEB_SCREENSHOTS
#include "web/WebWindow.h"
#endif

#include <QDir>
#include <QPalette>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QWidget>
#include <cstdio>
#include <gtest/gtest.h>

namespace {

QString folder;

// Each writer starts with no window of another on show.
class HideLeftWindows : public ::testing::EmptyTestEventListener {
    void OnTestEnd(const ::testing::TestInfo &) override
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        for (QWidget *window : QApplication::topLevelWidgets())
            window->hide();
    }
};

QPalette darkPalette()
{
    QPalette p;
    const QColor window(53, 53, 53), base(35, 35, 35), text(230, 230, 230), disabled(127, 127, 127);
    p.setColor(QPalette::Window, window);
    p.setColor(QPalette::WindowText, text);
    p.setColor(QPalette::Base, base);
    p.setColor(QPalette::AlternateBase, window);
    p.setColor(QPalette::ToolTipBase, base);
    p.setColor(QPalette::ToolTipText, text);
    p.setColor(QPalette::Text, text);
    p.setColor(QPalette::Button, window);
    p.setColor(QPalette::ButtonText, text);
    p.setColor(QPalette::BrightText, Qt::red);
    p.setColor(QPalette::Link, QColor(42, 130, 218));
    p.setColor(QPalette::Highlight, QColor(42, 130, 218));
    p.setColor(QPalette::HighlightedText, Qt::black);
    p.setColor(QPalette::PlaceholderText, disabled);
    for (const QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        p.setColor(QPalette::Disabled, role, disabled);
    return p;
}

int usage()
{
    std::fputs("usage: screenshots <folder> [light|dark] [WIDTHxHEIGHT] [--gtest_filter=...]\n", stderr);
    return 2;
}

} // namespace

QString screenshotFolder()
{
    return folder;
}

int main(int argc, char **argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    bool dark = false;
    QSize screen(1400, 1000);
    for (int i = 1; i < argc; ++i) {
        const QString argument = QString::fromLocal8Bit(argv[i]);
        const QRegularExpressionMatch size = QRegularExpression(QStringLiteral("^(\\d+)x(\\d+)$")).match(argument);
        if (argument == QLatin1String("dark") || argument == QLatin1String("light"))
            dark = argument == QLatin1String("dark");
        else if (size.hasMatch())
            screen = QSize(size.captured(1).toInt(), size.captured(2).toInt());
        else if (folder.isEmpty())
            folder = QDir(argument).absolutePath();
        else
            return usage();
    }
    if (folder.isEmpty() || screen.isEmpty())
        return usage();
    QDir().mkpath(folder);

    QTemporaryDir config;
    const QString screenFile = config.filePath(QStringLiteral("screen.json"));
    writeFile(screenFile,
              QStringLiteral("{\"screens\": [{\"name\": \"screenshots\", \"x\": 0, \"y\": 0, \"width\": %1, "
                             "\"height\": %2, \"logicalDpi\": 96, \"logicalBaseDpi\": 96, \"dpr\": 1}]}")
                  .arg(screen.width())
                  .arg(screen.height())
                  .toUtf8());
    // Under a display of its own (QT_QPA_PLATFORM=xcb, as under Xvfb) the windows show there.
    if (qgetenv("QT_QPA_PLATFORM") != "xcb")
        qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + QFile::encodeName(screenFile));

    TempHome home;
#ifdef MERIVANE_WEB_SCREENSHOTS
    // As in the web window's tests: the browser engine's sandbox cannot start as root.
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", qgetenv("QTWEBENGINE_CHROMIUM_FLAGS") + " --disable-gpu");
#endif
    Application app(argc, argv);
    app.setStartupPauseTicks(0);
    app.setSecretStore(std::make_unique<MemorySecretStore>());
    if (dark)
        QApplication::setPalette(darkPalette());
#ifdef MERIVANE_WEB_SCREENSHOTS
    WebWindows webWindows;
    setWebWindowOpener(&webWindows);
#endif
    ::testing::UnitTest::GetInstance()->listeners().Append(new HideLeftWindows);
    return RUN_ALL_TESTS();
}

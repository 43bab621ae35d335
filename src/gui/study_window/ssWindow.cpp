#include "study_window/ssWindow.h"

#include "study_window/AnalysisPageView.h"
#include "study_window/CompanyDataPageView.h"
#include "study_window/DataGraphsPageView.h"
#include "study_window/ExtendedDataPageView.h"
#include "study_window/GraphPageView.h"
#include "study_window/PerformancePageView.h"
#include "study_window/PositionPageView.h"
#include "study_window/ReportsPageView.h"
#include "study_window/ScorePageView.h"

#include "app/GuiApplication.h"
#include "controls/ControlEvents.h"
#include "controls/EntryMask.h"
#include "controls/FixedColours.h"
#include "controls/FormList.h"
#include "dialogs/Prompts.h"
#include "resources/ProjectPictures.h"

#include <QLayout>
#include <QLineEdit>
#include <QPixmapCache>
#include <QPointer>
#include <QTimer>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace {

// The form gives text sizes in points of 72 to the inch, like its geometry in pixels; a screen
// of another resolution needs the size that gives the same pixels there.
constexpr int LabelTextSize = 10;

int screenPoints(int formPoints, int dpi)
{
    return std::max(1, qRound(formPoints * 72.0 / dpi - 0.01));
}

// A moment after the last study window has gone, the heap's pages that its objects filled and
// that nothing holds any more go back to the system: glibc returns free memory only from the
// heap's top, and the objects that stay (the library window's, the caches') are spread through
// it. The moment lets what the windows left to delete later go first.
void returnFreedMemoryAfterTheLastWindow()
{
#if defined(__GLIBC__)
    static QPointer<QTimer> pending;
    if (!pending) {
        pending = new QTimer(qApp);
        pending->setSingleShot(true);
        pending->setInterval(500);
        QObject::connect(pending, &QTimer::timeout, [] {
            for (QWidget *top : QApplication::topLevelWidgets()) {
                if (qobject_cast<ssWindow *>(top))
                    return; // its own going asks again
            }
            malloc_trim(0);
        });
    }
    pending->start();
#endif
}

} // namespace

ssWindow::ssWindow(const QString &studyText, QWidget *parent) : ElasticWindow(parent)
{
    connect(this, &ElasticWindow::resizeFailed, this,
            [this](const QString &message) { prompts().message(this, message); });
    setWindowTitle(QStringLiteral("Untitled"));
    buildForm();
    prepareControls();
    // The form's settings are all in place before any handler listens, so they raise nothing.
    connectHandlers();
    // The window paints these lists' grounds in the form's light colours, or their texts in the
    // form's dark ones; the fields whose text colour the form gives have its white ground.
    for (FormList *list : centralWidget()->findChildren<FormList *>()) {
        if (list->cellBackgroundPaint || list->cellTextPaint)
            fixColours(list);
    }
    for (QLineEdit *field : centralWidget()->findChildren<QLineEdit *>()) {
        if (field->palette().isBrushSet(QPalette::Active, QPalette::Text))
            fixColours(field, field->palette().color(QPalette::Text));
    }
    keepCaptionsReadable(this);
    openControls();
    openWindow(studyText);
}

ssWindow::~ssWindow()
{
    // A field or cell editor that loses the focus as the window goes still writes into the study:
    // let it while the study is there.
    hide();
    ControlEvents::windowGoing(this);
    // The style caches its pictures of controls under keys that include each control's palette,
    // and this window's palettes go with it: none of its pictures can be found again, yet the cache
    // would hold them up to its limit. The other windows' few are drawn again when next painted.
    QPixmapCache::clear();
    returnFreedMemoryAfterTheLastWindow();
}

void ssWindow::buildForm()
{
    QWidget *content = centralWidget();
    Ui::ssWindowForm::setupUi(content);
    content->setMinimumSize(DesignWidth, DesignHeight);
    content->setMaximumSize(32000, 32000);
    resize(DesignWidth, DesignHeight);

    m_companyPage = new CompanyDataPageView(m_document, guiApp()->settings());
    TabPanel1->addTab(m_companyPage, QStringLiteral("Company Data"));
    m_graphPage = new GraphPageView(m_document, guiApp()->settings());
    TabPanel1->addTab(m_graphPage, QStringLiteral("Graph"));
    m_analysisPage = new AnalysisPageView(m_document);
    TabPanel1->addTab(m_analysisPage, QStringLiteral("Analysis"));
    m_performancePage = new PerformancePageView(m_document, guiApp()->settings());
    TabPanel1->addTab(m_performancePage, QStringLiteral("Performance"));
    m_dataGraphsPage = new DataGraphsPageView(m_document, values);
    TabPanel1->addTab(m_dataGraphsPage, QStringLiteral("Data Graphs"));
    m_reportsPage = new ReportsPageView;
    TabPanel1->addTab(m_reportsPage, QStringLiteral("Reports"));
    m_positionPage = new PositionPageView(m_document);
    TabPanel1->addTab(m_positionPage, QStringLiteral("Position"));
    m_extendedPage = new ExtendedDataPageView(m_document);
    TabPanel1->addTab(m_extendedPage, QStringLiteral("Extended Data"));
    m_scorePage = new ScorePageView(m_document, guiApp()->settings());
    TabPanel1->addTab(m_scorePage, QStringLiteral("MRV Score"));
    TabPanel1->setCurrentIndex(0);
    m_lists = content->findChildren<FormList *>();
}

void ssWindow::prepareControls()
{
    QWidget *content = centralWidget();
    const int dpi = content->logicalDpiY();
    // Controls in the system's text size take the size of the form's ordinary labels: the form
    // leaves room for no more (the platform's own default would cut "Last 4 QTR EPS").
    QFont system;
    system.setFamily(QStringLiteral("Arial"));
    system.setPointSize(screenPoints(LabelTextSize, dpi));
    content->setFont(system);

    const QList<QWidget *> controls = content->findChildren<QWidget *>();
    for (QWidget *control : controls) {
        // Only the form's own controls: a control's inner parts are Qt's and have no name of ours.
        if (control->objectName().isEmpty() || control->objectName().startsWith(QLatin1String("qt_")))
            continue;
        // A control in the system's text size keeps the size it inherits.
        if (control->testAttribute(Qt::WA_SetFont) && !control->property("systemTextSize").toBool()) {
            QFont font = control->font();
            font.setPointSize(screenPoints(font.pointSize(), dpi));
            control->setFont(font);
        }
        if (const QVariant mask = control->property("mask"); mask.isValid()) {
            if (auto *field = qobject_cast<QLineEdit *>(control))
                field->setValidator(new EntryMask(
                    mask.toString(), field,
                    field->objectName() == QLatin1String("efTickerSymbol") ? QStringLiteral(".:-") : QString()));
        }
        if (const QVariant backdrop = control->property("backdrop"); backdrop.isValid())
            ControlEvents::of(control).backdrop = projectPicture(backdrop.toString());
    }

    // A page's controls take the system's text size, not the size of the tabs.
    for (int i = 0; i < TabPanel1->count(); ++i)
        TabPanel1->widget(i)->setFont(system);

    for (QWidget *rule : m_analysisPage->labelRules())
        m_labelRules.append({rule, rule->geometry()});

    layout()->activate();
}

void ssWindow::Resized()
{
    placeLabelRules();
    afterResize();
}

void ssWindow::placeLabelRules()
{
    // The rules under three labels of the upside analysis lie inside the labels, where the
    // window's rescaling does not reach; they follow the same proportions.
    const qint64 across = qint64(contentSize().width()) * 100 / DesignWidth;
    const qint64 down = qint64(contentSize().height()) * 100 / DesignHeight;
    for (const auto &[rule, design] : m_labelRules)
        rule->setGeometry(int(across * design.x() / 100), int(down * design.y() / 100),
                          int(across * design.width() / 100), int(down * design.height() / 100));
}

ArrayRadioButton *ssWindow::RadioButton1(int index) const
{
    return m_analysisPage->RadioButton1(index);
}

/*
 * Edits the program's settings in a modal window that works on a mix of live and held values. The
 * constructor fills the controls from the settings in force, Event_Open adds colours, paths and
 * the data service, and loadSecrets fetches the passwords, which may arrive later. Dotted lines,
 * zoning, cash flow and free data are written to the settings in force as they change, while
 * colours and paths wait in members. Apply_Action gathers everything into a copy, puts it in
 * force, saves it, and reconnects the library when its location has moved. Cancel only closes, so
 * what was written at once stays in force.
 */
#include "dialogs/PrefsWindow.h"

#include "app/FileTypes.h"
#include "app/GuiApplication.h"
#include "app/Paths.h"
#include "app/SecretStore.h"
#include "app/UrlOpener.h"
#include "dialogs/FormFonts.h"
#include "dialogs/Prompts.h"
#include "text/NumberText.h"

#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QUrl>

using text::sameWord;

namespace {

constexpr int kStockDataPage = 1;
constexpr Rgb kBlack = 0x000000;
constexpr Rgb kGrey = 0x7E7E7E;
// The two placeholders are compared with the fields' actual text in eventFilter, so they must
// match, letter for letter, what the form puts there; otherwise a press no longer clears the
// field.
const QString kFolderPlaceholder = QStringLiteral("Folder of .ssg Data Files");
const QString kDatabasePlaceholder = QStringLiteral("Custom Database Location");

// The settings in force: the window loads from them, and some choices reach them at once.
AppSettings &inForce()
{
    return guiApp()->settings();
}

// An Rgb packs red, green and blue as 0xRRGGBB: 0xFF00FF gives red 255, green 0, blue 255.
QColor qcolour(Rgb rgb)
{
    return QColor(int((rgb >> 16) & 0xFF), int((rgb >> 8) & 0xFF), int(rgb & 0xFF));
}

// A reference of spaces alone, or the word "Blank", counts as none, just like an empty one.
bool isNoReference(const QString &reference)
{
    return reference.trimmed().isEmpty() || sameWord(reference, u"Blank");
}

// The folder or file a stored reference names, for showing; empty when it does not resolve.
QString shownPath(const QString &reference)
{
    if (isNoReference(reference))
        return {};
    const QString path = paths::resolveFileReference(reference);
    return path.isEmpty() ? QString() : QDir::toNativeSeparators(path);
}

} // namespace

PrefsWindow::PrefsWindow()
{
    setupUi(this);
    // Needs the controls setupUi has just made, as it goes through the form's children to resize
    // their fonts.
    fitFormFonts(this);
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowModality(Qt::ApplicationModal);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint);
    setFixedSize(600, 400);

    // Connected before any value is loaded, so a control whose state changes during loading runs
    // its handler too. The handlers that write to the settings in force then write back what was
    // just read.
    connect(Apply, &QPushButton::clicked, this, &PrefsWindow::Apply_Action);
    connect(Cancel, &QPushButton::clicked, this, &PrefsWindow::Cancel_Action);
    connect(efPassword, &QLineEdit::textChanged, this, &PrefsWindow::efPassword_TextChange);
    connect(cbshowtyping, &QCheckBox::toggled, this, &PrefsWindow::cbshowtyping_Action);
    connect(efPassword2, &QLineEdit::textChanged, this, &PrefsWindow::efPassword2_TextChange);
    connect(cbshowtyping2, &QCheckBox::toggled, this, &PrefsWindow::cbshowtyping2_Action);
    connect(TabPanel1, &QTabWidget::currentChanged, this, &PrefsWindow::TabPanel1_Change);
    connect(cbFreeData, &QCheckBox::toggled, this, &PrefsWindow::cbFreeData_Action);
    connect(PushButton1, &QPushButton::clicked, this, &PrefsWindow::PushButton1_Action);
    connect(PushButton2, &QPushButton::clicked, this, &PrefsWindow::PushButton2_Action);
    connect(PushButton3, &QPushButton::clicked, this, &PrefsWindow::PushButton3_Action);
    connect(pbSSGdatafiles, &QPushButton::clicked, this, &PrefsWindow::pbSSGdatafiles_Action);
    connect(PushButton4, &QPushButton::clicked, this, &PrefsWindow::PushButton4_Action);
    connect(cbCashFlow, &QCheckBox::toggled, this, &PrefsWindow::cbCashFlow_Action);
    // A radio button also signals when another one switches it off; acting only on the one that
    // goes on runs the handler once for each change.
    for (int i = 0; i < 2; ++i) {
        connect(rbDatabase(i), &QRadioButton::toggled, this, [this, i](bool on) {
            if (on)
                rbDatabase_Action(i);
        });
        connect(rbDotted(i), &QRadioButton::toggled, this, [this, i](bool on) {
            if (on)
                rbDotted_Action(i);
        });
        connect(rbZoning(i), &QRadioButton::toggled, this, [this](bool on) {
            if (on)
                rbZoning_Action();
        });
    }
    // Typing a secret here makes it known, whatever the keyring answers later.
    connect(efPassword, &QLineEdit::textEdited, this, [this] { m_passwordKnown = true; });
    // textEdited comes from the user's typing and not from setText, so showing a stored secret
    // does not count as typing one.
    connect(efPassword2, &QLineEdit::textEdited, this, [this] { m_password2Known = true; });
    connect(efQuandl, &QLineEdit::textEdited, this, [this] { m_quandlKnown = true; });
    connect(eRectangle, &ColourSample::pressed, this, [this] { pickColour(eRectangle, stearnings, myEcolor); });
    connect(sRectangle, &ColourSample::pressed, this, [this] { pickColour(sRectangle, stSales, myScolor); });
    connect(pRectangle, &ColourSample::pressed, this, [this] { pickColour(pRectangle, stPretax, myPcolor); });
    connect(cRectangle, &ColourSample::pressed, this, [this] { pickColour(cRectangle, stCash, myCcolor); });
    // The comparison colour has no text label to tint, hence the null, which pickColour allows
    // for.
    connect(CARrectangle, &ColourSample::pressed, this, [this] { pickColour(CARrectangle, nullptr, MyCARcolor); });
    for (QWidget *pressable : {static_cast<QWidget *>(efSSGdataPath), static_cast<QWidget *>(efDatabase),
                               static_cast<QWidget *>(VexoWebsite)})
        pressable->installEventFilter(this);

    // The controls' own loading, in the order the form makes them.
    efEmail->setText(inForce().email);
    const QString service = inForce().DataService;
    // With the free data in use no service can be picked; cbFreeData_Action enables the buttons
    // again when the box is cleared.
    for (int i = 0; i < 4; ++i) {
        if (sameWord(service, u"Free"))
            rbDataService(i)->setEnabled(false);
    }
    // "NAIC" is looked for only here and "Vexo" only in Event_Open, which runs at the end of the
    // constructor, so both places are needed to show every service.
    if (sameWord(service, u"NAIC"))
        rbDataService(0)->setChecked(true);
    else if (sameWord(service, u"RorivOdaviru"))
        rbDataService(1)->setChecked(true);
    else if (sameWord(service, u"Folder"))
        rbDataService(2)->setChecked(true);
    TabPanel1->setCurrentIndex(kStockDataPage);
    cbCashFlow->setChecked(inForce().PlotCashFlow);
    cbupdatequote->setChecked(inForce().updatequote);
    efEmail2->setText(inForce().email2);
    // Button 0 means dotted, the same reading as in rbDotted_Action; the two must change together.
    rbDotted(inForce().UseDottedLine ? 0 : 1)->setChecked(true);
    // An empty preference leaves the form's own choice. Anything other than "Normal" selects
    // button 1, which is stored as "25".
    if (!inForce().ZoningPref.isEmpty())
        rbZoning(sameWord(inForce().ZoningPref, u"Normal") ? 0 : 1)->setChecked(true);
    efName->setText(inForce().Preparer);
    // The preference is the list row kept as text. In a list of three, "2" selects the last entry,
    // while "5" or a negative number falls back to row 0 instead of leaving the list with nothing
    // selected.
    const int row = int(text::toInteger(inForce().chartpref));
    pmchartpref->setCurrentIndex(row >= 0 && row < pmchartpref->count() ? row : 0);
    cbUpdates->setChecked(inForce().checkupdates);
    cbHelpTag->setChecked(inForce().MyHelpTag);
    Event_Open();
    loadSecrets();
}

PrefsWindow::~PrefsWindow() = default;

// Fills in what the constructor's own loading leaves out. ssgpath and dbpath hold stored
// references, not the paths shown, and Apply_Action writes the references.
void PrefsWindow::Event_Open()
{
    const AppSettings &s = inForce();
    const Rgb colours[4] = {s.eColor, s.sColor, s.pColor, s.cColor};
    setGraphColours(colours);

    const QString service = inForce().DataService;
    if (sameWord(service, u"Free") || sameWord(service, u"Vexo") || sameWord(service, u"Folder")) {
        const QString folder = shownPath(inForce().ssglocation);
        // A folder that does not resolve leaves ssgpath empty, and Apply_Action then keeps the
        // stored location untouched.
        if (!folder.isEmpty()) {
            efSSGdataPath->setText(folder);
            ssgpath = inForce().ssglocation;
        }
    }

    // A stored 0 counts as no colour chosen and gives the default.
    MyCARcolor = inForce().CARcolor == 0 ? kDefaultComparisonColor : inForce().CARcolor;
    setSwatch(CARrectangle, MyCARcolor);

    if (sameWord(inForce().dblocation, u"Default") || inForce().dblocation.isEmpty()) {
        rbDatabase(0)->setChecked(true);
    } else {
        const QString file = shownPath(inForce().dblocation);
        if (!file.isEmpty())
            efDatabase->setText(file);
        // Kept even when the file does not resolve, unlike the folder above. With the custom
        // button on, Apply_Action then finds the location unchanged and does not try to move the
        // library.
        dbpath = inForce().dblocation;
        rbDatabase(1)->setChecked(true);
    }

    if (sameWord(service, u"RorivOdaviru"))
        rbDataService(1)->setChecked(true);
    else if (sameWord(service, u"Folder"))
        rbDataService(2)->setChecked(true);
    else if (sameWord(service, u"Vexo"))
        rbDataService(3)->setChecked(true);
    cbAAII->setChecked(sameWord(inForce().AAII, u"AAII"));
}

// Each answer marks its secret as known, even an empty one. Until then Apply_Action leaves that
// secret alone, so applying before the keyring has answered does not replace a stored password
// with an empty field.
void PrefsWindow::loadSecrets()
{
    // The keyring may answer later; a field the user has typed into meanwhile keeps the typing.
    guiApp()->secret(secrets::kPassword, this, [this](const QString &value) {
        showSecret(efPassword, cbshowtyping, value);
        m_passwordKnown = true;
        showKeyringNote();
    });
    guiApp()->secret(secrets::kPassword2, this, [this](const QString &value) {
        showSecret(efPassword2, cbshowtyping2, value);
        m_password2Known = true;
        showKeyringNote();
    });
    guiApp()->secret(secrets::kQuandl, this, [this](const QString &value) {
        if (!efQuandl->isModified())
            efQuandl->setText(value);
        m_quandlKnown = true;
        showKeyringNote();
    });
    showKeyringNote();
}

// Typing by the user wins over the stored value, because isModified is true only after an edit in
// the field. The show-typing box stays usable only while the field is empty.
void PrefsWindow::showSecret(QLineEdit *field, QCheckBox *showTyping, const QString &value)
{
    if (!field->isModified() && !value.isEmpty()) {
        field->setText(value);
        // Must follow setText, whose change handler picks clear or masked text by the tick box,
        // which may already be ticked when the answer comes.
        field->setEchoMode(QLineEdit::Password);
    }
    showTyping->setEnabled(field->text().isEmpty());
}

// Runs once at loading and again after each answer, so the note follows what the keyring reports
// by then.
void PrefsWindow::showKeyringNote()
{
    stSessionSecrets->setVisible(!guiApp()->keyringAvailable());
}

// Gives the form's separately named buttons an index, as do the three lookups below. An index out
// of range gives null, and the callers use the result unchecked, so a further button needs its
// case here before a loop may reach it.
QRadioButton *PrefsWindow::rbDataService(int index) const
{
    switch (index) {
    case 0:
        return rbDataService_0;
    case 1:
        return rbDataService_1;
    case 2:
        return rbDataService_2;
    case 3:
        return rbDataService_3;
    default:
        return nullptr;
    }
}

QRadioButton *PrefsWindow::rbDotted(int index) const
{
    return index == 0 ? rbDotted_0 : index == 1 ? rbDotted_1 : nullptr;
}

QRadioButton *PrefsWindow::rbZoning(int index) const
{
    return index == 0 ? rbZoning_0 : index == 1 ? rbZoning_1 : nullptr;
}

QRadioButton *PrefsWindow::rbDatabase(int index) const
{
    return index == 0 ? rbDatabase_0 : index == 1 ? rbDatabase_1 : nullptr;
}

bool PrefsWindow::event(QEvent *event)
{
    // From the first activation on, cbFreeData_Action may show its warning; a box ticked by
    // setFreeData before the window has shown stays silent.
    if (event->type() == QEvent::WindowActivate)
        iamopen = true;
    return QDialog::event(event);
}

// A press in a path field also selects the option it belongs to, and clears the placeholder, which
// is real text in the field and would otherwise mix with the typing.
bool PrefsWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::MouseButtonPress)
        return QDialog::eventFilter(watched, event);
    if (watched == efSSGdataPath) {
        rbDataService(2)->setChecked(true);
        if (efSSGdataPath->text() == kFolderPlaceholder)
            efSSGdataPath->clear();
    } else if (watched == efDatabase) {
        rbDatabase(1)->setChecked(true);
        if (efDatabase->text() == kDatabasePlaceholder)
            efDatabase->clear();
    } else if (watched == VexoWebsite) {
        urlOpener().open(QUrl(VexoWebsite->text()));
    }
    return false; // the press goes on to the control
}

// `working` refers to one of the window's colour members, so the choice reaches the settings only
// through Apply_Action. A cancelled dialog changes nothing.
void PrefsWindow::pickColour(ColourSample *swatch, QLabel *label, Rgb &working)
{
    const std::optional<QColor> chosen =
        prompts().chooseColour(this, QStringLiteral("Select a Color"), qcolour(working));
    if (!chosen)
        return;
    // QColor::rgb carries the opacity in its top byte; the mask drops it, so 0xFF008000 becomes
    // 0x008000.
    const Rgb rgb = Rgb(chosen->rgb() & 0xFFFFFF);
    setSwatch(swatch, rgb);
    if (label)
        setTextColour(label, rgb);
    working = rgb;
}

void PrefsWindow::setSwatch(ColourSample *swatch, Rgb colour)
{
    swatch->setColour(qcolour(colour));
}

void PrefsWindow::setTextColour(QWidget *control, Rgb colour)
{
    QPalette palette = control->palette();
    // Labels draw with WindowText and line edits with Text, and this serves both. All three groups
    // are set so that the colour holds when the window is inactive or the control disabled.
    for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        palette.setColor(group, QPalette::WindowText, qcolour(colour));
        palette.setColor(group, QPalette::Text, qcolour(colour));
    }
    control->setPalette(palette);
}

// The order is earnings, sales, pretax, cash flow, in the argument, both arrays and the four
// members alike. The reference to an array of exactly four lets the compiler turn down any other
// length.
void PrefsWindow::setGraphColours(const Rgb (&colours)[4])
{
    QLabel *labels[4] = {stearnings, stSales, stPretax, stCash};
    ColourSample *swatches[4] = {eRectangle, sRectangle, pRectangle, cRectangle};
    for (int i = 0; i < 4; ++i)
        setTextColour(labels[i], colours[i]);
    for (int i = 0; i < 4; ++i)
        setSwatch(swatches[i], colours[i]);
    myEcolor = colours[0];
    myScolor = colours[1];
    myPcolor = colours[2];
    myCcolor = colours[3];
}

void PrefsWindow::efPassword_TextChange()
{
    efPassword->setEchoMode(cbshowtyping->isChecked() ? QLineEdit::Normal : QLineEdit::Password);
    // Emptying the field is what frees the box again after a stored password had disabled it.
    if (efPassword->text().isEmpty())
        cbshowtyping->setEnabled(true);
}

void PrefsWindow::cbshowtyping_Action()
{
    if (cbshowtyping->isChecked() && efPassword->text().isEmpty()) {
        efPassword->setEchoMode(QLineEdit::Normal);
        return;
    }
    efPassword->setEchoMode(QLineEdit::Password);
    // Unticking a ticked box signals again and re-enters this handler; that second run finds the
    // box off, changes nothing more and ends.
    cbshowtyping->setChecked(false);
}

void PrefsWindow::efPassword2_TextChange()
{
    efPassword2->setEchoMode(cbshowtyping2->isChecked() ? QLineEdit::Normal : QLineEdit::Password);
    if (efPassword2->text().isEmpty())
        cbshowtyping2->setEnabled(true);
}

void PrefsWindow::cbshowtyping2_Action()
{
    // Only a password typed anew shows in clear; a stored one is never revealed.
    if (cbshowtyping2->isChecked() && efPassword2->text().isEmpty()) {
        efPassword2->setEchoMode(QLineEdit::Normal);
        return;
    }
    efPassword2->setEchoMode(QLineEdit::Password);
    cbshowtyping2->setChecked(false);
}

void PrefsWindow::TabPanel1_Change()
{
    efPassword2->setVisible(TabPanel1->currentIndex() == kStockDataPage);
}

// The work is done by the box's toggled signal, so asking for the state it already has does
// nothing.
void PrefsWindow::setFreeData(bool free)
{
    cbFreeData->setChecked(free);
}

void PrefsWindow::cbFreeData_Action()
{
    const bool free = cbFreeData->isChecked();
    for (QLineEdit *field : {efEmail, efPassword, efEmail2, efPassword2})
        field->setEnabled(!free);
    inForce().FreeData = free;
    if (free)
        inForce().email.clear();
    for (int i = 0; i < 4; ++i)
        rbDataService(i)->setEnabled(!free);
    efSSGdataPath->setEnabled(!free);
    pbSSGdatafiles->setEnabled(!free);
    if (free && iamopen)
        prompts().message(this,
                          QStringLiteral("This option retrieves unverified data from internet web sites. You must "
                                         "verify the accuracy of the data if used for investment decisions."));
}

void PrefsWindow::PushButton1_Action()
{
    const Rgb colours[4] = {kDefaultEpsColor, kDefaultSalesColor, kDefaultPretaxColor, kDefaultCashFlowColor};
    setGraphColours(colours);
}

void PrefsWindow::PushButton2_Action()
{
    // Another fixed set in the same order: blue earnings, green sales, magenta pretax and grey
    // cash flow.
    const Rgb colours[4] = {0x0000FF, 0x008000, 0xFF00FF, 0x7E7E7E};
    setGraphColours(colours);
}

void PrefsWindow::PushButton3_Action()
{
    MyCARcolor = kDefaultComparisonColor;
    setSwatch(CARrectangle, MyCARcolor);
}

void PrefsWindow::pbSSGdatafiles_Action()
{
    const QString folder = prompts().chooseFolder(this, QString(), QString());
    if (folder.isEmpty())
        return;
    // The reference is what gets saved; the field only shows the absolute path with the platform's
    // separators.
    ssgpath = paths::fileReference(folder);
    efSSGdataPath->setText(QDir::toNativeSeparators(QFileInfo(folder).absoluteFilePath()));
    rbDataService(2)->setChecked(true);
}

void PrefsWindow::PushButton4_Action()
{
    const QString file = prompts().openFile(this, QStringLiteral("Select a Database File"), paths::documentsFolder(),
                                            FileTypes::Applicationrsd().Name);
    if (file.isEmpty())
        return;
    dbpath = paths::fileReference(file);
    efDatabase->setText(QDir::toNativeSeparators(QFileInfo(file).absoluteFilePath()));
    rbDatabase(1)->setChecked(true);
}

void PrefsWindow::rbDatabase_Action(int index)
{
    // Black marks the custom path as in use, grey as set aside for the default library.
    setTextColour(efDatabase, index == 1 ? kBlack : kGrey);
}

void PrefsWindow::rbDotted_Action(int index)
{
    inForce().UseDottedLine = index == 0;
}

void PrefsWindow::rbZoning_Action()
{
    inForce().ZoningPref = rbZoning(0)->isChecked() ? QStringLiteral("Normal") : QStringLiteral("25");
}

void PrefsWindow::cbCashFlow_Action()
{
    inForce().PlotCashFlow = cbCashFlow->isChecked();
}

// The free box is asked first because ticking it disables the service buttons without unchecking
// them: with Folder still checked under it, the answer must be "Free". The last fallback avoids
// returning "Free" once the box is cleared, since Apply_Action derives FreeData from this name and
// would switch it on again.
QString PrefsWindow::chosenDataService() const
{
    if (cbFreeData->isChecked())
        return QStringLiteral("Free");
    if (rbDataService(1)->isChecked())
        return QStringLiteral("RorivOdaviru");
    if (rbDataService(2)->isChecked())
        return QStringLiteral("Folder");
    if (rbDataService(3)->isChecked())
        return QStringLiteral("Vexo");
    // Nothing chosen on the page: the service in use stays, unless it was the free data just left.
    if (sameWord(inForce().DataService, u"Free"))
        return QStringLiteral("RorivOdaviru");
    return inForce().DataService;
}

void PrefsWindow::Apply_Action()
{
    // Starting from a copy carries over what is not gathered below, such as the dotted-line
    // choice, which its handler has already written.
    AppSettings next = inForce();
    next.Preparer = efName->text();
    next.email = efEmail->text();
    if (m_passwordKnown)
        next.password = efPassword->text();
    next.ZoningPref = rbZoning(0)->isChecked() ? QStringLiteral("Normal") : QStringLiteral("25");
    next.chartpref = QString::number(pmchartpref->currentIndex());
    next.DataService = chosenDataService();
    next.FreeData = sameWord(next.DataService, u"Free");
    next.checkupdates = cbUpdates->isChecked();
    next.eColor = myEcolor;
    next.sColor = myScolor;
    next.pColor = myPcolor;
    next.cColor = myCcolor;
    next.PlotCashFlow = cbCashFlow->isChecked();
    next.updatequote = cbupdatequote->isChecked();
    next.email2 = efEmail2->text();
    if (m_password2Known)
        next.password2 = efPassword2->text();
    next.CARcolor = MyCARcolor;
    next.MyHelpTag = cbHelpTag->isChecked();
    // A folder the window did not change is written back as it was.
    if (!ssgpath.isEmpty())
        next.ssglocation = ssgpath;
    next.AAII = cbAAII->isChecked() ? QStringLiteral("AAII") : QString();
    // An emptied field keeps the stored value, unlike the passwords, which can be cleared here.
    if (m_quandlKnown && !efQuandl->text().isEmpty())
        next.Quandl = efQuandl->text();

    // The library moves only to a file that opens as a library; otherwise the one in use stays,
    // in the file as well.
    const QString oldLocation = inForce().dblocation;
    // The custom button with no file behind it counts as the default library. With "Default" in
    // force and a file chosen, `location` becomes that file's reference and `moving` is true.
    QString location = rbDatabase(1)->isChecked() && !dbpath.isEmpty() ? dbpath : QStringLiteral("Default");
    bool moving = location != oldLocation;
    if (moving) {
        const QString problem = guiApp()->libraryProblem(location);
        if (!problem.isEmpty()) {
            prompts().message(this, problem + QStringLiteral("\n\nThe library in use stays open, and stays the library "
                                                             "of the next start."));
            location = oldLocation;
            moving = false;
        }
    }
    next.dblocation = location;

    const AppSettings before = inForce();
    // The new settings go in force before the write, which is given none of its own; `before`
    // brings the old ones back if it fails, and the window then stays open for another try.
    inForce() = next;
    if (m_passwordKnown)
        guiApp()->setSecret(secrets::kPassword, next.password);
    if (m_password2Known)
        guiApp()->setSecret(secrets::kPassword2, next.password2);
    if (m_quandlKnown)
        guiApp()->setSecret(secrets::kQuandl, next.Quandl);
    QString error;
    if (!guiApp()->writeSettingsFile(&error)) {
        inForce() = before;
        prompts().message(this, error + QStringLiteral("\n\nThe preferences were not saved."));
        return;
    }
    // Connecting takes no location either, so it waits until the new one is in force and saved.
    if (moving)
        guiApp()->ConnectToDB();
    close();
}

void PrefsWindow::Cancel_Action()
{
    close();
}

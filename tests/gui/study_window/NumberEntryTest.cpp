// Numbers typed into the study window's cells and fields are read as the user meant them: commas
// that group thousands, a decimal comma where the locale writes one, and anything else refused.
#include "study_window/ssWindow.h"

#include "AppState.h"
#include "Controls.h"
#include "KeyPresses.h"
#include "app/Application.h"
#include "controls/TabPanel.h"
#include "dialogs/PreferredScreen.h"
#include "dialogs/SplitWindow.h"
#include "study/DataCommands.h"
#include "study/StudyText.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QLocale>
#include <QTest>

#include <functional>
#include <memory>

#include <gtest/gtest.h>

namespace line = study::line;
using namespace Qt::StringLiterals;

namespace {

QLineEdit *focusedEditor()
{
    return qobject_cast<QLineEdit *>(QApplication::focusWidget());
}

// The locale a test types in, put back when it ends.
struct TypingLocale {
    QLocale before;
    explicit TypingLocale(const QLocale &locale) { QLocale::setDefault(locale); }
    ~TypingLocale() { QLocale::setDefault(before); }
};

struct NumberEntry : ::testing::Test {
    FreshApp app;
    std::unique_ptr<ssWindow> w;

    void SetUp() override
    {
        w = std::make_unique<ssWindow>(
            study::decodeText(readFile(QStringLiteral(MERIVANE_TEST_DATA "/steady-grower.ssg"))));
        w->show();
        QApplication::setActiveWindow(w.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    }

    // Types over the annual grid's latest High Price and walks on with Tab.
    void typeHighPrice(const QString &typed) { typeIntoCell(control<FormList>(w, "lbAnnualData"), 9, 1, typed); }

    // Types over a grid's cell and walks on with Tab.
    static void typeIntoCell(FormList *grid, int row, int column, const QString &typed)
    {
        grid->setFocus();
        grid->setCurrentCell(row, column);
        QTest::keyClick(grid, Qt::Key_F2);
        ASSERT_TRUE(focusedEditor());
        focusedEditor()->selectAll();
        QTest::keyClicks(focusedEditor(), typed);
        QTest::keyClick(focusedEditor(), Qt::Key_Tab);
        if (focusedEditor())
            QTest::keyClick(focusedEditor(), Qt::Key_Escape);
    }

    // Clicks into a field, types over it and leaves it with Tab, or presses Return in it.
    static void typeInto(QLineEdit *field, const QString &typed, Qt::Key end = Qt::Key_Tab)
    {
        QTest::mouseClick(field, Qt::LeftButton);
        ASSERT_TRUE(field->hasFocus());
        field->selectAll();
        QTest::keyClicks(field, typed);
        QTest::keyClick(field, end);
    }
};

const QLocale kPointLocale(QLocale::English, QLocale::UnitedStates);
// Digits just past the largest double: no value the program can hold, so no number either.
const QString kPastTheRange = u"1"_s + QString(309, u'0');
// Texts that are no number.
const QString kNoNumbers[] = {u"abc"_s, kPastTheRange};

// A typed text as a message quotes it: a long one is cut, so that the message fits the screen.
QString quoted(const QString &typed)
{
    return typed == kPastTheRange ? u"1"_s + QString(38, u'0') + u"\u2026"_s : typed;
}

QString refusedMessage(const QString &typed)
{
    return u"\""_s + quoted(typed) + u"\" is not a number, so the field keeps its value."_s;
}
const QLocale kCommaLocale(QLocale::German, QLocale::Germany);

// The fields that take a number, by page. (The forecast high price takes no typing: each key gives
// it the product of its factors again.)
const struct {
    int page;
    const char *field;
} kNumberFields[] = {
    {0, "efTotCap"},    {0, "efDebt"},       {0, "efCapital"},      {0, "efCurrentPrice"}, {0, "efYearHigh"},
    {0, "efYearLow"},   {0, "efDividend"},   {0, "efACEestimate"},  {0, "efInsider"},      {0, "efInst"},
    {0, "efBeta"},      {0, "efPrefAuth"},   {0, "efCommonAuth"},   {0, "efPrefIssued"},   {0, "efCommonIssued"},
    {0, "efPrefDiv"},   {0, "efDiluted"},    {1, "EstSalesGrowth"}, {1, "EstEPSGrowth"},   {2, "efAveHighPE"},
    {2, "efProjEPS"},   {2, "efAveLowPE"},   {2, "efLowEPS"},       {2, "efCalcLow"},      {2, "efAveLowPrice"},
    {2, "efSevereLow"}, {2, "efDivSupport"}, {2, "efPriceVariant"}, {2, "efLowPrice"},
};

} // namespace

TEST_F(NumberEntry, CellsAndFieldsReadCommasAsTheUserMeantThem)
{
    const struct {
        const char *typed;
        const QLocale &locale;
        const char *cell;  // the grid's High Price; nullptr: refused
        const char *field; // the 52-week high; nullptr: refused
    } cases[] = {
        {"12,5", kPointLocale, nullptr, nullptr},
        {"1,23", kPointLocale, nullptr, nullptr},
        {"1234,567", kPointLocale, nullptr, nullptr},
        {"1,234", kPointLocale, "1234.000", "1234.00"},
        {"1,234,567.5", kPointLocale, "1234567.500", "1234567.50"},
        {"12,5", kCommaLocale, "12.500", "12.50"},
        {"1,234,567.5", kCommaLocale, "1234567.500", "1234567.50"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.typed) + " in " + c.locale.name().toStdString());
        TypingLocale locale(c.locale);
        const QString cellBefore = control<FormList>(w, "lbAnnualData")->cell(9, 1);
        const QString lineBefore = w->studyLines()[line::AnnualHighPrice + 9];
        app.prompts.messages.clear();
        typeHighPrice(QLatin1String(c.typed));
        QApplication::processEvents();
        if (c.cell) {
            EXPECT_EQ(control<FormList>(w, "lbAnnualData")->cell(9, 1), QLatin1String(c.cell));
            EXPECT_EQ(w->studyLines()[line::AnnualHighPrice + 9], QLatin1String(c.cell));
            EXPECT_TRUE(app.prompts.messages.isEmpty());
        } else {
            EXPECT_EQ(control<FormList>(w, "lbAnnualData")->cell(9, 1), cellBefore);
            EXPECT_EQ(w->studyLines()[line::AnnualHighPrice + 9], lineBefore);
            ASSERT_EQ(app.prompts.messages.size(), 1);
            EXPECT_TRUE(app.prompts.messages[0].contains(u"not a number"));
        }

        const QString fieldBefore = control<QLineEdit>(w, "efYearHigh")->text();
        app.prompts.messages.clear();
        typeInto(control<QLineEdit>(w, "efYearHigh"), QLatin1String(c.typed));
        QApplication::processEvents();
        if (c.field) {
            EXPECT_EQ(control<QLineEdit>(w, "efYearHigh")->text(), QLatin1String(c.field));
            EXPECT_EQ(w->studyLines()[line::FiftyTwoWeekHigh], QLatin1String(c.field));
            EXPECT_TRUE(app.prompts.messages.isEmpty());
        } else {
            EXPECT_EQ(control<QLineEdit>(w, "efYearHigh")->text(), fieldBefore);
            EXPECT_EQ(w->studyLines()[line::FiftyTwoWeekHigh], fieldBefore);
            ASSERT_EQ(app.prompts.messages.size(), 1);
            EXPECT_TRUE(app.prompts.messages[0].contains(u"not a number"));
        }
    }
}

TEST_F(NumberEntry, AGrowthEstimateTakesADecimalCommaOnReturnAndTheFileKeepsAPoint)
{
    TypingLocale locale(kCommaLocale);
    control<TabPanel>(w, "TabPanel1")->setCurrentIndex(1);
    typeInto(control<QLineEdit>(w, "EstEPSGrowth"), u"12,5"_s, Qt::Key_Return);
    EXPECT_EQ(control<QLineEdit>(w, "EstEPSGrowth")->text(), u"12.50"_s);
    EXPECT_EQ(w->studyLines()[line::EstimatedEPSGrowth], u".1250"_s);

    const QString target = app.home.file(u"comma.ssg"_s);
    app.prompts.files.enqueue(target);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_E, Qt::ControlModifier);
    study::StudyLines written;
    study::splitText(study::decodeText(readFile(target)), written);
    // As the study holds it, with a point.
    EXPECT_EQ(written[line::EstimatedEPSGrowth], u".1250"_s);
    EXPECT_EQ(written[line::FiftyTwoWeekHigh], w->studyLines()[line::FiftyTwoWeekHigh]);
    EXPECT_FALSE(written[line::ProjectedEPS].contains(u','));
}

// Every field that takes a number refuses a text that is none, says so as the grids do, and keeps
// what it showed, whether the typing ends with Tab or with Return.
TEST_F(NumberEntry, EveryNumberFieldRefusesTextThatIsNoNumberAndKeepsItsValue)
{
    for (const QString &typed : kNoNumbers) {
        for (const Qt::Key end : {Qt::Key_Tab, Qt::Key_Return}) {
            for (const auto &f : kNumberFields) {
                SCOPED_TRACE(std::string(f.field) + (end == Qt::Key_Tab ? " left with Tab" : " ended with Return") +
                             ", " + typed.left(8).toStdString());
                control<TabPanel>(w, "TabPanel1")->setCurrentIndex(f.page);
                auto *field = control<QLineEdit>(w, f.field);
                const QString before = field->text();
                app.prompts.messages.clear();
                typeInto(field, typed, end);
                QApplication::processEvents();
                EXPECT_EQ(field->text(), before);
                EXPECT_EQ(app.prompts.messages, QStringList{refusedMessage(typed)});
            }
        }
    }
}

// A refused entry leaves the study as it was: its figures, and no changed mark on a study that had
// none, in the title or when the window closes.
// A number taken is the field's value: a text refused after it gives back that number, in the
// field and in the study, not the one before it.
TEST_F(NumberEntry, ARefusedEntryKeepsTheNumberTakenBeforeIt)
{
    for (const Qt::Key end : {Qt::Key_Tab, Qt::Key_Return}) {
        for (const auto &f : kNumberFields) {
            SCOPED_TRACE(std::string(f.field) + (end == Qt::Key_Tab ? " left with Tab" : " ended with Return"));
            control<TabPanel>(w, "TabPanel1")->setCurrentIndex(f.page);
            QApplication::processEvents();
            auto *field = control<QLineEdit>(w, f.field);
            typeInto(field, u"7"_s, end);
            QApplication::processEvents();
            const QString taken = field->text();
            const study::StudyLines lines = w->studyLines();
            typeInto(field, u"BRM"_s, end);
            QApplication::processEvents();
            // Shown as the field shows its line, which may differ in form from the 7 typed.
            EXPECT_EQ(field->text().toDouble(), taken.toDouble()) << field->text().toStdString();
            for (int n = 1; n <= study::kLastElement; ++n) {
                if (!study::isComputed(n)) {
                    EXPECT_EQ(w->studyLines()[n], lines[n]) << "line " << n;
                }
            }
        }
    }
}

TEST_F(NumberEntry, ARefusedEntryLeavesAnUnchangedStudyUnmarked)
{
    const auto expectAsItWas = [this](const study::StudyLines &lines, const QString &title) {
        QApplication::processEvents();
        for (int n = 1; n <= study::kLastElement; ++n) {
            if (!study::isComputed(n)) {
                EXPECT_EQ(w->studyLines()[n], lines[n]) << "line " << n;
            }
        }
        EXPECT_FALSE(w->hasUnsavedChanges());
        EXPECT_EQ(w->windowTitle(), title);
    };
    for (const QString &typed : {u"BRM"_s, kPastTheRange}) {
        for (const Qt::Key end : {Qt::Key_Tab, Qt::Key_Return}) {
            for (const auto &f : kNumberFields) {
                SCOPED_TRACE(std::string(f.field) + (end == Qt::Key_Tab ? " left with Tab" : " ended with Return") +
                             ", " + typed.left(8).toStdString());
                control<TabPanel>(w, "TabPanel1")->setCurrentIndex(f.page);
                QApplication::processEvents();
                ASSERT_FALSE(w->hasUnsavedChanges());
                const study::StudyLines lines = w->studyLines();
                const QString title = w->windowTitle();
                typeInto(control<QLineEdit>(w, f.field), typed, end);
                expectAsItWas(lines, title);
            }
        }
        const struct {
            int page;
            const char *grid;
            int row, column;
        } cells[] = {{0, "lbAnnualData", 9, 1}, {0, "lbQTRdata", 4, 2}, {6, "lbPosition", 0, 1},
                     {7, "lbExtended", 9, 1},   {7, "lbPRTdata", 2, 1}, {7, "lbmonthly", 3, 1},
                     {7, "lbmonthly", 3, 4}};
        for (const auto &c : cells) {
            SCOPED_TRACE(std::string(c.grid) + ", " + typed.left(8).toStdString());
            control<TabPanel>(w, "TabPanel1")->setCurrentIndex(c.page);
            QApplication::processEvents();
            ASSERT_FALSE(w->hasUnsavedChanges());
            const study::StudyLines lines = w->studyLines();
            const QString title = w->windowTitle();
            FormList *grid = control<FormList>(w, c.grid);
            const QString before = grid->cell(c.row, c.column);
            app.prompts.messages.clear();
            typeIntoCell(grid, c.row, c.column, typed);
            expectAsItWas(lines, title);
            EXPECT_EQ(grid->cell(c.row, c.column), before);
            EXPECT_EQ(app.prompts.messages,
                      QStringList{u"\""_s + quoted(typed) + u"\" is not a number, so the cell keeps its value."_s});
        }
    }
}

// Only the Return and Enter keys end an entry: Ctrl+C copies and Ctrl+M does nothing, in a number
// field as in a cell, though their texts are the codes of Enter and Return.
TEST_F(NumberEntry, ACtrlLetterEndsNoEntry)
{
    const struct {
        int page;
        const char *field;
    } fields[] = {{0, "efYearHigh"}, {0, "efDividend"}, {1, "EstSalesGrowth"}, {1, "EstEPSGrowth"}, {2, "efLowPrice"}};
    for (const auto &f : fields) {
        SCOPED_TRACE(f.field);
        control<TabPanel>(w, "TabPanel1")->setCurrentIndex(f.page);
        auto *field = control<QLineEdit>(w, f.field);
        const QString before = field->text();
        app.prompts.messages.clear();
        QTest::mouseClick(field, Qt::LeftButton);
        field->selectAll();
        QTest::keyClicks(field, u"12"_s);
        const study::StudyLines lines = w->studyLines();
        for (const Qt::Key letter : {Qt::Key_C, Qt::Key_M})
            pressCtrlLetter(field, letter);
        QApplication::processEvents();
        EXPECT_EQ(field->text(), u"12"_s);
        EXPECT_EQ(w->studyLines(), lines);
        EXPECT_TRUE(app.prompts.messages.isEmpty());
        field->setText(before);
        field->setModified(false);
    }

    FormList *grid = control<FormList>(w, "lbAnnualData");
    control<TabPanel>(w, "TabPanel1")->setCurrentIndex(0);
    const QString high = w->studyLines()[line::AnnualHighPrice + 9];
    grid->setFocus();
    grid->setCurrentCell(9, 1);
    QTest::keyClick(grid, Qt::Key_F2);
    ASSERT_TRUE(focusedEditor());
    focusedEditor()->selectAll();
    QTest::keyClicks(focusedEditor(), u"77"_s);
    for (const Qt::Key letter : {Qt::Key_C, Qt::Key_M})
        pressCtrlLetter(focusedEditor(), letter);
    ASSERT_TRUE(focusedEditor());
    EXPECT_EQ(focusedEditor()->property("row").toInt(), 9);
    EXPECT_EQ(focusedEditor()->property("column").toInt(), 1);
    EXPECT_EQ(w->studyLines()[line::AnnualHighPrice + 9], high);
    QTest::keyClick(focusedEditor(), Qt::Key_Return);
    EXPECT_EQ(w->studyLines()[line::AnnualHighPrice + 9], u"77.000"_s);
}

// The average payout's pop-over takes its figure with Return or Tab; a text that is no number
// leaves the payout as it was.
TEST_F(NumberEntry, TheAveragePayoutRefusesTextThatIsNoNumber)
{
    control<TabPanel>(w, "TabPanel1")->setCurrentIndex(2);
    for (const QString &typed : kNoNumbers) {
        for (const Qt::Key end : {Qt::Key_Tab, Qt::Key_Return}) {
            SCOPED_TRACE(typed.left(8).toStdString() + (end == Qt::Key_Tab ? " left with Tab" : " ended with Return"));
            QTest::mouseClick(control(w, "bt5yrYield"), Qt::LeftButton);
            auto *field = control<QLineEdit>(w, "efAvePayout");
            ASSERT_TRUE(field->hasFocus());
            const QString before = field->text();
            const QString stored = w->studyLines()[line::AveragePayout];
            app.prompts.messages.clear();
            field->selectAll();
            QTest::keyClicks(field, typed);
            QTest::keyClick(field, end);
            QApplication::processEvents();
            EXPECT_EQ(field->text(), before);
            EXPECT_EQ(w->studyLines()[line::AveragePayout], stored);
            EXPECT_EQ(app.prompts.messages, QStringList{refusedMessage(typed)});
        }
    }
}

// The dialogs' number fields refuse such a text as the window's fields do: the field reads as it
// would had nothing been typed (the dialogs tidy a field's figure on leaving it).
TEST_F(NumberEntry, TheDialogsNumberFieldsRefuseTextThatIsNoNumber)
{
    PreferredScreen &preferred = PreferredScreen::instance();
    SplitWindow &split = SplitWindow::instance();
    const struct {
        QWidget *dialog;
        QLineEdit *field;
    } fields[] = {
        {&preferred, control<QLineEdit>(preferred, "efsales")},
        {&preferred, control<QLineEdit>(preferred, "efexpenses")},
        {&preferred, control<QLineEdit>(preferred, "eftaxes")},
        {&preferred, control<QLineEdit>(preferred, "efprefdiv")},
        {&preferred, control<QLineEdit>(preferred, "efnumshares")},
        {&preferred, control<QLineEdit>(preferred, "eftaxrate")},
        {&split, control<QLineEdit>(split, "efNewShares")},
        {&split, control<QLineEdit>(split, "efOldShares")},
    };
    for (const QString &typed : kNoNumbers) {
        for (const auto &f : fields) {
            SCOPED_TRACE(f.field->objectName().toStdString() + ", " + typed.left(8).toStdString());
            f.dialog->show();
            QApplication::setActiveWindow(f.dialog);
            ASSERT_TRUE(QTest::qWaitForWindowActive(f.dialog));
            QTest::mouseClick(f.field, Qt::LeftButton);
            QTest::keyClick(f.field, Qt::Key_Tab);
            const QString before = f.field->text();
            app.prompts.messages.clear();
            typeInto(f.field, typed);
            QApplication::processEvents();
            EXPECT_EQ(f.field->text(), before);
            EXPECT_EQ(app.prompts.messages, QStringList{refusedMessage(typed)});
            f.dialog->hide();
        }
    }
}

// The preferred total masks each change it is given; a typed key, or a pasted text, that can lead to
// no number is refused instead of turning the total into ".00".
TEST_F(NumberEntry, ThePreferredTotalRefusesKeysThatLeadToNoNumber)
{
    PreferredScreen &preferred = PreferredScreen::instance();
    preferred.show();
    QApplication::setActiveWindow(&preferred);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&preferred));
    QLineEdit *total = control<QLineEdit>(preferred, "eftotal");
    const struct {
        bool selectAll;
        QString typed;
        bool pasted;
        QString shown;
        QString message;
    } cases[] = {
        {false, u"a"_s, false, u"4.00"_s, refusedMessage(u"4.00a"_s)},
        {true, u"x"_s, false, u"4.00"_s, refusedMessage(u"x"_s)},
        {true, u"7"_s, false, u"7.00"_s, {}},
        {true, u"-"_s, false, u".00"_s, {}},
        {true, kPastTheRange, true, u"4.00"_s, refusedMessage(kPastTheRange)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed.left(8).toStdString());
        // Leaving another field works out the total afresh: the focus is on the total first.
        total->setFocus();
        QApplication::processEvents();
        total->setText(u"4"_s);
        ASSERT_EQ(total->text(), u"4.00"_s);
        if (c.selectAll)
            total->selectAll();
        else
            total->end(false);
        app.prompts.messages.clear();
        if (c.pasted) {
            QApplication::clipboard()->setText(c.typed);
            QTest::keyClick(total, Qt::Key_V, Qt::ControlModifier);
        } else {
            QTest::keyClicks(total, c.typed);
        }
        QApplication::processEvents();
        EXPECT_EQ(total->text(), c.shown);
        EXPECT_EQ(app.prompts.messages, c.message.isEmpty() ? QStringList() : QStringList{c.message});
    }
    preferred.hide();
}

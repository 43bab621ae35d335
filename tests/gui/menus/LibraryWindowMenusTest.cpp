#include "AppState.h"
#include "app/Application.h"
#include "library_window/LibraryWindow.h"
#include "menus/MenuBar.h"
#include "menus/Toolbar.h"

#include <QAction>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace {

class LibraryWindowMenus : public testing::Test {
protected:
    void SetUp() override
    {
        App->Event_Open();
        ASSERT_TRUE(App->L);
        bar = MenuBar::of(App->L);
        ASSERT_TRUE(bar);
    }

    FreshApp app;
    MenuBar *bar = nullptr;
};

} // namespace

TEST_F(LibraryWindowMenus, ToolbarOpensWithOnlyFiveItemsEnabled)
{
    LibraryToolbar *toolbar = App->L->LibraryToolbar1;
    QStringList enabled;
    for (QAction *item : toolbar->actions()) {
        if (!item->isSeparator() && item->isEnabled())
            enabled.append(item->text());
    }
    EXPECT_EQ(enabled, QStringList({"New Portfolio", "New Invest", "Analysis", "Comparison", "PAR"}));

    // The window reaches these by position.
    const QPair<int, const char *> positions[] = {
        {2, "Delete Portfolio"}, {3, "Delete Invest"}, {5, "Delete Stock"}, {11, "Update Data"}, {12, "Web"}};
    for (const auto &[position, caption] : positions)
        EXPECT_EQ(toolbar->item(position)->text(), caption) << position;
}

TEST_F(LibraryWindowMenus, ExportItemsFollowTheCheckedStocks)
{
    const char *const exports[] = {"FileExportSSG", "FileSaveAs", "FileExportDatabase"};
    bar->prepare();
    EXPECT_FALSE(bar->item("SaveToLibrary")->isEnabled());
    for (const char *name : exports)
        EXPECT_FALSE(bar->item(name)->isEnabled()) << name;
    for (const char *name : {"ImportSSG", "FileImportDatabase", "NewPortfolio", "FilePrintPage", "EditReorder"})
        EXPECT_TRUE(bar->item(name)->isEnabled()) << name;

    auto *row = new QTreeWidgetItem(App->L->StockLibrary, {"ABC", "Abc Corp"});
    row->setCheckState(0, Qt::Checked);
    bar->prepare();
    EXPECT_FALSE(bar->item("SaveToLibrary")->isEnabled());
    for (const char *name : exports)
        EXPECT_TRUE(bar->item(name)->isEnabled()) << name;
    delete row;
}

TEST_F(LibraryWindowMenus, ToolbarButtonsNotBuiltYetSaySo)
{
    const QStringList built = {"NewPortfolio", "Investment", "Analysis", "DeletePortfolio", "DeleteInvestments", "DeleteStock"};
    for (QAction *item : App->L->LibraryToolbar1->actions()) {
        if (item->isSeparator() || !item->isEnabled() || built.contains(item->objectName()))
            continue;
        app.prompts.messages.clear();
        item->trigger();
        EXPECT_EQ(app.prompts.messages, QStringList{item->text() + QStringLiteral(" is not available in this version yet.")});
    }
}

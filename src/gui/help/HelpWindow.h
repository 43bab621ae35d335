#pragma once

#include "help/HelpIndex.h"
#include "menus/MenuHandler.h"

#include <QMainWindow>

class QGroupBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTextBrowser;
class QTreeWidget;
class QTreeWidgetItem;

namespace help {
class MoveBar;
}

// The help pages: a topic list on the left, the page on the right, a splitter between them and a
// search box along the bottom. There is one, made the first time help is asked for; closing it
// hides it with its list, selection and page as they were, until the program quits.
class HelpWindow : public QMainWindow, public MenuHandler {
    Q_OBJECT

public:
    // The one help window, made on first use.
    static HelpWindow &instance();
    // The help window if it has been made, else nullptr.
    static HelpWindow *existing();
    // The shipped pages: "helpfiles" among the program's resources.
    static QString helpFolder();

    // Shows the window, building the topic index from `folder` the first time it is there.
    void helpShow(const QString &folder);

    // The splitter's left edge at window x: the list and the page fitted to it.
    void helpAdjustColumns(int x);
    int helpOldColumn = 154;
    // The page set-up last confirmed with Page Setup here; empty until then.
    QString PrinterSettings;

    const help::TopicIndex &index() const { return m_index; }
    // The topic of the selected row; -1 when none is selected.
    int selectedTopic() const;
    // The file the viewer shows; empty before any.
    QString shownFile() const;

    QPushButton *LabelTopics = nullptr; // the two column headings
    QPushButton *LabelText = nullptr;
    QTreeWidget *topicsList = nullptr;
    QWidget *moveBar = nullptr; // the splitter
    QTextBrowser *hViewer = nullptr;
    QLabel *status = nullptr;
    QProgressBar *ProgressBar1 = nullptr;
    QGroupBox *GroupBox1 = nullptr;
    QLineEdit *findEdit = nullptr;
    QPushButton *findButton = nullptr;

    void Event_EnableMenuItems(MenuBar &bar) override;

protected:
    bool answerMenuItem(const QString &itemName, MenuRequest request) override;
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    HelpWindow();
    friend class help::MoveBar;

    void helpInit(const QString &folder);
    void helpDisplayTopics();
    void helpShowTopic(int position);
    void helpSelectTopic(int position);
    void placeControls();

    void topicsList_Change();
    void hViewer_SourceChanged(const QUrl &url);
    void hViewer_AnchorClicked(const QUrl &url);
    void findEdit_TextChange();
    void findButton_Action();
    bool topicsList_KeyDown(int key);

    bool _FileClose_Action();
    bool _FilePageSetup_Action();
    bool _FilePrintPage_Action();

    help::TopicIndex m_index;
    QString m_folder;
    bool helpInited = false;
    bool helpDontChange = false;
    // False until the splitter is first moved: the form's own places stand until then.
    bool m_columnsAdjusted = false;
};

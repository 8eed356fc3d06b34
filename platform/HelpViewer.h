#pragma once

#include "platform/HelpFile.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <vector>

class HelpTopicView;
class QLineEdit;
class QListWidget;
class QPushButton;
class QUrl;

// The program's help window. It shows the topics of a help file by context
// number, finds them by the first letters of a keyword, and offers the page on
// using help. One window serves the whole program: every call reuses it, and
// quit() closes it. Escape closes it as its close box does.
//
// The help file and its format are in HelpFile.h.
class HelpViewer final : public QWidget {
    Q_OBJECT
public:
    // The four calls of the program's help menu. Each loads the help file
    // afresh and shows the viewer; a help file that cannot be used is reported
    // in an error box that names it, and then nothing is shown. They return
    // true when the asked-for topic or search is on the screen.

    // Shows the topic of a context number; an unknown number is reported and
    // the contents shown instead.
    static bool showContext(const QString& helpFile, int context);
    // Shows the topic whose keyword begins with key when only one topic has
    // such a keyword; otherwise opens the search with key in its box (an empty
    // key opens the search with all keywords listed).
    static bool showPartialKey(const QString& helpFile, const QString& key);
    // Shows the page on using help.
    static bool showHelpOnHelp(const QString& helpFile);
    // Closes the viewer, if it is open.
    static void quit();

    // The viewer window while it exists, else nullptr.
    static HelpViewer* instance();

    // The id of the topic on the screen; empty before the first.
    QString currentTopicId() const;
    bool isSearchShown() const;
    // The ids of the topics listed by the search, in list order.
    QStringList matchTopicIds() const;

private:
    struct IndexEntry {
        QString keyword;
        QString folded; // case-folded keyword, for matching and sorting
        int topic = 0;  // position in m_text.topics
    };

    enum class History { Record, Keep };

    HelpViewer();

    // Reads the file; on failure reports it and returns nullptr.
    static HelpViewer* openFile(const QString& helpFile);
    static void report(const QString& message);
    static QWidget* messageParent();

    void load(const QString& path, const QByteArray& bytes, helpfile::HelpText text);
    void buildIndex();
    void present();
    // Keeps the whole window, frame included, on the screen it is shown on.
    void fitToScreen();

    void goToTopic(const QString& id, History history = History::Record);
    void showFallbackTopic();
    void goBack();
    void goForward();
    void goToContents();
    void openSearch(const QString& text);
    void toggleSearch();
    void fillMatches(const QString& text);
    void openSelectedMatch();
    void followLink(const QUrl& url);
    void updateButtons();
    bool eventFilter(QObject* watched, QEvent* event) override;

    QString m_path;
    QByteArray m_bytes;
    helpfile::HelpText m_text;
    std::vector<IndexEntry> m_index;
    QStringList m_history;
    int m_historyPosition = -1;

    QPushButton* m_contentsButton = nullptr;
    QPushButton* m_searchButton = nullptr;
    QPushButton* m_backButton = nullptr;
    QPushButton* m_forwardButton = nullptr;
    QWidget* m_searchPanel = nullptr;
    QLineEdit* m_searchBox = nullptr;
    QListWidget* m_matchList = nullptr;
    HelpTopicView* m_browser = nullptr;
};

#pragma once

#include <QString>
#include <QTextBrowser>

#include <vector>

// The help viewer's topic: HTML text shown read-only, whose links are not
// followed by the view itself (anchorClicked() says which was chosen). A
// screen reader reads it as a document named after the topic, as plain
// text (tables cell by cell, one to a line), and finds each link as a child
// it can follow.
class HelpTopicView final : public QTextBrowser {
    Q_OBJECT
public:
    // One link of the topic: its text's span in the plain text and its target.
    struct Link {
        int start = 0;
        int end = 0; // one past the last character
        QString text;
        QString href;
    };

    explicit HelpTopicView(QWidget* parent = nullptr);

    // Shows a topic: its title as a heading, then its HTML body.
    void showTopic(const QString& title, const QString& bodyHtml);
    // Shows nothing, under no name.
    void clearTopic();

    // The text as a screen reader gets it: every position of the document
    // kept, with the paragraph, line and table separators as line breaks.
    QString readableText() const;
    // The links of the text in order.
    std::vector<Link> links() const;
    // Follows a link as a click on it would.
    void followLink(const QString& href);
    // Counts every change of the text, so that links read before it are known to be stale.
    int generation() const { return m_generation; }

private:
    // Puts a new document in place and tells a screen reader the text that
    // went and the text that came, as it reads them.
    void showDocument(const QString& html, const QString& name);
    void announceLinkAtCursor();

    int m_generation = 0;
};

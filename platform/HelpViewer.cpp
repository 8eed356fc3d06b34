/*
 * Runs the one help window of the program: reads a help file, picks a topic in it and brings the
 * window up. showContext(), showPartialKey() and showHelpOnHelp() each go through openFile(),
 * which reads the file, creates the shared viewer if there is none and hands it the text by
 * load(). After that a topic is chosen, goToTopic() shows it and keeps the history, and present()
 * places and shows the window. Searching works on an index of keywords and titles that
 * buildIndex() makes at each load and fillMatches() filters. The index holds positions into the
 * loaded topics, so text and index must change together.
 */
#include "platform/HelpViewer.h"

#include "platform/Dialogs.h"
#include "platform/FormStorage.h"
#include "platform/HelpTopicView.h"

#include <QAccessibleWidget>
#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QSplitter>
#include <QTextDocument>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>


namespace {

// The viewer is a window of its own: a plain widget would be announced as a
// filler inside nothing.
QAccessibleInterface* helpWindowInterface(const QString& className, QObject* object)
{
    if (className == QLatin1String("HelpViewer") && object && object->isWidgetType())
        return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Window);
    return nullptr;
}

const QString ErrorCaption = QStringLiteral("Help");
const QString DefaultTitle = QStringLiteral("Help");

// The QPointer turns null by itself when the window is destroyed, so openFile() then makes a new
// one instead of using a dangling pointer.
QPointer<HelpViewer>& theViewer()
{
    static QPointer<HelpViewer> viewer;
    return viewer;
}

} // namespace

HelpViewer::HelpViewer() : QWidget(nullptr, Qt::Window)
{
    setObjectName(QStringLiteral("HelpViewer"));
    // The static runs its initialiser once, so the factory is not installed again when a viewer is
    // created after quit().
    static const bool accessible = [] {
        QAccessible::installFactory(helpWindowInterface);
        return true;
    }();
    (void)accessible;
    // The help window never keeps the program running on its own.
    setAttribute(Qt::WA_QuitOnClose, false);
    setWindowTitle(DefaultTitle);

    auto* layout = new QVBoxLayout(this);
    auto* buttons = new QHBoxLayout;
    const auto makeButton = [this, buttons](const char* name, const QString& text, const QString& tip) {
        auto* button = new QPushButton(text, this);
        button->setObjectName(QLatin1String(name));
        button->setToolTip(tip);
        button->setAutoDefault(false);
        // A mouse click on a button leaves the focus where it was, for example in the topic text,
        // while Tab still reaches the button.
        button->setFocusPolicy(Qt::TabFocus);
        buttons->addWidget(button);
        return button;
    };
    m_contentsButton = makeButton("btnContents", QStringLiteral("&Contents"), QStringLiteral("Show the contents"));
    m_searchButton =
        makeButton("btnSearch", QStringLiteral("&Search"), QStringLiteral("Find a topic by a word or its first letters"));
    m_backButton = makeButton("btnBack", QStringLiteral("&Back"), QStringLiteral("Go back to the topic shown before"));
    m_forwardButton = makeButton("btnForward", QStringLiteral("&Forward"), QStringLiteral("Go forward again"));
    buttons->addStretch();
    layout->addLayout(buttons);

    auto* splitter = new QSplitter(Qt::Horizontal, this);
    m_searchPanel = new QWidget(splitter);
    m_searchPanel->setObjectName(QStringLiteral("pnlSearch"));
    auto* searchLayout = new QVBoxLayout(m_searchPanel);
    searchLayout->setContentsMargins(0, 0, 0, 0);
    auto* searchLabel = new QLabel(QStringLiteral("&Type a word or its first letters:"), m_searchPanel);
    m_searchBox = new QLineEdit(m_searchPanel);
    m_searchBox->setObjectName(QStringLiteral("edtSearch"));
    m_searchBox->setClearButtonEnabled(true);
    searchLabel->setBuddy(m_searchBox);
    auto* matchLabel = new QLabel(QStringLiteral("Topics &found:"), m_searchPanel);
    m_matchList = new QListWidget(m_searchPanel);
    m_matchList->setObjectName(QStringLiteral("lstMatches"));
    matchLabel->setBuddy(m_matchList);
    searchLayout->addWidget(searchLabel);
    searchLayout->addWidget(m_searchBox);
    searchLayout->addWidget(matchLabel);
    searchLayout->addWidget(m_matchList, 1);

    m_browser = new HelpTopicView(splitter);
    m_browser->setObjectName(QStringLiteral("txtTopic"));
    splitter->addWidget(m_searchPanel);
    splitter->addWidget(m_browser);
    // With factors 0 and 1 the extra width goes to the topic when the window grows, and the search
    // panel keeps its own.
    splitter->setStretchFactor(0, 0);
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({260, 560});
    splitter->setChildrenCollapsible(false);
    // Hidden explicitly, since isSearchShown() reads just this flag.
    m_searchPanel->hide();
    layout->addWidget(splitter, 1);

    connect(m_contentsButton, &QPushButton::clicked, this, &HelpViewer::goToContents);
    connect(m_searchButton, &QPushButton::clicked, this, &HelpViewer::toggleSearch);
    connect(m_backButton, &QPushButton::clicked, this, &HelpViewer::goBack);
    connect(m_forwardButton, &QPushButton::clicked, this, &HelpViewer::goForward);
    connect(new QShortcut(QKeySequence::Back, this), &QShortcut::activated, this, &HelpViewer::goBack);
    connect(new QShortcut(QKeySequence::Forward, this), &QShortcut::activated, this, &HelpViewer::goForward);
    connect(new QShortcut(QKeySequence(Qt::Key_Escape), this), &QShortcut::activated, this, &QWidget::close);
    connect(m_browser, &QTextBrowser::anchorClicked, this, &HelpViewer::followLink);
    connect(m_searchBox, &QLineEdit::textChanged, this, &HelpViewer::fillMatches);
    connect(m_searchBox, &QLineEdit::returnPressed, this, &HelpViewer::openSelectedMatch);
    connect(m_matchList, &QListWidget::itemActivated, this, [this] { openSelectedMatch(); });
    // The box keeps the focus while Up and Down move through the list; eventFilter() does that
    // part.
    m_searchBox->installEventFilter(this);

    resize(840, 600);
    updateButtons();
}

bool HelpViewer::showContext(const QString& helpFile, int context)
{
    HelpViewer* viewer = openFile(helpFile);
    if (!viewer)
        return false;
    if (const helpfile::Topic* topic = viewer->m_text.topicByContext(context)) {
        viewer->goToTopic(topic->id);
        viewer->present();
        return true;
    }
    // The window is shown before the message so that report() finds it visible and can use it as
    // the parent. The caller still gets false, although a substitute topic may be on view.
    viewer->showFallbackTopic();
    viewer->present();
    report(QStringLiteral("The help file %1 has no topic for context %2.").arg(helpFile, QString::number(context)));
    return false;
}

bool HelpViewer::showPartialKey(const QString& helpFile, const QString& key)
{
    HelpViewer* viewer = openFile(helpFile);
    if (!viewer)
        return false;
    const QString typed = key.trimmed();
    if (!typed.isEmpty()) {
        viewer->fillMatches(typed);
        const QStringList ids = viewer->matchTopicIds();
        // A topic can match through several entries, so the test is for one topic and not for one
        // row. With title "File Menu" and keyword "file", the key "fi" finds two rows with the
        // same id and opens that topic at once. The check for an empty list comes first because
        // all_of() is true for no elements.
        if (!ids.isEmpty() && std::all_of(ids.begin(), ids.end(), [&](const QString& id) { return id == ids.first(); })) {
            viewer->goToTopic(ids.first());
            viewer->present();
            return true;
        }
    }
    // With several topics found, or none, the reader chooses in the search panel. A topic already
    // on view stays beside it; after a fresh load there is none, so the fallback fills the space.
    if (viewer->currentTopicId().isEmpty())
        viewer->showFallbackTopic();
    viewer->present();
    viewer->openSearch(typed);
    return true;
}

bool HelpViewer::showHelpOnHelp(const QString& helpFile)
{
    HelpViewer* viewer = openFile(helpFile);
    if (!viewer)
        return false;
    const QString id = QLatin1String(helpfile::kHelpOnHelpTopic);
    if (viewer->m_text.topicById(id)) {
        viewer->goToTopic(id);
        viewer->present();
        return true;
    }
    viewer->showFallbackTopic();
    viewer->present();
    report(QStringLiteral("The help file %1 has no page on using help.").arg(helpFile));
    return false;
}

void HelpViewer::quit()
{
    QPointer<HelpViewer> viewer = theViewer();
    // The shared pointer is cleared before the deferred deletion, so a help call arriving in
    // between makes a new viewer and does not revive the one about to go.
    theViewer() = nullptr;
    if (!viewer)
        return;
    viewer->hide();
    viewer->deleteLater();
}

HelpViewer* HelpViewer::instance()
{
    return theViewer().data();
}

QString HelpViewer::currentTopicId() const
{
    // The position is -1 until a topic has been recorded, and the id is empty then.
    if (m_historyPosition < 0 || m_historyPosition >= m_history.size())
        return {};
    return m_history.at(m_historyPosition);
}

bool HelpViewer::isSearchShown() const
{
    // isVisible() would be false whenever the window itself is not shown; isHidden() tells whether
    // the panel was switched off.
    return !m_searchPanel->isHidden();
}

QStringList HelpViewer::matchTopicIds() const
{
    // One id per row, in the order of the list, so a topic found by two of its words appears
    // twice.
    QStringList ids;
    for (int row = 0; row < m_matchList->count(); ++row)
        ids << m_matchList->item(row)->data(Qt::UserRole).toString();
    return ids;
}

HelpViewer* HelpViewer::openFile(const QString& helpFile)
{
    // The file is read before a viewer is made or touched. On failure an open window keeps its
    // topic, and no empty window is created.
    helpfile::ReadResult result = helpfile::read(helpFile);
    if (!result.text) {
        report(result.error);
        return nullptr;
    }
    if (!theViewer())
        theViewer() = new HelpViewer;
    theViewer()->load(helpFile, result.bytes, std::move(*result.text));
    return theViewer().data();
}

void HelpViewer::report(const QString& message)
{
    dialogs::error(messageParent(), message, ErrorCaption);
}

QWidget* HelpViewer::messageParent()
{
    // A message must not hang on a hidden window, so without a visible viewer it goes to the
    // active window, which may be null.
    if (HelpViewer* viewer = theViewer(); viewer && viewer->isVisible())
        return viewer;
    return QApplication::activeWindow();
}

void HelpViewer::load(const QString& path, const QByteArray& bytes, helpfile::HelpText text)
{
    // A file read again unchanged keeps the viewer's place and history.
    if (path == m_path && bytes == m_bytes)
        return;
    m_path = path;
    m_bytes = bytes;
    m_text = std::move(text);
    // The ids in the history belong to the old text and may not exist in the new one, so the
    // history starts afresh.
    m_history.clear();
    m_historyPosition = -1;
    m_browser->clearTopic();
    setWindowTitle(m_text.title.isEmpty() ? DefaultTitle : m_text.title);
    // The index refers to topics by position and must be rebuilt from the new m_text before
    // fillMatches() reads it.
    buildIndex();
    fillMatches(m_searchBox->text());
    updateButtons();
}

void HelpViewer::buildIndex()
{
    m_index.clear();
    for (int position = 0; position < static_cast<int>(m_text.topics.size()); ++position) {
        const helpfile::Topic& topic = m_text.topics[static_cast<std::size_t>(position)];
        QSet<QString> seen;
        // The title is indexed like a keyword, but last. If a keyword equals it apart from case,
        // as "saving" and "Saving" do, the one entry kept has the keyword's spelling.
        const QStringList words = QStringList(topic.keywords) << topic.title;
        for (const QString& keyword : words) {
            const QString folded = keyword.toCaseFolded();
            if (seen.contains(folded))
                continue;
            seen.insert(folded);
            m_index.push_back({keyword, folded, position});
        }
    }
    // Sorted by word and then by the topic's title, as the locale orders them. The stable sort
    // leaves entries equal in both in the order of the file.
    std::stable_sort(m_index.begin(), m_index.end(), [this](const IndexEntry& a, const IndexEntry& b) {
        if (a.folded != b.folded)
            return a.folded.localeAwareCompare(b.folded) < 0;
        return m_text.topics[static_cast<std::size_t>(a.topic)].title.localeAwareCompare(
                   m_text.topics[static_cast<std::size_t>(b.topic)].title) < 0;
    });
}

void HelpViewer::present()
{
    // Only the minimised bit is cleared, so a maximised window comes back maximised.
    if (isMinimized())
        setWindowState(windowState() & ~Qt::WindowMinimized);
    fitToScreen();
    dialogs::current().showModeless(*this);
}

void HelpViewer::fitToScreen()
{
    // A visible window stays on its own screen. A hidden one goes to the screen of the active
    // window, or else to the primary one.
    const QScreen* screen = isVisible() ? this->screen() : nullptr;
    if (!screen)
        if (const QWidget* active = QApplication::activeWindow())
            screen = active->screen();
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect available = screen->availableGeometry();
    const QRect inner = geometry();
    const QRect outer = frameGeometry();
    // geometry() leaves out the window frame and frameGeometry() includes it, so the differences
    // are the thickness of the frame on each side.
    QMargins frame(inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
                   outer.bottom() - inner.bottom());
    // Until the window manager has framed the window, allow for a title bar and borders.
    if (frame.isNull())
        frame = FormStorage::kFrameAllowance;
    const QSize whole = size().grownBy(frame);
    // Qt sets WA_Moved on an explicit move, and move() below is one. The window is therefore
    // centred the first time and later keeps the place it had. An outer size of 856 by 638 on a
    // free area of 1920 by 1080 at the origin goes to 531, 220.
    const bool firstShow = !isVisible() && !testAttribute(Qt::WA_Moved);
    const QPoint place = firstShow ? available.center() - QPoint(whole.width() / 2, whole.height() / 2) : outer.topLeft();
    const QRect fitted = FormStorage::withinArea({place, whole}, available, minimumSize().grownBy(frame));
    // resize() takes the size without the frame and move() the corner with it, so the margins come
    // off here but not from the position.
    resize(fitted.size().shrunkBy(frame));
    move(fitted.topLeft());
}

void HelpViewer::goToTopic(const QString& id, History history)
{
    const helpfile::Topic* topic = m_text.topicById(id);
    if (!topic)
        return;
    // Opening a new topic drops the entries ahead of the current one: from a, b, c with a on view,
    // going to d leaves a, d. Showing the current topic again adds nothing and keeps the way
    // forward. With Keep the list is untouched, which matters because goBack() and goForward()
    // pass a reference into it.
    if (history == History::Record && currentTopicId() != id) {
        m_history.erase(m_history.begin() + (m_historyPosition + 1), m_history.end());
        m_history << id;
        m_historyPosition = static_cast<int>(m_history.size()) - 1;
    }
    m_browser->showTopic(topic->title, topic->body);
    updateButtons();
}

void HelpViewer::showFallbackTopic()
{
    // The contents topic comes first, then the first topic of the file. A text without topics
    // leaves the view as it is.
    if (const helpfile::Topic* contents = m_text.topicByContext(helpfile::kContentsContext))
        goToTopic(contents->id);
    else if (!m_text.topics.empty())
        goToTopic(m_text.topics.front().id);
}

void HelpViewer::goBack()
{
    if (m_historyPosition <= 0)
        return;
    // The position moves before the topic is shown, so that goToTopic() sets the buttons for the
    // new place.
    --m_historyPosition;
    goToTopic(m_history.at(m_historyPosition), History::Keep);
}

void HelpViewer::goForward()
{
    if (m_historyPosition + 1 >= m_history.size())
        return;
    ++m_historyPosition;
    goToTopic(m_history.at(m_historyPosition), History::Keep);
}

void HelpViewer::goToContents()
{
    showFallbackTopic();
}

void HelpViewer::openSearch(const QString& text)
{
    m_searchPanel->show();
    {
        // The signal is blocked so that the list is not filled twice. The explicit call below is
        // needed in any case, since setting the same text again emits no textChanged().
        const QSignalBlocker blocker(m_searchBox);
        m_searchBox->setText(text);
    }
    fillMatches(text);
    m_searchBox->setFocus();
    m_searchBox->selectAll();
}

void HelpViewer::toggleSearch()
{
    if (isSearchShown())
        m_searchPanel->hide();
    else
        openSearch(m_searchBox->text());
}

void HelpViewer::fillMatches(const QString& text)
{
    // Runs of spaces shrink to one and case is folded, as it is in the index. An empty key matches
    // all entries and so lists the whole index.
    const QString key = text.simplified().toCaseFolded();
    // A keyword matches when it, or one of its words, begins with the key.
    const auto matches = [&key](const QString& folded) {
        if (key.isEmpty() || folded.startsWith(key))
            return true;
        // Looks for the start of a later word: a letter or digit after a character that is
        // neither. In "file menu" the key "me" matches at position 5, while "en" matches nowhere.
        // Position 0 was covered by startsWith() above.
        for (qsizetype i = 1; i < folded.size(); ++i)
            if (!folded.at(i - 1).isLetterOrNumber() && folded.at(i).isLetterOrNumber() &&
                QStringView(folded).mid(i).startsWith(key))
                return true;
        return false;
    };
    m_matchList->clear();
    for (const IndexEntry& entry : m_index) {
        if (!matches(entry.folded))
            continue;
        const helpfile::Topic& topic = m_text.topics[static_cast<std::size_t>(entry.topic)];
        // An entry that is the title itself shows the title alone. Another keyword is put before
        // it with a dash, so that the reader sees why the topic was found.
        const QString label = entry.folded == topic.title.toCaseFolded()
                                  ? topic.title
                                  : entry.keyword + QStringLiteral(" \u2014 ") + topic.title;
        auto* item = new QListWidgetItem(label, m_matchList);
        item->setData(Qt::UserRole, topic.id);
    }
    // With the first row current, Enter in the search box opens the best placed match without a
    // step into the list.
    if (m_matchList->count() > 0)
        m_matchList->setCurrentRow(0);
}

void HelpViewer::openSelectedMatch()
{
    // There is no current item when nothing was found, and Enter then does nothing.
    const QListWidgetItem* item = m_matchList->currentItem();
    if (!item)
        return;
    goToTopic(item->data(Qt::UserRole).toString());
}

void HelpViewer::followLink(const QUrl& url)
{
    // A link such as "#saving" has a fragment but no scheme and no path, and is followed if a
    // topic has that id. Links of another form, including web addresses, end in the message below
    // and are not opened.
    if (url.scheme().isEmpty() && url.path().isEmpty() && url.hasFragment() && m_text.topicById(url.fragment())) {
        goToTopic(url.fragment());
        return;
    }
    report(QStringLiteral("The help file %1 has no topic \"%2\".").arg(m_path, url.toString()));
}

void HelpViewer::updateButtons()
{
    // At position -1 with an empty history both tests fail. With three entries and position 1 both
    // buttons are enabled, and at position 2 just Back is.
    m_backButton->setEnabled(m_historyPosition > 0);
    m_forwardButton->setEnabled(m_historyPosition + 1 < m_history.size());
    m_contentsButton->setEnabled(!m_text.topics.empty());
}

bool HelpViewer::eventFilter(QObject* watched, QEvent* event)
{
    // Up and Down in the search box walk the list of topics found.
    if (watched == m_searchBox && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if ((key == Qt::Key_Up || key == Qt::Key_Down) && m_matchList->count() > 0) {
            const int step = key == Qt::Key_Up ? -1 : 1;
            // The row stops at either end and does not wrap: Up on row 0 gives -1, which is
            // clamped back to 0.
            const int row = std::clamp(m_matchList->currentRow() + step, 0, m_matchList->count() - 1);
            m_matchList->setCurrentRow(row);
            // Returning true consumes the key, so the line edit does not handle it as well.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

#include "HelpViewer.h"

#include "Dialogs.h"

#include <QAccessibleWidget>
#include <QApplication>
#include <QEvent>
#include <QFile>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>
#include <QShortcut>
#include <QSplitter>
#include <QStringDecoder>
#include <QTextBrowser>
#include <QTextDocument>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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

QPointer<HelpViewer>& theViewer()
{
    static QPointer<HelpViewer> viewer;
    return viewer;
}

// A fault in the text of a help file; position -1 when it belongs to no line.
struct Fault {
    qsizetype position = -1;
    QString message;
};

int lineOf(const QString& text, qsizetype position)
{
    return static_cast<int>(text.left(position).count(QLatin1Char('\n'))) + 1;
}

QString decodeEntities(const QString& value)
{
    static const QRegularExpression entity(QStringLiteral("&(#[0-9]{1,7}|#[xX][0-9a-fA-F]{1,6}|amp|lt|gt|quot|apos);"));
    QString result;
    qsizetype last = 0;
    for (auto it = entity.globalMatch(value); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        result += value.mid(last, match.capturedStart() - last);
        const QString name = match.captured(1);
        if (name == QLatin1String("amp"))
            result += QLatin1Char('&');
        else if (name == QLatin1String("lt"))
            result += QLatin1Char('<');
        else if (name == QLatin1String("gt"))
            result += QLatin1Char('>');
        else if (name == QLatin1String("quot"))
            result += QLatin1Char('"');
        else if (name == QLatin1String("apos"))
            result += QLatin1Char('\'');
        else {
            bool ok = false;
            const bool hex = name.size() > 1 && (name.at(1) == QLatin1Char('x') || name.at(1) == QLatin1Char('X'));
            const uint code = hex ? name.mid(2).toUInt(&ok, 16) : name.mid(1).toUInt(&ok, 10);
            if (ok && code > 0 && code <= 0x10FFFF && !(code >= 0xD800 && code <= 0xDFFF)) {
                const char32_t character = code;
                result += QString::fromUcs4(&character, 1);
            } else {
                result += match.captured(0);
            }
        }
        last = match.capturedEnd();
    }
    result += value.mid(last);
    return result;
}

// Reads the blocks of a help file's text, throwing a Fault at the first
// thing it cannot take.
class HelpTextParser {
public:
    explicit HelpTextParser(const QString& text) : m_text(text) {}

    HelpViewer::HelpText run()
    {
        HelpViewer::HelpText result;
        bool seenHeading = false;
        for (;;) {
            skipSpace();
            if (atEnd())
                break;
            if (lookingAt(QStringLiteral("<!--"))) {
                skipComment();
            } else if (lookingAtTag(QStringLiteral("helpfile"))) {
                const qsizetype start = m_position;
                if (seenHeading)
                    throw Fault{start, QStringLiteral("a second <helpfile> tag")};
                seenHeading = true;
                m_position += 9;
                const auto attributes = readAttributes(QStringLiteral("helpfile"), start);
                for (const auto& [name, value] : attributes) {
                    if (name != QLatin1String("title"))
                        throw Fault{start, QStringLiteral("unknown attribute \"%1\" in the <helpfile> tag").arg(name)};
                    result.title = value.trimmed();
                }
            } else if (lookingAt(QStringLiteral("</helpfile>"))) {
                m_position += 11;
            } else if (lookingAtTag(QStringLiteral("topic"))) {
                result.topics.push_back(readTopic());
            } else {
                throw Fault{m_position, QStringLiteral("text outside a topic")};
            }
        }
        if (result.topics.empty())
            throw Fault{-1, QStringLiteral("it holds no topics")};
        return result;
    }

private:
    using Attributes = std::vector<std::pair<QString, QString>>;

    bool atEnd() const { return m_position >= m_text.size(); }

    void skipSpace()
    {
        while (!atEnd() && m_text.at(m_position).isSpace())
            ++m_position;
    }

    bool lookingAt(const QString& what) const
    {
        return QStringView(m_text).mid(m_position).startsWith(what);
    }

    bool lookingAtTag(const QString& name) const
    {
        if (!lookingAt(QLatin1Char('<') + name))
            return false;
        const qsizetype after = m_position + 1 + name.size();
        if (after >= m_text.size())
            return true;
        const QChar next = m_text.at(after);
        return next.isSpace() || next == QLatin1Char('>') || next == QLatin1Char('/');
    }

    void skipComment()
    {
        const qsizetype end = m_text.indexOf(QStringLiteral("-->"), m_position + 4);
        if (end < 0)
            throw Fault{m_position, QStringLiteral("a comment is not closed with -->")};
        m_position = end + 3;
    }

    static bool isNameStart(QChar c) { return c.isLetter() && c.unicode() < 128; }
    static bool isNameChar(QChar c) { return c.unicode() < 128 && (c.isLetterOrNumber() || c == QLatin1Char('-')); }

    // The attributes of a tag whose name was just passed, up to its ">".
    Attributes readAttributes(const QString& tag, qsizetype tagStart)
    {
        Attributes attributes;
        for (;;) {
            skipSpace();
            if (atEnd())
                throw Fault{tagStart, QStringLiteral("the <%1> tag is not closed with >").arg(tag)};
            if (m_text.at(m_position) == QLatin1Char('>')) {
                ++m_position;
                return attributes;
            }
            if (!isNameStart(m_text.at(m_position)))
                throw Fault{m_position, QStringLiteral("a malformed attribute in the <%1> tag").arg(tag)};
            const qsizetype nameStart = m_position;
            while (!atEnd() && isNameChar(m_text.at(m_position)))
                ++m_position;
            const QString name = m_text.mid(nameStart, m_position - nameStart);
            skipSpace();
            if (atEnd() || m_text.at(m_position) != QLatin1Char('='))
                throw Fault{nameStart, QStringLiteral("the attribute \"%1\" has no value").arg(name)};
            ++m_position;
            skipSpace();
            if (atEnd() || m_text.at(m_position) != QLatin1Char('"'))
                throw Fault{nameStart, QStringLiteral("the value of \"%1\" is not in double quotes").arg(name)};
            const qsizetype valueEnd = m_text.indexOf(QLatin1Char('"'), m_position + 1);
            if (valueEnd < 0)
                throw Fault{nameStart, QStringLiteral("the value of \"%1\" is not closed").arg(name)};
            const QString value = decodeEntities(m_text.mid(m_position + 1, valueEnd - m_position - 1));
            m_position = valueEnd + 1;
            for (const auto& attribute : attributes)
                if (attribute.first == name)
                    throw Fault{nameStart, QStringLiteral("the attribute \"%1\" is given twice").arg(name)};
            attributes.emplace_back(name, value);
        }
    }

    HelpViewer::Topic readTopic()
    {
        static const QRegularExpression idPattern(QStringLiteral("^[A-Za-z0-9_.-]+$"));
        static const QRegularExpression numberPattern(QStringLiteral("^[0-9]{1,10}$"));

        const qsizetype start = m_position;
        m_position += 6;
        const Attributes attributes = readAttributes(QStringLiteral("topic"), start);
        HelpViewer::Topic topic;
        bool hasId = false;
        for (const auto& [name, value] : attributes) {
            if (name == QLatin1String("id")) {
                topic.id = value;
                hasId = true;
            } else if (name == QLatin1String("title")) {
                topic.title = value.simplified();
            } else if (name == QLatin1String("context")) {
                bool ok = false;
                const int context = value.trimmed().toInt(&ok);
                if (!numberPattern.match(value.trimmed()).hasMatch() || !ok || context <= 0)
                    throw Fault{start, QStringLiteral("the context \"%1\" is not a positive whole number").arg(value)};
                topic.context = context;
            } else if (name == QLatin1String("keywords")) {
                for (const QString& keyword : value.split(QLatin1Char(';'))) {
                    const QString clean = keyword.simplified();
                    if (!clean.isEmpty())
                        topic.keywords << clean;
                }
            } else {
                throw Fault{start, QStringLiteral("unknown attribute \"%1\" in a <topic> tag").arg(name)};
            }
        }
        if (!hasId)
            throw Fault{start, QStringLiteral("a topic without an id")};
        if (!idPattern.match(topic.id).hasMatch())
            throw Fault{start, QStringLiteral("the topic id \"%1\" holds other characters than letters, digits, "
                                              "\"-\", \"_\" and \".\"")
                                   .arg(topic.id)};
        if (topic.title.isEmpty())
            throw Fault{start, QStringLiteral("the topic \"%1\" has no title").arg(topic.id)};
        if (m_ids.contains(topic.id))
            throw Fault{start, QStringLiteral("the topic id \"%1\" is used twice").arg(topic.id)};
        if (topic.context && m_contexts.contains(*topic.context))
            throw Fault{start, QStringLiteral("the context %1 is used twice").arg(*topic.context)};

        const qsizetype end = m_text.indexOf(QStringLiteral("</topic>"), m_position);
        const qsizetype nextTopic = m_text.indexOf(QStringLiteral("<topic"), m_position);
        if (end < 0 || (nextTopic >= 0 && nextTopic < end))
            throw Fault{start, QStringLiteral("the topic \"%1\" is not closed with </topic>").arg(topic.id)};
        topic.body = m_text.mid(m_position, end - m_position).trimmed();
        m_position = end + 8;

        m_ids.insert(topic.id);
        if (topic.context)
            m_contexts.insert(*topic.context);
        return topic;
    }

    const QString& m_text;
    qsizetype m_position = 0;
    QSet<QString> m_ids;
    QSet<int> m_contexts;
};

QString systemReason(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// The bytes of a regular file, at most limit + 1 of them; an error text
// naming the file when it cannot be read.
std::pair<QByteArray, QString> readRegularFile(const QString& path, qint64 limit)
{
    if (path.isEmpty())
        return {{}, QStringLiteral("No help file is named.")};
    const QByteArray name = QFile::encodeName(path);
    // Not blocking: a FIFO given as the help file must not hang the program.
    const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        const int error = errno;
        if (error == ENOENT || error == ENOTDIR)
            return {{}, QStringLiteral("Cannot find the help file %1.").arg(path)};
        return {{}, QStringLiteral("Cannot open the help file %1:\r%2.").arg(path, systemReason(error))};
    }
    struct stat status {};
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(fd);
        return {{}, QStringLiteral("Cannot open the help file %1:\rit is not a file.").arg(path)};
    }
    QByteArray bytes;
    char block[65536];
    for (;;) {
        const ssize_t count = ::read(fd, block, sizeof block);
        if (count < 0) {
            if (errno == EINTR)
                continue;
            const int error = errno;
            ::close(fd);
            return {{}, QStringLiteral("Cannot read the help file %1:\r%2.").arg(path, systemReason(error))};
        }
        if (count == 0)
            break;
        bytes.append(block, count);
        if (bytes.size() > limit)
            break;
    }
    ::close(fd);
    return {bytes, {}};
}

// Reads and parses the help file at path; the error names the file. The
// bytes read are handed out for the viewer to tell an unchanged file.
HelpViewer::ReadResult readNamed(const QString& path, QByteArray* bytesRead)
{
    auto [bytes, error] = readRegularFile(path, HelpViewer::MaximumFileSize);
    if (!error.isEmpty())
        return {std::nullopt, error};
    if (bytes.size() > HelpViewer::MaximumFileSize)
        return {std::nullopt, QStringLiteral("The help file %1 cannot be used:\rit is too large.").arg(path)};
    HelpViewer::ReadResult result = HelpViewer::parse(bytes);
    if (!result.text)
        result.error = QStringLiteral("The help file %1 cannot be used:\r%2.").arg(path, result.error);
    if (bytesRead)
        *bytesRead = std::move(bytes);
    return result;
}

} // namespace

const HelpViewer::Topic* HelpViewer::HelpText::topicById(const QString& id) const
{
    const auto it = std::find_if(topics.begin(), topics.end(), [&](const Topic& topic) { return topic.id == id; });
    return it == topics.end() ? nullptr : &*it;
}

const HelpViewer::Topic* HelpViewer::HelpText::topicByContext(int context) const
{
    const auto it =
        std::find_if(topics.begin(), topics.end(), [&](const Topic& topic) { return topic.context == context; });
    return it == topics.end() ? nullptr : &*it;
}

HelpViewer::ReadResult HelpViewer::parse(const QByteArray& bytes)
{
    QStringDecoder decoder(QStringDecoder::Utf8);
    const QString text = decoder.decode(bytes);
    if (decoder.hasError() || text.contains(QChar(0)))
        return {std::nullopt, QStringLiteral("it is not a help file of this program")};
    try {
        return {HelpTextParser(text).run(), {}};
    } catch (const Fault& fault) {
        if (fault.position < 0)
            return {std::nullopt, fault.message};
        return {std::nullopt, QStringLiteral("line %1: %2").arg(lineOf(text, fault.position)).arg(fault.message)};
    }
}

HelpViewer::ReadResult HelpViewer::read(const QString& path)
{
    return readNamed(path, nullptr);
}

HelpViewer::HelpViewer() : QWidget(nullptr, Qt::Window)
{
    setObjectName(QStringLiteral("HelpViewer"));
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

    m_browser = new QTextBrowser(splitter);
    m_browser->setObjectName(QStringLiteral("txtTopic"));
    m_browser->setOpenLinks(false);
    m_browser->setOpenExternalLinks(false);
    m_browser->document()->setDocumentMargin(12);
    m_browser->document()->setDefaultStyleSheet(QStringLiteral(
        "h2 { color: #1c3d6e; }"
        "h3 { color: #1c3d6e; }"
        "a { color: #0a58a8; }"
        "th { text-align: left; }"));
    splitter->addWidget(m_searchPanel);
    splitter->addWidget(m_browser);
    splitter->setStretchFactor(0, 0);
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({260, 560});
    splitter->setChildrenCollapsible(false);
    m_searchPanel->hide();
    layout->addWidget(splitter, 1);

    connect(m_contentsButton, &QPushButton::clicked, this, &HelpViewer::goToContents);
    connect(m_searchButton, &QPushButton::clicked, this, &HelpViewer::toggleSearch);
    connect(m_backButton, &QPushButton::clicked, this, &HelpViewer::goBack);
    connect(m_forwardButton, &QPushButton::clicked, this, &HelpViewer::goForward);
    connect(new QShortcut(QKeySequence::Back, this), &QShortcut::activated, this, &HelpViewer::goBack);
    connect(new QShortcut(QKeySequence::Forward, this), &QShortcut::activated, this, &HelpViewer::goForward);
    connect(m_browser, &QTextBrowser::anchorClicked, this, &HelpViewer::followLink);
    connect(m_searchBox, &QLineEdit::textChanged, this, &HelpViewer::fillMatches);
    connect(m_searchBox, &QLineEdit::returnPressed, this, &HelpViewer::openSelectedMatch);
    connect(m_matchList, &QListWidget::itemActivated, this, [this] { openSelectedMatch(); });
    m_searchBox->installEventFilter(this);

    resize(840, 600);
    updateButtons();
}

bool HelpViewer::showContext(const QString& helpFile, int context)
{
    HelpViewer* viewer = openFile(helpFile);
    if (!viewer)
        return false;
    if (const Topic* topic = viewer->m_text.topicByContext(context)) {
        viewer->goToTopic(topic->id);
        viewer->present();
        return true;
    }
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
        if (!ids.isEmpty() && std::all_of(ids.begin(), ids.end(), [&](const QString& id) { return id == ids.first(); })) {
            viewer->goToTopic(ids.first());
            viewer->present();
            return true;
        }
    }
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
    const QString id = QLatin1String(HelpOnHelpTopic);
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
    if (m_historyPosition < 0 || m_historyPosition >= m_history.size())
        return {};
    return m_history.at(m_historyPosition);
}

bool HelpViewer::isSearchShown() const
{
    return !m_searchPanel->isHidden();
}

QStringList HelpViewer::matchTopicIds() const
{
    QStringList ids;
    for (int row = 0; row < m_matchList->count(); ++row)
        ids << m_matchList->item(row)->data(Qt::UserRole).toString();
    return ids;
}

HelpViewer* HelpViewer::openFile(const QString& helpFile)
{
    QByteArray bytes;
    ReadResult result = readNamed(helpFile, &bytes);
    if (!result.text) {
        report(result.error);
        return nullptr;
    }
    if (!theViewer())
        theViewer() = new HelpViewer;
    theViewer()->load(helpFile, bytes, std::move(*result.text));
    return theViewer().data();
}

void HelpViewer::report(const QString& message)
{
    dialogs::error(messageParent(), message, ErrorCaption);
}

QWidget* HelpViewer::messageParent()
{
    if (HelpViewer* viewer = theViewer(); viewer && viewer->isVisible())
        return viewer;
    return QApplication::activeWindow();
}

void HelpViewer::load(const QString& path, const QByteArray& bytes, HelpText text)
{
    // A file read again unchanged keeps the viewer's place and history.
    if (path == m_path && bytes == m_bytes)
        return;
    m_path = path;
    m_bytes = bytes;
    m_text = std::move(text);
    m_history.clear();
    m_historyPosition = -1;
    m_browser->clear();
    setWindowTitle(m_text.title.isEmpty() ? DefaultTitle : m_text.title);
    buildIndex();
    fillMatches(m_searchBox->text());
    updateButtons();
}

void HelpViewer::buildIndex()
{
    m_index.clear();
    for (int position = 0; position < static_cast<int>(m_text.topics.size()); ++position) {
        const Topic& topic = m_text.topics[static_cast<std::size_t>(position)];
        QSet<QString> seen;
        const QStringList words = QStringList(topic.keywords) << topic.title;
        for (const QString& keyword : words) {
            const QString folded = keyword.toCaseFolded();
            if (seen.contains(folded))
                continue;
            seen.insert(folded);
            m_index.push_back({keyword, folded, position});
        }
    }
    std::stable_sort(m_index.begin(), m_index.end(), [this](const IndexEntry& a, const IndexEntry& b) {
        if (a.folded != b.folded)
            return a.folded.localeAwareCompare(b.folded) < 0;
        return m_text.topics[static_cast<std::size_t>(a.topic)].title.localeAwareCompare(
                   m_text.topics[static_cast<std::size_t>(b.topic)].title) < 0;
    });
}

void HelpViewer::present()
{
    if (isMinimized())
        setWindowState(windowState() & ~Qt::WindowMinimized);
    dialogs::current().showModeless(*this);
}

void HelpViewer::goToTopic(const QString& id, History history)
{
    const Topic* topic = m_text.topicById(id);
    if (!topic)
        return;
    if (history == History::Record && currentTopicId() != id) {
        m_history.erase(m_history.begin() + (m_historyPosition + 1), m_history.end());
        m_history << id;
        m_historyPosition = static_cast<int>(m_history.size()) - 1;
    }
    m_browser->setHtml(QStringLiteral("<h2>%1</h2>\n%2").arg(topic->title.toHtmlEscaped(), topic->body));
    updateButtons();
}

void HelpViewer::showFallbackTopic()
{
    if (const Topic* contents = m_text.topicByContext(ContentsContext))
        goToTopic(contents->id);
    else if (!m_text.topics.empty())
        goToTopic(m_text.topics.front().id);
}

void HelpViewer::goBack()
{
    if (m_historyPosition <= 0)
        return;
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
    const QString key = text.simplified().toCaseFolded();
    // A keyword matches when it, or one of its words, begins with the key.
    const auto matches = [&key](const QString& folded) {
        if (key.isEmpty() || folded.startsWith(key))
            return true;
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
        const Topic& topic = m_text.topics[static_cast<std::size_t>(entry.topic)];
        const QString label = entry.folded == topic.title.toCaseFolded()
                                  ? topic.title
                                  : entry.keyword + QStringLiteral(" \u2014 ") + topic.title;
        auto* item = new QListWidgetItem(label, m_matchList);
        item->setData(Qt::UserRole, topic.id);
    }
    if (m_matchList->count() > 0)
        m_matchList->setCurrentRow(0);
}

void HelpViewer::openSelectedMatch()
{
    const QListWidgetItem* item = m_matchList->currentItem();
    if (!item)
        return;
    goToTopic(item->data(Qt::UserRole).toString());
}

void HelpViewer::followLink(const QUrl& url)
{
    if (url.scheme().isEmpty() && url.path().isEmpty() && url.hasFragment() && m_text.topicById(url.fragment())) {
        goToTopic(url.fragment());
        return;
    }
    report(QStringLiteral("The help file %1 has no topic \"%2\".").arg(m_path, url.toString()));
}

void HelpViewer::updateButtons()
{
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
            const int row = std::clamp(m_matchList->currentRow() + step, 0, m_matchList->count() - 1);
            m_matchList->setCurrentRow(row);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

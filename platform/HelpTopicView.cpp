/*
 * Shows one help topic as rich text and gives assistive technology a matching tree: a document
 * whose children are the topic's links. showDocument() swaps in a fresh QTextDocument, raises the
 * generation counter and announces the change of text. The accessible document builds its link
 * children on demand from links() and compares generations, so that children of an earlier text
 * are dropped and report themselves invalid. Offsets mean the same throughout, because
 * readableText() keeps one character for each cursor position. Choosing a link, by click or by
 * accessible action, ends in the anchorClicked() signal; the view itself navigates nowhere.
 */
#include "platform/HelpTopicView.h"

#include <QAccessibleWidget>
#include <QPointer>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocument>
#include <QUrl>

#include <algorithm>

namespace {

// One link of a topic, as a child of the topic's accessible document. It
// stays valid only as long as the text it was read from.
class LinkAccessible final : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    // The generation is taken here, not when the link was read, so the text must not change
    // between the two. TopicAccessible::links() does both in one pass.
    LinkAccessible(HelpTopicView* view, HelpTopicView::Link link)
        : m_view(view), m_link(std::move(link)), m_generation(view->generation())
    {
    }

    // A client may hold this interface after the topic has changed or the view has gone. The
    // QPointer covers the second case and the generation the first; start and end fit the document
    // only while this is true.
    bool isValid() const override { return m_view && m_view->generation() == m_generation; }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return m_view ? m_view->window()->windowHandle() : nullptr; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(m_view.data()); }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }

    QString text(QAccessible::Text kind) const override
    {
        if (kind == QAccessible::Name)
            return m_link.text;
        if (kind == QAccessible::Value)
            return m_link.href;
        return {};
    }
    void setText(QAccessible::Text, const QString&) override {}

    QRect rect() const override
    {
        // A stale span could lie past the end of the text shown now, so it is not looked up at
        // all.
        if (!isValid())
            return {};
        QTextCursor first(m_view->document());
        first.setPosition(m_link.start);
        QTextCursor last(m_view->document());
        last.setPosition(m_link.end);
        const QRect area = m_view->cursorRect(first).united(m_view->cursorRect(last));
        // cursorRect() answers in viewport coordinates, so the mapping goes through the viewport
        // and not through the view, whose origin includes the frame.
        return {m_view->viewport()->mapToGlobal(area.topLeft()), area.size()};
    }

    QAccessible::Role role() const override { return QAccessible::Link; }

    QAccessible::State state() const override
    {
        QAccessible::State state;
        state.linked = true;
        state.focusable = true;
        // The keyboard focus stays with the view. A link counts as focused when the selection
        // covers its span exactly, which is how QTextBrowser marks the link reached with Tab.
        if (!isValid() || !m_view->isVisible())
            state.invisible = true;
        else if (m_view->hasFocus() && isSelected())
            state.focused = true;
        return state;
    }

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this) : nullptr;
    }

    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString& actionName) override
    {
        // Without the validity check a late press would follow a link of a topic no longer shown,
        // or use a view that is gone.
        if (actionName == pressAction() && isValid())
            m_view->followLink(m_link.href);
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

    const HelpTopicView::Link& link() const { return m_link; }

private:
    bool isSelected() const
    {
        const QTextCursor cursor = m_view->textCursor();
        return cursor.selectionStart() == m_link.start && cursor.selectionEnd() == m_link.end;
    }

    QPointer<HelpTopicView> m_view;
    HelpTopicView::Link m_link;
    int m_generation;
};

// The topic as a read-only document: its name is the topic's title, its
// text the readable text, its children the links.
class TopicAccessible final : public QAccessibleWidget, public QAccessibleTextInterface {
public:
    explicit TopicAccessible(HelpTopicView* view) : QAccessibleWidget(view, QAccessible::Document) {}

    // The link interfaces have no QObject whose end would take them out of the accessibility
    // cache, so they are deleted by id here.
    ~TopicAccessible() override { forgetLinks(); }

    HelpTopicView* view() const { return static_cast<HelpTopicView*>(widget()); }

    QString text(QAccessible::Text kind) const override
    {
        if (kind == QAccessible::Value)
            return view()->readableText();
        return QAccessibleWidget::text(kind);
    }

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.readOnly = true;
        state.multiLine = true;
        return state;
    }

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    // The links are the document's only children: the frame's scroll bars
    // are no part of what a reader follows.
    int childCount() const override { return static_cast<int>(links().size()); }
    QAccessibleInterface* child(int index) const override
    {
        const std::vector<QAccessible::Id>& ids = links();
        if (index < 0 || index >= static_cast<int>(ids.size()))
            return nullptr;
        return QAccessible::accessibleInterface(ids[static_cast<std::size_t>(index)]);
    }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        const std::vector<QAccessible::Id>& ids = links();
        for (std::size_t index = 0; index < ids.size(); ++index)
            if (QAccessible::accessibleInterface(ids[index]) == child)
                return static_cast<int>(index);
        return -1;
    }
    QAccessibleInterface* childAt(int x, int y) const override
    {
        // Outside the viewport the offset is -1, which no link contains, so the answer is null.
        // The end is exclusive: a link from 10 to 15 is hit by offsets 10 to 14.
        const int offset = offsetAtPoint({x, y});
        for (int index = 0; index < childCount(); ++index)
            if (auto* link = static_cast<LinkAccessible*>(child(index));
                offset >= link->link().start && offset < link->link().end)
                return link;
        return nullptr;
    }

    // The link child whose text lies at the cursor's selection, if any.
    QAccessibleInterface* linkSelected() const
    {
        const QTextCursor cursor = view()->textCursor();
        for (int index = 0; index < childCount(); ++index)
            if (auto* link = static_cast<LinkAccessible*>(child(index));
                cursor.selectionStart() == link->link().start && cursor.selectionEnd() == link->link().end)
                return link;
        return nullptr;
    }

    void selection(int selectionIndex, int* startOffset, int* endOffset) const override
    {
        const QTextCursor cursor = view()->textCursor();
        *startOffset = *endOffset = 0;
        // A text cursor has at most one selection, so index 0 is the one that can be filled.
        // Another index, or no selection, gives the empty span 0 to 0.
        if (selectionIndex == 0 && cursor.hasSelection()) {
            *startOffset = cursor.selectionStart();
            *endOffset = cursor.selectionEnd();
        }
    }
    int selectionCount() const override { return view()->textCursor().hasSelection() ? 1 : 0; }
    void addSelection(int startOffset, int endOffset) override { setSelection(0, startOffset, endOffset); }
    void removeSelection(int selectionIndex) override
    {
        if (selectionIndex != 0)
            return;
        QTextCursor cursor = view()->textCursor();
        cursor.clearSelection();
        view()->setTextCursor(cursor);
    }
    void setSelection(int selectionIndex, int startOffset, int endOffset) override
    {
        if (selectionIndex != 0)
            return;
        QTextCursor cursor = view()->textCursor();
        // The first position becomes the anchor and the second the caret, so an end before the
        // start selects backwards. textCursor() returns a copy, hence the setTextCursor() that
        // puts the change into the view.
        cursor.setPosition(clamped(startOffset));
        cursor.setPosition(clamped(endOffset), QTextCursor::KeepAnchor);
        view()->setTextCursor(cursor);
    }
    int cursorPosition() const override { return view()->textCursor().position(); }
    void setCursorPosition(int position) override
    {
        QTextCursor cursor = view()->textCursor();
        cursor.setPosition(clamped(position));
        view()->setTextCursor(cursor);
    }
    QString text(int startOffset, int endOffset) const override
    {
        const QString all = view()->readableText();
        const int start = std::clamp(startOffset, 0, static_cast<int>(all.size()));
        // A negative end means the end of the text, and an end before the start gives an empty
        // string. In "Saving", 2 and -1 give "ving", while 4 and 2 become 4 and 4.
        const int end = endOffset < 0 ? static_cast<int>(all.size()) : std::clamp(endOffset, start, static_cast<int>(all.size()));
        return all.mid(start, end - start);
    }
    int characterCount() const override { return static_cast<int>(view()->readableText().size()); }
    QRect characterRect(int offset) const override
    {
        QTextCursor cursor(view()->document());
        cursor.setPosition(clamped(offset));
        const QRect caret = view()->cursorRect(cursor);
        // At the end of the text there is no character to measure, so the rectangle gets the width
        // of a thin caret, 1 pixel.
        const QString character = text(offset, offset + 1);
        const int width = character.isEmpty() ? 1 : view()->fontMetrics().horizontalAdvance(character);
        return {view()->viewport()->mapToGlobal(caret.topLeft()), QSize(width, caret.height())};
    }
    int offsetAtPoint(const QPoint& point) const override
    {
        const QPoint inside = view()->viewport()->mapFromGlobal(point);
        if (!view()->viewport()->rect().contains(inside))
            return -1;
        return view()->cursorForPosition(inside).position();
    }
    void scrollToSubstring(int startIndex, int) override
    {
        QTextCursor cursor(view()->document());
        cursor.setPosition(clamped(startIndex));
        const QRect place = view()->cursorRect(cursor);
        QScrollBar* bar = view()->verticalScrollBar();
        // place is relative to the top of the viewport, so adding its top to the bar's value
        // brings that line to the upper edge. With the bar at 300 and the line at 450 in a
        // viewport 400 high, the bar goes to 750; a line already in view does not move.
        if (place.top() < 0 || place.bottom() > view()->viewport()->height())
            bar->setValue(bar->value() + place.top());
    }
    QString attributes(int, int* startOffset, int* endOffset) const override
    {
        *startOffset = 0;
        *endOffset = characterCount();
        return {};
    }

private:
    // The count itself is allowed, being the position after the last character where a caret may
    // stand. QTextCursor::setPosition() refuses positions out of range, so offsets from a client
    // pass through here first.
    int clamped(int offset) const { return std::clamp(offset, 0, characterCount()); }

    // The link children of the text shown now; those of an earlier text are
    // dropped from the cache.
    const std::vector<QAccessible::Id>& links() const
    {
        // The children are rebuilt when the view's counter has moved on. The start value -1
        // differs from any generation of the view, which counts up from 0, so the first call fills
        // the list too. The returned reference shows new contents after the next rebuild and
        // should not be kept.
        if (m_generation != view()->generation()) {
            forgetLinks();
            for (const HelpTopicView::Link& link : view()->links())
                m_links.push_back(QAccessible::registerAccessibleInterface(new LinkAccessible(view(), link)));
            m_generation = view()->generation();
        }
        return m_links;
    }

    void forgetLinks() const
    {
        // Deleting by id also destroys the LinkAccessible that registerAccessibleInterface()
        // handed to the cache.
        for (const QAccessible::Id id : m_links)
            QAccessible::deleteAccessibleInterface(id);
        m_links.clear();
        m_generation = -1;
    }

    mutable std::vector<QAccessible::Id> m_links;
    mutable int m_generation = -1;
};

QAccessibleInterface* topicInterface(const QString& className, QObject* object)
{
    // Qt asks the factories by class name, so the name is what makes the cast valid. Null leaves
    // the object to other factories.
    if (className == QLatin1String("HelpTopicView") && object && object->isWidgetType())
        return new TopicAccessible(static_cast<HelpTopicView*>(object));
    return nullptr;
}

} // namespace

HelpTopicView::HelpTopicView(QWidget* parent) : QTextBrowser(parent)
{
    // The static initialiser runs once per process, so further views do not install the factory
    // again.
    static const bool installed = [] {
        QAccessible::installFactory(topicInterface);
        return true;
    }();
    (void)installed;
    setOpenLinks(false);
    setOpenExternalLinks(false);
    showDocument(QString(), QString());
    // Tab walks the links by selecting them: the reader hears the one reached.
    connect(this, &QTextEdit::cursorPositionChanged, this, [this] { announceLinkAtCursor(); });
}

void HelpTopicView::showTopic(const QString& title, const QString& bodyHtml)
{
    // The title is plain text and is escaped, while the body is already HTML and goes in as it is.
    // Both are filled in by one arg() call, so a "%2" inside a title is not taken for a
    // placeholder.
    showDocument(QStringLiteral("<h2>%1</h2>\n%2").arg(title.toHtmlEscaped(), bodyHtml), title);
}

void HelpTopicView::clearTopic()
{
    showDocument(QString(), QString());
}

void HelpTopicView::showDocument(const QString& html, const QString& name)
{
    // A new document, not new text in the old one: the old one's changes
    // would reach a screen reader with the document's inner separators.
    const QString before = readableText();
    auto* shown = new QTextDocument(this);
    shown->setDocumentMargin(12);
    shown->setDefaultStyleSheet(QStringLiteral("h2 { color: #1c3d6e; }"
                                               "h3 { color: #1c3d6e; }"
                                               "a { color: #0a58a8; }"
                                               "th { text-align: left; }"));
    // The default style sheet affects only HTML set after it, so it has to be in place before this
    // call.
    shown->setHtml(html);
    connect(shown, &QTextDocument::contentsChanged, this, [this] { ++m_generation; });
    // setHtml() ran before the connection above, so this change of text is counted by hand. It
    // must be counted before the accessibility event below, or a reader answering it would be
    // given the old links.
    ++m_generation;
    setDocument(shown); // the document shown before, a child of this view, goes
    setAccessibleName(name);
    // The change is reported as one replacement at offset 0, the whole old text for the whole new
    // one.
    QAccessibleTextUpdateEvent changed(this, 0, before, readableText());
    QAccessible::updateAccessibility(&changed);
}

QString HelpTopicView::readableText() const
{
    // toPlainText() keeps every position: each separator becomes one "\n".
    return document()->toPlainText();
}

std::vector<HelpTopicView::Link> HelpTopicView::links() const
{
    std::vector<Link> found;
    // Fragment positions are document positions, so the spans fit readableText() without
    // conversion. Links come out in reading order because blocks and fragments are walked in that
    // order.
    for (QTextBlock block = document()->begin(); block.isValid(); block = block.next()) {
        for (auto fragment = block.begin(); !fragment.atEnd(); ++fragment) {
            const QTextFragment part = fragment.fragment();
            const QTextCharFormat format = part.charFormat();
            if (!part.isValid() || !format.isAnchor() || format.anchorHref().isEmpty())
                continue;
            // One link may be written in several fragments (a word in bold inside it).
            if (!found.empty() && found.back().end == part.position() && found.back().href == format.anchorHref()) {
                // For "Save all" with "all" in bold at position 10, the fragments 10 to 15 and 15
                // to 18 become one link from 10 to 18. A new block starts one position further on,
                // so a link is not joined across paragraphs.
                found.back().end += part.length();
                found.back().text += part.text();
                continue;
            }
            found.push_back({part.position(), part.position() + part.length(), part.text(), format.anchorHref()});
        }
    }
    return found;
}

void HelpTopicView::followLink(const QString& href)
{
    emit anchorClicked(QUrl(href));
}

void HelpTopicView::announceLinkAtCursor()
{
    // An ordinary change of caret, or one made while the focus is elsewhere, must not move the
    // reader's focus. The check for an active client also avoids building the link children for
    // nobody.
    if (!hasFocus() || !textCursor().hasSelection() || !QAccessible::isActive())
        return;
    // The cast relies on the factory installed in the constructor, which answers for this class
    // with a TopicAccessible.
    auto* topic = static_cast<TopicAccessible*>(QAccessible::queryAccessibleInterface(this));
    if (QAccessibleInterface* link = topic ? topic->linkSelected() : nullptr) {
        QAccessibleEvent focused(link, QAccessible::Focus);
        QAccessible::updateAccessibility(&focused);
    }
}

#pragma once

#include "core/RecoveryCopy.h"

#include <QObject>
#include <QTimer>

#include <functional>
#include <memory>
#include <string>

class TextArea;

namespace recovery {
class Store;
}

// Keeps the emergency copy of one document window's text while the text is
// modified: written a short pause after typing stops (and now and then while
// it goes on), removed when the text is saved or back as it was. Writing is
// quiet; a copy that cannot be written leaves the document as it is.
class EmergencyCopy : public QObject {
    Q_OBJECT
public:
    // The document's path (empty while it is untitled), the file it last
    // loaded or saved and its format, at the moment of writing; the text
    // comes from memo.
    using Describe = std::function<recovery::Copy()>;

    EmergencyCopy(std::shared_ptr<recovery::Store> store, TextArea& memo, Describe describe);

    // The document was closed by the user's answer: its copy goes.
    void discard();
    // Writes the copy at once (a document just restored from one).
    void writeNow();

private:
    void changed();
    void due();
    // The copy of the text as it is now; nothing is due after it.
    recovery::Copy takeCopy();

    // Shared, so that the session outlives the last document window.
    std::shared_ptr<recovery::Store> m_store;
    TextArea& m_memo;
    Describe m_describe;
    recovery::CopySchedule m_schedule;
    QTimer m_timer;
    // The copy file, named when the first copy is written.
    std::string m_file;
};

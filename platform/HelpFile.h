#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

// The program's help file, apart from the window that shows it.
//
// A help file is UTF-8 XML made of topic elements, optionally inside one
// <helpfile> element that names the window:
//
//   <helpfile title="Wrenlet+ Help">
//   <!-- a comment -->
//   <topic id="file-menu" context="1005" title="File Menu" keywords="file;open">
//     <p>HTML text, with links to other topics: <a href="#saving">Saving</a>.</p>
//   </topic>
//   </helpfile>
//
// Every topic has a unique id (letters, digits, "-", "_", "."), a title and
// a body of HTML written as well-formed XML; the context number (a positive
// integer, unique in the file) and the keywords (separated by ";") are
// optional. A link "#id" leads to the topic of that id. The topic with
// context 1002 is the contents, the topic "using-help" the page on using help.
namespace helpfile {

inline constexpr int kContentsContext = 1002;
inline constexpr char kHelpOnHelpTopic[] = "using-help";
// A help file is small text; anything larger is not one of ours.
inline constexpr qint64 kMaximumFileSize = 4 * 1024 * 1024;

struct Topic {
    QString id;
    std::optional<int> context;
    QString title;
    QStringList keywords;
    QString body; // HTML
};

struct HelpText {
    QString title; // the window's title; may be empty
    std::vector<Topic> topics; // in the order of the file

    const Topic* topicById(const QString& id) const;
    const Topic* topicByContext(int context) const;
};

// The help text of a file, or the reason it cannot be used.
struct ReadResult {
    std::optional<HelpText> text;
    QString error;
    // The bytes read, so that a viewer can tell an unchanged file.
    QByteArray bytes;
};

// Parses the text of a help file; a fault gives an error ("line N: ..."),
// never a crash.
ReadResult parse(const QByteArray& bytes);
// Reads and parses a help file; the error is a message that names the file.
// Only a regular file is read, without waiting on it.
ReadResult read(const QString& path);

} // namespace helpfile

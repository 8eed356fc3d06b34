/*
 * Exercises the rules for a list of recent paths: which paths may enter, in what spelling, in what
 * order and how many stay. Each test passes a plain QStringList to recentlist::add, which changes
 * it in place with the newest path first, and then inspects the result. No list file is read or
 * written here.
 */
#include "app/RecentList.h"

#include "platform/FileName.h"

#include <QDir>

#include <gtest/gtest.h>

// A path the list file cannot hold whole would come back as another file's.
TEST(RecentList, OnlyWhatTheListFileHoldsWholeEntersIt)
{
    const QString longest = QStringLiteral("/") + QString(254, QLatin1Char('a'));
    const QString tooLong = longest + QLatin1Char('a');
    // 255 characters outside the first plane: 510 UTF-16 units, still a fit.
    QString wide = QStringLiteral("/");
    // Counts code points, since QString::size() would count each of these characters as two.
    while (wide.toUcs4().size() < 255)
        wide += QString::fromUcs4(U"\U0001F600", 1);
    const struct {
        const char* name;
        QString path;
        bool enters;
    } cases[] = {
        {"255 characters", longest, true},
        {"256 characters", tooLong, false},
        {"255 characters outside the first plane", wide, true},
        {"a line feed", QStringLiteral("/srv/two\nlines.txt"), false},
        {"a carriage return", QStringLiteral("/srv/two\rlines.txt"), false},
        {"empty", QString(), false},
        // The reader trims a value: the name would lose its blank.
        {"a blank at the end", QStringLiteral("/srv/notes.txt "), false},
        {"a tab at the end", QStringLiteral("/srv/notes.txt\t"), false},
        {"a byte that is not UTF-8", filename::fromBytes("/srv/caf\xe9.txt"), false},
        {"UTF-8 text", filename::fromBytes("/srv/caf\xc3\xa9.txt"), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Starting with one entry lets a refusal show as size 1 with this path still first.
        QStringList list{QStringLiteral("/srv/notes/kept.txt")};
        recentlist::add(list, c.path);
        EXPECT_EQ(list.size(), c.enters ? 2 : 1);
        EXPECT_EQ(list.constFirst() == c.path, c.enters);
        // storable filters a whole list by the same rule; "/b" passes in every case, so the count
        // is 2 or 1.
        EXPECT_EQ(recentlist::storable({c.path, QStringLiteral("/b")}).size(), c.enters ? 2 : 1);
    }
}

TEST(RecentList, ARelativePathEntersOnceAsItsAbsolutePath)
{
    QStringList list;
    recentlist::add(list, QStringLiteral("r/f.txt"));
    // Both spellings resolve against the current folder to one path, so this second add must not
    // leave a duplicate.
    recentlist::add(list, QDir::current().absoluteFilePath(QStringLiteral("r/f.txt")));
    EXPECT_EQ(list, QStringList{QDir::current().absoluteFilePath(QStringLiteral("r/f.txt"))});
}

TEST(RecentList, ThePathAlreadyListedMovesToTheTopAndEightAreKept)
{
    QStringList list;
    for (int i = 1; i <= 9; ++i)
        recentlist::add(list, QStringLiteral("/f%1").arg(i));
    EXPECT_EQ(list.size(), recentlist::kMaxEntries);
    // Nine adds give /f9 down to /f1, and the oldest, /f1, drops off the end.
    EXPECT_EQ(list.constLast(), QStringLiteral("/f2"));
    recentlist::add(list, QStringLiteral("/f5"));
    // /f5 moves up from fifth place while the others keep their order, so nothing is pushed out.
    EXPECT_EQ(list.mid(0, 3), (QStringList{QStringLiteral("/f5"), QStringLiteral("/f9"), QStringLiteral("/f8")}));
    EXPECT_EQ(list.size(), recentlist::kMaxEntries);
}

#include "tests/support/MainWindowFixture.h"

#include "app/TfrmMain.h"
#include "document/TfrmEdit.h"
#include "tests/support/Found.h"

#include <QAction>
#include <QDialog>
#include <QMenu>
#include <QRegularExpression>
#include <QTest>

#include <map>

using dialogs::ModalResult;

namespace {

// The letter after the single "&" of a caption, in lower case; empty when
// the caption has none.
QString acceleratorOf(const QString& caption)
{
    static const QRegularExpression marked(QStringLiteral("(?:^|[^&])(?:&&)*&([^&])"));
    const QRegularExpressionMatch match = marked.match(caption);
    return match.hasMatch() ? match.captured(1).toLower() : QString();
}

// Two items of one menu that share a letter because both captions are given
// so; Alt and the letter moves between them.
bool sharedOnPurpose(const QString& one, const QString& other)
{
    static const std::vector<std::pair<QString, QString>> pairs = {
        {QStringLiteral("&Reopen"), QStringLiteral("P&rinter Setup...")},
    };
    for (const auto& [first, second] : pairs)
        if ((one == first && other == second) || (one == second && other == first))
            return true;
    return false;
}

// Every item of every menu under owner that has no letter, or a letter
// another item of its menu has, as "menu: caption" lines.
QStringList acceleratorFaults(const QObject& owner)
{
    QStringList faults;
    for (const QMenu* menu : owner.findChildren<QMenu*>()) {
        std::map<QString, QString> taken;
        for (const QAction* action : menu->actions()) {
            // A recent or favourite file's caption is its path and nothing else.
            const QString name = action->objectName();
            if (action->isSeparator() || name.startsWith(QLatin1String("mniMRU")) ||
                name.startsWith(QLatin1String("mniFav0")))
                continue;
            const QString where = menu->objectName() + QStringLiteral(": ") + action->text();
            const QString letter = acceleratorOf(action->text());
            if (letter.isEmpty()) {
                faults << where + QStringLiteral(" (no letter)");
                continue;
            }
            const auto [found, fresh] = taken.emplace(letter, action->text());
            if (!fresh && !sharedOnPurpose(found->second, action->text()))
                faults << where + QStringLiteral(" (letter of ") + found->second + QLatin1Char(')');
        }
    }
    return faults;
}

} // namespace

TEST_F(MainWindowFixture, EveryMenuItemHasItsOwnAcceleratorLetter)
{
    start();
    // Two document windows fill the Window menu's list.
    found::action(main(), "mniNew")->trigger();
    processEvents();
    // The pop-up menu is made when it is first asked for.
    auto* text = activeDocument()->findChild<QWidget*>(QStringLiteral("mmoMemo"));
    QTest::keyClick(text, Qt::Key_F10, Qt::ShiftModifier);
    auto* popup = activeDocument()->findChild<QMenu*>(QStringLiteral("pumPopup"));
    ASSERT_NE(popup, nullptr);
    popup->close();
    EXPECT_EQ(acceleratorFaults(main()).join(QStringLiteral("; ")).toStdString(), "");

    m_dialogs.answerModal([&](QDialog& preferences) {
        EXPECT_EQ(acceleratorFaults(preferences).join(QStringLiteral("; ")).toStdString(), "");
        return ModalResult::Rejected;
    });
    found::action(main(), "mniTools")->trigger();
}

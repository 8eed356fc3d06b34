/*
 * Builds a dialog of buttons whose captions mark accelerator letters, sends it Alt plus a letter,
 * and compares clicks, checked state and focus. The fixture counts clicks by caption, so a test
 * can tell one click from two, or from one that arrives late.
 */
#include "tests/support/WrenletFixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

namespace {

// A dialog of buttons with accelerators, shown and active, each counting its clicks.
class ButtonAccelerators : public WrenletFixture {
protected:
    void SetUp() override
    {
        WrenletFixture::SetUp();
        m_dialog = new QDialog;
        auto* layout = new QVBoxLayout(m_dialog);
        // Order matters, as SetUp disables the third entry by its index. Two captions share the
        // letter S on purpose, to make that accelerator ambiguous.
        for (const char* caption : {"&Replace All", "Match &case", "&Disabled", "&Same", "&Second", "&Find Next"}) {
            auto* button = QString::fromLatin1(caption).startsWith(QLatin1String("Match"))
                               ? static_cast<QAbstractButton*>(new QCheckBox(QString::fromLatin1(caption)))
                               : new QPushButton(QString::fromLatin1(caption));
            layout->addWidget(button);
            // The key is the caption with its ampersand, so counts are read with "&Find Next", not
            // "Find Next".
            QObject::connect(button, &QAbstractButton::clicked, [this, button] { ++m_clicks[button->text()]; });
            m_buttons << button;
        }
        m_buttons[2]->setEnabled(false);
        m_dialog->show();
        QApplication::setActiveWindow(m_dialog);
        // Accelerators work only in an active window. A failure here is fatal, so the test body
        // does not run.
        ASSERT_TRUE(QTest::qWaitForWindowActive(m_dialog));
    }

    QAbstractButton* button(const char* caption) const
    {
        for (QAbstractButton* each : m_buttons)
            if (each->text() == QLatin1String(caption))
                return each;
        ADD_FAILURE() << "no button " << caption;
        return nullptr;
    }

    QDialog* m_dialog = nullptr;
    QList<QAbstractButton*> m_buttons;
    // A button never clicked has no entry, and value() then gives 0.
    QHash<QString, int> m_clicks;
};

TEST_F(ButtonAccelerators, ALetterPressesItsButtonBeforeTheKeyIsDone)
{
    // No events run between the key and the checks: the click came with the key.
    QTest::keyClick(m_dialog, Qt::Key_R, Qt::AltModifier);
    EXPECT_EQ(m_clicks.value("&Replace All"), 1);
    EXPECT_FALSE(button("&Replace All")->isDown());

    QTest::keyClick(m_dialog, Qt::Key_C, Qt::AltModifier);
    EXPECT_TRUE(button("Match &case")->isChecked());
    EXPECT_TRUE(button("Match &case")->hasFocus()) << "a check box takes the focus as Qt gives it";
    QTest::keyClick(m_dialog, Qt::Key_C, Qt::AltModifier);
    EXPECT_FALSE(button("Match &case")->isChecked());

    // Each press is a click of its own.
    QTest::keyClick(m_dialog, Qt::Key_F, Qt::AltModifier);
    QTest::keyClick(m_dialog, Qt::Key_F, Qt::AltModifier);
    EXPECT_EQ(m_clicks.value("&Find Next"), 2);

    // Nothing else comes later, from Qt's own animated press.
    QTest::qWait(150);
    // A second, delayed click would have made this 2.
    EXPECT_EQ(m_clicks.value("&Replace All"), 1);
    EXPECT_EQ(m_clicks.value("&Find Next"), 2);
}

TEST_F(ButtonAccelerators, ADisabledButtonStaysUnpressedAndASharedLetterOnlyMovesTheFocus)
{
    // Alt+D has one owner but it is disabled, while Alt+S has two enabled owners, so neither key
    // may click.
    QTest::keyClick(m_dialog, Qt::Key_D, Qt::AltModifier);
    QTest::keyClick(m_dialog, Qt::Key_S, Qt::AltModifier);
    QTest::qWait(150);
    EXPECT_EQ(m_clicks.value("&Disabled"), 0);
    EXPECT_EQ(m_clicks.value("&Same") + m_clicks.value("&Second"), 0);
    // Either owner of the shared letter may have the focus; the test does not fix which.
    EXPECT_TRUE(button("&Same")->hasFocus() || button("&Second")->hasFocus());
}

} // namespace

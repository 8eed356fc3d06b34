#include "MainWindowFixture.h"

#include "FindDialog.h"
#include "ReplaceDialog.h"
#include "TextArea.h"
#include "TfrmEdit.h"
#include "TfrmMain.h"
#include "TopmostBand.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

using dialogs::Button;

namespace {

class FindReplace : public MainWindowFixture {
protected:
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        start();
        edit = activeDocument();
    }
    void setText(const QString& text, int caret = 0)
    {
        edit->memo()->setPlainText(text);
        edit->memo()->setSelection(caret, 0);
    }
    int selectionStart() const { return edit->memo()->selectionStart(); }
    std::string lastMessage() const
    {
        const auto messages = m_dialogs.messages();
        return messages.empty() ? std::string() : messages.back().text.toStdString();
    }

    TfrmEdit* edit = nullptr;
};

} // namespace

TEST_F(FindReplace, FindNextWalksTheOccurrencesAndReportsTheEnd)
{
    setText("one two one");
    edit->btnFindClick();
    EXPECT_TRUE(edit->dlgFind->isVisible());
    edit->dlgFind->setFindText("one");
    edit->Find(TfrmEdit::FindSender::FindDialog);
    EXPECT_EQ(selectionStart(), 0);
    EXPECT_EQ(edit->memo()->selectionLength(), 3);
    edit->mniFindNextClick();
    EXPECT_EQ(selectionStart(), 8);
    m_dialogs.answerMessage(Button::Ok);
    edit->mniFindNextClick();
    EXPECT_EQ(lastMessage(), "Wrenlet+\r----------------\rCannot find \"one\".");
    EXPECT_EQ(m_dialogs.messages().back().kind, dialogs::MessageKind::Information);
    EXPECT_EQ(m_dialogs.messages().back().caption, "Information");
    EXPECT_FALSE(edit->dlgFind->isVisible());
    EXPECT_EQ(selectionStart(), 8) << "nothing found leaves the selection";
}

TEST_F(FindReplace, SearchCases)
{
    struct Case {
        const char* text;
        int caret;
        const char* search;
        bool up, matchCase, wholeWord;
        int expected; // -1: not found
    };
    const Case cases[] = {
        {"one two one", 11, "one", true, false, false, 8},
        {"one two one", 8, "one", true, false, false, 0},
        {"one two one", 0, "ONE", false, false, false, 0},
        {"one two one", 0, "ONE", false, true, false, -1},
        {"catalog cat", 0, "cat", false, false, true, 8},
        {"cat dog cat", 0, "cat", false, false, true, 8},
        {" cat1 cat", 0, "cat", false, false, true, 6},
        {" cat-dog", 0, "cat", false, false, true, 1},
        {"caf\u00e9 CAF\u00c9", 0, "CAF\u00c9", false, false, false, 0},
        {"caf\u00e9", 0, "CAF\u00c9", false, true, false, -1},
    };
    for (const Case& c : cases) {
        setText(QString::fromUtf8(c.text), c.caret);
        edit->dlgFind->setFindText(QString::fromUtf8(c.search));
        find::FindOptions options;
        options.direction = c.up ? find::Direction::Up : find::Direction::Down;
        options.caseMatch = c.matchCase ? find::CaseMatch::MatchCase : find::CaseMatch::IgnoreCase;
        options.wordMatch = c.wholeWord ? find::WordMatch::WholeWord : find::WordMatch::AnyText;
        edit->dlgFind->setOptions(options);
        if (c.expected < 0)
            m_dialogs.answerMessage(Button::Ok);
        edit->Find(TfrmEdit::FindSender::FindDialog);
        if (c.expected >= 0) {
            EXPECT_EQ(selectionStart(), c.expected) << c.text << " / " << c.search;
        } else {
            EXPECT_EQ(lastMessage(), "Wrenlet+\r----------------\rCannot find \"" + std::string(c.search) + "\".") << c.text;
        }
    }
}

TEST_F(FindReplace, FindNextBeforeAnySearchReportsTheEmptySearch)
{
    setText("text");
    m_dialogs.answerMessage(Button::Ok);
    edit->mniFindNextClick();
    EXPECT_EQ(lastMessage(), "Wrenlet+\r----------------\rCannot find \"\".");
}

TEST_F(FindReplace, ReplaceReplacesTheSelectedOccurrenceAndSelectsTheNext)
{
    setText("ONE two one");
    edit->memo()->setSelection(0, 3);
    edit->mniReplaceClick();
    edit->dlgReplace->setTexts("one", "1");
    edit->dlgReplace->chkMatchCase->setChecked(true);
    edit->Replace(ReplaceDialog::Mode::ReplaceOne);
    EXPECT_EQ(edit->memo()->text(), "1 two one");
    EXPECT_EQ(selectionStart(), 6);
    EXPECT_EQ(edit->memo()->selectionLength(), 3);
    EXPECT_EQ(edit->pnlModified->text(), " Modified");

    // The last one: replaced, then the plain box, and the dialog closes.
    m_dialogs.answerMessage(Button::Ok);
    edit->Replace(ReplaceDialog::Mode::ReplaceOne);
    EXPECT_EQ(edit->memo()->text(), "1 two 1");
    ASSERT_FALSE(m_dialogs.messages().empty());
    EXPECT_EQ(m_dialogs.messages().back().kind, dialogs::MessageKind::Plain);
    EXPECT_EQ(m_dialogs.messages().back().caption, "wrenlet");
    EXPECT_EQ(lastMessage(), "Wrenlet+\r----------------\rCannot find \"one\".");
    EXPECT_FALSE(edit->dlgReplace->isVisible());
}

TEST_F(FindReplace, ReplaceAllIsOneStepAndShowsNothing)
{
    setText("a a");
    edit->dlgReplace->setTexts("a", "aa");
    edit->Replace(ReplaceDialog::Mode::ReplaceAll);
    EXPECT_EQ(edit->memo()->text(), "aa aa");
    EXPECT_TRUE(m_dialogs.messages().empty());
    edit->memo()->undo();
    EXPECT_EQ(edit->memo()->text(), "a a") << "one undo step takes every replacement back";
}

TEST_F(FindReplace, ReplaceAllStopsAtTheCapacity)
{
    // 32,750 bytes; each replacement adds two, so four fit and the fifth does not.
    setText(QString(32740, QLatin1Char('x')) + QStringLiteral(" b b b b b"));
    edit->dlgReplace->setTexts("b", "bbb");
    edit->Replace(ReplaceDialog::Mode::ReplaceAll);
    EXPECT_EQ(edit->memo()->byteSize(), 32758u);
    EXPECT_EQ(edit->memo()->text().count(QStringLiteral("bbb")), 4);
}

TEST_F(FindReplace, FindFromTheReplaceDialogClosesOnlyTheFindDialog)
{
    setText("nothing here");
    edit->btnFindClick();
    edit->mniReplaceClick();
    edit->dlgReplace->setTexts("absent", "");
    m_dialogs.answerMessage(Button::Ok);
    edit->Find(TfrmEdit::FindSender::ReplaceDialog);
    EXPECT_EQ(lastMessage(), "Wrenlet+\r----------------\rCannot find \"absent\".");
    EXPECT_FALSE(edit->dlgFind->isVisible());
    EXPECT_TRUE(edit->dlgReplace->isVisible());
}

TEST_F(FindReplace, StayOnTopIsOutWhileTheDialogsAreInUse)
{
    main().mniStayOnTopClick();
    setText("one two");
    edit->btnFindClick();
    EXPECT_FALSE(topmostband::isSet(&main()));
    edit->dlgFind->setFindText("two");
    edit->Find(TfrmEdit::FindSender::FindDialog);
    EXPECT_FALSE(topmostband::isSet(&main())) << "a successful find does not restore it";
    m_dialogs.answerMessage(Button::Ok);
    edit->Find(TfrmEdit::FindSender::FindDialog);
    EXPECT_TRUE(topmostband::isSet(&main())) << "after its message it does";
}

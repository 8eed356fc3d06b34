#include "MainWindowFixture.h"

#include "ProfileFile.h"
#include "SpeedBar.h"
#include "TextArea.h"
#include "TfrmEdit.h"
#include "TfrmMain.h"

#include <filesystem>

namespace {

const SpeedBar::Options kExplore = SpeedBar::AllowDrag | SpeedBar::FlatButtons;
const SpeedBar::Options kStandard = SpeedBar::AllowDrag;

} // namespace

TEST_F(MainWindowFixture, TheEditBarStyleReachesEveryWindowAndTheNextOne)
{
    start();
    TfrmEdit* first = activeDocument();
    TfrmEdit* second = main().NewChild();
    processEvents();
    second->mniEStandardClick();
    EXPECT_EQ(first->editBar()->options(), kStandard);
    EXPECT_EQ(second->editBar()->options(), kStandard);
    EXPECT_TRUE(second->mniEStandard->isChecked());
    // Only the clicked window's menu moves its mark.
    EXPECT_TRUE(first->mniEExplore->isChecked());
    EXPECT_FALSE(first->mniEStandard->isChecked());
    ProfileFile stored(settingsFile());
    EXPECT_EQ(stored.readString("Edit Form", "barEdit_Options", ""), "[sbAllowDrag]");
    EXPECT_EQ(stored.readString("Edit Form", "mniEExplore_Checked", ""), "False");
    EXPECT_EQ(stored.readString("Edit Form", "mniEStandard_Checked", ""), "True");
    // The other window's IExplorer item is already checked: choosing it does nothing.
    first->mniEExploreClick();
    EXPECT_EQ(second->editBar()->options(), kStandard);

    TfrmEdit* third = main().NewChild();
    EXPECT_EQ(third->editBar()->options(), kStandard);
    EXPECT_TRUE(third->mniEStandard->isChecked());
    EXPECT_FALSE(third->mniEExplore->isChecked());
}

TEST_F(MainWindowFixture, ChoosingTheCheckedEditStyleWritesNothing)
{
    start();
    activeDocument()->mniEExploreClick();
    EXPECT_FALSE(std::filesystem::exists(settingsFile()));
    EXPECT_EQ(activeDocument()->editBar()->options(), kExplore);
}

TEST_F(MainWindowFixture, TheMainBarStyleFromADocumentWindow)
{
    start();
    TfrmEdit* document = activeDocument();
    document->mniMStandardClick();
    EXPECT_EQ(main().barTool->options(), kStandard);
    EXPECT_TRUE(main().mniStandard->isChecked());
    EXPECT_FALSE(main().mniExplore->isChecked());
    EXPECT_TRUE(document->mniMStandard->isChecked());
    // Nothing is written at once; the windows' storages keep it when they close.
    EXPECT_FALSE(std::filesystem::exists(settingsFile()));
    closeMain();
    ProfileFile stored(settingsFile());
    EXPECT_EQ(stored.readString("Main Form", "barTool_Options", ""), "[sbAllowDrag]");
    EXPECT_EQ(stored.readString("Edit Form", "mniMStandard_Checked", ""), "True");
}

TEST_F(MainWindowFixture, TheMainBarStyleFromTheMainMenuShowsInNewDocumentWindows)
{
    start();
    main().mniStandardClick();
    TfrmEdit* document = main().NewChild();
    EXPECT_TRUE(document->mniMStandard->isChecked());
    EXPECT_FALSE(document->mniMExplore->isChecked());
}

TEST_F(MainWindowFixture, TheEditButtonsFollowTheMenuItems)
{
    start();
    TfrmEdit* document = activeDocument();
    for (SpeedItem* button : {document->btnCut, document->btnCopy, document->btnDelete, document->btnFind,
                              document->btnReplace, document->btnSelectAll})
        EXPECT_FALSE(button->isEnabled()) << button->name().toStdString();
    document->memo()->setPlainText("some text");
    document->memo()->setSelection(0, 4);
    EXPECT_FALSE(document->btnCut->isEnabled()) << "a selection is noticed at the next click or change";
    document->SetEditItems();
    for (SpeedItem* button : {document->btnCut, document->btnCopy, document->btnDelete, document->btnFind,
                              document->btnReplace, document->btnSelectAll})
        EXPECT_TRUE(button->isEnabled()) << button->name().toStdString();
    EXPECT_EQ(document->btnSpell->hint(), "Spell Check|");
    EXPECT_EQ(document->btnSpell->action()->toolTip(), "Spell Check");
}

TEST_F(MainWindowFixture, TheEditBarLayoutSurvivesTheWindow)
{
    start();
    TfrmEdit* document = activeDocument();
    document->btnSpell->setVisible(false);
    document->editBar()->setPosition(SpeedBar::Bottom);
    document->btnCenter->click();
    document->closeHostWindow();
    processEvents();
    ProfileFile stored(settingsFile());
    EXPECT_EQ(stored.readString("TfrmEditbarEdit", "Position", ""), "2");
    EXPECT_EQ(stored.readString("TfrmEditbarEdit", "Count", ""), "17");
    EXPECT_EQ(stored.readString("Edit Form", "mmoMemo_Alignment", ""), "taCenter");
    EXPECT_EQ(stored.readString("Edit Form", "btnCenter_Down", ""), "True");
    EXPECT_EQ(stored.readString("Edit Form", "mniCenter_Checked", ""), "True");
    TfrmEdit* next = main().NewChild();
    processEvents();
    EXPECT_FALSE(next->btnSpell->isVisible());
    EXPECT_EQ(next->editBar()->position(), SpeedBar::Bottom);
    EXPECT_EQ(next->memo()->alignment(), TextArea::Alignment::Center);
    EXPECT_TRUE(next->btnCenter->isDown());
    EXPECT_TRUE(next->mniCenter->isChecked());
    EXPECT_FALSE(next->mniLeft->isChecked());
}

#include "tests/support/MainWindowFixture.h"

#include "app/TfrmAbout.h"
#include "app/TfrmMain.h"
#include "document/TfrmEdit.h"
#include "platform/FormStorage.h"
#include "platform/SpeedBar.h"
#include "platform/SpeedBarCustomizeDialog.h"
#include "preferences/TfrmTools.h"
#include "tests/support/ThemePalette.h"

#include <QCoreApplication>
#include <QHeaderView>
#include <QListWidget>
#include <QProcess>
#include <QScreen>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>

#include <string>

namespace {

// Set for the run of this test program in which the first window is checked
// on a screen at scale 2.
constexpr char kScaledRunVariable[] = "WRENLET_SIZES_SCALED_RUN";

// Every captioned button of window that the style would draw with less room
// than it asks for (and so cut its caption): "name: size < wanted" each; and
// each bar too short for its buttons, which hides some behind its arrow.
std::string cutButtons(const QWidget& window)
{
    std::string cut;
    for (const SpeedBar* bar : window.findChildren<SpeedBar*>())
        for (const QToolButton* arrow : bar->findChildren<QToolButton*>(QStringLiteral("qt_toolbar_ext_button")))
            if (arrow->isVisible())
                cut += bar->name().toStdString() + " hides buttons; ";
    for (const QToolButton* button : window.findChildren<QToolButton*>()) {
        if (!button->isVisible() || button->toolButtonStyle() == Qt::ToolButtonIconOnly || button->text().isEmpty())
            continue;
        const QSize wanted = button->sizeHint();
        if (button->width() < wanted.width() || button->height() < wanted.height())
            cut += button->text().toStdString() + ": " + std::to_string(button->width()) + "x" +
                   std::to_string(button->height()) + " < " + std::to_string(wanted.width()) + "x" +
                   std::to_string(wanted.height()) + "; ";
    }
    return cut;
}

// The tabs of the notebook that do not show whole in its width, or "scroll
// buttons" when the bar offers its scroll arrows.
std::string hiddenTabs(const QTabWidget& notebook)
{
    const QTabBar* tabs = notebook.tabBar();
    std::string hidden;
    for (const QToolButton* arrow : tabs->findChildren<QToolButton*>())
        if (arrow->isVisible())
            hidden += "scroll buttons; ";
    for (int tab = 0; tab < tabs->count(); ++tab) {
        const QRect place = tabs->tabRect(tab).translated(tabs->mapTo(&notebook, QPoint(0, 0)));
        const int text = tabs->fontMetrics().size(Qt::TextShowMnemonic, tabs->tabText(tab)).width();
        if (!notebook.rect().contains(place) || place.width() < text)
            hidden += tabs->tabText(tab).toStdString() + "; ";
    }
    return hidden;
}

// The captions of the customise dialog's button list, category by category,
// that are wider than the column showing them.
std::string cutCaptions(SpeedBarCustomizeDialog& dialog)
{
    auto* categories = dialog.findChild<QListWidget*>(QStringLiteral("lstCategories"));
    auto* buttons = dialog.findChild<QTreeWidget*>(QStringLiteral("lstButtons"));
    std::string cut;
    for (int category = 0; category < categories->count(); ++category) {
        categories->setCurrentRow(category);
        QCoreApplication::processEvents();
        const int column = buttons->header()->sectionSize(0);
        for (int row = 0; row < buttons->topLevelItemCount(); ++row) {
            const QString caption = buttons->topLevelItem(row)->text(0);
            const int needed = buttons->fontMetrics().horizontalAdvance(caption) + buttons->iconSize().width();
            if (needed > column)
                cut += caption.toStdString() + " (" + std::to_string(needed) + " > " + std::to_string(column) + "); ";
        }
    }
    return cut;
}

using Sizes = MainWindowFixture;

} // namespace

TEST_F(Sizes, NothingIsCutInTheLightStyleOrInADarkOneWithLargerText)
{
    TfrmMain& window = start();
    const struct {
        const char* name;
        QPalette palette;
        double fontScale;
    } styles[] = {
        {"light", themepalette::light(), 1.0},
        {"dark", themepalette::dark(), 1.0},
        {"dark, text half as large again", themepalette::dark(), 1.5},
        {"dark, text twice as large", themepalette::dark(), 2.0},
    };
    for (const auto& style : styles) {
        SCOPED_TRACE(style.name);
        const themepalette::Scope scope(style.palette, style.fontScale);
        processEvents();

        TfrmAbout about(&window);
        about.show();
        processEvents();
        EXPECT_EQ(cutButtons(about), "") << "About";
        about.close();

        TfrmTools tools(window, &window);
        tools.show();
        processEvents();
        EXPECT_EQ(hiddenTabs(*found::child<QTabWidget>(tools, "nbkTools")), "") << "Preferences";
        for (int page = 0; page < found::child<QTabWidget>(tools, "nbkTools")->count(); ++page) {
            found::child<QTabWidget>(tools, "nbkTools")->setCurrentIndex(page);
            processEvents();
            EXPECT_EQ(cutButtons(tools), "") << "Preferences, page " << page;
        }
        // Editing a filter brings its widest captions: Cancel, Update, Delete.
        tools.mniFiltersClick();
        found::child<QListWidget>(tools, "lstFilters")->item(1)->setSelected(true);
        found::child<SpeedItem>(tools, "btnEdit")->click();
        processEvents();
        EXPECT_EQ(found::child<SpeedItem>(tools, "btnAdd")->buttonCaption().toStdString(), "Update");
        EXPECT_EQ(cutButtons(tools), "") << "Preferences, editing a filter";
        tools.close();

        for (SpeedBar* bar : {window.findChild<SpeedBar*>(QStringLiteral("barTool")), found::child<SpeedBar>(activeDocument(), "barEdit")}) {
            SpeedBarCustomizeDialog customize(*bar);
            customize.show();
            processEvents();
            EXPECT_EQ(cutCaptions(customize), "") << bar->name().toStdString();
        }
    }
}

TEST_F(Sizes, ABarsButtonsTakeTheRoomTheirCaptionsNeedWhenTheFontGrowsLater)
{
    TfrmAbout about;
    about.show();
    processEvents();
    const themepalette::Scope scope(themepalette::dark(), 2.0);
    processEvents();
    EXPECT_EQ(cutButtons(about), "");
    // What is stored stays the design size.
    EXPECT_EQ(about.findChild<SpeedBar*>(QStringLiteral("barAbout"))->buttonSize(), QSize(44, 44));
}

TEST_F(Sizes, TheFirstWindowKeepsItsPlaceOnALargeScreenAndFitsAScaledOne)
{
    TfrmMain& window = start();
    EXPECT_EQ(window.normalGeometry(), QRect(51, 109, 640, 466));

    // The offscreen screen, large enough for the design place, is half as large at scale 2.
    QProcess scaled;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(kScaledRunVariable), QStringLiteral("1"));
    environment.insert(QStringLiteral("QT_SCALE_FACTOR"), QStringLiteral("2"));
    scaled.setProcessEnvironment(environment);
    scaled.setProcessChannelMode(QProcess::MergedChannels);
    scaled.start(QCoreApplication::applicationFilePath(),
                 {QStringLiteral("--gtest_filter=Sizes.DISABLED_FirstWindowOnAScreenAtScaleTwo"),
                  QStringLiteral("--gtest_also_run_disabled_tests")});
    ASSERT_TRUE(scaled.waitForFinished(60000));
    const std::string printed = QString::fromLocal8Bit(scaled.readAll()).toStdString();
    EXPECT_EQ(scaled.exitCode(), 0) << printed;
    EXPECT_NE(printed.find("[  PASSED  ] 1 test"), std::string::npos) << printed;
}

// The half of the test above that runs at scale 2, in a process of its own.
TEST_F(Sizes, DISABLED_FirstWindowOnAScreenAtScaleTwo)
{
    if (!qEnvironmentVariableIsSet(kScaledRunVariable))
        GTEST_SKIP() << "runs inside TheFirstWindowKeepsItsPlaceOnALargeScreenAndFitsAScaledOne";
    ASSERT_EQ(qApp->devicePixelRatio(), 2.0);
    TfrmMain& window = start();
    const QRect available = window.screen()->availableGeometry();
    const QRect outer = window.normalGeometry().marginsAdded(FormStorage::kFrameAllowance);
    EXPECT_TRUE(available.contains(outer)) << "screen " << available.width() << "x" << available.height()
                                           << ", window from " << outer.left() << "," << outer.top() << " to "
                                           << outer.right() << "," << outer.bottom();
}

/*
 * Checks that the application's proxy style hands out the standard icons of its base style, but
 * makes each tested one once and shares it. Looks are compared pixel by pixel with a separately
 * created plain style, and sharing through QIcon::cacheKey(), which stays equal for copies of one
 * icon. A palette change has to end the sharing, as the icons may depend on its colours.
 */
#include "platform/SharedStyle.h"

#include "tests/support/WrenletFixture.h"

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QProxyStyle>
#include <QStyle>
#include <QStyleFactory>

#include <algorithm>
#include <memory>

namespace {

using SharedStyle = WrenletFixture;

// The icons every window asks for at start, as the plain style makes them.
const QStyle::StandardPixmap kAtStart[] = {QStyle::SP_ToolBarHorizontalExtensionButton,
                                           QStyle::SP_ToolBarVerticalExtensionButton, QStyle::SP_TitleBarMaxButton,
                                           QStyle::SP_TitleBarCloseButton};

// Sizes are sorted first because the two icons may list them in a different order. Two icons
// without any size count as different, so a pair of empty icons cannot pass the test.
bool sameIcon(const QIcon& one, const QIcon& other)
{
    const auto sorted = [](QList<QSize> sizes) {
        std::sort(sizes.begin(), sizes.end(), [](QSize a, QSize b) { return a.width() < b.width(); });
        return sizes;
    };
    if (sorted(one.availableSizes()) != sorted(other.availableSizes()) || one.availableSizes().isEmpty())
        return false;
    const auto pixels = [](const QIcon& icon, QSize size) {
        // One common format, so that a different storage format does not make equal pictures
        // unequal.
        return icon.pixmap(size).toImage().convertToFormat(QImage::Format_ARGB32);
    };
    for (const QSize size : one.availableSizes())
        if (pixels(one, size) != pixels(other, size))
            return false;
    return true;
}

TEST_F(SharedStyle, TheStandardIconsAreTheStylesOwnMadeOnceForEveryWindow)
{
    const auto* proxy = qobject_cast<QProxyStyle*>(QApplication::style());
    ASSERT_NE(proxy, nullptr) << "the application's style is shared";
    ASSERT_EQ(sharedstyle::styleName(), proxy->baseStyle()->name());
    // The factory gives the new style to the caller, hence the unique_ptr.
    const std::unique_ptr<QStyle> plain(QStyleFactory::create(sharedstyle::styleName()));
    for (const Qt::LayoutDirection direction : {Qt::LeftToRight, Qt::RightToLeft}) {
        QWidget widget;
        widget.setLayoutDirection(direction);
        for (const QStyle::StandardPixmap icon : kAtStart) {
            SCOPED_TRACE(std::to_string(int(icon)) + (direction == Qt::RightToLeft ? " right to left" : ""));
            const QIcon shared = QApplication::style()->standardIcon(icon, nullptr, &widget);
            EXPECT_TRUE(sameIcon(shared, plain->standardIcon(icon, nullptr, &widget)));

            // A second request must bring the same key; equal pixels alone would not show that the
            // icon was reused.
            EXPECT_EQ(QApplication::style()->standardIcon(icon, nullptr, &widget).cacheKey(), shared.cacheKey());
        }
    }

    // Two window frames show the one icon.
    QMdiArea area;
    QMdiSubWindow* first = area.addSubWindow(new QWidget);
    QMdiSubWindow* second = area.addSubWindow(new QWidget);
    const auto iconsOf = [](QMdiSubWindow* window) {
        QList<qint64> keys;
        for (const QAction* action : window->systemMenu()->actions())
            if (!action->icon().isNull())
                keys << action->icon().cacheKey();
        return keys;
    };
    // Two empty lists would be equal, so the menu must have icons for the comparison to mean
    // anything.
    EXPECT_FALSE(iconsOf(first).isEmpty());
    EXPECT_EQ(iconsOf(first), iconsOf(second));
}

TEST_F(SharedStyle, ANewPaletteMakesTheIconsAnew)
{
    const qint64 before = QApplication::style()->standardIcon(QStyle::SP_MessageBoxWarning).cacheKey();
    const QPalette saved = QApplication::palette();
    QPalette changed = saved;
    changed.setColor(QPalette::ButtonText, Qt::red);
    QApplication::setPalette(changed);
    EXPECT_NE(QApplication::style()->standardIcon(QStyle::SP_MessageBoxWarning).cacheKey(), before);
    // The palette belongs to the whole application, so it is put back for the tests that follow.
    QApplication::setPalette(saved);
}

} // namespace

/*
 * Checks the arithmetic that turns stored window rectangles into usable ones. parseRect reads the
 * stored text, fittedToScreens keeps a restored window reachable, and withinArea moves a window
 * wholly inside one area. The cases are tables of input and expected result, with no window shown.
 */
#include "platform/FormStorage.h"

#include <gtest/gtest.h>

TEST(FormPlacement, AStoredPlaceIsFittedToTheScreenItIsOn)
{
    const QRect left(0, 0, 1920, 1050);
    const QRect right(1920, 0, 1280, 1024);
    // A window off every screen goes to the first one and may hang over its edge. Far right and
    // below, 100 pixels of width and 33 of height stay visible: 1920 - 100 = 1820 and 1050 - 33 =
    // 1017. Off to the left, a width of 400 gives x = 100 - 400 = -300. The top edge never goes
    // above the screen, and the smallest size is 200 by 120.
    const struct {
        const char* name;
        QRect stored;
        QRect fitted;
    } cases[] = {
        {"on the screen: kept", QRect(100, 80, 640, 480), QRect(100, 80, 640, 480)},
        {"on the second screen: kept there", QRect(2000, 100, 800, 600), QRect(2000, 100, 800, 600)},
        {"larger than every screen", QRect(0, 0, 99999999, 99999999), QRect(0, 0, 1920, 1050)},
        {"far off to the right and below", QRect(50000, 40000, 300, 200), QRect(1820, 1017, 300, 200)},
        {"title bar above the screen", QRect(200, -500, 400, 300), QRect(200, 0, 400, 300)},
        {"off to the left, a grip kept on the screen", QRect(-5000, 10, 400, 300), QRect(-300, 10, 400, 300)},
        {"too small to use", QRect(10, 10, 5, 5), QRect(10, 10, 200, 120)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(FormStorage::fittedToScreens(c.stored, {left, right}), c.fitted);
    }
}

TEST(FormPlacement, AWindowIsMovedAndShrunkWhollyIntoTheArea)
{
    // The area of a 1280 by 1024 screen at scale 2, less a panel at the top.
    const QRect area(0, 20, 640, 492);
    // The area ends at x = 640 and y = 20 + 492 = 512, so a 300 by 200 window moves to 640 - 300 =
    // 340 and 512 - 200 = 312.
    const struct {
        const char* name;
        QRect outer;
        QSize minimum;
        QRect fitted;
    } cases[] = {
        {"inside: kept", QRect(10, 30, 300, 200), {}, QRect(10, 30, 300, 200)},
        {"off the right and bottom edges: moved in", QRect(400, 400, 300, 200), {}, QRect(340, 312, 300, 200)},
        {"larger than the area: shrunk to it", QRect(47, 77, 648, 502), {}, QRect(0, 20, 640, 492)},
        {"above and left of it: moved in", QRect(-50, -50, 100, 100), {}, QRect(0, 20, 100, 100)},
        {"a minimum larger than the area wins", QRect(0, 20, 100, 100), QSize(700, 50), QRect(0, 20, 700, 100)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(FormStorage::withinArea(c.outer, area, c.minimum), c.fitted);
    }
}

TEST(FormPlacement, StoredRectanglesAtTheEdgesOfTheNumbersStayWindows)
{
    // The text holds left, top, right and bottom, so 10,20,110,220 is 100 wide and 200 high. Sizes
    // are capped at QWIDGETSIZE_MAX; the full int range spans 4294967295, which an int cannot
    // hold. Equal left and right edges are refused.
    const struct {
        const char* text;
        bool valid;
        QRect rect;
    } cases[] = {
        {"10,20,110,220", true, QRect(10, 20, 100, 200)},
        {"0,0,99999999,99999999", true, QRect(0, 0, QWIDGETSIZE_MAX, QWIDGETSIZE_MAX)},
        {"-2147483648,-2147483648,2147483647,2147483647", true,
         QRect(-2147483648, -2147483648, QWIDGETSIZE_MAX, QWIDGETSIZE_MAX)},
        {"2147483646,0,2147483647,10", true, QRect(2147483646, 0, 1, 10)},
        {"10,10,10,20", false, {}},
        {"1,2,3", false, {}},
        {"a,b,c,d", false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        QRect rect;
        EXPECT_EQ(FormStorage::parseRect(QString::fromLatin1(c.text), rect), c.valid);
        if (c.valid) {
            EXPECT_EQ(rect, c.rect);
        }
    }
}

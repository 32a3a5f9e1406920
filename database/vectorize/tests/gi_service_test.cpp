/*
 * Checks how the service is registered and how a text style treats what it is given, using plain
 * objects without a drawing or font files. The style tests mix acceptable with unacceptable values
 * and expect the earlier value or a default to stand after a refusal.
 */
#include "database/vectorize/gi_service.h"

#include <gtest/gtest.h>

#include "database/include/memory.h"
#include "database/include/rx_class.h"
#include "database/include/rx_dictionary.h"
#include "database/vectorize/tests/recording_draw.h"

TEST(GiService, IsFoundByNameAndItsClassesAreRegistered) {
    EXPECT_EQ(kxrxServiceDictionary()->at("KxGiServices"), &KxGiImpService::instance());
    const test::RecordingDraw draw;
    EXPECT_STREQ(draw.isA()->name(), "KxGiWorldDraw");
    EXPECT_EQ(draw.isA()->myParent(), KxRxObject::desc());
}

TEST(GiTextStyle, ValuesOutOfRangeAreIgnoredOrReplaced) {
    // The constructor replaces what it cannot use with a default: width factor 0 becomes 1, angle
    // 1.49 becomes 0 and tracking 0.5 becomes 1.
    KxGiTextStyle style("txt", nullptr, 2, 0, 1.49, 0.5, false, false, false, true, false);
    EXPECT_EQ(style.xScale(), 1);
    EXPECT_EQ(style.obliquingAngle(), 0);
    EXPECT_EQ(style.trackingPercent(), 1);
    EXPECT_TRUE(style.isOverlined());
    EXPECT_FALSE(style.isUnderlined());
    EXPECT_EQ(style.bigFontFileName(), nullptr);

    style.setTextSize(-2);
    style.setTrackingPercent(4);
    style.setTrackingPercent(4.1);
    EXPECT_EQ(style.textSize(), 2);
    EXPECT_EQ(style.trackingPercent(), 4);
    // 1.4835 radians is 85 degrees, just within the limit that turned 1.49 away. 5.0 is kept as
    // well, being the same lean as about -1.28.
    for (const double angle : {1.4835298641951802, -1.0, 5.0}) {
        style.setObliquingAngle(angle);
        EXPECT_EQ(style.obliquingAngle(), angle);
    }
}

TEST(GiTextStyle, NameIsCheckedAndUpperCased) {
    KxGiTextStyle style;
    EXPECT_EQ(style.setStyleName("xref|notes"), Ozra::eOk);
    EXPECT_EQ(style.setStyleName("a*b"), Ozra::eInvalidInput);
    EXPECT_EQ(style.setStyleName(std::string(249, 'a').c_str()), Ozra::eStringTooLong);
    EXPECT_STREQ(style.styleName(), "XREF|NOTES");
}

TEST(GiTextStyle, AShapeFontClearsTheTypeface) {
    KxGiTextStyle style;
    char* typeface = nullptr;
    bool bold = false;
    bool italic = false;
    int32_t charSet = 0;
    int32_t family = 0;
    style.setFont("Some Face", true, false, 2, 3);
    style.font(typeface, bold, italic, charSet, family);
    // The caller owns the text handed out; the temporary owner here releases it when the statement
    // ends.
    EXPECT_STREQ(KxDbOwnedText(typeface).get(), "Some Face");
    EXPECT_TRUE(bold);

    style.setFileName("txt.shx");
    style.font(typeface, bold, italic, charSet, family);
    EXPECT_EQ(typeface, nullptr);
    EXPECT_FALSE(bold);
    EXPECT_EQ(charSet, 1);
}

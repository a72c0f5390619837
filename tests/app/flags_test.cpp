// SPDX-License-Identifier: GPL-3.0-or-later
// The flag pictures: one for every row of the built-in list, taken from the
// system's flag set where the row is a country.
#include <gtest/gtest.h>

#include <QImage>
#include <QSet>
#include <filesystem>

#include "app/core/builtin_currencies.h"
#include "app/flags/flag_pictures.h"

namespace moneta {
namespace {

// Rows that have no country and get a picture of the program's own.
const QSet<int> kOwnPictureRows = {kUserDefinedFlag, 40, 41, 42, 43, kBlankFlag};

// Reads the file directly, without FlagPicture(), so the expected image does not depend on the
// code under test.
QImage FlagSetPicture(const std::string& code) {
    QImage file(QString::fromStdString(FlagDirectory() + "/" + code + ".png"));
    // The scaling has to match the program's exactly, since the images are compared pixel by
    // pixel; smooth scaling would blend colours and make them differ.
    return file.scaled(FlagPictureSize(), Qt::IgnoreAspectRatio, Qt::FastTransformation)
        .convertToFormat(QImage::Format_ARGB32);
}

// A pixmap's own format depends on the platform, and images of different formats do not compare
// equal, so both sides are brought to ARGB32.
QImage AsImage(const QPixmap& picture) {
    return picture.toImage().convertToFormat(QImage::Format_ARGB32);
}

TEST(FlagPictures, EveryFlagIndexHasAPictureOfTheCommonSize) {
    for (int flag = 0; flag < kFlagCount; ++flag) {
        SCOPED_TRACE(flag);
        const QPixmap picture = FlagPicture(flag);
        // Stops here on a null picture, whose size would say nothing useful.
        ASSERT_FALSE(picture.isNull());
        EXPECT_EQ(picture.size(), FlagPictureSize());
    }
}

TEST(FlagPictures, EveryCountryRowNamesAFileOfTheFlagSet) {
    for (int flag = 0; flag < kFlagCount; ++flag) {
        SCOPED_TRACE(flag);
        const std::string code = FlagCountryCode(flag);
        // Checks both directions: a country row without a code fails, and so does a row with its
        // own picture that has gained one.
        EXPECT_EQ(code.empty(), kOwnPictureRows.contains(flag));
        if (code.empty()) continue;
        EXPECT_TRUE(std::filesystem::exists(FlagDirectory() + "/" + code + ".png")) << code;
    }
}

TEST(FlagPictures, CountryRowsShowTheFlagSetsPicture) {
    for (int flag = 0; flag < kFlagCount; ++flag) {
        const std::string code = FlagCountryCode(flag);
        // Rows without a code have no file to compare with; the test above pins down which rows
        // those may be.
        if (code.empty()) continue;
        SCOPED_TRACE(code);
        EXPECT_EQ(AsImage(FlagPicture(flag)), FlagSetPicture(code));
    }
}

TEST(FlagPictures, RowsAreMatchedToTheirCountries) {
    struct Row {
        int flag;
        const char* name;
        const char* code;
    };
    // A sample across the list, including the rows whose code is easy to get wrong.
    const Row rows[] = {
        {1, "Argentine Pesos", "ar"},    {5, "Austrian Schillings", "at"},
        {11, "E.C.U.", "europeanunion"}, {14, "Finish Markkaa", "fi"},
        {24, "Dutch Guilders", "nl"},    {33, "South Korean Wons", "kr"},
        {38, "U.A.E. Dirhams", "ae"},    {44, "South African Rand", "za"},
        {57, "Algerian Dinar", "dz"},    {76, "Japanese Yen", "jp"},
        {77, "British Pounds", "gb"},    {81, "German DEM", "de"},
        {82, "Swiss Francs", "ch"},      {84, "Mexican Pesos", "mx"},
    };
    // The same index is used for the name and the code. Checking the name as well shows whether a
    // wrong code comes from a shifted currency list or from the code table.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.flag);
        EXPECT_STREQ(BuiltInCurrencies[row.flag].szName, row.name);
        EXPECT_EQ(FlagCountryCode(row.flag), row.code);
    }
}

// Each picture is compared with those before it, so the third meets two others and every pair is
// covered once. The set's order does not matter.
TEST(FlagPictures, OwnPicturesDifferFromEachOther) {
    QList<QImage> seen;
    for (int flag : kOwnPictureRows) {
        SCOPED_TRACE(flag);
        const QImage picture = AsImage(FlagPicture(flag));
        for (const QImage& other : seen) EXPECT_NE(picture, other);
        seen.append(picture);
    }
}

TEST(FlagPictures, IndexesOutsideTheListShowTheBlankPicture) {
    const QImage blank = AsImage(FlagPicture(kBlankFlag));
    // -1 and kFlagCount lie just outside the two ends, where an off-by-one check would slip; the
    // other two are far out.
    for (int flag : {-1, kFlagCount, 1000, -32768}) {
        SCOPED_TRACE(flag);
        EXPECT_FALSE(IsFlagIndex(flag));
        EXPECT_EQ(FlagCountryCode(flag), "");
        EXPECT_EQ(AsImage(FlagPicture(flag)), blank);
    }
}

// This picture comes from a function without a row index, so the loops over the list do not cover
// it.
TEST(FlagPictures, UsDollarsShowTheAmericanFlag) {
    EXPECT_EQ(AsImage(UsDollarFlagPicture()), FlagSetPicture("us"));
}

}  // namespace
}  // namespace moneta

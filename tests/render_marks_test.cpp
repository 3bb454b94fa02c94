// The pips that pair a teleporter with its arrival: one more pip per arrival
// number, all on the plate and apart from each other, and none for a number
// the level format does not have.
#include <gtest/gtest.h>

#include <math.h>

#include "render/pair_marks.h"

TEST(PairMarks, OnePipMorePerNumberAllApartOnThePlate)
{
    for (int number = 0; number < PairMarkMaxPips; ++number) {
        PipSpot pips[PairMarkMaxPips];
        const int count = PairMarkPips(number, pips);
        ASSERT_EQ(number + 1, count);
        const float r = PairMarkPipRadius(count);
        for (int i = 0; i < count; ++i) {
            EXPECT_TRUE(pips[i].u - r >= 0.05f && pips[i].u + r <= 0.95f && pips[i].v - r >= 0.05f &&
                        pips[i].v + r <= 0.95f)
                << "number " << number << " pip " << i << " leaves the plate";
            for (int j = i + 1; j < count; ++j)
                EXPECT_GE(hypotf(pips[i].u - pips[j].u, pips[i].v - pips[j].v), 2 * r)
                    << "number " << number << " pips " << i << " and " << j << " run together";
        }
    }
}

TEST(PairMarks, NoPipsForNumbersOutOfRange)
{
    PipSpot pips[PairMarkMaxPips];
    for (int number : {-1, (int)PairMarkMaxPips, 255})
        EXPECT_EQ(0, PairMarkPips(number, pips)) << number;
}

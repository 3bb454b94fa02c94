// The front-end screens' rules on synthetic input: name entry and table
// rotation of the high-score screen, row geometry, keys and slot checks of the
// load and save screens, the credit file and its scrolling.
#include <stdio.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include <SDL.h>
#include <gtest/gtest.h>

#include "core/config.h"
#include "core/menu_texts.h"
#include "core/state.h"
#include "res/pak.h"
#include "core/level.h"
#include "store/highscore.h"
#include "store/save_game.h"
#include "front/menu.h"
#include "front/screen_credits.h"
#include "front/screen_highscore.h"
#include "front/play_loop.h"
#include "front/screen_slots.h"
#include "tests/support/scratch_dir.h"

namespace {

// Raw key codes passed as ints, so the screen handlers are called without SDL events. They equal
// SDL 1.2's SDLK values, and MouseRelease (-1) is the code passed when a mouse button is released.
enum { KeyBackspace = 8, KeyReturn = 13, KeyEscape = 27, KeyEnter = 271, KeyF1 = 282, KeyA = 97,
       KeyUp = 273, KeyDown = 274, KeyPad2 = 258, KeyPad8 = 264, MouseRelease = -1 };

// Every test works in a temporary directory of its own, so score and save
// files never touch the build tree.
class TempDirTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Each test gets its own fresh scratch folder and works inside it.
        ASSERT_NO_FATAL_FAILURE(scratch.Enter("kv_front_screens"));
    }
    void TearDown() override
    {
        ASSERT_NO_FATAL_FAILURE(scratch.Leave());
    }
    // Returns -1 when the file cannot be opened; the tests read -1 as "no file was written".
    static long FileSize(const char* name)
    {
        FILE* f = fopen(name, "rb");
        if (!f)
            return -1;
        fseek(f, 0, SEEK_END);
        long size = ftell(f);
        fclose(f);
        return size;
    }
    ScratchDir scratch;
};

// ---------------------------------------------------------------------------
// High-score screen.

struct SentScore {
    // Number of calls, the last arguments sent, and the answer the fake gives back.
    int calls;
    std::string name, word;
    uint32_t score;
    bool succeed;
};
// A global, because the screen takes a plain function pointer and FakeSend cannot capture.
SentScore sent;

bool FakeSend(const char* name, const char* word, uint32_t score)
{
    ++sent.calls;
    sent.name = name;
    sent.word = word;
    sent.score = score;
    return sent.succeed;
}

class HighScoreTest : public TempDirTest {
protected:
    void SetUp() override
    {
        TempDirTest::SetUp();
        // The tables must exist before Fresh resets them; TearDown frees them again.
        AllocHighScores();
        Fresh();
    }
    // Default tables and a screen not yet entered, for each case of a table.
    void Fresh()
    {
        for (int d = 0; d < HighScoreTableCount; ++d)
            ResetHighScores(d);
        gameState.difficulty = 0;
        gameState.sendScore = 0;
        // Level 4, so a test can check that the level reached is copied into the new entry.
        gameState.play.levelIndex = 4;
        gameState.play.candidate = {};
        sent = SentScore{0, "", "", 0, true};
        // The screen is zeroed, then given a score file name relative to the scratch folder and
        // the fake sender.
        screen = {};
        screen.scoreFile = "score.zev";
        screen.sendScore = FakeSend;
    }
    void TearDown() override
    {
        FreeHighScores();
        TempDirTest::TearDown();
    }
    // Finishes a game with this score and opens the screen after it.
    void EnterAfterGame(uint32_t score)
    {
        gameState.play.candidate.score = score;
        // The second argument 1 means the screen follows a finished game; 0, used from the menu,
        // inserts nothing.
        HighScoreEnter(&screen, 1);
    }
    // One key press and its release.
    void Type(int key, uint16_t unicode)
    {
        HighScoreKeyPress(&screen, key, unicode);
        HighScoreRelease(&screen, key);
    }
    void TypeText(const char16_t* text)
    {
        // Each character goes with KeyA as its key code, so the screen must take the character
        // from the unicode value.
        for (; *text; ++text)
            Type(KeyA, (uint16_t)*text);
    }
    std::u16string Name(int difficulty, int rank)
    {
        // Names are zero-terminated arrays of 16-bit units, read here as char16_t up to the
        // terminator.
        const uint16_t* n = highScoreTables[difficulty][rank].name;
        return std::u16string(n, n + std::char_traits<char16_t>::length((const char16_t*)n));
    }
    HighScoreScreen screen;
};

TEST_F(HighScoreTest, NewHighScoreOpensEntryAtItsRankWithAnEmptyName)
{
    HighScoreEntry best = {};
    best.score = 900;
    // With 900 already at rank 0, a score of 500 lands at rank 1.
    InsertHighScore(best, 0);
    EnterAfterGame(500);
    EXPECT_TRUE(screen.entryMode);
    EXPECT_EQ(screen.rank, 1);
    EXPECT_EQ(highScoreTables[0][1].score, 500u);
    EXPECT_EQ(highScoreTables[0][1].levelIndex, 4u);  // the level reached is copied in
    EXPECT_EQ(Name(0, 1), u"");
    EXPECT_EQ(HighScoreScrollOffset(&screen, 480), 0.0f);  // rows stand still while typing
}

TEST_F(HighScoreTest, TypedCharactersFollowTheNameRules)
{
    struct Case {
        const char* what;
        std::vector<std::pair<int, uint16_t>> presses;  // key code, character
        std::u16string name;
    };
    // 25 letters, a to y: only the first 20 are kept.
    std::vector<std::pair<int, uint16_t>> longName;
    for (int i = 0; i < 25; ++i)
        longName.push_back({KeyA, (uint16_t)('a' + i)});
    const Case cases[] = {
        {"letters, digits and space", {{KeyA, 'J'}, {KeyA, 'o'}, {KeyA, ' '}, {KeyA, '7'}}, u"Jo 7"},
        {"accents and punctuation ignored",
         {{KeyA, 'A'}, {KeyA, 0xE9}, {KeyA, '!'}, {KeyA, '-'}, {KeyA, 0x00DF}, {KeyA, 'b'}}, u"Ab"},
        {"backspace removes the last", {{KeyA, 'A'}, {KeyA, 'B'}, {KeyBackspace, 8}, {KeyA, 'C'}}, u"AC"},
        {"backspace on an empty name", {{KeyBackspace, 8}, {KeyA, 'Z'}}, u"Z"},
        {"the 21st character is ignored", longName, u"abcdefghijklmnopqrst"},
        {"F1 while typing does nothing", {{KeyA, 'X'}, {KeyF1, 0}}, u"X"},
    };
    for (const Case& c : cases) {
        // Each case starts from default tables, so its score of 1000 lands at rank 0.
        Fresh();
        EnterAfterGame(1000);
        for (const auto& p : c.presses)
            Type(p.first, p.second);
        EXPECT_TRUE(screen.entryMode) << c.what;
        EXPECT_FALSE(screen.leave) << c.what;
        EXPECT_EQ(Name(0, 0), c.name) << c.what;
    }
}

// A slow frame gathers many keys: the screen's own event handler must type
// every one of them, in order, including a backspace and the Return that
// ends the name after them.
TEST_F(HighScoreTest, EveryKeyOfABurstInOneFrameIsTyped)
{
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    ASSERT_EQ(0, SDL_Init(SDL_INIT_VIDEO | SDL_INIT_NOPARACHUTE)) << SDL_GetError();
    // A video mode is set as well as the dummy driver, so the events pushed here can be read back
    // by the screen's handler.
    ASSERT_NE(nullptr, SDL_SetVideoMode(64, 64, 0, 0)) << SDL_GetError();
    EnterAfterGame(1000);
    // The backspace removes the "7", so the name ends as "Marble QueenX".
    const char burst[] = "Marble Queen7\bX";
    for (const char* c = burst; *c; ++c) {
        int key = *c == '\b' ? KeyBackspace : KeyA;
        SDL_Event e = {};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = (SDLKey)key;
        e.key.keysym.unicode = (Uint16)*c;
        ASSERT_EQ(0, SDL_PushEvent(&e));
        // The same event is pushed again as a key-up, so every character is a press and a release.
        e.type = SDL_KEYUP;
        ASSERT_EQ(0, SDL_PushEvent(&e));
    }
    SDL_Event enter = {};
    enter.type = SDL_KEYUP;
    enter.key.keysym.sym = (SDLKey)KeyReturn;
    ASSERT_EQ(0, SDL_PushEvent(&enter));
    // One call must drain the whole queue, from the first character to the Return.
    HandleHighScoreEvents(&screen);
    SDL_Quit();
    EXPECT_EQ(Name(0, 0), u"Marble QueenX");
    EXPECT_FALSE(screen.entryMode) << "the Return after the burst confirms it";
}

TEST_F(HighScoreTest, ReturnWithAnEmptyNameIsRefusedWithAReason)
{
    EnterAfterGame(1000);
    EXPECT_EQ(screen.nameRefused, 0.0f);
    // Both Return and keypad Enter refuse an empty name: entry stays open at rank 0 and the
    // refusal timer starts at HIGHSCORE_REFUSAL_TICKS.
    for (int key : {KeyReturn, KeyEnter}) {
        HighScoreRelease(&screen, key);
        EXPECT_TRUE(screen.entryMode);
        EXPECT_EQ(screen.rank, 0);
        EXPECT_FALSE(screen.leave);
        EXPECT_EQ(screen.nameRefused, (float)HIGHSCORE_REFUSAL_TICKS) << "the screen says why";
    }
    // The reason shows for a while, also while typing, then goes.
    HighScoreAdvance(&screen, 100.0f);
    EXPECT_EQ(screen.nameRefused, HIGHSCORE_REFUSAL_TICKS - 100.0f);
    HighScoreAdvance(&screen, 100.0f);
    EXPECT_EQ(screen.nameRefused, 0.0f);
    // A name that is accepted leaves no refusal behind.
    HighScoreRelease(&screen, KeyReturn);
    TypeText(u"Al");
    HighScoreRelease(&screen, KeyReturn);
    EXPECT_FALSE(screen.entryMode);
    EXPECT_EQ(screen.nameRefused, 0.0f);
}

TEST_F(HighScoreTest, OtherReleasesWhileTypingDoNotLeave)
{
    EnterAfterGame(1000);
    for (int key : {KeyEscape, KeyF1, KeyUp, MouseRelease}) {
        HighScoreRelease(&screen, key);
        EXPECT_FALSE(screen.leave) << key;
        EXPECT_TRUE(screen.entryMode) << key;
    }
    // The score typed for stays in the table: F1 is ignored while a name is being entered.
    EXPECT_EQ(highScoreTables[0][0].score, 1000u) << "F1 must not reset the table while typing";
}

// With sending off the fake is never called. With it on, difficulty 1 sends the word "NORMAL" and
// the name as an 8-bit string. In both cases confirming only shows the table, and a second Return
// leaves.
TEST_F(HighScoreTest, ConfirmingSendsTheNarrowedNameOnlyWhenSendingIsOn)
{
    for (int sendOn : {0, 1}) {
        Fresh();
        gameState.sendScore = sendOn;
        gameState.difficulty = 1;
        EnterAfterGame(4321);
        TypeText(u"Ann Lee");
        HighScoreRelease(&screen, KeyReturn);
        EXPECT_FALSE(screen.entryMode);
        EXPECT_EQ(screen.rank, -1);
        EXPECT_FALSE(screen.leave) << "confirming shows the table; the next release leaves";
        EXPECT_EQ(Name(1, 0), u"Ann Lee");
        EXPECT_EQ(sent.calls, sendOn);
        if (sendOn) {
            EXPECT_EQ(sent.name, "Ann Lee");
            EXPECT_EQ(sent.word, "NORMAL");
            EXPECT_EQ(sent.score, 4321u);
        }
        HighScoreRelease(&screen, KeyReturn);
        EXPECT_TRUE(screen.leave);
    }
}

TEST_F(HighScoreTest, AFailedSendIsReportedAndTheEntryStays)
{
    gameState.sendScore = 1;
    sent.succeed = false;
    EnterAfterGame(777);
    TypeText(u"Bo");
    testing::internal::CaptureStderr();
    // A failed send prints one line on stderr. The entry is still saved on leaving, and reading
    // the file back gives 777 and "Bo".
    HighScoreRelease(&screen, KeyEnter);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Score not sent...\n");
    HighScoreLeave(&screen);
    ASSERT_EQ(LoadHighScores("score.zev"), 1);
    EXPECT_EQ(highScoreTables[0][0].score, 777u);
    EXPECT_EQ(Name(0, 0), u"Bo");
}

TEST_F(HighScoreTest, F1AfterConfirmingResetsTheTableOfThePlayedDifficulty)
{
    gameState.difficulty = 1;
    EnterAfterGame(5000);
    TypeText(u"Z");
    HighScoreRelease(&screen, KeyReturn);
    // 512 of counter moves the rotation on one table, from the played NORMAL table to EASY.
    HighScoreAdvance(&screen, 512.0f);  // the rotation moved on to EASY
    ASSERT_EQ(screen.shownTable, 0);
    // F1 resets the played difficulty's table, not the one on show, and writes the file at its
    // full size.
    HighScoreRelease(&screen, KeyF1);
    EXPECT_FALSE(screen.leave);
    EXPECT_EQ(highScoreTables[1][0].score, 0u);
    EXPECT_EQ(Name(1, 0), u"");
    EXPECT_EQ(screen.textTable, 1) << "the texts show the table that was reset";
    EXPECT_EQ(screen.shownTable, 0) << "the rotation goes on from the table shown before";
    EXPECT_EQ(FileSize("score.zev"), (long)HighScoreFileSize);
}

TEST_F(HighScoreTest, ScoreBelowTheTableStillRewritesTheFileOnLeaving)
{
    for (int rank = 0; rank < HighScoreRanks; ++rank)
        highScoreTables[0][rank].score = 100;
    // Only a score strictly above the tenth entry opens name entry; an equal one goes straight to
    // the table with rank -1.
    EnterAfterGame(100);  // equal to the tenth entry: not strictly higher
    EXPECT_FALSE(screen.entryMode);
    EXPECT_EQ(screen.rank, -1);
    HighScoreRelease(&screen, MouseRelease);
    EXPECT_TRUE(screen.leave);
    HighScoreLeave(&screen);
    EXPECT_EQ(FileSize("score.zev"), (long)HighScoreFileSize);
}

TEST_F(HighScoreTest, FromTheMenuNothingIsInsertedOrWritten)
{
    gameState.play.candidate.score = 99999;
    HighScoreEnter(&screen, 0);
    EXPECT_FALSE(screen.entryMode);
    EXPECT_EQ(highScoreTables[0][0].score, 0u);
    // From the menu any release leaves, and since nothing was inserted no score file is written.
    HighScoreRelease(&screen, KeyA);
    EXPECT_TRUE(screen.leave);
    HighScoreLeave(&screen);
    EXPECT_EQ(FileSize("score.zev"), -1L);
}

TEST_F(HighScoreTest, RotationShowsEasyAndNormalInTurn)
{
    gameState.difficulty = 2;
    // Shown first is the played table 2. Each 256 frames at factor 2 add 512 to the counter and
    // move one table on. The turn then runs between 1 and 0, and table 2 does not come back.
    HighScoreEnter(&screen, 0);
    EXPECT_EQ(screen.shownTable, 2);
    std::vector<int> shown;
    for (int step = 0; step < 3; ++step) {
        for (int frame = 0; frame < 256; ++frame)
            HighScoreAdvance(&screen, 2.0f);  // 30 frames a second: twice the step
        shown.push_back(screen.shownTable);
    }
    EXPECT_EQ(shown, (std::vector<int>{1, 0, 1}));
}

TEST_F(HighScoreTest, RowsSlideInHoldAndSlideOut)
{
    HighScoreEnter(&screen, 0);
    const struct { float counter, offset; } cases[] = {
        {0.0f, 480.0f},    // below the screen
        {128.0f, 0.0f},    // cos 0.5 pi x 1.25 - 0.25 < 0: held at 0
        {256.0f, 0.0f},
        {511.0f, 479.9f},  // back below the screen at the end of a rotation
    };
    for (const auto& c : cases) {
        // The counter is set directly, to probe the offset at chosen points of one 512-long
        // rotation.
        screen.scrollCounter = c.counter;
        EXPECT_NEAR(HighScoreScrollOffset(&screen, 480), c.offset, 0.5f) << c.counter;
    }
}

// ---------------------------------------------------------------------------
// Load and save screens.

TEST(SlotGeometryTest, PointerRowsAreTwentyFourPixelsFromFiftyFivePercent)
{
    // Rows are 24 pixels tall and start just below 0.55 of the height. So y 294 at height 480
    // gives (294 - 264) / 24 = 1.25, row 1. Seven rows, 0 to 6 with 6 the back entry, end at 264 +
    // 168 = 432, which is outside again.
    const struct { int y, height, row; } cases[] = {
        {264, 480, -1},  // exactly at 0.55 H: outside (strictly between)
        {265, 480, 0},
        {294, 480, 1},   // 0.55 H + 30: the second row
        {431, 480, 6},   // the back entry
        {432, 480, -1},  // 0.55 H + 168
        {0, 480, -1},
        {360, 600, 1},   // 0.55 x 600 = 330
    };
    for (const auto& c : cases)
        EXPECT_EQ(SlotRowAtPointer(c.y, c.height), c.row) << c.y << " of " << c.height;
}

TEST(SlotKeysTest, UpAndDownWrapThroughTheBackEntry)
{
    const struct { int from, key, to; } cases[] = {
        {0, KeyUp, SLOT_BACK}, {0, KeyPad8, SLOT_BACK}, {3, KeyUp, 2},
        {SLOT_BACK, KeyDown, 0}, {SLOT_BACK, KeyPad2, 0}, {2, KeyDown, 3},
    };
    for (const auto& c : cases) {
        // A zeroed screen is a save screen. Moving the selection never leaves.
        SlotScreen s = {};
        s.selection = c.from;
        SlotScreenRelease(&s, c.key);
        EXPECT_EQ(s.selection, c.to) << c.from << " key " << c.key;
        EXPECT_FALSE(s.leave);
    }
}

TEST(SlotKeysTest, EscapeMouseAndBackLeaveWithNothing)
{
    const struct { int selection, key; } cases[] = {
        {2, KeyEscape}, {2, MouseRelease}, {SLOT_BACK, KeyReturn}, {SLOT_BACK, KeyEnter},
    };
    // On both the load and the save screen, Escape, a mouse release, or Return or Enter on the
    // back entry leave with result 0.
    for (int loading : {0, 1}) {
        for (const auto& c : cases) {
            SlotScreen s = {};
            s.loading = loading;
            s.selection = c.selection;
            SlotScreenRelease(&s, c.key);
            EXPECT_TRUE(s.leave);
            EXPECT_EQ(s.result, 0);
        }
    }
}

class SlotFileTest : public TempDirTest {
protected:
    void SetUp() override
    {
        TempDirTest::SetUp();
        ASSERT_EQ(mkdir("save", 0755), 0);
        gameState.play.levelIndex = 0;
        gameState.play.lives = 0;
        gameState.play.candidate.score = 0;
        gameState.difficulty = 0;
    }
    // Writes a slot as four 32-bit values in host byte order (level, difficulty, lives, score), 16
    // bytes and no flags; a later test uses this as a slot of an older build.
    static void WriteSlot(int slot, uint32_t level, uint32_t difficulty, int32_t lives, uint32_t score)
    {
        char name[64];
        snprintf(name, sizeof name, "save/save%02d.sav", slot);
        FILE* f = fopen(name, "wb");
        ASSERT_NE(f, nullptr);
        uint32_t values[4] = {level, difficulty, (uint32_t)lives, score};
        fwrite(values, 4, 4, f);
        fclose(f);
    }
};

TEST_F(SlotFileTest, SaveWritesTheSelectedSlotAndLeavesWithOne)
{
    gameState.play.levelIndex = 7;
    gameState.play.lives = 2;
    gameState.play.candidate.score = 3456;
    gameState.difficulty = 1;
    SlotScreen s = {};
    s.selection = 4;
    SlotScreenRelease(&s, KeyReturn);
    EXPECT_TRUE(s.leave);
    EXPECT_EQ(s.result, 1);
    // The slot files are read back from disk to check what the save wrote.
    ReadSaveSlots();
    EXPECT_EQ(saveSlots[4].slot, 4);
    EXPECT_EQ(saveSlots[4].levelIndex, 7u);
    EXPECT_EQ(saveSlots[4].difficulty, 1u);
    EXPECT_EQ(saveSlots[4].lives, 2);
    EXPECT_EQ(saveSlots[4].score, 3456u);
}

TEST_F(SlotFileTest, ASaveThatCannotBeWrittenIsNotReportedAsWritten)
{
    // A file where the folder should be: no slot file can be created, even by root.
    ASSERT_EQ(rmdir("save"), 0);
    // A plain file named "save" stands where the folder should be.
    ASSERT_EQ(system("touch save"), 0);
    SlotScreen s = {};
    s.selection = 1;
    SlotScreenRelease(&s, KeyReturn);
    EXPECT_TRUE(s.leave);
    EXPECT_EQ(s.result, 0);
}

TEST_F(SlotFileTest, LoadCopiesOnlySlotsTheLevelFilesCanHonour)
{
    // Levels per difficulty as the screen is given them. Level 12 loads on difficulty 0 because 12
    // < 13, but is refused on difficulty 1, which has 10. Level 9 on HARD loads because 9 < 10.
    const int counts[3] = {13, 10, 10};
    const struct {
        const char* what;
        bool exists;
        uint32_t level, difficulty;
        int32_t lives;
        bool loads;
    } cases[] = {
        {"playable", true, 12, 0, 3, true},
        {"HARD on its own count", true, 9, 2, 1, true},
        {"empty slot", false, 0, 0, 3, false},
        {"level past the file", true, 13, 0, 3, false},
        {"level past a shorter file", true, 12, 1, 3, false},
        {"difficulty out of range", true, 0, 3, 3, false},
        {"huge difficulty", true, 0, 0xFFFFFFFFu, 3, false},
        {"no lives", true, 0, 0, 0, false},
        {"negative lives", true, 0, 0, -2, false},
        {"most lives a game can hold", true, 0, 0, LivesMax, true},
        {"more lives than a game can earn", true, 0, 0, LivesMax + 1, false},
        {"lives an extra life would overflow", true, 0, 0, INT32_MAX, false},
    };
    for (const auto& c : cases) {
        // The slot file is removed so a missing-slot case never sees a file left by the case
        // before.
        remove("save/save02.sav");
        if (c.exists)
            WriteSlot(2, c.level, c.difficulty, c.lives, 888);
        ReadSaveSlots();
        // 99 is no valid level here, so finding it afterwards shows a refused load left the game
        // alone.
        gameState.play.levelIndex = 99;
        SlotScreen s = {};
        s.loading = 1;
        memcpy(s.levelCounts, counts, sizeof counts);
        s.selection = 2;
        SlotScreenRelease(&s, KeyReturn);
        // A refused load neither leaves the screen nor reports a result.
        EXPECT_EQ(s.leave, c.loads ? 1 : 0) << c.what;
        EXPECT_EQ(s.result, c.loads ? 1 : 0) << c.what;
        if (c.loads) {
            EXPECT_EQ(gameState.play.levelIndex, (int32_t)c.level) << c.what;
            EXPECT_EQ(gameState.difficulty, (int)c.difficulty) << c.what;
            EXPECT_EQ(gameState.play.lives, c.lives) << c.what;
            EXPECT_EQ(gameState.play.candidate.score, 888u) << c.what;
        } else {
            EXPECT_EQ(gameState.play.levelIndex, 99) << c.what << ": the game was not touched";
        }
    }
}

// The level-select flag is saved and restored by a load. A 16-byte slot without it loads as a
// normal game, overwriting a 1 with 0.
TEST_F(SlotFileTest, AGameBegunAtTheLevelSelectStaysSoThroughSaveAndLoad)
{
    const int counts[3] = {13, 10, 10};
    const struct {
        const char* what;
        bool oldSlot;  // written by an older build, without the flags
        int fromLevelSelect;
        int loaded;
    } cases[] = {
        {"level select game", false, 1, 1},
        {"normal game", false, 0, 0},
        {"slot of an older build", true, 1, 0},
    };
    for (const auto& c : cases) {
        gameState.play.levelIndex = 4;
        gameState.play.lives = 2;
        gameState.difficulty = 1;
        if (c.oldSlot) {
            WriteSlot(0, 4, 1, 2, 0);
        } else {
            playFromLevelSelect = c.fromLevelSelect;
            SlotScreen save = {};
            SlotScreenRelease(&save, KeyReturn);
            ASSERT_EQ(save.result, 1) << c.what;
        }
        playFromLevelSelect = 0;
        // Set to the opposite of the expected value, so the check proves the load wrote it.
        loadedFromLevelSelect = 1 - c.loaded;  // what a load must overwrite
        ReadSaveSlots();
        SlotScreen load = {};
        load.loading = 1;
        memcpy(load.levelCounts, counts, sizeof counts);
        SlotScreenRelease(&load, KeyReturn);
        ASSERT_EQ(load.result, 1) << c.what;
        EXPECT_EQ(loadedFromLevelSelect, c.loaded) << c.what;
    }
    // The flag is global and shared with other tests, so it goes back to 0.
    loadedFromLevelSelect = 0;
}

TEST_F(SlotFileTest, SavingOverAUsedSlotAsksFirst)
{
    WriteSlot(3, 1, 0, 4, 50);
    gameState.play.levelIndex = 6;
    gameState.play.lives = 2;
    SlotScreen s = {};
    // Marking slot 3 as used is what makes Return ask before writing. Escape takes the question
    // back, and No writes nothing. Only Yes writes and leaves with result 1.
    s.used[3] = 1;
    s.selection = 3;
    const struct {
        int key;
        int asking, answerYes, leave;
    } steps[] = {
        {KeyReturn, 1, 0, 0},   // the question, on No
        {KeyDown, 1, 1, 0},     // Yes
        {KeyEscape, 0, 1, 0},   // takes the question back, the screen stays
        {KeyReturn, 1, 0, 0},   // asked again, on No again
        {KeyReturn, 0, 0, 0},   // No: nothing written
        {KeyReturn, 1, 0, 0},
        {KeyUp, 1, 1, 0},
        {KeyReturn, 0, 1, 1},   // Yes: written
    };
    for (const auto& step : steps) {
        ReadSaveSlots();
        // After every step but the last, the slot on disk must still hold its old level.
        uint32_t before = saveSlots[3].levelIndex;
        SlotScreenRelease(&s, step.key);
        EXPECT_EQ(s.asking, step.asking) << "key " << step.key;
        EXPECT_EQ(s.answerYes, step.answerYes) << "key " << step.key;
        EXPECT_EQ(s.leave, step.leave) << "key " << step.key;
        ReadSaveSlots();
        if (!step.leave)
            EXPECT_EQ(saveSlots[3].levelIndex, before) << "key " << step.key;
    }
    EXPECT_EQ(s.result, 1);
    EXPECT_EQ(saveSlots[3].levelIndex, 6u);
    EXPECT_EQ(saveSlots[3].lives, 2);
}

TEST(SlotLineTest, EachLanguageGivesItsOwnPunctuation)
{
    const struct {
        const char* lang;
        std::u16string line;
    } cases[] = {
        {"en", u"Level 6: Easy"},
        {"fr", u"Niveau 6\u00a0: Facile"},
    };
    for (const auto& c : cases) {
        char path[PAK_PATH_MAX];
        // The text file is read from the run folder's archive, named in the same
        // "zip:archive,member" form the level files use.
        std::string member = std::string("zip:" KV_RUN_DIR "/data.pak,data/text_") + c.lang + ".txt";
        ASSERT_TRUE(ResolvePakPath(member.c_str(), path));
        UnicodeKeyFile file;
        ASSERT_TRUE(file.Load(path));
        ASSERT_TRUE(file.GetText("Level", textTable.Level));
        ASSERT_TRUE(file.GetText("Easy", textTable.Easy));
        ReadMenuTexts(file);
        SaveSlot slot = {};
        slot.slot = 0;
        // Index 5 is shown as "Level 6", and a zeroed difficulty is shown as Easy. The French line
        // puts a no-break space before its colon.
        slot.levelIndex = 5;
        ScreenLine line;
        FormatSlotLine(slot, &line);
        EXPECT_EQ(std::u16string((const char16_t*)line.units, line.length), c.line) << c.lang;
    }
}

TEST(SlotLevelCountTest, CountingAFileKeepsTheLevelsOfTheGameInProgress)
{
    char oldDir[4096];
    ASSERT_NE(getcwd(oldDir, sizeof oldDir), nullptr);
    // The level files are named relative to the run folder, so the test changes into it and back.
    ASSERT_EQ(chdir(KV_RUN_DIR), 0);
    LevelListClear();
    // This level plays the part of the game in progress. Counting a difficulty's file must leave
    // it the only entry in the list, and difficulties 3 and -1 count as 0.
    Level* playing = LevelCreate(3, 2);
    ASSERT_NE(playing, nullptr);
    int easy = CountDifficultyLevels(0);
    EXPECT_GT(easy, 0);
    EXPECT_EQ(CountDifficultyLevels(3), 0);
    EXPECT_EQ(CountDifficultyLevels(-1), 0);
    EXPECT_EQ(levelList.first, playing);
    EXPECT_EQ(levelList.count, 1);
    LevelListClear();
    ASSERT_EQ(chdir(oldDir), 0);
}

// ---------------------------------------------------------------------------
// Credits.

class CreditsTest : public TempDirTest {
protected:
    // Writes UTF-16LE with a byte-order mark and CR LF, as the archive has them.
    static void WriteUtf16(const char* name, const std::vector<std::string>& lines)
    {
        FILE* f = fopen(name, "wb");
        ASSERT_NE(f, nullptr);
        // The bytes FF FE are the little-endian byte-order mark. Each ASCII character is then
        // followed by a zero byte, which is UTF-16LE for ASCII only.
        fputc(0xFF, f);
        fputc(0xFE, f);
        for (const std::string& line : lines) {
            for (char ch : line + "\r\n") {
                fputc((unsigned char)ch, f);
                fputc(0, f);
            }
        }
        fclose(f);
    }
    static std::string Ascii(const WString& s)
    {
        // An empty string is returned for a zero length rather than converting.
        return s.length ? std::string(s.ToAnsiTemp()) : std::string();
    }
};

TEST_F(CreditsTest, HeadingsGapsAndTheTwoHundredLineCap)
{
    // A leading "*" marks a heading: it is read as big and the star is dropped. An empty line is
    // kept as an empty entry.
    std::vector<std::string> lines = {"*Design", "Ada", ""};
    for (int i = 3; i < 250; ++i)
        lines.push_back("line " + std::to_string(i));
    WriteUtf16("credit.txt", lines);
    // Ten spare entries past the cap, so the test can see that nothing was written past it.
    std::vector<CreditLine> out(CREDIT_LINES_MAX + 10);
    ASSERT_EQ(ReadCreditLines("credit.txt", out.data(), CREDIT_LINES_MAX), CREDIT_LINES_MAX);
    EXPECT_TRUE(out[0].big);
    EXPECT_EQ(Ascii(out[0].text), "Design");
    EXPECT_FALSE(out[1].big);
    EXPECT_EQ(Ascii(out[1].text), "Ada");
    EXPECT_EQ(out[2].text.length, 0u);
    EXPECT_EQ(Ascii(out[199].text), "line 199");
    EXPECT_EQ(out[200].text.length, 0u) << "nothing is read past the cap";
}

TEST_F(CreditsTest, MissingFileIsReported)
{
    std::vector<CreditLine> out(4);
    EXPECT_EQ(ReadCreditLines("no_such_credit.txt", out.data(), 4), -1);
}

TEST(CreditScrollTest, RestartsBelowTheScreenAtThirtyTwoPixelsPerLine)
{
    // The scroll moves 0.45 a frame times the factor. Once the position reaches minus 32 times the
    // line count it restarts at 496. So -159.6 - 0.45 = -160.05 passes -5 × 32 and restarts, and
    // with no lines any step below zero does.
    const struct { float position, factor; int lines; float expected; } cases[] = {
        {496.0f, 1.0f, 5, 495.55f},
        {-159.0f, 1.0f, 5, -159.45f},
        {-159.6f, 1.0f, 5, 496.0f},   // reaches -160: five lines of a 40-pixel font
        {-100.0f, 2.0f, 5, -100.9f},  // 30 frames a second: twice the step
        {-0.2f, 1.0f, 0, 496.0f},     // no lines: straight back
    };
    for (const auto& c : cases)
        EXPECT_NEAR(AdvanceCreditScroll(c.position, c.factor, c.lines, 480), c.expected, 1e-3f)
            << c.position;
}

TEST(CreditScrollTest, LinesFadeNearTheEdges)
{
    // Alpha rises linearly from 0 at y 0 to 1 at 63. At the bottom it falls from 1 at 396 to 0 at
    // 460, which is the height 480 less the size 20.
    const struct { float y; int size; float alpha; } cases[] = {
        {0.0f, 20, 0.0f}, {31.5f, 20, 0.5f}, {63.0f, 20, 1.0f}, {200.0f, 20, 1.0f},
        {396.0f, 20, 1.0f}, {428.5f, 20, 0.5f}, {460.0f, 20, 0.0f},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(CreditLineAlpha(c.y, c.size, 480), c.alpha, 1e-3f) << c.y;
}

// The backdrop's logo fills the band from about a sixth to a third of the
// screen's height, at every resolution: the credits' window and the score
// headings start below it, and all ten score rows end above the footer line.
TEST(ScreenLayoutTest, TextsKeepClearOfTheLogo)
{
    for (int h : {480, 600, 768, 1024}) {
        // The logo ends at 35% of the height, 168 at 480. The credits start below it, as do the
        // score headings two rows above the first row, plus 12. All score rows end at least 24
        // above the bottom.
        const int logoBottom = h * 35 / 100;
        EXPECT_GE(CreditsWindowTop(h), logoBottom) << h;
        const int rowsTop = HighScoreRowsTop(h);
        EXPECT_GE(rowsTop - 2 * HIGHSCORE_ROW_HEIGHT + 12, logoBottom) << h << ": the headings";
        EXPECT_LE(rowsTop + HighScoreRanks * HIGHSCORE_ROW_HEIGHT, h - 24) << h;
    }
}

// The menu pages sit below the logo too, with their panel, their title and
// their scroll marks, and above the footer line; a page too long for the room
// (the options at 640x480 and 800x600) scrolls, and scrolling reaches its
// last entry.
TEST(ScreenLayoutTest, MenuPagesKeepClearOfTheLogo)
{
    const struct { int height, entries; bool title; } cases[] = {
        {480, 11, false}, {600, 11, false}, {768, 11, false}, {1024, 11, false},
        {480, 6, false},  {480, 5, false},  {480, 2, true},   {600, 2, true},
    };
    const int savedWidth = gameState.screenWidth, savedHeight = gameState.screenHeight;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.height) + " high, " + std::to_string(c.entries) + " entries");
        // A 4:3 screen of the given height.
        gameState.screenWidth = c.height * 4 / 3;
        gameState.screenHeight = c.height;
        InitMenuPage(&OptionsMenu, c.entries);
        // A title id of 0 gives the page a title that takes one line above its top; -1 gives none.
        OptionsMenu.titleTextId = c.title ? 0 : -1;
        LayoutMenus();
        const MenuPage& page = OptionsMenu;
        const int logoBottom = c.height * 35 / 100;
        const MenuPanel panel = MenuPanelOf(&page);
        EXPECT_GE(panel.y, logoBottom);
        EXPECT_GE(page.top - (c.title ? MENU_LINE_HEIGHT : 0), logoBottom);
        EXPECT_LE(panel.y + panel.height, c.height - 24) << "the footer line";
        ASSERT_GE(page.rows, 1);
        EXPECT_LE(page.rows, page.itemCount);
        if (c.height >= 768)
            EXPECT_EQ(page.rows, page.itemCount) << "room for every entry";
        CurrentMenuPage = &OptionsMenu;
        // The page scrolls one step at a time until the scroll call returns 0; the last visible
        // row must then be the last entry.
        while (ScrollMenuPage(&OptionsMenu, 1)) {
        }
        EXPECT_EQ(page.first + page.rows, page.itemCount);
        // 18 pixels into the last visible row must hover the last entry.
        EXPECT_EQ(MenuHoverIndex(page.top + MENU_LINE_HEIGHT * (page.rows - 1) + 18), page.itemCount - 1);
        FreeMenuPage(&OptionsMenu);
    }
    // The screen size is shared state, so it is put back after all cases.
    gameState.screenWidth = savedWidth;
    gameState.screenHeight = savedHeight;
}

}  // namespace

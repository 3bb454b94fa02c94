// Menu input decisions driven by synthetic SDL events and a given pointer y,
// on the pages as the game builds them for a 640 x 480 screen.
#include <stdlib.h>

#include <SDL.h>
#include <gtest/gtest.h>

#include "core/config.h"
#include "front/menu.h"
#include "core/state.h"

namespace {

const int OffEntries = 10;  // a pointer y above every page's first entry

class MenuInputTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // Events need the video subsystem; the dummy driver needs no display.
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO | SDL_INIT_NOPARACHUTE), 0) << SDL_GetError();
    }
    static void TearDownTestSuite() { SDL_Quit(); }

    void SetUp() override
    {
        gameState.screenWidth = gameState.chosenWidth = 640;
        gameState.screenHeight = gameState.chosenHeight = 480;
        gameState.difficulty = 0;
        gameState.musicOn = gameState.soundOn = 1;
        gameState.reflections = 1;
        gameState.sendScore = 0;
        BuildMenus();
        MenuMouseEnabled = 1;
        LastHoverIndex = -1;
        PressedIndex = -1;
        Drain();
    }
    void TearDown() override
    {
        Drain();
        FreeMenus();
    }

    static void Drain()
    {
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
        }
    }
    static void PushKeyUp(SDLKey key)
    {
        SDL_Event e = {};
        e.type = SDL_KEYUP;
        e.key.type = SDL_KEYUP;
        e.key.state = SDL_RELEASED;
        e.key.keysym.sym = key;
        ASSERT_EQ(SDL_PushEvent(&e), 0);
    }
    static void PushButton(bool down, int y)
    {
        SDL_Event e = {};
        e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        e.button.type = e.type;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
        e.button.x = 320;
        e.button.y = (Uint16)y;
        ASSERT_EQ(SDL_PushEvent(&e), 0);
    }
    // The y of the middle of entry i of the current page.
    static int EntryY(int i) { return CurrentMenuPage->top + MENU_LINE_HEIGHT * i + 18; }

    int Input(int y)
    {
        itemId = choiceId = 99;
        return MenuInputAt(y, &itemId, &choiceId);
    }
    // Rests the pointer on entry i, the hover already reported.
    void RestOn(int i)
    {
        Input(EntryY(i));
        ASSERT_EQ(Input(EntryY(i)), MenuInputNone);
    }

    int itemId = 0, choiceId = 0;
};

TEST_F(MenuInputTest, PagesEndOneLineAboveTheBottom)
{
    EXPECT_EQ(MainMenu.top, 264);
    EXPECT_EQ(OptionsMenu.top, 192);
    EXPECT_EQ(GameMenu.top, 300);  // Play, Load Game, Levels, Back
    EXPECT_EQ(PauseMenu.top, 300);

    gameState.screenHeight = 600;
    LayoutMenus();
    EXPECT_EQ(MainMenu.top, 384);
    EXPECT_EQ(OptionsMenu.top, 312);
}

TEST_F(MenuInputTest, HoverBandsExcludeTheirEdges)
{
    struct Case {
        int y, entry;
    } cases[] = {
        {263, -1}, {264, -1}, {265, 0}, {299, 0}, {300, -1}, {301, 1},
        {408, -1}, {409, 4}, {443, 4}, {444, -1}, {470, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MenuHoverIndex(c.y), c.entry) << "y " << c.y;
}

TEST_F(MenuInputTest, HoverSelectsOnceAndIsRememberedOffTheEntries)
{
    EXPECT_EQ(Input(EntryY(2)), MenuInputMoved);
    EXPECT_EQ(MainMenu.selectedIndex, 2);
    EXPECT_TRUE(MainMenu.items[2].highlighted);
    EXPECT_FALSE(MainMenu.items[0].highlighted);
    EXPECT_EQ(Input(EntryY(2)), MenuInputNone);

    // Off the entries and back: the same entry is not reported again.
    EXPECT_EQ(Input(OffEntries), MenuInputNone);
    EXPECT_EQ(LastHoverIndex, 2);
    PushKeyUp(SDLK_DOWN);
    EXPECT_EQ(Input(OffEntries), MenuInputMoved);
    EXPECT_EQ(MainMenu.selectedIndex, 3);
    EXPECT_EQ(Input(EntryY(2)), MenuInputNone);
    EXPECT_EQ(MainMenu.selectedIndex, 2);
}

TEST_F(MenuInputTest, ThePointerIsIgnoredUntilEnabled)
{
    MenuMouseEnabled = 0;
    EXPECT_EQ(Input(EntryY(3)), MenuInputNone);
    EXPECT_EQ(MainMenu.selectedIndex, 0);
    PushButton(true, EntryY(3));
    PushButton(false, EntryY(3));
    EXPECT_EQ(Input(EntryY(3)), MenuInputNone);
}

TEST_F(MenuInputTest, AClickActivatesOnlyWhereItWasPressed)
{
    RestOn(2);
    PushButton(true, EntryY(2));
    EXPECT_EQ(Input(EntryY(2)), MenuInputNone);
    EXPECT_EQ(Input(EntryY(3)), MenuInputMoved);
    PushButton(false, EntryY(3));
    EXPECT_EQ(Input(EntryY(3)), MenuInputNone);

    // A press off the entries is no press on the entry released over.
    PushButton(true, OffEntries);
    EXPECT_EQ(Input(OffEntries), MenuInputNone);
    PushButton(false, EntryY(3));
    EXPECT_EQ(Input(EntryY(3)), MenuInputNone);

    PushButton(true, EntryY(3));
    PushButton(false, EntryY(3));
    EXPECT_EQ(Input(EntryY(3)), MenuInputActivated);
    EXPECT_EQ(itemId, 14);
    EXPECT_EQ(choiceId, -1);
}

TEST_F(MenuInputTest, UpAndDownMoveOnlyWhileNothingIsHovered)
{
    RestOn(1);
    PushKeyUp(SDLK_DOWN);
    EXPECT_EQ(Input(EntryY(1)), MenuInputNone);
    PushKeyUp(SDLK_KP8);
    EXPECT_EQ(Input(EntryY(1)), MenuInputNone);
    EXPECT_EQ(MainMenu.selectedIndex, 1);

    PushKeyUp(SDLK_UP);
    EXPECT_EQ(Input(OffEntries), MenuInputMoved);
    EXPECT_EQ(itemId, 10);
    PushKeyUp(SDLK_UP);
    EXPECT_EQ(Input(OffEntries), MenuInputMoved);
    EXPECT_EQ(MainMenu.selectedIndex, 4) << "Up from the first entry wraps to the last";
    EXPECT_EQ(itemId, 15);
    PushKeyUp(SDLK_KP2);
    EXPECT_EQ(Input(OffEntries), MenuInputMoved);
    EXPECT_EQ(MainMenu.selectedIndex, 0);
}

TEST_F(MenuInputTest, KeysActOnChoicesAndLinks)
{
    // Right on an action or a link changes nothing.
    PushKeyUp(SDLK_RIGHT);
    PushKeyUp(SDLK_KP4);
    EXPECT_EQ(Input(OffEntries), MenuInputNone);
    EXPECT_EQ(CurrentMenuPage, &MainMenu);

    // Return on a link opens its page.
    PushKeyUp(SDLK_RETURN);
    EXPECT_EQ(Input(OffEntries), MenuInputActivated);
    EXPECT_EQ(itemId, 10);
    EXPECT_EQ(CurrentMenuPage, &GameMenu);
    EXPECT_EQ(GameMenu.selectedIndex, 0);

    SetMenuPage(&OptionsMenu);
    struct Case {
        SDLKey key;
        int choice;
    } steps[] = {
        {SDLK_RETURN, 101}, {SDLK_KP_ENTER, 100}, {SDLK_RIGHT, 101}, {SDLK_KP6, 100},
        {SDLK_LEFT, 101}, {SDLK_KP4, 100},
    };
    for (const Case& s : steps) {
        PushKeyUp(s.key);
        EXPECT_EQ(Input(OffEntries), MenuInputChoice) << "key " << s.key;
        EXPECT_EQ(itemId, 40);
        EXPECT_EQ(choiceId, s.choice) << "key " << s.key;
    }
}

TEST_F(MenuInputTest, EscapeIsReportedAndOtherEventsAreDropped)
{
    SDL_Event quit = {};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    PushKeyUp(SDLK_a);
    EXPECT_EQ(Input(OffEntries), MenuInputNone);

    PushKeyUp(SDLK_ESCAPE);
    EXPECT_EQ(Input(OffEntries), MenuInputEscape);
    // Escape on the options page leaves the page as it is.
    SetMenuPage(&OptionsMenu);
    ApplyMenuInput(MenuInputEscape, -1, -1);
    EXPECT_EQ(CurrentMenuPage, &OptionsMenu);
}

TEST_F(MenuInputTest, ChoicesShowTheSettings)
{
    struct Case {
        int difficulty, width, height, music;
        int difficultyValue, resolutionValue, musicValue;
    } cases[] = {
        {0, 640, 480, 1, 100, 110, 130},
        {1, 800, 600, 0, 101, 111, 131},
        // Values the page does not offer leave the first one shown.
        {2, 1024, 768, 1, 100, 110, 130},
    };
    for (const Case& c : cases) {
        FreeMenus();
        gameState.difficulty = c.difficulty;
        gameState.screenWidth = c.width;
        gameState.screenHeight = c.height;
        gameState.musicOn = c.music;
        BuildMenus();
        EXPECT_EQ(FindMenuItem(&OptionsMenu, 40)->choice->id, c.difficultyValue);
        EXPECT_EQ(FindMenuItem(&OptionsMenu, 41)->choice->id, c.resolutionValue);
        EXPECT_EQ(FindMenuItem(&OptionsMenu, 44)->choice->id, c.musicValue);
    }
}

TEST_F(MenuInputTest, ValuesChangeTheSettingsAndOnlyChooseAResolution)
{
    struct Case {
        int value;
        int GameState::*field;
        int expected;
    } cases[] = {
        {100, &GameState::difficulty, 0}, {101, &GameState::difficulty, 1},
        {102, &GameState::difficulty, 2},
        {110, &GameState::chosenWidth, 640}, {111, &GameState::chosenHeight, 600},
        {112, &GameState::chosenWidth, 1024}, {112, &GameState::chosenHeight, 768},
        {150, &GameState::reflections, 1}, {151, &GameState::reflections, 0},
        {160, &GameState::sendScore, 1}, {161, &GameState::sendScore, 0},
        {130, &GameState::musicOn, 1}, {131, &GameState::musicOn, 0},
        {120, &GameState::soundOn, 1}, {121, &GameState::soundOn, 0},
    };
    for (const Case& c : cases) {
        gameState.*c.field = -7;
        ApplyChoiceValue(c.value);
        EXPECT_EQ(gameState.*c.field, c.expected) << "value " << c.value;
    }
    EXPECT_EQ(gameState.screenWidth, 640);
    EXPECT_EQ(gameState.screenHeight, 480);
    ApplyChoiceValue(160);
    EXPECT_EQ(appConfig.SendScore, 1);
}

TEST_F(MenuInputTest, LongLabelsAreCut)
{
    uint16_t longText[100];
    for (int i = 0; i < 99; ++i)
        longText[i] = 'x';
    longText[99] = 0;
    MenuPage page = {};
    InitMenuPage(&page, 1);
    SetMenuItem(&page, 0, 5, MenuKindAction, nullptr, longText);
    SetChoiceCount(&page.items[0], 1);
    SetChoice(&page.items[0], 0, 6, longText);
    EXPECT_EQ(page.items[0].label[MENU_LABEL_UNITS - 2], 'x');
    EXPECT_EQ(page.items[0].label[MENU_LABEL_UNITS - 1], 0);
    EXPECT_EQ(page.items[0].choices[0].label[MENU_LABEL_UNITS - 1], 0);
    SetMenuItem(&page, 1, 7, MenuKindAction, nullptr, longText);  // no such entry: ignored
    FreeMenuPage(&page);
    FreeMenuPage(&page);
}

}  // namespace

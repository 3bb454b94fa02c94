// Menu input decisions driven by synthetic SDL events and a given pointer y,
// on the pages as the game builds them for a 640 x 480 screen.
#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

#include <string>

#include <SDL.h>
#include <gtest/gtest.h>

#include "core/config.h"
#include "front/display.h"
#include "front/menu.h"
#include "front/screen_log.h"
#include "core/state.h"
#include "tests/support/scratch_dir.h"

namespace {

const int OffEntries = 10;  // a pointer y above every page's first entry

class MenuInputTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // Events need the video subsystem; the dummy driver needs no display.
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        // Before any menu frame: the log reads its switch once.
        setenv("KV_TEST_SCREEN_LOG", "1", 1);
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
        gameState.fullscreen = gameState.chosenFullscreen = 1;
        gameState.musicVolume = 100;
        gameState.soundVolume = 30;
        gameState.inGame = 0;
        // Leaving the options writes config.ini: never into the build tree.
        ASSERT_NO_FATAL_FAILURE(scratch.Enter("kv_menu"));
        BuildMenus();
        MenuMouseEnabled = 1;
        LastHoverIndex = -1;
        LastPointerY = -1;
        PressedIndex = -1;
        Drain();
    }
    void TearDown() override
    {
        Drain();
        FreeMenus();
        ASSERT_NO_FATAL_FAILURE(scratch.Leave());
    }
    // The value of a choice entry whose label reads text, or -1.
    static int ValueLabelled(int itemId, const char* text)
    {
        MenuItem* item = FindMenuItem(&OptionsMenu, itemId);
        for (int i = 0; item && i < item->choiceCount; ++i) {
            std::string label;
            for (const uint16_t* u = item->choices[i].label; *u; ++u)
                label += (char)*u;
            if (label == text)
                return item->choices[i].id;
        }
        return -1;
    }
    static std::string CurrentLabel(int itemId)
    {
        std::string label;
        for (const uint16_t* u = FindMenuItem(&OptionsMenu, itemId)->choice->label; *u; ++u)
            label += (char)*u;
        return label;
    }

    ScratchDir scratch;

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
    static void PushWheel(int button)
    {
        SDL_Event e = {};
        e.type = SDL_MOUSEBUTTONDOWN;
        e.button.type = e.type;
        e.button.button = (Uint8)button;
        e.button.state = SDL_PRESSED;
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
    EXPECT_EQ(GameMenu.top, 300);  // Play, Load Game, Levels, Back
    EXPECT_EQ(PauseMenu.top, 228);
    EXPECT_EQ(QuitMenu.top, 372);
    // The options' eleven entries would reach the logo: six show at a time,
    // between the scroll marks, the lower one ending a line above the bottom.
    EXPECT_EQ(OptionsMenu.rows, 6);
    EXPECT_EQ(OptionsMenu.top, 480 - 36 - MENU_SCROLL_MARK - 6 * 36);

    gameState.screenHeight = 600;
    LayoutMenus();
    EXPECT_EQ(MainMenu.top, 384);
    EXPECT_EQ(OptionsMenu.rows, 8);
    EXPECT_EQ(OptionsMenu.top, 600 - 36 - MENU_SCROLL_MARK - 8 * 36);

    gameState.screenHeight = 768;
    LayoutMenus();
    EXPECT_EQ(OptionsMenu.rows, 11);
    EXPECT_EQ(OptionsMenu.top, 336);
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

TEST_F(MenuInputTest, KeysMoveTheSelectionUnderARestingPointer)
{
    RestOn(1);
    PushKeyUp(SDLK_DOWN);
    EXPECT_EQ(Input(EntryY(1)), MenuInputMoved);
    EXPECT_EQ(MainMenu.selectedIndex, 2);
    EXPECT_EQ(Input(EntryY(1)), MenuInputNone) << "a resting pointer takes nothing back";
    EXPECT_EQ(MainMenu.selectedIndex, 2);
    PushKeyUp(SDLK_KP8);
    PushKeyUp(SDLK_KP8);
    EXPECT_EQ(Input(EntryY(1)), MenuInputMoved);
    EXPECT_EQ(Input(EntryY(1)), MenuInputMoved);
    EXPECT_EQ(MainMenu.selectedIndex, 0);
    // Moving the pointer, even within its entry, gives it the selection again.
    EXPECT_EQ(Input(EntryY(1) + 3), MenuInputNone);
    EXPECT_EQ(MainMenu.selectedIndex, 1);
    // A click activates the entry under the pointer, not the keys' choice.
    PushKeyUp(SDLK_DOWN);
    EXPECT_EQ(Input(EntryY(1) + 3), MenuInputMoved);
    PushButton(true, EntryY(1) + 3);
    PushButton(false, EntryY(1) + 3);
    EXPECT_EQ(Input(EntryY(1) + 3), MenuInputActivated);
    EXPECT_EQ(itemId, 11);
    SetMenuPage(&MainMenu);
    SelectNextItem(&MainMenu);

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
    PushKeyUp(SDLK_a);
    SDL_Event motion = {};
    motion.type = SDL_MOUSEMOTION;
    SDL_PushEvent(&motion);
    EXPECT_EQ(Input(OffEntries), MenuInputNone);

    PushKeyUp(SDLK_ESCAPE);
    EXPECT_EQ(Input(OffEntries), MenuInputEscape);
    PushKeyUp(SDLK_BACKSPACE);
    EXPECT_EQ(Input(OffEntries), MenuInputEscape);
}

TEST_F(MenuInputTest, EscapeGoesBackFromEveryPage)
{
    struct Case {
        MenuPage* page;
        MenuPage* back;
    } cases[] = {
        {&MainMenu, &MainMenu}, {&GameMenu, &MainMenu}, {&OptionsMenu, &MainMenu},
        {&QuitMenu, &MainMenu},
    };
    for (const Case& c : cases) {
        SetMenuPage(c.page);
        ApplyMenuInput(MenuInputEscape, -1, -1);
        EXPECT_EQ(CurrentMenuPage, c.back) << c.page->itemCount << " entries";
    }
    EXPECT_EQ(gameState.quitRequested, 0) << "back from the question is No";
    // Back from the options applies them as their back entry does.
    EXPECT_EQ(system("grep -q '^SoundVolume=30$' config.ini"), 0);
}

TEST_F(MenuInputTest, AGamepadDrivesTheMenuThroughTheSameEvents)
{
    auto push = [](SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 0); };
    SDL_Event hat = {};
    hat.type = SDL_JOYHATMOTION;
    hat.jhat.value = SDL_HAT_DOWN;
    push(hat);
    EXPECT_EQ(Input(OffEntries), MenuInputMoved);
    EXPECT_EQ(MainMenu.selectedIndex, 1);
    hat.jhat.value = SDL_HAT_CENTERED;  // letting go is no second move
    push(hat);
    EXPECT_EQ(Input(OffEntries), MenuInputNone);

    SDL_Event button = {};
    button.type = SDL_JOYBUTTONUP;
    button.jbutton.button = 0;  // confirms
    push(button);
    EXPECT_EQ(Input(OffEntries), MenuInputActivated);
    EXPECT_EQ(CurrentMenuPage, &OptionsMenu);
    hat.jhat.value = SDL_HAT_RIGHT;  // steps a value
    push(hat);
    EXPECT_EQ(Input(OffEntries), MenuInputChoice);
    EXPECT_EQ(choiceId, 101);
    button.jbutton.button = 1;  // goes back
    push(button);
    EXPECT_EQ(Input(OffEntries), MenuInputEscape);
    button.jbutton.button = 5;  // other buttons do nothing
    push(button);
    EXPECT_EQ(Input(OffEntries), MenuInputNone);

    // The stick only sets the tilt; it moves no selection.
    SDL_Event axis = {};
    axis.type = SDL_JOYAXISMOTION;
    axis.jaxis.axis = 1;
    axis.jaxis.value = 32767;
    push(axis);
    EXPECT_EQ(Input(OffEntries), MenuInputNone);
    EXPECT_FLOAT_EQ(gameState.stickY, 1.0f);
    axis.jaxis.value = 100;
    push(axis);
    EXPECT_EQ(Input(OffEntries), MenuInputNone);
    EXPECT_FLOAT_EQ(gameState.stickY, 0.0f);
}

TEST_F(MenuInputTest, AltEnterIsAskedForNotTakenAsReturn)
{
    auto pushKey = [](Uint8 type, SDLKey key, SDLMod mod) {
        SDL_Event e = {};
        e.type = type;
        e.key.keysym.sym = key;
        e.key.keysym.mod = mod;
        ASSERT_EQ(SDL_PushEvent(&e), 0);
    };
    // Alt may be let go before Enter: the release is Alt+Enter's all the same.
    const SDLMod releaseMods[] = {KMOD_LALT, KMOD_NONE};
    for (SDLMod mod : releaseMods) {
        displayTogglePending = 0;
        pushKey(SDL_KEYDOWN, SDLK_LALT, KMOD_LALT);
        SDL_Event e = {};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = SDLK_RETURN;
        e.key.keysym.mod = KMOD_LALT;
        ASSERT_EQ(SDL_PushEvent(&e), 0);
        e.type = SDL_KEYUP;
        e.key.keysym.mod = mod;
        ASSERT_EQ(SDL_PushEvent(&e), 0);
        ASSERT_EQ(SDL_PushEvent(&e), 0);  // a display switch may report it twice
        EXPECT_EQ(Input(OffEntries), MenuInputNone);
        EXPECT_EQ(CurrentMenuPage, &MainMenu);
        EXPECT_EQ(displayTogglePending, 1);
    }
    displayTogglePending = 0;
    // A Return whose Alt was never seen pressed since the last switch (its
    // release lost while the display changed) is a Return again.
    EXPECT_EQ(Input(OffEntries), MenuInputNone);
    pushKey(SDL_KEYDOWN, SDLK_RETURN, KMOD_LALT);
    pushKey(SDL_KEYUP, SDLK_RETURN, KMOD_LALT);
    EXPECT_EQ(Input(OffEntries), MenuInputActivated);
    EXPECT_EQ(displayTogglePending, 0);
}

TEST_F(MenuInputTest, QuitAsksFirst)
{
    // The window's close box asks the same question, outside a game only.
    SDL_Event close = {};
    close.type = SDL_QUIT;
    gameState.inGame = 1;
    SDL_PushEvent(&close);
    EXPECT_EQ(Input(OffEntries), MenuInputNone);
    EXPECT_EQ(CurrentMenuPage, &MainMenu);
    gameState.inGame = 0;
    SetMenuPage(&GameMenu);
    SDL_PushEvent(&close);
    EXPECT_EQ(Input(OffEntries), MenuInputMoved);
    EXPECT_EQ(CurrentMenuPage, &QuitMenu);
    SetMenuPage(&MainMenu);

    gameState.quitRequested = 0;
    ApplyMenuInput(MenuInputActivated, 15, -1);
    EXPECT_EQ(CurrentMenuPage, &QuitMenu);
    EXPECT_EQ(QuitMenu.selected->id, 60) << "No is the entry a stray Return picks";
    EXPECT_EQ(gameState.quitRequested, 0);
    ApplyMenuInput(MenuInputActivated, 61, -1);
    EXPECT_EQ(gameState.quitRequested, 1);
    EXPECT_GT(gameState.fadeOut, 0.0f);
    gameState.quitRequested = 0;
    gameState.fadeOut = 0.0f;
}

// Keys and clicks made while the menu fades in used to wait in the queue and
// act when the fade ended; they are dropped, and a window close is kept.
TEST_F(MenuInputTest, InputDuringTheFadeInIsDropped)
{
    PushKeyUp(SDLK_RETURN);
    ASSERT_NE(Input(OffEntries), MenuInputNone) << "Return acts once the menu takes input";

    SDL_Event quit = {};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    PushKeyUp(SDLK_RETURN);
    PushButton(true, EntryY(0));
    PushButton(false, EntryY(0));
    gameState.fadeIn = 40.0f;
    MenuFrameInput();
    gameState.fadeIn = 0.0f;
    SDL_Event left[4];
    EXPECT_EQ(SDL_PeepEvents(left, 4, SDL_PEEKEVENT, SDL_ALLEVENTS), 1);
    EXPECT_EQ(left[0].type, SDL_QUIT);
    // The kept close asks the Quit question; nothing of the rest is left.
    ASSERT_EQ(SDL_PeepEvents(left, 4, SDL_GETEVENT, SDL_ALLEVENTS), 1);
    EXPECT_EQ(Input(OffEntries), MenuInputNone);
}

// Scripts wait for "screen: <page>" before they type at a page, so the line
// must come only once the page takes keys, and again whenever the script
// may have seen another screen since, but not every frame: a page logged
// each frame would answer a wait for it before the page it replaces is left.
TEST_F(MenuInputTest, TheScreenLogNamesAPageOnceItTakesKeys)
{
    char path[] = "/tmp/kv_screen_log_XXXXXX";
    const int file = mkstemp(path);
    ASSERT_GE(file, 0);
    fflush(stdout);
    const int saved = dup(1);
    ASSERT_EQ(dup2(file, 1), 1);

    LogScreen("level start");  // whatever an earlier test left logged last
    SetMenuPage(&MainMenu);
    gameState.fadeIn = 50.0f;
    MenuFrameInput();
    gameState.fadeIn = 0.0f;
    MenuFrameInput();
    MenuFrameInput();
    SetMenuPage(&OptionsMenu);
    MenuFrameInput();
    LogScreen("play");
    MenuFrameInput();
    MenuFrameInput();

    fflush(stdout);
    dup2(saved, 1);
    close(saved);
    std::string text;
    char buffer[512];
    ssize_t n;
    lseek(file, 0, SEEK_SET);
    while ((n = read(file, buffer, sizeof buffer)) > 0)
        text.append(buffer, (size_t)n);
    close(file);
    unlink(path);
    EXPECT_EQ(text, "screen: level start\n"
                    "screen: menu main\n"
                    "screen: menu options\n"
                    "screen: play\n"
                    "screen: menu options\n");
}

TEST_F(MenuInputTest, ChoicesShowTheSettings)
{
    struct Case {
        int difficulty, width, height, music, fullscreen, musicVolume;
        int difficultyValue;
        const char* resolution;
        int musicValue;
        int displayValue;
        const char* volume;
    } cases[] = {
        {0, 640, 480, 1, 1, 100, 100, "640x480", 130, 170, "100%"},
        {1, 800, 600, 0, 0, 0, 101, "800x600", 131, 171, "0%"},
        // Values the page does not offer leave the first one shown; the
        // size in use is always offered, and a volume shows its nearest step.
        {2, 1030, 770, 1, 1, 44, 100, "1030x770", 130, 170, "40%"},
    };
    for (const Case& c : cases) {
        FreeMenus();
        gameState.difficulty = c.difficulty;
        gameState.screenWidth = c.width;
        gameState.screenHeight = c.height;
        gameState.musicOn = c.music;
        gameState.fullscreen = c.fullscreen;
        gameState.musicVolume = c.musicVolume;
        BuildMenus();
        EXPECT_EQ(FindMenuItem(&OptionsMenu, 40)->choice->id, c.difficultyValue);
        EXPECT_EQ(CurrentLabel(41), c.resolution);
        EXPECT_EQ(FindMenuItem(&OptionsMenu, 44)->choice->id, c.musicValue);
        EXPECT_EQ(FindMenuItem(&OptionsMenu, 48)->choice->id, c.displayValue);
        EXPECT_EQ(CurrentLabel(50), c.volume);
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

    // The listed sizes, the display and the volumes.
    struct Listed {
        int item;
        const char* label;
        int GameState::*field;
        int expected;
    } listed[] = {
        {41, "1024x768", &GameState::chosenWidth, 1024}, {41, "1280x1024", &GameState::chosenHeight, 1024},
        {50, "0%", &GameState::musicVolume, 0}, {50, "70%", &GameState::musicVolume, 70},
        {51, "100%", &GameState::soundVolume, 100},
    };
    for (const Listed& c : listed) {
        int value = ValueLabelled(c.item, c.label);
        ASSERT_NE(value, -1) << c.label;
        gameState.*c.field = -7;
        ApplyChoiceValue(value);
        EXPECT_EQ(gameState.*c.field, c.expected) << c.label;
    }
    ApplyChoiceValue(171);
    EXPECT_EQ(gameState.chosenFullscreen, 0);
    ApplyChoiceValue(170);
    EXPECT_EQ(gameState.chosenFullscreen, 1);
    EXPECT_EQ(gameState.screenWidth, 640) << "a size waits for the way back";
    EXPECT_EQ(gameState.fullscreen, 1);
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

// The options at 640x480 show six of their entries: the keys carry the view
// along with the selection, the pointer hovers what is shown, and the wheel
// or a click on a mark scrolls, taking the selection along.
TEST_F(MenuInputTest, ALongPageScrollsWithTheKeysTheWheelAndTheMarks)
{
    SetMenuPage(&OptionsMenu);
    ASSERT_EQ(OptionsMenu.rows, 6);
    const int upMark = OptionsMenu.top - MENU_SCROLL_MARK / 2;
    const int downMark = OptionsMenu.top + 6 * MENU_LINE_HEIGHT + MENU_SCROLL_MARK / 2;
    EXPECT_EQ(MenuScrollMarkAt(upMark), 0) << "nothing above the first entry";
    EXPECT_EQ(MenuScrollMarkAt(downMark), 1);

    struct Step {
        const char* what;
        SDLKey key;         // a key released, or SDLK_UNKNOWN for the pointer
        int pointerY, button;
        int result, selected, first;
    };
    const Step steps[] = {
        {"Down to the last entry shown", SDLK_DOWN, OffEntries, 0, MenuInputMoved, 1, 0},
        {"", SDLK_DOWN, OffEntries, 0, MenuInputMoved, 2, 0},
        {"", SDLK_DOWN, OffEntries, 0, MenuInputMoved, 3, 0},
        {"", SDLK_DOWN, OffEntries, 0, MenuInputMoved, 4, 0},
        {"", SDLK_DOWN, OffEntries, 0, MenuInputMoved, 5, 0},
        {"one more scrolls by one", SDLK_DOWN, OffEntries, 0, MenuInputMoved, 6, 1},
        {"Up within the rows shown does not scroll", SDLK_UP, OffEntries, 0, MenuInputMoved, 5, 1},
        {"the wheel scrolls and the selection follows", SDLK_UNKNOWN, OffEntries, SDL_BUTTON_WHEELUP,
         MenuInputMoved, 5, 0},
        {"not past the top", SDLK_UNKNOWN, OffEntries, SDL_BUTTON_WHEELUP, MenuInputNone, 5, 0},
        {"a click on the lower mark", SDLK_UNKNOWN, downMark, SDL_BUTTON_LEFT, MenuInputMoved, 5, 1},
        {"", SDLK_UNKNOWN, downMark, SDL_BUTTON_LEFT, MenuInputMoved, 5, 2},
        {"", SDLK_UNKNOWN, downMark, SDL_BUTTON_LEFT, MenuInputMoved, 5, 3},
        {"", SDLK_UNKNOWN, downMark, SDL_BUTTON_LEFT, MenuInputMoved, 5, 4},
        {"the selection kept on the page", SDLK_UNKNOWN, downMark, SDL_BUTTON_LEFT, MenuInputMoved, 5, 5},
        {"the end: the mark is gone", SDLK_UNKNOWN, downMark, SDL_BUTTON_LEFT, MenuInputNone, 5, 5},
        {"hovering the first row shown", SDLK_UNKNOWN, EntryY(0), 0, MenuInputMoved, 5, 5},
        {"hovering the last row: Back", SDLK_UNKNOWN, EntryY(5), 0, MenuInputMoved, 10, 5},
        {"a click on the upper mark", SDLK_UNKNOWN, upMark, SDL_BUTTON_LEFT, MenuInputMoved, 9, 4},
        {"Down past Back wraps to the first", SDLK_DOWN, upMark, 0, MenuInputMoved, 10, 5},
        {"", SDLK_DOWN, upMark, 0, MenuInputMoved, 0, 0},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        if (step.key != SDLK_UNKNOWN) {
            PushKeyUp(step.key);
        } else if (step.button == SDL_BUTTON_LEFT) {
            PushButton(true, step.pointerY);
            PushButton(false, step.pointerY);
        } else if (step.button != 0) {
            PushWheel(step.button);
        }
        EXPECT_EQ(Input(step.pointerY), step.result);
        EXPECT_EQ(OptionsMenu.selectedIndex, step.selected);
        EXPECT_EQ(OptionsMenu.first, step.first);
        EXPECT_EQ(MenuHoverIndex(EntryY(0)), OptionsMenu.first) << "the first row shown";
    }
}

}  // namespace

/*
 * Builds the main, game, options, pause and quit pages as arrays of entries whose labels are
 * rendered with the menu font, lays them out from the bottom of the screen, and shows one page at
 * a time. A long page scrolls when its panel would reach the logo. On each menu frame MenuFrame
 * draws the page, then MenuFrameInput reads input: MenuInputAt polls events, and MenuEvent and
 * MenuKey turn one event into a result with item and choice ids. ApplyMenuInput plays a sound and
 * acts through ApplyMenuItem or ApplyChoiceValue, which change gameState and appConfig. The
 * current page, the pointer and press trackers, and the display-mode and language lists are shared
 * file state. The font must be open before the pages are built, and RebuildMenus reopens it when
 * the language changes.
 */
#include "front/menu.h"
#include "front/game_events.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <SDL.h>

#include "core/config.h"
#include "core/menu_texts.h"
#include "front/display.h"
#include "front/play_camera.h"
#include "front/init.h"
#include "front/menu_font.h"
#include "core/state.h"
#include "front/video.h"
#include "audio/sound.h"
#include "sim/level_clock.h"
#include "front/play_loop.h"
#include "render/menu_objects.h"
#include "render/theme.h"
#include "render/draw2d.h"
#include "render/menu_text.h"
#include "front/screen_credits.h"
#include "front/screen_highscore.h"
#include "front/screen_level_select.h"
#include "front/screen_slots.h"
#include "render/hud.h"
#include "render/panel2d.h"
#include "render/scene.h"
#include "front/screen_frame.h"
#include "front/screen_log.h"
#include "front/screen_notice.h"
#include "render/text.h"

MenuPage MainMenu, GameMenu, OptionsMenu, PauseMenu, QuitMenu;
// The page drawn and given input; SetMenuPage changes it and selects that page's first entry.
MenuPage* CurrentMenuPage = &MainMenu;
// While 0 the pointer neither hovers over entries nor clicks scroll marks. BuildMenus clears it,
// and start-up sets it once the menus are built.
int MenuMouseEnabled = 0;
// The entry last reported as hovered, so a pointer resting on one entry plays the move sound only
// once.
int LastHoverIndex = -1;
// The entry where the left button went down; a release activates only on that same entry.
int PressedIndex = -1;
// The pointer row of the previous call, used to tell a moving pointer from a resting one.
int LastPointerY = -1;

namespace {

// Action ids of the entries and of the choice values.
enum {
    // Item ids go to ApplyMenuItem and value ids to ApplyChoiceValue; the ranges below are told
    // apart by ApplyRangedValue.
    ItemGame = 10, ItemOptions = 11, ItemHighScores = 12, ItemAbout = 14, ItemQuit = 15,
    ItemPlay = 20, ItemLoad = 21, ItemGameBack = 22, ItemLevelSelect = 23,
    ItemResume = 30, ItemPauseLoad = 31, ItemPauseSave = 32, ItemPauseQuit = 33,
    ItemRestart = 34, ItemPauseOptions = 35,
    ItemDifficulty = 40, ItemResolution = 41, ItemReflect = 43, ItemMusic = 44, ItemSound = 45,
    ItemSendScore = 46, ItemOptionsBack = 47, ItemDisplay = 48, ItemLanguage = 49,
    ItemMusicVolume = 50, ItemSoundVolume = 51,
    ItemQuitNo = 60, ItemQuitYes = 61,
    ValueEasy = 100, ValueNormal = 101, ValueHard = 102,
    Value640 = 110, Value800 = 111, Value1024 = 112,
    ValueSoundOn = 120, ValueSoundOff = 121,
    ValueMusicOn = 130, ValueMusicOff = 131,
    ValueReflectOn = 150, ValueReflectOff = 151,
    ValueSendOn = 160, ValueSendOff = 161,
    ValueFullScreen = 170, ValueWindowed = 171,
    // Example: 70 percent music is ValueMusicVolume + 7 = 307.
    ValueMusicVolume = 300,  // + volume / 10
    ValueSoundVolume = 400,
    VolumeSteps = 11,        // 0, 10, ... 100 percent
    // Example: the third listed display mode has id 1002, and the second language 2001.
    ValueMode = 1000,        // + index in displayModes
    ValueLanguage = 2000,    // + index in languages
    LanguagesMax = 16,
};

// What the resolution and language values stand for; filled as the options
// page is built.
DisplayMode displayModes[DISPLAY_MODES_MAX];
int displayModeCount = 0;
char languages[LanguagesMax][LANG_CODE_MAX];
int languageCount = 0;
// Set by BuildPages; -1 until the first build.
int modeRefusedTextId = -1;

// The label given for a WString that has no text.
const uint16_t emptyLabel[1] = {0};

// Copies at most MENU_LABEL_UNITS - 1 units; a null text gives an empty label.
void CopyLabel(uint16_t* dst, const uint16_t* src)
{
    int n = 0;
    if (src) {
        while (n < MENU_LABEL_UNITS - 1 && src[n])
            ++n;
        for (int i = 0; i < n; ++i)
            dst[i] = src[i];
    }
    // The terminator is always written, so a null source gives an empty label; dst must hold
    // MENU_LABEL_UNITS units.
    dst[n] = 0;
}

int LabelLength(const uint16_t* label)
{
    int n = 0;
    // Stops at MENU_LABEL_UNITS even when no terminator comes first.
    while (n < MENU_LABEL_UNITS && label[n])
        ++n;
    return n;
}

const uint16_t* Text(const WString& s)
{
    return s.text ? (const uint16_t*)s.text : emptyLabel;
}

// A literal label such as "640x480", widened unit by unit.
const uint16_t* Literal(const char* text)
{
    // One static buffer: each call overwrites the previous result. This works because SetChoice
    // copies it with CopyLabel before the next call. Each byte becomes the unit of the same value.
    static uint16_t wide[MENU_LABEL_UNITS];
    int n = 0;
    for (; n < MENU_LABEL_UNITS - 1 && text[n]; ++n)
        wide[n] = (unsigned char)text[n];
    wide[n] = 0;
    return wide;
}

// Off is choice 0 and On is choice 1, so stepping right from Off lands on On.
void SetOnOff(MenuItem* item, int onId, int offId)
{
    SetChoiceCount(item, 2);
    SetChoice(item, 0, offId, Text(textTable.OFF));
    SetChoice(item, 1, onId, Text(textTable.ON));
}

// Game and Options are links that ActivateItem follows; the other three are actions that
// ApplyMenuItem carries out.
void BuildMainMenu()
{
    InitMenuPage(&MainMenu, 5);
    SetMenuItem(&MainMenu, 0, ItemGame, MenuKindLink, &GameMenu, Text(textTable.MenuGame));
    SetMenuItem(&MainMenu, 1, ItemOptions, MenuKindLink, &OptionsMenu, Text(textTable.MenuOptions));
    SetMenuItem(&MainMenu, 2, ItemHighScores, MenuKindAction, nullptr, Text(textTable.MenuHighScores));
    SetMenuItem(&MainMenu, 3, ItemAbout, MenuKindAction, nullptr, Text(textTable.MenuAbout));
    SetMenuItem(&MainMenu, 4, ItemQuit, MenuKindAction, nullptr, Text(textTable.MenuQuit));
}

void BuildGameMenu()
{
    InitMenuPage(&GameMenu, 4);
    SetMenuItem(&GameMenu, 0, ItemPlay, MenuKindAction, nullptr, Text(textTable.MenuPlay));
    WString levels;
    // A key file without MenuLevels shows the English word. The local WString only needs to live
    // until SetMenuItem has copied it.
    if (!textTable.keyFile.GetText("MenuLevels", levels))
        levels.AssignAnsi("Levels");
    SetMenuItem(&GameMenu, 1, ItemLoad, MenuKindAction, nullptr, Text(textTable.MenuLoad));
    SetMenuItem(&GameMenu, 2, ItemLevelSelect, MenuKindAction, nullptr, Text(levels));
    SetMenuItem(&GameMenu, 3, ItemGameBack, MenuKindLink, &MainMenu, Text(textTable.MenuBack));
}

void SetResolutionChoices(MenuItem* item)
{
    // The mode list is refilled on each build, and choice i gets id ValueMode + i, shown as e.g.
    // "1280x720".
    displayModeCount = ListDisplayModes(displayModes, DISPLAY_MODES_MAX);
    SetChoiceCount(item, displayModeCount);
    for (int i = 0; i < displayModeCount; ++i) {
        char label[32];
        snprintf(label, sizeof label, "%dx%d", displayModes[i].width, displayModes[i].height);
        SetChoice(item, i, ValueMode + i, Literal(label));
    }
}

void SetLanguageChoices(MenuItem* item)
{
    // Up to LanguagesMax language codes found in data.pak; choice i gets id ValueLanguage + i.
    languageCount = ListLanguages("data.pak", languages, LanguagesMax);
    if (languageCount == 0) {
        // Loose language files only: offer the one in use.
        snprintf(languages[0], LANG_CODE_MAX, "%s", appConfig.Lang.c_str());
        languageCount = 1;
    }
    SetChoiceCount(item, languageCount);
    for (int i = 0; i < languageCount; ++i) {
        WString name;
        // A language without a readable name is shown by its code.
        if (LanguageName(languages[i], name))
            SetChoice(item, i, ValueLanguage + i, Text(name));
        else
            SetChoice(item, i, ValueLanguage + i, Literal(languages[i]));
    }
}

void SetVolumeChoices(MenuItem* item, int firstId)
{
    // Eleven choices, 0% to 100% in steps of ten, with ids firstId to firstId + 10.
    SetChoiceCount(item, VolumeSteps);
    for (int i = 0; i < VolumeSteps; ++i) {
        char label[8];
        snprintf(label, sizeof label, "%d%%", i * 10);
        SetChoice(item, i, firstId + i, Literal(label));
    }
}

void BuildOptionsMenu()
{
    MenuPage* p = &OptionsMenu;
    // Items are set by index 0 to 10, so the count here must match the eleven entries below.
    // Difficulty offers Easy and Normal only.
    InitMenuPage(p, 11);
    SetMenuItem(p, 0, ItemDifficulty, MenuKindChoice, nullptr, Text(textTable.MenuDifficulty));
    SetChoiceCount(&p->items[0], 2);
    SetChoice(&p->items[0], 0, ValueEasy, Text(textTable.Easy));
    SetChoice(&p->items[0], 1, ValueNormal, Text(textTable.Normal));
    SetMenuItem(p, 1, ItemResolution, MenuKindChoice, nullptr, Text(textTable.MenuResolution));
    SetResolutionChoices(&p->items[1]);
    SetMenuItem(p, 2, ItemDisplay, MenuKindChoice, nullptr, Text(menuTexts.MenuDisplay));
    SetChoiceCount(&p->items[2], 2);
    SetChoice(&p->items[2], 0, ValueFullScreen, Text(menuTexts.FullScreen));
    SetChoice(&p->items[2], 1, ValueWindowed, Text(menuTexts.Windowed));
    SetMenuItem(p, 3, ItemLanguage, MenuKindChoice, nullptr, Text(menuTexts.MenuLanguage));
    SetLanguageChoices(&p->items[3]);
    SetMenuItem(p, 4, ItemReflect, MenuKindChoice, nullptr, Text(textTable.MenuReflect));
    SetOnOff(&p->items[4], ValueReflectOn, ValueReflectOff);
    SetMenuItem(p, 5, ItemMusic, MenuKindChoice, nullptr, Text(textTable.MenuMusic));
    SetOnOff(&p->items[5], ValueMusicOn, ValueMusicOff);
    SetMenuItem(p, 6, ItemMusicVolume, MenuKindChoice, nullptr, Text(menuTexts.MenuMusicVolume));
    SetVolumeChoices(&p->items[6], ValueMusicVolume);
    SetMenuItem(p, 7, ItemSound, MenuKindChoice, nullptr, Text(textTable.MenuSound));
    SetOnOff(&p->items[7], ValueSoundOn, ValueSoundOff);
    SetMenuItem(p, 8, ItemSoundVolume, MenuKindChoice, nullptr, Text(menuTexts.MenuSoundVolume));
    SetVolumeChoices(&p->items[8], ValueSoundVolume);
    SetMenuItem(p, 9, ItemSendScore, MenuKindChoice, nullptr, Text(textTable.SendScore));
    SetOnOff(&p->items[9], ValueSendOn, ValueSendOff);
    SetMenuItem(p, 10, ItemOptionsBack, MenuKindLink, &MainMenu, Text(textTable.MenuBack));
}

void BuildPauseMenu()
{
    InitMenuPage(&PauseMenu, 6);
    // Resume, Restart, Load and Save are links with no target: ActivateItem returns their id
    // without changing page, and ApplyMenuItem does the work.
    SetMenuItem(&PauseMenu, 0, ItemResume, MenuKindLink, nullptr, Text(menuTexts.MenuResume));
    SetMenuItem(&PauseMenu, 1, ItemRestart, MenuKindLink, nullptr, Text(menuTexts.MenuRestart));
    SetMenuItem(&PauseMenu, 2, ItemPauseOptions, MenuKindLink, &OptionsMenu, Text(menuTexts.MenuOptions));
    SetMenuItem(&PauseMenu, 3, ItemPauseLoad, MenuKindLink, nullptr, Text(textTable.MenuLoad));
    SetMenuItem(&PauseMenu, 4, ItemPauseSave, MenuKindLink, nullptr, Text(textTable.MenuSave));
    SetMenuItem(&PauseMenu, 5, ItemPauseQuit, MenuKindLink, &MainMenu, Text(menuTexts.MenuQuitToMenu));
}

// No comes first, so that a stray Return keeps the game.
void BuildQuitMenu()
{
    InitMenuPage(&QuitMenu, 2);
    SetMenuItem(&QuitMenu, 0, ItemQuitNo, MenuKindLink, &MainMenu, Text(menuTexts.No));
    SetMenuItem(&QuitMenu, 1, ItemQuitYes, MenuKindAction, nullptr, Text(menuTexts.Yes));
    // The only page with a title; LayoutPage and the panel leave a line above the entries for it.
    QuitMenu.titleTextId = RenderText(&menuFont, Text(menuTexts.QuitQuestion));
}

// -1 when the current size is not in the list; SelectChoice then finds no match and leaves the
// choice where it was.
int ResolutionValue(int width, int height)
{
    for (int i = 0; i < displayModeCount; ++i) {
        if (displayModes[i].width == width && displayModes[i].height == height)
            return ValueMode + i;
    }
    return -1;
}

// -1 when the configured language is not offered; the choice then keeps its place.
int LanguageValue()
{
    for (int i = 0; i < languageCount; ++i) {
        if (strcmp(languages[i], appConfig.Lang.c_str()) == 0)
            return ValueLanguage + i;
    }
    return -1;
}

// Clamps to 0..100, then rounds to the nearest ten: 74 gives 7, 75 gives 8, 150 gives 10.
int VolumeStep(int percent)
{
    percent = percent < 0 ? 0 : (percent > 100 ? 100 : percent);
    return (percent + 5) / 10;
}

// Puts each choice of the options page on the value gameState holds. A difficulty other than 0 or
// 1 maps to -1, which leaves that choice unchanged.
void ShowSettings()
{
    MenuPage* p = &OptionsMenu;
    SelectChoice(FindMenuItem(p, ItemDifficulty), gameState.difficulty == 0 ? ValueEasy
                                                  : gameState.difficulty == 1 ? ValueNormal : -1);
    SelectChoice(FindMenuItem(p, ItemResolution),
                 ResolutionValue(gameState.screenWidth, gameState.screenHeight));
    SelectChoice(FindMenuItem(p, ItemDisplay), gameState.fullscreen ? ValueFullScreen : ValueWindowed);
    SelectChoice(FindMenuItem(p, ItemLanguage), LanguageValue());
    SelectChoice(FindMenuItem(p, ItemMusicVolume), ValueMusicVolume + VolumeStep(gameState.musicVolume));
    SelectChoice(FindMenuItem(p, ItemSoundVolume), ValueSoundVolume + VolumeStep(gameState.soundVolume));
    SelectChoice(FindMenuItem(p, ItemMusic), gameState.musicOn ? ValueMusicOn : ValueMusicOff);
    SelectChoice(FindMenuItem(p, ItemSound), gameState.soundOn ? ValueSoundOn : ValueSoundOff);
    SelectChoice(FindMenuItem(p, ItemReflect), gameState.reflections ? ValueReflectOn : ValueReflectOff);
    SelectChoice(FindMenuItem(p, ItemSendScore), gameState.sendScore ? ValueSendOn : ValueSendOff);
}

// The first entry shown moves just enough to show the selected one.
void KeepSelectionShown(MenuPage* page)
{
    if (page->selectedIndex >= 0 && page->selectedIndex < page->first)
        page->first = page->selectedIndex;
    if (page->selectedIndex >= page->first + page->rows)
        page->first = page->selectedIndex - page->rows + 1;
    // Then first is clamped to [0, itemCount - rows]; a page that shows every row ends with first
    // 0.
    int last = page->itemCount - page->rows;
    page->first = page->first > last ? last : page->first;
    page->first = page->first < 0 ? 0 : page->first;
}

// The last entry ends one line above the bottom. A page whose panel would
// then reach the logo shows as many entries as fit between the two, with
// a scroll mark above and below.
void LayoutPage(MenuPage* page)
{
    const int H = gameState.screenHeight, L = MENU_LINE_HEIGHT;
    page->rows = page->itemCount;
    // The entries first stand at (count + 1) * 36 pixels above the bottom. Example: 600 pixels
    // high with 5 entries gives top 384. When the panel that gives starts at or below the logo,
    // every row is shown.
    page->top = (int)(H - (page->itemCount + 1) * 24 * 1.5);
    if (MenuPanelOf(page).y >= MenuLogoBottom(H)) {
        page->first = 0;
        return;
    }
    const int titleRoom = page->titleTextId >= 0 ? L : 0;
    const int lowest = H - L - MENU_SCROLL_MARK;  // where the last entry shown ends
    const int highest = MenuLogoBottom(H) + MENU_PANEL_MARGIN + MENU_SCROLL_MARK + titleRoom;
    // The rows that fit between the logo (with margin, mark and title) and the lower mark, never
    // fewer than one.
    int rows = (lowest - highest) / L;
    page->rows = rows < 1 ? 1 : rows;
    page->top = lowest - page->rows * L;
    KeepSelectionShown(page);
}

bool Scrolls(const MenuPage* page)
{
    return page->rows < page->itemCount;
}

int Widest(int a, int b)
{
    return a > b ? a : b;
}

// How far an entry's texts reach from the middle of the screen: a choice
// has its label centred on the left half and its values on the right half.
int EntryReach(const MenuItem& item, int screenWidth)
{
    // Taking the wider of the width and 0 keeps the reach from going negative.
    const int label = Widest(TextWidth(&menuFont, item.labelTextId), 0);
    if (item.kind != MenuKindChoice)
        return label / 2;
    int value = 0;
    for (int i = 0; i < item.choiceCount; ++i)
        value = Widest(value, TextWidth(&menuFont, item.choices[i].labelTextId));
    // Example: 800 pixels wide, a label 120 wide and a widest value 80 wide give 200 + 60 = 260
    // from the middle.
    return screenWidth / 4 + Widest(label, value) / 2;
}

// Brings a loaded game up, or stays where we are when nothing was loaded.
void LoadFromMenu()
{
    // StartGame runs only when the load screen reports a loaded game, at the loaded level.
    if (RunLoadScreen())
        StartGame(gameState.play.levelIndex);
}

// A mode the display refuses leaves the previous one in use, and the page
// shows what is in use.
void ApplyDisplayChoice()
{
    // The chosen values are copied back from what is in use after the change, so the page and the
    // next apply see the mode the display ended on.
    ChangeDisplay(gameState.chosenWidth, gameState.chosenHeight, gameState.chosenFullscreen);
    gameState.chosenWidth = gameState.screenWidth;
    gameState.chosenHeight = gameState.screenHeight;
    gameState.chosenFullscreen = gameState.fullscreen;
    ShowSettings();
}

// Run by the options page's Back entry, from a click or from Escape through MenuGoBack. By then
// the link has already switched to the main page, which the pause check below overrides during a
// game. The display is applied first, so appConfig stores the size actually in use. The send-score
// setting is not copied here because ApplyChoiceValue writes it as soon as it changes.
void ApplyOptions()
{
    ApplyDisplayChoice();
    appConfig.Width = gameState.screenWidth;
    appConfig.Height = gameState.screenHeight;
    appConfig.Level = gameState.difficulty;
    appConfig.Music = gameState.musicOn;
    appConfig.Sound = gameState.soundOn;
    appConfig.Reflect = gameState.reflections;
    appConfig.MipMapping = gameState.mipmapping;
    appConfig.Fullscreen = gameState.fullscreen;
    appConfig.MusicVolume = gameState.musicVolume;
    appConfig.SoundVolume = gameState.soundVolume;
    // A failed save is shown to the player rather than ignored.
    if (!SaveConfig())
        ShowWriteFailure();
    // Opened from the pause page, the options go back there.
    if (gameState.inGame)
        SetMenuPage(&PauseMenu);
}

// The front-end screens draw over the menu backdrop, whose GL state the
// board behind the pause page does not leave.
void LoadFromPause()
{
    SetMenuGLState(gameState.screenWidth, gameState.screenHeight);
    LoadFromMenu();
}

// Play resumes only after a save; a cancelled save stays on the pause page.
void SaveFromPause()
{
    SetMenuGLState(gameState.screenWidth, gameState.screenHeight);
    if (RunSaveScreen())
        ResumeGame();
}

void RestartFromPause()
{
    // Resuming first closes the menu and restores the lighting and camera before the level
    // restarts.
    ResumeGame();
    RestartLevelForLife();
}

// Gets action and link ids after ActivateItem; any page change a link makes has already been done.
void ApplyMenuItem(int itemId)
{
    switch (itemId) {
    case ItemHighScores: RunHighScoreScreen(0); break;
    case ItemAbout: RunCreditsScreen(); break;
    case ItemQuit: SetMenuPage(&QuitMenu); break;
    case ItemQuitYes:
        // MainLoop ends only when fadeOut has run down to 0, so the screen fades to black before
        // the game quits.
        gameState.quitRequested = 1;
        gameState.fadeOut = 100.0f;
        break;
    case ItemPlay: StartGame(0); break;
    case ItemLevelSelect: RunLevelSelectScreen(); break;
    case ItemLoad: LoadFromMenu(); break;
    case ItemPauseLoad: LoadFromPause(); break;
    case ItemResume: ResumeGame(); break;
    case ItemRestart: RestartFromPause(); break;
    case ItemPauseSave: SaveFromPause(); break;
    case ItemPauseQuit: EndGame(); break;
    case ItemOptions:
    // Entering the options refreshes their choices from gameState.
    case ItemPauseOptions: ShowSettings(); break;
    case ItemOptionsBack: ApplyOptions(); break;
    default: break;  // links with nothing beyond their page change
    }
}

int Wrap(int index, int count)
{
    // Keeps the result in [0, count) for negative input too: Wrap(-1, 5) = ((-1 % 5) + 5) % 5 = 4.
    // count must be above 0.
    return (index % count + count) % count;
}

void SelectIndex(MenuPage* page, int index)
{
    // The index is not checked, so callers pass one in range. Only the new entry is left
    // highlighted.
    for (int i = 0; i < page->itemCount; ++i)
        page->items[i].highlighted = 0;
    page->selectedIndex = index;
    page->selected = &page->items[index];
    page->selected->highlighted = 1;
    KeepSelectionShown(page);
}

void StepChoice(MenuItem* item, int step)
{
    // Does nothing for a non-choice item or one without choices.
    if (!item || item->kind != MenuKindChoice || item->choiceCount <= 0)
        return;
    item->choiceIndex = Wrap(item->choiceIndex + step, item->choiceCount);
    item->choice = &item->choices[item->choiceIndex];
}

int ActivateSelected(MenuPage* page, int* itemId, int* choiceId)
{
    // On a choice entry Return steps to the next value and reports it. Any other entry reports its
    // id. With no selection, ActivateItem gives -1, which ApplyMenuItem ignores.
    MenuItem* item = page->selected;
    if (item && item->kind == MenuKindChoice) {
        *itemId = item->id;
        *choiceId = ActivateItem(page, 1);
        return MenuInputChoice;
    }
    *itemId = ActivateItem(page, 0);
    return MenuInputActivated;
}

bool IsKey(SDLKey key, SDLKey a, SDLKey b)
{
    return key == a || key == b;
}

// A key release; -2 when the key is not one of the menu's. The keys move
// the selection wherever the pointer rests.
int MenuKey(SDLKey key, int* itemId, int* choiceId)
{
    // Keypad keys mirror the arrows and Enter. Left and right only count on a choice entry,
    // stepping its value back or forward.
    MenuPage* page = CurrentMenuPage;
    if (IsKey(key, SDLK_RETURN, SDLK_KP_ENTER))
        return ActivateSelected(page, itemId, choiceId);
    if (IsKey(key, SDLK_ESCAPE, SDLK_BACKSPACE))
        return MenuInputEscape;
    if (IsKey(key, SDLK_UP, SDLK_KP8)) {
        SelectPreviousItem(page);
        *itemId = page->selected ? page->selected->id : -1;
        return MenuInputMoved;
    }
    if (IsKey(key, SDLK_DOWN, SDLK_KP2)) {
        SelectNextItem(page);
        *itemId = page->selected ? page->selected->id : -1;
        return MenuInputMoved;
    }
    bool right = IsKey(key, SDLK_RIGHT, SDLK_KP6), left = IsKey(key, SDLK_LEFT, SDLK_KP4);
    if ((right || left) && page->selected && page->selected->kind == MenuKindChoice) {
        *itemId = page->selected->id;
        *choiceId = ActivateItem(page, right ? 1 : -1);
        return MenuInputChoice;
    }
    return -2;
}

// The wheel, and a click on a scroll mark, move a long page; the selection
// sound says so. -2 when the page did not move.
int ScrollEvent(const SDL_Event& event, int pointerY)
{
    int step = 0;
    // The wheel gives -1 or +1. A left release gives MenuScrollMarkAt's -1 or +1 when it lands on
    // a scroll mark and the mouse is enabled. A page that cannot move makes ScrollMenuPage return
    // 0, and the result is -2.
    if (event.type == SDL_MOUSEBUTTONDOWN && event.button.button == SDL_BUTTON_WHEELUP)
        step = -1;
    else if (event.type == SDL_MOUSEBUTTONDOWN && event.button.button == SDL_BUTTON_WHEELDOWN)
        step = 1;
    else if (event.type == SDL_MOUSEBUTTONUP && event.button.button == SDL_BUTTON_LEFT)
        step = MenuMouseEnabled ? MenuScrollMarkAt(pointerY) : 0;
    return step && ScrollMenuPage(CurrentMenuPage, step) ? MenuInputMoved : -2;
}

// One event; -2 when it decides nothing and the next one is read.
int MenuEvent(const SDL_Event& event, int hovered, int pointerY, int* itemId, int* choiceId)
{
    // Scrolling is tried only with the pointer off the entries, so a click on an entry is never
    // read as a scroll. The wheel works even with the mouse disabled, since hovered is then -1. A
    // scroll cancels any pending press.
    if (hovered < 0 && ScrollEvent(event, pointerY) == MenuInputMoved) {
        PressedIndex = -1;
        return MenuInputMoved;
    }
    switch (event.type) {
    case SDL_MOUSEBUTTONDOWN:
        // A press only selects; activation waits for the release on the same entry.
        if (event.button.button == SDL_BUTTON_LEFT && hovered >= 0) {
            PressedIndex = hovered;
            SelectIndex(CurrentMenuPage, hovered);
        }
        return -2;
    case SDL_MOUSEBUTTONUP:
        if (event.button.button != SDL_BUTTON_LEFT)
            return -2;
        // A press that started on another entry, or off the entries, is
        // forgotten either way.
        if (hovered >= 0 && hovered == PressedIndex) {
            PressedIndex = -1;
            SelectIndex(CurrentMenuPage, hovered);
            return ActivateSelected(CurrentMenuPage, itemId, choiceId);
        }
        PressedIndex = -1;
        return -2;
    case SDL_KEYUP:
        return MenuKey(event.key.keysym.sym, itemId, choiceId);
    case SDL_QUIT:
        // The close box of the window: the same question as Quit. A game in
        // progress is left through its own pages first.
        if (gameState.inGame || CurrentMenuPage == &QuitMenu)
            return -2;
        // The quit page's first entry is No, so the selection lands there.
        SetMenuPage(&QuitMenu);
        *itemId = QuitMenu.selected ? QuitMenu.selected->id : -1;
        return MenuInputMoved;
    default:
        return -2;
    }
}

void DrawMenuItem(const MenuItem& item, float y)
{
    // -1 for an entry without a value; choice entries show their current value.
    int valueId = item.choice ? item.choice->labelTextId : -1;
    DrawMenuEntry(&menuFont, item.kind, LabelLength(item.label), item.labelTextId, valueId,
                  item.highlighted, y);
}

}  // namespace

// ---------------------------------------------------------------------------
// Pages
// ---------------------------------------------------------------------------

void InitMenuPage(MenuPage* page, int count)
{
    // Earlier items are freed first, so a page can be built again. The global pages start zeroed,
    // so the first call frees nothing. The () zeroes each new item: no choices, not highlighted.
    // Rows equal the count until LayoutPage runs.
    FreeMenuPage(page);
    page->itemCount = count > 0 ? count : 0;
    page->items = page->itemCount ? new MenuItem[page->itemCount]() : nullptr;
    for (int i = 0; i < page->itemCount; ++i) {
        page->items[i].page = page;
        page->items[i].labelTextId = -1;
    }
    page->selected = nullptr;
    page->selectedIndex = -1;
    page->top = 0;
    page->titleTextId = -1;
    page->first = 0;
    page->rows = page->itemCount;
}

void SetMenuItem(MenuPage* page, int index, int id, int kind, MenuPage* target, const uint16_t* text)
{
    // An index outside the page is ignored. The label is copied, so text may be a temporary; its
    // rendered text id is kept.
    if (!page || index < 0 || index >= page->itemCount)
        return;
    MenuItem& item = page->items[index];
    item.id = id;
    item.kind = kind;
    item.target = target;
    item.page = page;
    CopyLabel(item.label, text);
    item.labelTextId = RenderText(&menuFont, item.label);
}

void SetChoiceCount(MenuItem* item, int count)
{
    if (!item)
        return;
    // Drops any earlier choices. The value goes back to the first choice, or to null when count is
    // 0.
    delete[] item->choices;
    item->choiceCount = count > 0 ? count : 0;
    item->choices = item->choiceCount ? new MenuChoice[item->choiceCount]() : nullptr;
    for (int i = 0; i < item->choiceCount; ++i)
        item->choices[i].labelTextId = -1;
    item->choiceIndex = 0;
    item->choice = item->choices;
}

void SetChoice(MenuItem* item, int index, int id, const uint16_t* text)
{
    if (!item || index < 0 || index >= item->choiceCount)
        return;
    MenuChoice& c = item->choices[index];
    c.id = id;
    CopyLabel(c.label, text);
    c.labelTextId = RenderText(&menuFont, c.label);
}

MenuItem* FindMenuItem(MenuPage* page, int id)
{
    // The first entry with that id, or nullptr for a null page or no match.
    for (int i = 0; page && i < page->itemCount; ++i) {
        if (page->items[i].id == id)
            return &page->items[i];
    }
    return nullptr;
}

void SelectChoice(MenuItem* item, int id)
{
    if (!item)
        return;
    // An id not offered leaves the choice unchanged; if ids repeat, the last match wins.
    for (int i = 0; i < item->choiceCount; ++i) {
        if (item->choices[i].id == id) {
            item->choiceIndex = i;
            item->choice = &item->choices[i];
        }
    }
}

void SelectFirstItem(MenuPage* page)
{
    if (page && page->itemCount > 0)
        SelectIndex(page, 0);
}

void SelectNextItem(MenuPage* page)
{
    if (!page || page->itemCount <= 0)
        return;
    if (page->selectedIndex < 0)
        SelectFirstItem(page);
    // Wraps from the last entry to the first.
    SelectIndex(page, Wrap(page->selectedIndex + 1, page->itemCount));
}

void SelectPreviousItem(MenuPage* page)
{
    if (!page || page->itemCount <= 0)
        return;
    if (page->selectedIndex < 0)
        SelectFirstItem(page);
    // Wraps from the first entry to the last: with 5 entries, index 0 goes to Wrap(-1, 5) = 4.
    SelectIndex(page, Wrap(page->selectedIndex - 1, page->itemCount));
}

void NextChoice(MenuItem* item)
{
    StepChoice(item, 1);
}

void PreviousChoice(MenuItem* item)
{
    StepChoice(item, -1);
}

int ActivateItem(MenuPage* page, int direction)
{
    // Direction matters only for choices: +1 steps forward, -1 back, and 0 keeps the value. The
    // result is the action's id, the link's id after its page switch, or the id of the choice now
    // shown. It is -1 with no selection.
    MenuItem* item = page ? page->selected : nullptr;
    if (!item)
        return -1;
    switch (item->kind) {
    case MenuKindAction:
        return item->id;
    case MenuKindLink:
        if (item->target)
            SetMenuPage(item->target);
        return item->id;
    case MenuKindChoice:
        if (direction > 0)
            NextChoice(item);
        else if (direction < 0)
            PreviousChoice(item);
        return item->choice ? item->choice->id : -1;
    default:
        return -1;
    }
}

// The panel keeps the entries off the busy backdrop, the logo and the
// board behind the pause page.
static void DrawMenuPanel(const MenuPage* page)
{
    const MenuPanel panel = MenuPanelOf(page);
    const float middle = gameState.screenWidth / 2.0f;
    // The lower edge of the last row shown. The upper mark appears only while entries are hidden
    // above, and the lower one only while entries are hidden below.
    const int bottom = page->top + MENU_LINE_HEIGHT * page->rows;
    Begin2D();
        DrawPanel(panel.x, panel.y, panel.width, panel.height);
        if (page->first > 0)
            DrawMenuScrollMark(middle, (float)(page->top - MENU_SCROLL_MARK), MENU_SCROLL_MARK, 1);
        if (page->first + page->rows < page->itemCount)
            DrawMenuScrollMark(middle, (float)bottom, MENU_SCROLL_MARK, 0);
    End2D();
}

void DrawMenuPage()
{
    MenuPage* page = CurrentMenuPage;
    if (!page)
        return;
    DrawMenuPanel(page);
    // The title sits one line above the first entry.
    if (page->titleTextId >= 0)
        DrawMenuEntry(&menuFont, MenuKindAction, 0, page->titleTextId, -1, 0,
                      (float)(page->top - MENU_LINE_HEIGHT));
    for (int row = 0; row < page->rows && page->first + row < page->itemCount; ++row)
        DrawMenuItem(page->items[page->first + row], (float)(page->top + MENU_LINE_HEIGHT * row));
}

void FreeMenuPage(MenuPage* page)
{
    if (!page)
        return;
    // Layout and title fields are kept. A second call finds no items and a count of 0, and
    // deleting the null pointer does nothing.
    for (int i = 0; i < page->itemCount; ++i)
        delete[] page->items[i].choices;
    delete[] page->items;
    page->items = nullptr;
    page->itemCount = 0;
    page->selected = nullptr;
    page->selectedIndex = -1;
}

// ---------------------------------------------------------------------------
// The menus
// ---------------------------------------------------------------------------

static void BuildPages()
{
    // The pages must exist before ShowSettings sets their choices and before LayoutMenus measures
    // their widths.
    BuildMainMenu();
    BuildGameMenu();
    BuildOptionsMenu();
    BuildPauseMenu();
    BuildQuitMenu();
    modeRefusedTextId = RenderText(&menuFont, Text(menuTexts.ModeRefused));
    ShowSettings();
    LayoutMenus();
}

int BuildMenus()
{
    // Leaves the mouse off; start-up turns it on after this returns.
    BuildPages();
    SetMenuPage(&MainMenu);
    MenuMouseEnabled = 0;
    return 1;
}

static void FreePages()
{
    FreeMenuPage(&MainMenu);
    FreeMenuPage(&GameMenu);
    FreeMenuPage(&OptionsMenu);
    FreeMenuPage(&PauseMenu);
    FreeMenuPage(&QuitMenu);
}

void RebuildMenus()
{
    // The pages are global objects, so the saved page pointer stays valid across the free and
    // rebuild; its selected index is kept too.
    MenuPage* page = CurrentMenuPage;
    int index = page ? page->selectedIndex : -1;
    FreePages();
    // A fresh font: the labels of the old language would stay in its pages.
    CloseMenuFont();
    // Without the menu font nothing can be drawn, so the process shuts down and exits.
    if (!OpenMenuFont()) {
        AppShutdown();
        SDL_Quit();
        exit(1);
    }
    BuildPages();
    // The pause text, font pages and footer are made again in the new language; the game's HUD
    // font is reopened only during a game.
    RenderPauseText();
    UploadMenuFontPages();
    FreeFooterLine();
    LoadFooterLine();
    if (gameState.inGame) {
        CloseHudFont();
        OpenHudFont();
    }
    CurrentMenuPage = page;
    // The saved index is restored only if the rebuilt page still has that entry, else the first
    // stays selected.
    SelectFirstItem(page);
    if (page && index >= 0 && index < page->itemCount)
        SelectIndex(page, index);
}

void FreeMenus()
{
    // Writes the settings in use back into appConfig before the pages go; this does not save the
    // file.
    appConfig.Width = gameState.screenWidth;
    appConfig.Height = gameState.screenHeight;
    appConfig.Level = gameState.difficulty;
    appConfig.Music = gameState.musicOn;
    appConfig.Sound = gameState.soundOn;
    appConfig.Fullscreen = gameState.fullscreen;
    appConfig.MusicVolume = gameState.musicVolume;
    appConfig.SoundVolume = gameState.soundVolume;
    FreePages();
}

void LayoutMenus()
{
    // Top and rows depend on gameState.screenHeight as it is when this runs.
    LayoutPage(&MainMenu);
    LayoutPage(&GameMenu);
    LayoutPage(&OptionsMenu);
    LayoutPage(&PauseMenu);
    LayoutPage(&QuitMenu);
}

void SetMenuPage(MenuPage* page)
{
    // A null page is accepted; SelectFirstItem skips it.
    CurrentMenuPage = page;
    SelectFirstItem(page);
}

int MenuHoverIndex(int y)
{
    MenuPage* page = CurrentMenuPage;
    for (int row = 0; page && row < page->rows && page->first + row < page->itemCount; ++row) {
        int top = page->top + MENU_LINE_HEIGHT * row;
        // The bounds are strict, so a pointer exactly on the border between two rows hovers over
        // neither.
        if (top < y && y < top + MENU_LINE_HEIGHT)
            return page->first + row;
    }
    return -1;
}

int MenuScrollMarkAt(int y)
{
    const MenuPage* page = CurrentMenuPage;
    if (!page || !Scrolls(page))
        return 0;
    const int bottom = page->top + MENU_LINE_HEIGHT * page->rows;
    // The upper band is [top - mark, top) and gives -1 while entries are hidden above. The lower
    // band is (bottom, bottom + mark] and gives 1 while entries are hidden below.
    if (page->first > 0 && page->top - MENU_SCROLL_MARK <= y && y < page->top)
        return -1;
    if (page->first + page->rows < page->itemCount && bottom < y && y <= bottom + MENU_SCROLL_MARK)
        return 1;
    return 0;
}

int ScrollMenuPage(MenuPage* page, int step)
{
    if (!page || !Scrolls(page))
        return 0;
    int first = page->first + step, last = page->itemCount - page->rows;
    // first is clamped to [0, itemCount - rows]. Example: 11 entries, 6 rows, first 5 and step +1
    // give last 5 and no move, so 0 is returned.
    first = first < 0 ? 0 : (first > last ? last : first);
    if (first == page->first)
        return 0;
    page->first = first;
    // The highlight goes along rather than off the page.
    if (page->selectedIndex < first)
        SelectIndex(page, first);
    else if (page->selectedIndex >= first + page->rows)
        SelectIndex(page, first + page->rows - 1);
    return 1;
}

int MenuLogoBottom(int screenHeight)
{
    // The lower edge of the logo area, 35 percent down: 600 gives 210, 768 gives 268.
    return screenHeight * 35 / 100;
}

MenuPanel MenuPanelOf(const MenuPage* page)
{
    const int W = gameState.screenWidth;
    int half = 0;
    // Half the panel width is the widest entry reach or half the title, plus two margins. It is
    // capped 4 pixels short of half the screen, so the panel always fits inside it.
    for (int i = 0; i < page->itemCount; ++i)
        half = Widest(half, EntryReach(page->items[i], W));
    if (page->titleTextId >= 0)
        half = Widest(half, TextWidth(&menuFont, page->titleTextId) / 2);
    half += 2 * MENU_PANEL_MARGIN;
    half = half > W / 2 - 4 ? W / 2 - 4 : half;
    const int mark = Scrolls(page) ? MENU_SCROLL_MARK : 0;
    // The top leaves room for the title line, the upper scroll mark and a margin. The bottom adds
    // the lower mark and 4 pixels.
    const int top = page->top - (page->titleTextId >= 0 ? MENU_LINE_HEIGHT : 0) - mark - MENU_PANEL_MARGIN;
    const int bottom = page->top + MENU_LINE_HEIGHT * page->rows + mark + 4;
    return MenuPanel{W / 2 - half, top, 2 * half, bottom - top};
}

int MenuInputAt(int pointerY, int* itemId, int* choiceId)
{
    *itemId = -1;
    *choiceId = -1;
    // Both outputs start at -1, so a caller that gets MenuInputNone or a move reads no stale ids.
    int hovered = MenuMouseEnabled ? MenuHoverIndex(pointerY) : -1;
    // A resting pointer leaves the selection to the keys; moving it takes
    // the selection back.
    bool pointerMoved = pointerY != LastPointerY;
    LastPointerY = pointerY;
    // A moving pointer that enters a new entry reports a move, with its sound, and returns before
    // reading events. The same entry is selected again silently.
    if (hovered >= 0 && pointerMoved) {
        SelectIndex(CurrentMenuPage, hovered);
        if (hovered != LastHoverIndex) {
            LastHoverIndex = hovered;
            return MenuInputMoved;
        }
    }
    SDL_Event event;
    // Events that decide nothing are consumed and lost.
    while (PollGameEvent(&event)) {
        // An activation may switch pages: the rest of the queue waits for
        // the next frame, which looks at the new page.
        int result = MenuEvent(event, hovered, pointerY, itemId, choiceId);
        if (result != -2)
            return result;
    }
    return MenuInputNone;
}

int MenuInput(int* itemId, int* choiceId)
{
    int y = 0;
    // Only the pointer row matters for hovering and scroll marks.
    SDL_GetMouseState(nullptr, &y);
    return MenuInputAt(y, itemId, choiceId);
}

// Values that stand for a step or an entry of a list.
static void ApplyRangedValue(int choiceId)
{
    if (choiceId >= ValueMusicVolume && choiceId < ValueMusicVolume + VolumeSteps) {
        // Example: id 305 sets the volume to 50 percent and applies it at once.
        gameState.musicVolume = (choiceId - ValueMusicVolume) * 10;
        SetVolumes(gameState.musicVolume, gameState.soundVolume);
    } else if (choiceId >= ValueSoundVolume && choiceId < ValueSoundVolume + VolumeSteps) {
        gameState.soundVolume = (choiceId - ValueSoundVolume) * 10;
        SetVolumes(gameState.musicVolume, gameState.soundVolume);
    } else if (choiceId >= ValueMode && choiceId < ValueMode + displayModeCount) {
        // Only remembered here; ApplyOptions applies the size when the page is left.
        gameState.chosenWidth = displayModes[choiceId - ValueMode].width;
        gameState.chosenHeight = displayModes[choiceId - ValueMode].height;
    } else if (choiceId >= ValueLanguage && choiceId < ValueLanguage + languageCount) {
        // The page is built again in the new language; a language whose
        // file fails keeps the one in use.
        SwitchLanguage(languages[choiceId - ValueLanguage]);
        RebuildMenus();
    }
}

void ApplyChoiceValue(int choiceId)
{
    // Sound, music and send-score take effect at once. Difficulty, size and full screen are stored
    // in gameState and reach appConfig when ApplyOptions runs. Difficulty ids count up from Easy:
    // 100 gives 0 and 101 gives 1.
    switch (choiceId) {
    case ValueEasy: case ValueNormal: case ValueHard:
        gameState.difficulty = choiceId - ValueEasy;
        break;
    case Value640: gameState.chosenWidth = 640; gameState.chosenHeight = 480; break;
    case Value800: gameState.chosenWidth = 800; gameState.chosenHeight = 600; break;
    case Value1024: gameState.chosenWidth = 1024; gameState.chosenHeight = 768; break;
    case ValueSoundOn: case ValueSoundOff:
        gameState.soundOn = choiceId == ValueSoundOn;
        SetSoundEnabled(gameState.soundOn);
        break;
    case ValueMusicOn: case ValueMusicOff:
        gameState.musicOn = choiceId == ValueMusicOn;
        SetMusicEnabled(gameState.musicOn);
        break;
    case ValueReflectOn: case ValueReflectOff:
        gameState.reflections = choiceId == ValueReflectOn;
        break;
    case ValueSendOn: case ValueSendOff:
        gameState.sendScore = choiceId == ValueSendOn;
        appConfig.SendScore = gameState.sendScore;
        break;
    case ValueFullScreen: case ValueWindowed:
        gameState.chosenFullscreen = choiceId == ValueFullScreen;
        break;
    default:
        ApplyRangedValue(choiceId);
        break;
    }
}

void ApplyMenuInput(int result, int itemId, int choiceId)
{
    // MenuInputNone and any unknown result do nothing.
    switch (result) {
    case MenuInputEscape:
        MenuGoBack();
        break;
    case MenuInputMoved:
        PlaySound(SOUND_MENU_CHOICE);
        break;
    case MenuInputActivated:
        PlaySound(SOUND_MENU_CLICK);
        ApplyMenuItem(itemId);
        break;
    case MenuInputChoice:
        PlaySound(SOUND_MENU_CLICK);
        ApplyChoiceValue(choiceId);
        break;
    default:
        break;
    }
}

void MenuGoBack()
{
    // The pause page resumes play. The game, options and quit pages run their way-back entry as if
    // it had been clicked, so Escape on the options applies them. The main page has no such entry,
    // and Escape does nothing there.
    MenuPage* page = CurrentMenuPage;
    if (page == &PauseMenu) {
        ResumeGame();
        return;
    }
    // The entry that leads back, as if it had been chosen.
    int backId = page == &GameMenu ? ItemGameBack : page == &OptionsMenu ? ItemOptionsBack
                 : page == &QuitMenu ? ItemQuitNo : -1;
    for (int i = 0; backId >= 0 && i < page->itemCount; ++i) {
        if (page->items[i].id == backId) {
            SelectIndex(page, i);
            PlaySound(SOUND_MENU_CLICK);
            ApplyMenuItem(ActivateItem(page, 0));
            return;
        }
    }
}

void ResumeGame()
{
    // Closes the menu and puts back the lighting and camera the menu changed.
    gameState.menuActive = 0;
    LogScreen("play");
    SetMusicLoop(1);
    ResetGameLighting(gameState.screenWidth, gameState.screenHeight);
    PlaceCamera(gameState.viewYaw, gameState.viewPitch, gameState.viewDistance);
    // PauseClock is called with 0, and its result kept in gameState.frozen, only when the game was
    // not already paused before the menu opened.
    if (gameState.pausedBeforeMenu == 0)
        gameState.frozen = PauseClock(0, gameState.play.clockMark);
}

// The board of a game in progress, dimmed, stays behind the menu pages.
static void DrawPausedBoard()
{
    ResetGameLighting(gameState.screenWidth, gameState.screenHeight);
    PlaceViewCamera();
    DrawLevelScene(gameState.play, true);
    // The board is covered with black at 55 percent.
    DrawFadeQuad(0.0f, 0.0f, 0.0f, 0.55f);
}

void DrawModeRefusedNotice(int y)
{
    // Drawn only while ModeNoticeShowing holds for the current time, centred with a panel around
    // its text.
    if (!ModeNoticeShowing(SDL_GetTicks()))
        return;
    const int W = gameState.screenWidth;
    Begin2D();
        DrawPanelAround(W / 2, y + 4, TextWidth(&menuFont, modeRefusedTextId), MENU_LINE_HEIGHT - 8);
        DrawText(&menuFont, modeRefusedTextId, 0, y, W, MENU_LINE_HEIGHT, 1, 1);
    End2D();
}

void MenuFrame()
{
    // Input is read after everything is drawn, so what it changes shows on the next frame. The
    // pointer is hidden while either fade runs. gameState's mouse fields are refreshed every menu
    // frame.
    if (gameState.inGame) {
        DrawPausedBoard();
    } else {
        DrawMenuBackdrop(frameClock.factor);
    }
    DrawMenuPage();
    // Over a game the head-up display holds the top of the screen.
    DrawModeRefusedNotice(gameState.inGame ? HudStripBottom() + PanelMargin : MENU_LINE_HEIGHT / 2);
    gameState.mouseButtons = SDL_GetMouseState(&gameState.mouseX, &gameState.mouseY);
    if (gameState.fadeIn == 0.0f && gameState.fadeOut == 0.0f)
        DrawPointer((float)gameState.mouseX, (float)gameState.mouseY, 8.0f);
    DrawFooterLine();
    MenuFrameInput();
}

// The names LogMenuPage gets; any other page is logged as "menu".
static const char* MenuPageName(const MenuPage* page)
{
    if (page == &GameMenu)
        return "menu game";
    if (page == &OptionsMenu)
        return "menu options";
    if (page == &PauseMenu)
        return "menu pause";
    if (page == &QuitMenu)
        return "menu quit";
    if (page == &MainMenu)
        return "menu main";
    return "menu";
}

void MenuFrameInput()
{
    // What the player does while the menu fades in is not kept for later.
    if (gameState.fadeIn != 0.0f)
        DropQueuedInput();
    // No input is taken while either fade runs.
    if (gameState.fadeIn != 0.0f || gameState.fadeOut != 0.0f)
        return;
    LogMenuPage(MenuPageName(CurrentMenuPage));
    int itemId = -1, choiceId = -1;
    int result = MenuInput(&itemId, &choiceId);
    ApplyMenuInput(result, itemId, choiceId);
}

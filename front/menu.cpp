#include "front/menu.h"

#include <stdlib.h>

#include <SDL.h>

#include "core/config.h"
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
#include "render/text.h"

MenuPage MainMenu, GameMenu, OptionsMenu, PauseMenu;
MenuPage* CurrentMenuPage = &MainMenu;
int MenuMouseEnabled = 0;
int LastHoverIndex = -1;
int PressedIndex = -1;

namespace {

// Action ids of the entries and of the choice values.
enum {
    ItemGame = 10, ItemOptions = 11, ItemHighScores = 12, ItemAbout = 14, ItemQuit = 15,
    ItemPlay = 20, ItemLoad = 21, ItemGameBack = 22, ItemLevelSelect = 23,
    ItemResume = 30, ItemPauseLoad = 31, ItemPauseSave = 32, ItemPauseQuit = 33,
    ItemDifficulty = 40, ItemResolution = 41, ItemReflect = 43, ItemMusic = 44, ItemSound = 45,
    ItemSendScore = 46, ItemOptionsBack = 47,
    ValueEasy = 100, ValueNormal = 101, ValueHard = 102,
    Value640 = 110, Value800 = 111, Value1024 = 112,
    ValueSoundOn = 120, ValueSoundOff = 121,
    ValueMusicOn = 130, ValueMusicOff = 131,
    ValueReflectOn = 150, ValueReflectOff = 151,
    ValueSendOn = 160, ValueSendOff = 161,
};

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
    dst[n] = 0;
}

int LabelLength(const uint16_t* label)
{
    int n = 0;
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
    static uint16_t wide[MENU_LABEL_UNITS];
    int n = 0;
    for (; n < MENU_LABEL_UNITS - 1 && text[n]; ++n)
        wide[n] = (unsigned char)text[n];
    wide[n] = 0;
    return wide;
}

void SetOnOff(MenuItem* item, int onId, int offId)
{
    SetChoiceCount(item, 2);
    SetChoice(item, 0, offId, Text(textTable.OFF));
    SetChoice(item, 1, onId, Text(textTable.ON));
}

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
    if (!textTable.keyFile.GetText("MenuLevels", levels))
        levels.AssignAnsi("Levels");
    SetMenuItem(&GameMenu, 1, ItemLoad, MenuKindAction, nullptr, Text(textTable.MenuLoad));
    SetMenuItem(&GameMenu, 2, ItemLevelSelect, MenuKindAction, nullptr, Text(levels));
    SetMenuItem(&GameMenu, 3, ItemGameBack, MenuKindLink, &MainMenu, Text(textTable.MenuBack));
}

void BuildOptionsMenu()
{
    MenuPage* p = &OptionsMenu;
    InitMenuPage(p, 7);
    SetMenuItem(p, 0, ItemDifficulty, MenuKindChoice, nullptr, Text(textTable.MenuDifficulty));
    SetChoiceCount(&p->items[0], 2);
    SetChoice(&p->items[0], 0, ValueEasy, Text(textTable.Easy));
    SetChoice(&p->items[0], 1, ValueNormal, Text(textTable.Normal));
    SetMenuItem(p, 1, ItemResolution, MenuKindChoice, nullptr, Text(textTable.MenuResolution));
    SetChoiceCount(&p->items[1], 2);
    SetChoice(&p->items[1], 0, Value640, Literal("640x480"));
    SetChoice(&p->items[1], 1, Value800, Literal("800x600"));
    SetMenuItem(p, 2, ItemReflect, MenuKindChoice, nullptr, Text(textTable.MenuReflect));
    SetOnOff(&p->items[2], ValueReflectOn, ValueReflectOff);
    SetMenuItem(p, 3, ItemMusic, MenuKindChoice, nullptr, Text(textTable.MenuMusic));
    SetOnOff(&p->items[3], ValueMusicOn, ValueMusicOff);
    SetMenuItem(p, 4, ItemSound, MenuKindChoice, nullptr, Text(textTable.MenuSound));
    SetOnOff(&p->items[4], ValueSoundOn, ValueSoundOff);
    SetMenuItem(p, 5, ItemSendScore, MenuKindChoice, nullptr, Text(textTable.SendScore));
    SetOnOff(&p->items[5], ValueSendOn, ValueSendOff);
    SetMenuItem(p, 6, ItemOptionsBack, MenuKindLink, &MainMenu, Text(textTable.MenuBack));
}

void BuildPauseMenu()
{
    InitMenuPage(&PauseMenu, 4);
    SetMenuItem(&PauseMenu, 0, ItemResume, MenuKindLink, nullptr, Text(textTable.MenuPlay));
    SetMenuItem(&PauseMenu, 1, ItemPauseLoad, MenuKindLink, nullptr, Text(textTable.MenuLoad));
    SetMenuItem(&PauseMenu, 2, ItemPauseSave, MenuKindLink, nullptr, Text(textTable.MenuSave));
    SetMenuItem(&PauseMenu, 3, ItemPauseQuit, MenuKindLink, &MainMenu, Text(textTable.MenuQuit));
}

int ResolutionValue(int width, int height)
{
    if (width == 640 && height == 480)
        return Value640;
    if (width == 800 && height == 600)
        return Value800;
    if (width == 1024 && height == 768)
        return Value1024;
    return -1;
}

void ShowSettings()
{
    MenuPage* p = &OptionsMenu;
    SelectChoice(FindMenuItem(p, ItemDifficulty), gameState.difficulty == 0 ? ValueEasy
                                                  : gameState.difficulty == 1 ? ValueNormal : -1);
    SelectChoice(FindMenuItem(p, ItemResolution),
                 ResolutionValue(gameState.screenWidth, gameState.screenHeight));
    SelectChoice(FindMenuItem(p, ItemMusic), gameState.musicOn ? ValueMusicOn : ValueMusicOff);
    SelectChoice(FindMenuItem(p, ItemSound), gameState.soundOn ? ValueSoundOn : ValueSoundOff);
    SelectChoice(FindMenuItem(p, ItemReflect), gameState.reflections ? ValueReflectOn : ValueReflectOff);
    SelectChoice(FindMenuItem(p, ItemSendScore), gameState.sendScore ? ValueSendOn : ValueSendOff);
}

void LayoutPage(MenuPage* page)
{
    page->top = (int)(gameState.screenHeight - (page->itemCount + 1) * 24 * 1.5);
}

// Brings a loaded game up, or stays where we are when nothing was loaded.
void LoadFromMenu()
{
    if (RunLoadScreen())
        StartGame(gameState.play.levelIndex);
}

// A failed mode change leaves no display to go on with.
void ApplyResolution()
{
    if (gameState.chosenWidth == gameState.screenWidth
        && gameState.chosenHeight == gameState.screenHeight)
        return;
    PauseMusic();
    SDL_Delay(200);
    if (!SetVideoMode(gameState.chosenWidth, gameState.chosenHeight, 0)) {
        AppShutdown();
        SDL_Quit();
        exit(1);
    }
    gameState.screenWidth = gameState.chosenWidth;
    gameState.screenHeight = gameState.chosenHeight;
    ResumeMusic();
}

void ApplyOptions()
{
    ApplyResolution();
    appConfig.Width = gameState.screenWidth;
    appConfig.Height = gameState.screenHeight;
    appConfig.Level = gameState.difficulty;
    appConfig.Music = gameState.musicOn;
    appConfig.Sound = gameState.soundOn;
    appConfig.Reflect = gameState.reflections;
    appConfig.MipMapping = gameState.mipmapping;
    SaveConfig();
}

void ApplyMenuItem(int itemId)
{
    switch (itemId) {
    case ItemHighScores: RunHighScoreScreen(0); break;
    case ItemAbout: RunCreditsScreen(); break;
    case ItemQuit:
        gameState.quitRequested = 1;
        gameState.fadeOut = 100.0f;
        break;
    case ItemPlay: StartGame(0); break;
    case ItemLevelSelect: RunLevelSelectScreen(); break;
    case ItemLoad:
    case ItemPauseLoad: LoadFromMenu(); break;
    case ItemResume: ResumeGame(); break;
    case ItemPauseSave:
        if (RunSaveScreen())
            ResumeGame();
        break;
    case ItemPauseQuit: EndGame(); break;
    case ItemOptionsBack: ApplyOptions(); break;
    default: break;  // links with nothing beyond their page change
    }
}

int Wrap(int index, int count)
{
    return (index % count + count) % count;
}

void SelectIndex(MenuPage* page, int index)
{
    for (int i = 0; i < page->itemCount; ++i)
        page->items[i].highlighted = 0;
    page->selectedIndex = index;
    page->selected = &page->items[index];
    page->selected->highlighted = 1;
}

void StepChoice(MenuItem* item, int step)
{
    if (!item || item->kind != MenuKindChoice || item->choiceCount <= 0)
        return;
    item->choiceIndex = Wrap(item->choiceIndex + step, item->choiceCount);
    item->choice = &item->choices[item->choiceIndex];
}

int ActivateSelected(MenuPage* page, int* itemId, int* choiceId)
{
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

// A key release; -2 when the key is not one of the menu's.
int MenuKey(SDLKey key, int hovered, int* itemId, int* choiceId)
{
    MenuPage* page = CurrentMenuPage;
    if (IsKey(key, SDLK_RETURN, SDLK_KP_ENTER))
        return ActivateSelected(page, itemId, choiceId);
    if (key == SDLK_ESCAPE)
        return MenuInputEscape;
    if (hovered < 0 && IsKey(key, SDLK_UP, SDLK_KP8)) {
        SelectPreviousItem(page);
        *itemId = page->selected ? page->selected->id : -1;
        return MenuInputMoved;
    }
    if (hovered < 0 && IsKey(key, SDLK_DOWN, SDLK_KP2)) {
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

// One event; -2 when it decides nothing and the next one is read.
int MenuEvent(const SDL_Event& event, int hovered, int* itemId, int* choiceId)
{
    switch (event.type) {
    case SDL_MOUSEBUTTONDOWN:
        if (event.button.button == SDL_BUTTON_LEFT && hovered >= 0)
            PressedIndex = hovered;
        return -2;
    case SDL_MOUSEBUTTONUP:
        if (event.button.button != SDL_BUTTON_LEFT)
            return -2;
        // A press that started on another entry, or off the entries, is
        // forgotten either way.
        if (hovered >= 0 && hovered == PressedIndex) {
            PressedIndex = -1;
            return ActivateSelected(CurrentMenuPage, itemId, choiceId);
        }
        PressedIndex = -1;
        return -2;
    case SDL_KEYUP:
        return MenuKey(event.key.keysym.sym, hovered, itemId, choiceId);
    default:
        return -2;
    }
}

void DrawMenuItem(const MenuItem& item, float y)
{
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
}

void SetMenuItem(MenuPage* page, int index, int id, int kind, MenuPage* target, const uint16_t* text)
{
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
    SelectIndex(page, Wrap(page->selectedIndex + 1, page->itemCount));
}

void SelectPreviousItem(MenuPage* page)
{
    if (!page || page->itemCount <= 0)
        return;
    if (page->selectedIndex < 0)
        SelectFirstItem(page);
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

void DrawMenuPage()
{
    MenuPage* page = CurrentMenuPage;
    for (int i = 0; page && i < page->itemCount; ++i)
        DrawMenuItem(page->items[i], (float)(page->top + MENU_LINE_HEIGHT * i));
}

void FreeMenuPage(MenuPage* page)
{
    if (!page)
        return;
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

int BuildMenus()
{
    BuildMainMenu();
    BuildGameMenu();
    BuildOptionsMenu();
    BuildPauseMenu();
    ShowSettings();
    LayoutMenus();
    SetMenuPage(&MainMenu);
    MenuMouseEnabled = 0;
    return 1;
}

void FreeMenus()
{
    appConfig.Width = gameState.screenWidth;
    appConfig.Height = gameState.screenHeight;
    appConfig.Level = gameState.difficulty;
    appConfig.Music = gameState.musicOn;
    appConfig.Sound = gameState.soundOn;
    FreeMenuPage(&MainMenu);
    FreeMenuPage(&GameMenu);
    FreeMenuPage(&OptionsMenu);
    FreeMenuPage(&PauseMenu);
}

void LayoutMenus()
{
    LayoutPage(&MainMenu);
    LayoutPage(&GameMenu);
    LayoutPage(&OptionsMenu);
    LayoutPage(&PauseMenu);
}

void SetMenuPage(MenuPage* page)
{
    CurrentMenuPage = page;
    SelectFirstItem(page);
}

int MenuHoverIndex(int y)
{
    MenuPage* page = CurrentMenuPage;
    for (int i = 0; page && i < page->itemCount; ++i) {
        int top = page->top + MENU_LINE_HEIGHT * i;
        if (top < y && y < top + MENU_LINE_HEIGHT)
            return i;
    }
    return -1;
}

int MenuInputAt(int pointerY, int* itemId, int* choiceId)
{
    *itemId = -1;
    *choiceId = -1;
    int hovered = MenuMouseEnabled ? MenuHoverIndex(pointerY) : -1;
    if (hovered >= 0) {
        SelectIndex(CurrentMenuPage, hovered);
        if (hovered != LastHoverIndex) {
            LastHoverIndex = hovered;
            return MenuInputMoved;
        }
    }
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        // An activation may switch pages: the rest of the queue waits for
        // the next frame, which looks at the new page.
        int result = MenuEvent(event, hovered, itemId, choiceId);
        if (result != -2)
            return result;
    }
    return MenuInputNone;
}

int MenuInput(int* itemId, int* choiceId)
{
    int y = 0;
    SDL_GetMouseState(nullptr, &y);
    return MenuInputAt(y, itemId, choiceId);
}

void ApplyChoiceValue(int choiceId)
{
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
    default:
        break;
    }
}

void ApplyMenuInput(int result, int itemId, int choiceId)
{
    switch (result) {
    case MenuInputEscape:
        // Only the pause page can be left with Escape: the options must be
        // left through their back entry, which applies them.
        if (CurrentMenuPage == &PauseMenu)
            ResumeGame();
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

void ResumeGame()
{
    gameState.menuActive = 0;
    SetMusicLoop(1);
    ResetGameLighting(gameState.screenWidth, gameState.screenHeight);
    PlaceCamera(gameState.viewYaw, gameState.viewPitch, gameState.viewDistance);
    if (gameState.pausedBeforeMenu == 0)
        gameState.frozen = PauseClock(0, gameState.play.clockMark);
}

void MenuFrame()
{
    DrawMenuBackdrop(frameClock.factor);
    DrawMenuPage();
    gameState.mouseButtons = SDL_GetMouseState(&gameState.mouseX, &gameState.mouseY);
    if (gameState.fadeIn == 0.0f && gameState.fadeOut == 0.0f)
        DrawPointer((float)gameState.mouseX, (float)gameState.mouseY, 8.0f);
    DrawFooterLine();
    if (gameState.fadeIn != 0.0f || gameState.fadeOut != 0.0f)
        return;
    int itemId = -1, choiceId = -1;
    int result = MenuInput(&itemId, &choiceId);
    ApplyMenuInput(result, itemId, choiceId);
}

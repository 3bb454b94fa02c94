// The menus: pages of entries over the animated backdrop, driven by the
// pointer and the keys. Main, game and options pages before a game; the pause
// page over a running one.
#ifndef KV_FRONT_MENU_H
#define KV_FRONT_MENU_H

#include <stdint.h>

enum {
    MENU_LABEL_UNITS = 64,  // UTF-16 units of a label, terminator included
    MENU_LINE_HEIGHT = 36,  // 1.5 x the menu unit of 24 pixels
    MENU_SCROLL_MARK = 18,  // height of the band of a scroll mark
    MENU_PANEL_MARGIN = 14, // panel round the entries: room for the selection bar
};

enum MenuItemKind { MenuKindAction = 0, MenuKindLink = 1, MenuKindChoice = 2 };

// What MenuInput saw.
enum MenuInputResult {
    MenuInputEscape = -1,
    MenuInputNone = 0,
    MenuInputMoved = 1,      // the selection moved
    MenuInputActivated = 2,  // an action or link: itemId
    MenuInputChoice = 3,     // a choice changed value: itemId, choiceId
};

struct MenuPage;

struct MenuChoice {
    int id;                              // action id reported when this value becomes current
    uint16_t label[MENU_LABEL_UNITS];
    int labelTextId;
};

struct MenuItem {
    int id;
    int kind;                            // MenuItemKind
    uint16_t label[MENU_LABEL_UNITS];
    int labelTextId;
    int highlighted;
    MenuPage* page;                      // the page holding the entry
    MenuPage* target;                    // links: the page to open, or null
    int choiceIndex;
    MenuChoice* choice;                  // the current value
    int choiceCount;
    MenuChoice* choices;                 // owned
};

struct MenuPage {
    int itemCount;
    MenuItem* items;                     // owned
    MenuItem* selected;
    int selectedIndex;                   // -1 before the first selection
    int top;                             // y of the first entry shown, window pixels
    int titleTextId;                     // a question drawn one line above, or -1
    // A page too long for the room below the logo shows `rows` entries from
    // `first` on, with marks above and below while there are more that way.
    int first;
    int rows;                            // itemCount when every entry fits
};

extern MenuPage MainMenu, GameMenu, OptionsMenu, PauseMenu, QuitMenu;
extern MenuPage* CurrentMenuPage;
extern int MenuMouseEnabled;  // 0 while the menus are built; start-up switches it on
extern int LastHoverIndex;
extern int PressedIndex;
extern int LastPointerY;      // pointer y at the last input, -1 before any

// Builds the four pages from the language texts and shows the settings in
// the choices. Always 1.
int BuildMenus();
// Copies the live settings into the configuration and frees the pages.
void FreeMenus();
// Places every page so that its last entry ends one line above the bottom.
void LayoutMenus();
void SetMenuPage(MenuPage* page);
// One menu frame: backdrop, entries, pointer, footer, then input unless a
// fade is running.
void MenuFrame();
// The input step of MenuFrame: nothing while a fade runs, and what is typed
// or clicked during the fade-in is dropped rather than acted on after it.
void MenuFrameInput();
// Reads the pointer and the pending events; a MenuInputResult.
int MenuInput(int* itemId, int* choiceId);
// MenuInput with the pointer's y given, so the decisions can be driven by
// synthetic events.
int MenuInputAt(int pointerY, int* itemId, int* choiceId);
// The entry of CurrentMenuPage whose band holds y strictly, or -1.
int MenuHoverIndex(int y);
// The scroll mark of CurrentMenuPage at y: -1 the one above the entries, 1
// the one below, 0 none (or none shown: nothing more that way).
int MenuScrollMarkAt(int y);
// Moves the entries shown by `step`, within the page; the selection stays
// among them. 1 when the page moved.
int ScrollMenuPage(MenuPage* page, int step);
// Where the backdrop's logo ends, from the top of a screen this high: the
// pages stay below it.
int MenuLogoBottom(int screenHeight);
// The panel behind a page's entries, its title and its scroll marks.
struct MenuPanel {
    int x, y, width, height;
};
MenuPanel MenuPanelOf(const MenuPage* page);

// What a result of MenuInput does: the sounds, the entry's action or the
// value's effect.
void ApplyMenuInput(int result, int itemId, int choiceId);
// The effect of a choice value id on the settings (difficulty, resolution,
// sound, music, reflections, score sending).
void ApplyChoiceValue(int choiceId);
// Back to the running game from the pause page.
void ResumeGame();
// What Escape and Backspace do on the current page: the page's way back
// (its back entry, No on a question, Resume on the pause page); nothing on
// the main page.
void MenuGoBack();
// The notice that the display refused a mode, on its panel with its top at
// y, for as long as it is due; menus and play both show it.
void DrawModeRefusedNotice(int y);
// Builds every page again with the texts of the language now loaded,
// staying on the same page and entry.
void RebuildMenus();

// Page operations.
void InitMenuPage(MenuPage* page, int count);
void SetMenuItem(MenuPage* page, int index, int id, int kind, MenuPage* target, const uint16_t* text);
void SetChoiceCount(MenuItem* item, int count);
void SetChoice(MenuItem* item, int index, int id, const uint16_t* text);
MenuItem* FindMenuItem(MenuPage* page, int id);
void SelectChoice(MenuItem* item, int id);
void SelectFirstItem(MenuPage* page);
void SelectNextItem(MenuPage* page);
void SelectPreviousItem(MenuPage* page);
void NextChoice(MenuItem* item);
void PreviousChoice(MenuItem* item);
int ActivateItem(MenuPage* page, int direction);
void DrawMenuPage();
void FreeMenuPage(MenuPage* page);

#endif

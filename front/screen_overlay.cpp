#include "front/screen_overlay.h"
#include "front/game_events.h"

#include <math.h>
#include <stdio.h>
#include <stdlib.h>

#include <initializer_list>
#include <vector>

#include <GL/gl.h>

#include "core/config.h"
#include "core/frame_clock.h"
#include "core/frame_pace.h"
#include "core/state.h"
#include "audio/sound.h"
#include "front/level_intro.h"
#include "front/play_camera.h"
#include "front/play_loop.h"
#include "sim/seam.h"
#include "render/menu_objects.h"
#include "render/scene.h"
#include "render/theme.h"
#include "res/pak.h"
#include "front/player_files.h"
#include "front/screen_notice.h"
#include "front/screen_log.h"
#include "render/draw2d.h"
#include "render/text.h"
#include "render/panel2d.h"
#include "render/text_card.h"

OverlayFrameObserver overlayFrameObserver = nullptr;

namespace {

const float Degree = (float)M_PI / 180.0f;
const float FlyFar = 20.0f;       // where the fly-in starts and the fly-out ends
const float FlyNear = 1.4f;       // where the fly-in lands and the fly-out starts
const float FlySpeed = 0.4f;      // distance per tick of both flights
const float WonDistance = 1.5f;   // the level-won circle settles at this distance
const float SphereSpeedPlay = 0.00075f;
const float SphereSpeedFountain = 0.01f;
const int StartCardIntrosMax = 3;

// Every angle-driven motion of these screens repeats within 360 (the bounce
// every 20, the fountain's swing every 120), so the angle wraps there and
// keeps its precision however long a screen stays up.
float AdvanceAngle(float t, float step)
{
    return fmodf(t + step, 360.0f);
}

int ClampLineCount(int count)
{
    return count < 0 ? 0 : (count > DEMO_WIN_LINES_MAX ? DEMO_WIN_LINES_MAX : count);
}

}  // namespace

// ---------------------------------------------------------------------------
// Animation
// ---------------------------------------------------------------------------

float CirclePitch(float t)
{
    return 20.0f * cosf(t * Degree) - 45.0f;
}

void CircleView(float t)
{
    gameState.viewYaw = t;
    gameState.viewPitch = CirclePitch(t);
}

bool BlinkVisible(float phase)
{
    return cosf(phase * Degree) > 0.0f;
}

float AdvanceBlink(float phase, float dt)
{
    return AdvanceAngle(phase, 5.0f * dt);
}

int FlyInStep(float* distance, float dt)
{
    if (FlyInLanded(*distance))
        return 0;
    gameState.viewDistance = *distance;
    *distance -= FlySpeed * dt;
    return FlyInLanded(*distance);
}

bool FlyInLanded(float distance)
{
    return distance < FlyNear;
}

int FlyOutStep(float* distance, float dt)
{
    if (*distance >= FlyFar)
        return 0;
    gameState.viewDistance = *distance;
    *distance += FlySpeed * dt;
    return 1;
}

float ApproachDistance(float current, float target, float step)
{
    if (fabsf(current - target) <= step)
        return target;
    return current < target ? current + step : current - step;
}

void StartBouncePhases(int* phases, int count)
{
    for (int i = 0; i < count; ++i)
        phases[i] = rand() % 360;
}

float BounceHeight(int phase, float t)
{
    return 2.0f * fabsf(cosf((phase + t) * 0.31415927f)) - 0.2f;
}

static int MarbleCount(const PlayState& play)
{
    return play.ballCount < 0 ? 0 : (play.ballCount > MaxBalls ? MaxBalls : play.ballCount);
}

void BounceMarbles(PlayState& play, const int* phases, float t)
{
    for (int i = 0; i < MarbleCount(play); ++i)
        play.balls[i].z = BounceHeight(phases[i], t);
}

void GroundMarbles(PlayState& play)
{
    for (int i = 0; i < MarbleCount(play); ++i)
        play.balls[i].z = 0.0f;
}

void StartSpark(Spark* spark)
{
    const float a = (float)(rand() % 360) * Degree;
    const float s = (float)((rand() & 7) + 1);
    spark->x = spark->y = spark->z = 0.0f;
    spark->vx = cosf(a) * s * 0.001f;
    spark->vy = s * 0.002f;
    spark->vz = sinf(a) * s * 0.001f;
}

void AdvanceSpark(Spark* spark, float dt)
{
    spark->vy -= 6e-5f * dt;
    spark->x += spark->vx * dt;
    spark->y += spark->vy * dt;
    spark->z += spark->vz * dt;
    if (spark->y < -0.25f || spark->y > 1.0f)
        StartSpark(spark);
}

MessageTexts MessageTextsOf(int code, int difficulty)
{
    MessageTexts m = {nullptr, nullptr, 0};
    switch (code) {
    case MessageCodeStart: m.main = &textTable.MessageStart; break;
    case MessageCodePause: m.main = &textTable.MessagePause; break;
    case MessageCodeLevelWin: m.main = &textTable.MessageLevelWin; break;
    case MessageCodeGameLost: m.main = &textTable.MessageGameLost; break;
    case MessageCodeGameWin: m.main = &textTable.MessageGameWin; break;
    case MessageCodeTimeUp: m.main = &textTable.MessageTimeUp; break;
    case MessageCodeNewBall: m.main = &textTable.MessageNewBall; break;
    default: return m;
    }
    if (code != MessageCodeGameWin)
        return m;
    if (difficulty == 0) {
        m.lines = textTable.MessageDemoWinEasy;
        m.lineCount = ClampLineCount(textTable.DemoWinEasyLines);
    } else {
        m.lines = textTable.MessageDemoWinNormal;
        m.lineCount = ClampLineCount(textTable.DemoWinNormalLines);
    }
    return m;
}

int ClosingLineY(int screenHeight, int line)
{
    return (int)(0.6 * screenHeight + CLOSING_LINE_SPACING * line);
}

void FormatGameTime(uint32_t seconds, char* out, int outSize)
{
    const uint32_t minutes = seconds / 60 % 60, hours = seconds / 3600;
    if (hours == 0)
        snprintf(out, (size_t)outSize, "%02u:%02u", (unsigned)minutes, (unsigned)(seconds % 60));
    else
        snprintf(out, (size_t)outSize, "%u:%02u:%02u", (unsigned)hours, (unsigned)minutes,
                 (unsigned)(seconds % 60));
}

int MessageTimeLeft(float elapsed)
{
    return elapsed < (float)MESSAGE_TICKS;
}

OverlayEventAction OverlayEvent(const SDL_Event& event, bool f10Keeps, int supervisor)
{
    if (event.type == SDL_MOUSEBUTTONUP)
        return OverlayEnd;
    if (event.type != SDL_KEYUP)
        return OverlayIgnore;
    if (event.key.keysym.sym == SDLK_F10 && f10Keeps)
        return supervisor ? OverlayScreenshot : OverlayIgnore;
    return OverlayEnd;
}

// ---------------------------------------------------------------------------
// The loop every screen runs
// ---------------------------------------------------------------------------

namespace {

// A font of one text family; left closed when it cannot be opened, so that
// its texts render as nothing and the screen still runs.
void OpenOverlayFont(TextFont* font, const FontSettings& settings)
{
    *font = TextFont();
    if (OpenFont(font, settings.path, settings.size))
        ApplyFontSettings(font, &settings);
}

int RenderOverlayText(TextFont* font, const WString* text)
{
    return text && text->text ? RenderText(font, text->text) : -1;
}

// A text of the language file that older files may not have: -1 without it.
int RenderOptionalText(TextFont* font, const char* key)
{
    WString text;
    if (!textTable.keyFile.GetText(key, text) || text.length == 0)
        return -1;
    return RenderText(font, text.text);
}

// Renders the units of `parts` one after the other (null parts are skipped).
int RenderJoined(TextFont* font, std::initializer_list<const WChar*> parts)
{
    std::vector<Uint16> units;
    for (const WChar* part : parts)
        for (const WChar* c = part; c && *c; ++c)
            units.push_back(*c);
    if (units.empty())
        return -1;
    units.push_back(0);
    return RenderText(font, units.data());
}

const WChar* OptionalUnits(const char* key, WString& holder)
{
    return textTable.keyFile.GetText(key, holder) && holder.length ? holder.text : nullptr;
}

// Digits of n as UTF-16 units.
struct Number {
    WChar units[16];
    explicit Number(long long n)
    {
        char text[16];
        snprintf(text, sizeof text, "%lld", n);
        int i = 0;
        for (; text[i]; ++i)
            units[i] = (WChar)text[i];
        units[i] = 0;
    }
};

// The middle of the screen below the head-up display's two rows.
int BelowHudCentre()
{
    const int hudBottom = 60;
    return (gameState.screenHeight + hudBottom) / 2;
}

void DrawCentred(TextFont* font, int id)
{
    DrawText(font, id, 0, 0, gameState.screenWidth, gameState.screenHeight, 1, 1);
}

// The centred text in the visible half of its blink, and the blink one step on.
void DrawBlinkingCentred(TextFont* font, int id, float* blink, float dt)
{
    Begin2D();
        if (BlinkVisible(*blink)) {
            const int height = font->pointSize + font->pointSize / 3;
            DrawPanelAround(gameState.screenWidth / 2, (gameState.screenHeight - height) / 2,
                            TextWidth(font, id), height);
            DrawCentred(font, id);
        }
    End2D();
    *blink = AdvanceBlink(*blink, dt);
}

// True when an event ends the screen. A screenshot is only noted here: the
// back buffer holds the frame only once it has been drawn.
SDL_Event endingEvent;  // the event that ended the last screen

bool PollOverlayEvents(bool f10Keeps, bool* screenshot)
{
    SDL_Event event;
    while (PollGameEvent(&event)) {
        OverlayEventAction action = OverlayEvent(event, f10Keeps, gameState.supervisorMode);
        if (action == OverlayEnd) {
            endingEvent = event;
            return true;
        }
        if (action == OverlayScreenshot)
            *screenshot = true;
    }
    return false;
}

void DrawOverlayBackground(float speed)
{
    // Every overlay frame draws the scene, which puts the sphere behind the
    // board.
    if (gameState.drawBackground)
        QueueSceneBackdrop(frameClock.factor, speed);
}

// Runs frames until a release, or until `frame` returns 0 (after that frame
// has been shown).
template <class Screen>
void RunOverlay(const char* name, Screen& screen, int (*frame)(Screen&), bool f10Keeps, float sphereSpeed)
{
    FrameClockReset();
    LogScreen(name);
    for (int n = 1;; ++n) {
        FrameClockTick();
        UpdateMusic(frameClock.factor);
        bool screenshot = false;
        if (PollOverlayEvents(f10Keeps, &screenshot))
            return;
        DrawOverlayBackground(sphereSpeed);
        int goOn = frame(screen);
        if (overlayFrameObserver)
            overlayFrameObserver(n);
        if (screenshot)
            TakeNumberedScreenshot();
        PaceFrame();
        SDL_GL_SwapBuffers();
        if (!goOn)
            return;
    }
}

// ---------------------------------------------------------------------------
// Level start: fly in from afar, then blink "get ready" until released.
// ---------------------------------------------------------------------------

struct LevelStart {
    TextFont big, small;
    TextCard card;
    float distance, t, blink;
};

// The level's number and name, its hint, what level one has to teach, what
// the level is the first to use, and a blinking prompt.
void BuildStartCard(LevelStart& s)
{
    const int index = gameState.play.levelIndex;
    WString name, hint, label, holder;
    const Number number(index + 1);
    const WChar* levelWord = OptionalUnits("LevelNumber", label);
    if (!levelWord)
        levelWord = textTable.Level.text;
    const WChar space[2] = {' ', 0}, dash[4] = {' ', 0x2014, ' ', 0};
    const bool named = LevelText("Name", index, name);
    ClearCard(&s.card);
    WString chapter;
    const int k = ChapterStartingAt(index);
    if (k > 0 && LevelText("Chapter", k - 1, chapter))
        AddCardLine(&s.card, &s.small, RenderText(&s.small, chapter.text));
    AddCardLine(&s.card, &s.big,
                RenderJoined(&s.big, {levelWord, space, number.units, named ? dash : nullptr,
                                      named ? name.text : nullptr}));
    if (LevelText("Hint", index, hint))
        AddCardLine(&s.card, &s.small, RenderText(&s.small, hint.text));
    if (index == 0) {
        AddCardLine(&s.card, &s.small, RenderOptionalText(&s.small, "TiltHint"));
        AddCardLine(&s.card, &s.small, RenderOptionalText(&s.small, "GoalHint"));
        AddCardLine(&s.card, &s.small,
                    RenderOptionalText(&s.small, gameState.difficulty == 2 ? "ClockHintHard" : "ClockHintEasy"));
        AddCardLine(&s.card, &s.small, RenderOptionalText(&s.small, "CameraKeys"));
    }
    const unsigned kinds = NewCellKindsOfList(index);
    const WChar* isNew = OptionalUnits("NewCell", holder);
    // A few lines at most: a card that fills the screen is not read.
    const int introsMax = index == 0 ? StartCardIntrosMax - 1 : StartCardIntrosMax;
    int intros = 0;
    for (int kind = 0; kind < CellKindCount && intros < introsMax; ++kind) {
        WString intro;
        if (!(kinds & (1u << kind)) || !OptionalUnits(CellKindIntroKey(kind), intro))
            continue;
        ++intros;
        AddCardLine(&s.card, &s.small, RenderJoined(&s.small, {isNew, isNew ? space : nullptr, intro.text}));
    }
    AddCardLine(&s.card, &s.small, -1, false, true);
    int prompt = RenderOptionalText(&s.small, "PressKeyToPlay");
    if (prompt < 0)
        prompt = RenderOverlayText(&s.small, &textTable.PressAnyKey);
    AddCardLine(&s.card, &s.small, prompt, true);
}

void LevelStartEnter(LevelStart& s)
{
    OpenOverlayFont(&s.big, fontGameBig);
    OpenOverlayFont(&s.small, fontGameSmall);
    char path[PAK_PATH_MAX];
    const char* levels = LevelFileOfDifficulty(gameState.difficulty);
    if (!levels || !LevelTextsPath(levels, appConfig.Lang.c_str(), path, sizeof path) || !LoadLevelTexts(path))
        ClearLevelTexts();
    BuildStartCard(s);
    UploadPages(&s.big);
    UploadPages(&s.small);
    s.distance = FlyFar;
    s.t = s.blink = 0.0f;
}

int LevelStartFrame(LevelStart& s)
{
    const float dt = frameClock.factor;
    CircleView(s.t);
    if (FlyInStep(&s.distance, dt))
        PlaySound(SOUND_START);
    PlaceViewCamera();
    s.t = AdvanceAngle(s.t, 0.25f * dt);
    DrawLevelScene(gameState.play, true);
    if (FlyInLanded(s.distance)) {
        Begin2D();
            DrawCard(&s.card, gameState.screenWidth, BelowHudCentre(), BlinkVisible(s.blink));
        End2D();
        s.blink = AdvanceBlink(s.blink, dt);
    }
    return 1;
}

void LevelStartLeave(LevelStart& s)
{
    ViewFollowsPlayer();
    PlaceViewCamera();
    CloseFont(&s.small);
    CloseFont(&s.big);
}

// ---------------------------------------------------------------------------
// Level won: circle the board while the marbles bounce.
// ---------------------------------------------------------------------------

struct LevelWon {
    TextFont big, small;
    TextCard card;
    int phases[MaxBalls];
    float t, blink;
};

void LevelWonEnter(LevelWon& s, int livesGained)
{
    OpenOverlayFont(&s.big, fontGameBig);
    OpenOverlayFont(&s.small, fontGameSmall);
    ClearCard(&s.card);
    AddCardLine(&s.card, &s.big, RenderOverlayText(&s.big, &textTable.MessageLevelWin));
    if (livesGained)
        AddCardLine(&s.card, &s.big, RenderOverlayText(&s.big, &textTable.MessageNewBall));
    AddCardLine(&s.card, &s.small, RenderOverlayText(&s.small, &textTable.PressAnyKey), true);
    UploadPages(&s.big);
    UploadPages(&s.small);
    StartBouncePhases(s.phases, MaxBalls);
    PlaySound(SOUND_WON);
    s.t = s.blink = 0.0f;
}

int LevelWonFrame(LevelWon& s)
{
    const float dt = frameClock.factor;
    CircleView(s.t);
    gameState.viewDistance = ApproachDistance(gameState.viewDistance, WonDistance, 0.001f * dt);
    PlaceViewCamera();
    s.t = AdvanceAngle(s.t, 0.4f * dt);
    BounceMarbles(gameState.play, s.phases, s.t);
    DrawLevelScene(gameState.play, true);
    Begin2D();
        DrawCard(&s.card, gameState.screenWidth, BelowHudCentre(), BlinkVisible(s.blink));
    End2D();
    s.blink = AdvanceBlink(s.blink, dt);
    return 1;
}

// The camera stays where the circle left it: the fly-out starts from there.
void LevelWonLeave(LevelWon& s)
{
    GroundMarbles(gameState.play);
    CloseFont(&s.small);
    CloseFont(&s.big);
}

// ---------------------------------------------------------------------------
// Fly-out: circle away to distance 20; the next start flies in from there.
// ---------------------------------------------------------------------------

struct FlyOut {
    float t, distance;
};

int FlyOutFrame(FlyOut& s)
{
    const float dt = frameClock.factor;
    CircleView(s.t);
    int goOn = FlyOutStep(&s.distance, dt);
    PlaceViewCamera();
    s.t = AdvanceAngle(s.t, 0.25f * dt);
    DrawLevelScene(gameState.play, true);
    return goOn;
}

// ---------------------------------------------------------------------------
// Message: a centred text, for the game won with closing lines below it.
// ---------------------------------------------------------------------------

struct Message {
    TextFont big, small;
    TextCard card;
    bool hud;  // the closing cards carry the score themselves
    float elapsed, blink;
};

// "Label: value" from an optional language key.
int RenderSummaryLine(TextFont* font, const char* key, const WChar* value)
{
    WString label;
    const WChar* text = OptionalUnits(key, label);
    const WChar colon[3] = {':', ' ', 0};
    return text ? RenderJoined(font, {text, colon, value}) : -1;
}

// What the game came to: its score, the level it reached and the time the
// whole game took, under the closing message.
void AddGameSummary(Message& s)
{
    const PlayState& play = gameState.play;
    const Number score(play.candidate.score), level(play.levelIndex + 1);
    char clock[GAME_TIME_TEXT_MAX];
    FormatGameTime(play.gameSeconds, clock, sizeof clock);
    WChar time[GAME_TIME_TEXT_MAX];
    int i = 0;
    for (; clock[i]; ++i)
        time[i] = (WChar)clock[i];
    time[i] = 0;
    AddCardLine(&s.card, &s.small, RenderSummaryLine(&s.small, "GameSummaryScore", score.units));
    AddCardLine(&s.card, &s.small, RenderSummaryLine(&s.small, "GameSummaryLevel", level.units));
    AddCardLine(&s.card, &s.small, RenderSummaryLine(&s.small, "GameSummaryTime", time));
}

void MessageEnter(Message& s, int code)
{
    const MessageTexts texts = MessageTextsOf(code, gameState.difficulty);
    OpenOverlayFont(&s.big, fontGameBig);
    OpenOverlayFont(&s.small, fontGameSmall);
    ClearCard(&s.card);
    AddCardLine(&s.card, &s.big, RenderOverlayText(&s.big, texts.main));
    s.hud = code != MessageCodeGameLost && code != MessageCodeGameWin;
    if (!s.hud)
        AddGameSummary(s);
    if (texts.lineCount > 0)
        AddCardLine(&s.card, &s.small, -1, false, true);
    for (int i = 0; i < texts.lineCount; ++i)
        AddCardLine(&s.card, &s.small, RenderOverlayText(&s.small, &texts.lines[i]));
    AddCardLine(&s.card, &s.small, RenderOverlayText(&s.small, &textTable.PressAnyKey), true);
    UploadPages(&s.big);
    UploadPages(&s.small);
    s.elapsed = s.blink = 0.0f;
}

int MessageFrame(Message& s)
{
    DrawLevelScene(gameState.play, s.hud);
    Begin2D();
        DrawCard(&s.card, gameState.screenWidth, s.hud ? BelowHudCentre() : gameState.screenHeight / 2,
                 BlinkVisible(s.blink));
    End2D();
    s.blink = AdvanceBlink(s.blink, frameClock.factor);
    int goOn = MessageTimeLeft(s.elapsed);
    s.elapsed += frameClock.factor;
    return goOn;
}

void MessageLeave(Message& s)
{
    CloseFont(&s.small);
    CloseFont(&s.big);
}

// ---------------------------------------------------------------------------
// Marble fountain: marbles thrown up from the board under the still logo.
// ---------------------------------------------------------------------------

struct Fountain {
    TextFont big;
    int text;
    Spark sparks[OVERLAY_SPARKS];
    int phases[MaxBalls];
    float t, blink;
};

void FountainEnter(Fountain& s)
{
    OpenOverlayFont(&s.big, fontGameBig);
    s.text = RenderOverlayText(&s.big, &textTable.MessageGameWin);
    UploadPages(&s.big);
    for (Spark& spark : s.sparks)
        StartSpark(&spark);
    StartBouncePhases(s.phases, MaxBalls);
    s.t = s.blink = 0.0f;
}

void DrawSparks(Fountain& s, float dt)
{
    glShadeModel(GL_SMOOTH);
        for (int i = 0; i < OVERLAY_SPARKS; ++i) {
            DrawMarbleAt(s.sparks[i].x, s.sparks[i].y, s.sparks[i].z, i % MARBLE_COLOURS);
            AdvanceSpark(&s.sparks[i], dt);
        }
    glShadeModel(GL_FLAT);
}

void DrawStillLogo()
{
    glPushMatrix();
        glLoadIdentity();
        glTranslatef(0.0f, 0.0f, -1.25f);
        DrawLogo(2);
    glPopMatrix();
}

int FountainFrame(Fountain& s)
{
    const float dt = frameClock.factor;
    gameState.viewYaw = s.t;
    gameState.viewPitch = -45.0f;
    gameState.viewDistance = 0.2f * cosf(3.0f * s.t * Degree) + 1.5f;
    PlaceViewCamera();
    BounceMarbles(gameState.play, s.phases, s.t);
    s.t = AdvanceAngle(s.t, 0.25f * dt);
    DrawLevelScene(gameState.play, false);
    DrawSparks(s, dt);
    DrawStillLogo();
    DrawBlinkingCentred(&s.big, s.text, &s.blink, dt);
    return 1;
}

void FountainLeave(Fountain& s)
{
    SetLight0Colour(1.0f, 1.0f, 1.0f, 1.0f);
    SetMenuLightColour(1.0f, 1.0f, 1.0f, 1.0f);
    GroundMarbles(gameState.play);
    ViewFollowsPlayer();
    PlaceViewCamera();
    CloseFont(&s.big);
}

}  // namespace

// ---------------------------------------------------------------------------
// The screens
// ---------------------------------------------------------------------------

void LevelStartScreen()
{
    LevelStart s;
    LevelStartEnter(s);
    endingEvent = SDL_Event{};
    RunOverlay("level start", s, LevelStartFrame, true, SphereSpeedPlay);
    LevelStartLeave(s);
    // The pause menu, load and save keys start the level and then do what
    // they do in play, instead of being spent on the start screen.
    if (endingEvent.type != SDL_KEYUP)
        return;
    SDLKey key = endingEvent.key.keysym.sym;
    if (key == SDLK_ESCAPE || key == SDLK_F2 || key == SDLK_F3)
        SDL_PushEvent(&endingEvent);
}

void LevelWonScreen(int livesGained)
{
    LevelWon s;
    LevelWonEnter(s, livesGained);
    RunOverlay("level won", s, LevelWonFrame, true, SphereSpeedPlay);
    LevelWonLeave(s);
}

// Leaves the camera far out: the next level's start flies in from there.
void FlyOutScreen()
{
    FlyOut s = {0.0f, FlyNear};
    RunOverlay("fly out", s, FlyOutFrame, true, SphereSpeedPlay);
}

void MessageScreen(int code)
{
    Message s;
    MessageEnter(s, code);
    RunOverlay("message", s, MessageFrame, false, SphereSpeedPlay);
    MessageLeave(s);
}

void MarbleFountainScreen()
{
    Fountain s;
    FountainEnter(s);
    RunOverlay("fountain", s, FountainFrame, false, SphereSpeedFountain);
    FountainLeave(s);
}

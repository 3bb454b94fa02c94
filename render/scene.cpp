/*
 * Draws one frame of a level. DrawLevelScene clears the buffers, switches to clockwise winding,
 * and calls DrawBoard, which tilts the board, moves each marble's matrix on, and then draws the
 * reflection or the plain ice, the board lists, the shadows, the doors, the marbles and the
 * bonuses in a fixed order. After that it draws the HUD in 2D. QueueSceneBackdrop leaves a
 * one-shot request in sceneBackdrop. DrawQueuedBackdrop carries it out behind the board, or after
 * it when there is no board. The code shares boardLists, theme and CellSize.
 */
#include "render/scene.h"

#include "core/state.h"
#include "render/board_lists.h"
#include "render/hud.h"
#include "render/menu_objects.h"
#include "render/model3d.h"
#include "render/quat.h"
#include "render/theme.h"
#include "render/draw2d.h"

// Material ambient for the board-side objects (bonuses) and a darker one for the marbles.
static const float AmbientBoard[4] = {0.25f, 0.25f, 0.25f, 1.0f};
static const float AmbientMarble[4] = {0.2f, 0.2f, 0.2f, 1.0f};

// The background sphere asked for the next scene.
struct SceneBackdrop {
    // Set by QueueSceneBackdrop and cleared by the first DrawQueuedBackdrop that draws it, so the
    // sphere is drawn at most once per request.
    bool queued;
    float factor, speed;
};
static SceneBackdrop sceneBackdrop;

// The marbles' texture varies the diffuse alpha only; the colour carries the
// same alpha for the unlit passes.
static void SetDiffuseAlpha(float alpha)
{
    const float diffuse[4] = {1.0f, 1.0f, 1.0f, alpha};
    glMaterialfv(GL_FRONT, GL_DIFFUSE, diffuse);
}

static void SetAlpha(float alpha)
{
    SetDiffuseAlpha(alpha);
    glColor4f(1.0f, 1.0f, 1.0f, alpha);
}

// Wraps any colour index into 0..MARBLE_COLOURS-1, negatives included: -1 becomes MARBLE_COLOURS -
// 1.
static int MarbleColour(int colour)
{
    return ((colour % MARBLE_COLOURS) + MARBLE_COLOURS) % MARBLE_COLOURS;
}

static float BoardSize(const Level* level)
{
    // The longer side sets the size, so dividing a board position by this value maps the whole
    // board into one scene unit, in line with CellSize.
    const uint32_t longer = level->width > level->height ? level->width : level->height;
    return (float)(CellUnits * longer);
}

static bool Teleporting(const Ball& ball)
{
    return ball.flags & (BallTeleportOut | BallTeleportIn);
}

// rx and rz are degree angles taken from the distance moved since the previous position, scaled by
// ball.surface. The spin changes only when the marble has moved, and is stored back into the ball
// for the next frame. Position x / boardSize - 0.5 maps the board onto -0.5..0.5, so a marble in
// the middle of the board lands at 0. With z = 0 the centre is 0.375 cells high, which is also the
// half-size of its shadow.
void UpdateMarbleMatrix(Ball& ball, float boardSize, float cellSize)
{
    const float rx = -(ball.y - ball.prevY) * ball.surface;
    const float rz = (ball.x - ball.prevX) * ball.surface;
    Quat spin = {ball.spinX, ball.spinY, ball.spinZ, ball.spinW};
    if (rx != 0.0f || rz != 0.0f)
        spin = QuatNormalize(QuatMultiply(spin, QuatFromEuler(rx, 0.0f, rz)));
    ball.spinX = spin.x, ball.spinY = spin.y, ball.spinZ = spin.z, ball.spinW = spin.w;
    QuatToMatrix(spin, ball.rotation);
    ball.sceneX = ball.x / boardSize - 0.5f;
    // The translation goes into m[12..14], which QuatToMatrix leaves at zero, so the one matrix
    // both turns and places the marble.
    ball.sceneY = (ball.z + 0.5f) * 0.75f * cellSize;
    ball.sceneZ = ball.y / boardSize - 0.5f;
    ball.rotation[12] = ball.sceneX;
    ball.rotation[13] = ball.sceneY;
    ball.rotation[14] = ball.sceneZ;
}

static void DrawMarble(const Ball& ball)
{
    glBindTexture(GL_TEXTURE_2D, theme.marble[MarbleColour(ball.colour)]);
    glPushMatrix();
        glMultMatrixf(ball.rotation);
        glCallList(boardLists.marble);
    glPopMatrix();
}

static float BonusAlpha(const Bonus& bonus)
{
    // A vanishing bonus (state 2) loses 0.02 alpha per phase step: phase 25 gives 0.5 and phase 50
    // gives 0.
    return bonus.state == 2 ? 1.0f - bonus.phase * 0.02f : 1.0f;
}

static void DrawBonus(const Bonus& bonus, float boardSize)
{
    glPushMatrix();
        glTranslatef(bonus.x / boardSize - 0.5f, (bonus.height + 0.5f) * CellSize,
                     bonus.y / boardSize - 0.5f);
        glRotatef(bonus.angle, 0, 1, 0);
        glCallList(boardLists.bonus);
    glPopMatrix();
}

static void CallDoorLists(const PlayState& play, GLuint first)
{
    // The door lists are consecutive, one per group from `first`. A door sinks by half a cell
    // times its progress: at progress 1 it is 0.5 cells lower.
    for (int g = 0; g < MaxGroups; ++g) {
        if (!play.buttons[g].active)
            continue;
        glPushMatrix();
            glTranslatef(0, -0.5f * CellSize * play.buttons[g].progress, 0);
            glCallList(first + g);
        glPopMatrix();
    }
}

// ---------------------------------------------------------------------------
// The mirror image in plain ice
// ---------------------------------------------------------------------------

static void DrawMirroredMarbles(const PlayState& play)
{
    glMaterialfv(GL_FRONT, GL_AMBIENT, AmbientMarble);
    glShadeModel(GL_SMOOTH);
    for (int i = 0; i < play.ballCount && i < MaxBalls; ++i) {
        const Ball& ball = play.balls[i];
        // Falling marbles and marbles not near ice are left out of the mirror image.
        if (!(ball.flags & BallPresent) || (ball.flags & BallFalling)
            || !NearIce(play.level, ball.cellX, ball.cellY))
            continue;
        if (Teleporting(ball)) {
            // A teleporting marble fades with its scale: scale 50 gives alpha 0.5.
            SetAlpha(ball.scale / 100.0f);
            glEnable(GL_BLEND);
        } else {
            SetAlpha(1.0f);
            glDisable(GL_BLEND);
        }
        DrawMarble(ball);
    }
    glShadeModel(GL_FLAT);
    glDisable(GL_BLEND);
    SetAlpha(1.0f);
}

static void DrawMirroredBonuses(const PlayState& play, float boardSize)
{
    glMaterialfv(GL_FRONT, GL_AMBIENT, AmbientBoard);
    glShadeModel(GL_SMOOTH);
    glBindTexture(GL_TEXTURE_2D, theme.bonus);
    for (int i = 0; i < play.bonusCount && i < MaxBonuses; ++i) {
        const Bonus& bonus = play.bonuses[i];
        // Converts the bonus position to a cell for the ice test: x = 96 gives (96 - 32) / 64 =
        // cell 1.
        if (bonus.state == 0 || !NearIce(play.level, (bonus.x - 32) / 64, (bonus.y - 32) / 64))
            continue;
        SetAlpha(BonusAlpha(bonus));
        if (bonus.state == 2)
            glEnable(GL_BLEND);
        else
            glDisable(GL_BLEND);
        DrawBonus(bonus, boardSize);
        if (bonus.state == 2) {
            SetAlpha(1.0f);
            glDisable(GL_BLEND);
        }
    }
}

static void DrawReflection(const PlayState& play, float boardSize)
{
    // The ice colour goes down first with the depth test off, so it writes no depth that the
    // mirrored objects would fail against.
    glDisable(GL_DEPTH_TEST);
        glCallList(boardLists.ice);
    glEnable(GL_DEPTH_TEST);

    // Void cells only fill the depth buffer, so nothing mirrored shows there.
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_LIGHTING);
    // With the colour writes masked, the void cells only set depth, which hides any mirrored
    // object behind them.
    glColorMask(0, 0, 0, 0);
        glCallList(boardLists.voidCells);
    glColorMask(1, 1, 1, 1);
    glEnable(GL_LIGHTING);
    glEnable(GL_TEXTURE_2D);

    const GLdouble belowFloor[4] = {0, -1, 0, 0};
    // The plane is given before the mirror scale, so it is fixed in board space and keeps only
    // what lies at or below the floor. It is enabled only for the door sides, which would
    // otherwise show above the ice.
    glClipPlane(GL_CLIP_PLANE0, belowFloor);
    // Mirroring y reverses the winding, so front faces are culled to keep the outer surfaces.
    glCullFace(GL_FRONT);
    glPushMatrix();
        glScalef(1, -1, 1);
        DrawMirroredMarbles(play);
        DrawMirroredBonuses(play, boardSize);
        glShadeModel(GL_FLAT);
        SetDiffuseAlpha(1.0f);
        // The offset pushes the mirrored walls and doors back in depth so that they do not fight
        // with surfaces at the same depth.
        glPolygonOffset(1.0f, 0.5f);
        glEnable(GL_POLYGON_OFFSET_FILL);
            glEnable(GL_CLIP_PLANE0);
                CallDoorLists(play, boardLists.doorSidesNearIce);
            glDisable(GL_CLIP_PLANE0);
            glCallList(boardLists.wallsNearIce);
        glDisable(GL_POLYGON_OFFSET_FILL);
    glPopMatrix();

    glCullFace(GL_BACK);
    // The depth is cleared so the real board draws over the mirror image. The ice is then laid
    // again at alpha 0.4, so 60 % of the reflection shows through.
    glClear(GL_DEPTH_BUFFER_BIT);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_BLEND);
        SetDiffuseAlpha(0.4f);
        glCallList(boardLists.ice);
        SetDiffuseAlpha(1.0f);
    glDisable(GL_BLEND);
}

// ---------------------------------------------------------------------------
// The board and what lies on it
// ---------------------------------------------------------------------------

// From straight above a sunk door's height does not show: its middle goes
// dark inside the striped frame, so an open door reads as an open trapdoor.
static void DrawOpenDoorPits(const DoorGroup& group)
{
    // The dark square sits 0.005 cell above the floor and is inset 0.24 cell on each side, which
    // leaves a square 0.52 cells wide.
    const float lift = CellSize * 0.005f, in = 0.24f * CellSize;
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_LIGHTING);
    glColor3f(0.06f, 0.06f, 0.08f);
    glNormal3f(0, 1, 0);
    // The count is clamped to 0..MaxDoorCells, so a bad count never reads past the cells array.
    const int count = group.count < 0 ? 0 : (group.count > MaxDoorCells ? MaxDoorCells : group.count);
    for (int i = 0; i < count; ++i) {
        const float x0 = CellSize * group.cells[i].x - 0.5f + in, x1 = CellSize * (group.cells[i].x + 1) - 0.5f - in;
        const float z0 = CellSize * group.cells[i].y - 0.5f + in, z1 = CellSize * (group.cells[i].y + 1) - 0.5f - in;
        glBegin(GL_TRIANGLE_STRIP);
            glVertex3f(x0, lift, z0);
            glVertex3f(x1, lift, z0);
            glVertex3f(x0, lift, z1);
            glVertex3f(x1, lift, z1);
        glEnd();
    }
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    glEnable(GL_LIGHTING);
    glEnable(GL_TEXTURE_2D);
}

static void DrawButtonsAndSunkDoors(const PlayState& play)
{
    for (int b = 0; b < MaxGroups; ++b) {
        const Button& button = play.buttons[b];
        if (!button.active)
            continue;
        // Only a door at exactly 1 is drawn here, before the board list. DrawDoors skips it, so it
        // is never drawn twice.
        if (button.progress == 1.0f) {
            // A fully sunk door lies flush with the floor, under the board list.
            glPushMatrix();
                glTranslatef(0, -0.5f * CellSize, 0);
                glCallList(boardLists.doorTops + b);
            glPopMatrix();
            DrawOpenDoorPits(play.doorGroups[b]);
        }
        // A button shows pressed only when it has a cell whose state is 1.
        const bool down = button.cell && button.cell->state == 1;
        glBindTexture(GL_TEXTURE_2D, down ? theme.buttonDown : theme.buttonUp);
        glCallList(boardLists.buttons + b);
    }
}

// A square shadow texture lying on the floor under an object at `lift`.
// Drawn once the opaque floor, edge and ice hold the depth buffer, and before
// anything blended, which must mix with the sphere behind it. The board's
// current colour, texture and winding come back afterwards.
static void DrawQueuedBackdrop()
{
    // The flag is cleared before drawing, so the second call in DrawLevelScene does nothing once
    // DrawBoard has drawn the sphere.
    if (!sceneBackdrop.queued)
        return;
    sceneBackdrop.queued = false;
    // The pushed bits restore the colour, the texture binding and the polygon state, winding
    // included, that the sphere's drawing changes.
    glPushAttrib(GL_CURRENT_BIT | GL_TEXTURE_BIT | GL_POLYGON_BIT);
        DrawBackgroundSphereBehind(sceneBackdrop.factor, sceneBackdrop.speed);
    glPopAttrib();
}

static void DrawShadowQuad(float x, float z, float lift, float half)
{
    glPushMatrix();
        // The translation up by lift and the vertices at -lift cancel out, so the quad lies flat
        // at floor height, 2 x half wide.
        glTranslatef(x, lift, z);
        glBegin(GL_TRIANGLE_STRIP);
            glTexCoord2f(0, 0); glVertex3f(-half, -lift, -half);
            glTexCoord2f(1, 0); glVertex3f(half, -lift, -half);
            glTexCoord2f(0, 1); glVertex3f(-half, -lift, half);
            glTexCoord2f(1, 1); glVertex3f(half, -lift, half);
        glEnd();
    glPopMatrix();
}

static void DrawShadows(const PlayState& play, float boardSize)
{
    const float S = CellSize;
    glDisable(GL_LIGHTING);
    // With the depth test off, the shadows lie on the floor without depth fighting. They come
    // before the doors, walls, marbles and bonuses, which then cover them.
    glDisable(GL_DEPTH_TEST);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_BLEND);
        glBindTexture(GL_TEXTURE_2D, theme.marbleShadow);
        for (int i = 0; i < play.ballCount && i < MaxBalls; ++i) {
            const Ball& ball = play.balls[i];
            if (!(ball.flags & BallPresent) || (ball.flags & BallFalling))
                continue;
            glColor4f(1, 1, 1, Teleporting(ball) ? ball.scale / 100.0f : 1.0f);
            // Marble shadows are 0.75 cells square; bonus shadows are 0.6 cells square.
            DrawShadowQuad(ball.x / boardSize - 0.5f, ball.y / boardSize - 0.5f, 0.375f * S,
                           0.375f * S);
        }
        glBindTexture(GL_TEXTURE_2D, theme.bonusShadow);
        for (int i = 0; i < play.bonusCount && i < MaxBonuses; ++i) {
            const Bonus& bonus = play.bonuses[i];
            if (bonus.state == 0)
                continue;
            glColor4f(1, 1, 1, BonusAlpha(bonus));
            DrawShadowQuad(bonus.x / boardSize - 0.5f, bonus.y / boardSize - 0.5f, 0.5f * S,
                           0.3f * S);
        }
    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_LIGHTING);
    glColor4f(1, 1, 1, 1);
}

static void DrawDoors(const PlayState& play)
{
    glPolygonOffset(1.0f, 0.5f);
    glEnable(GL_POLYGON_OFFSET_FILL);
        CallDoorLists(play, boardLists.doorSides);
    glDisable(GL_POLYGON_OFFSET_FILL);
    for (int g = 0; g < MaxGroups; ++g) {
        const Button& button = play.buttons[g];
        if (!button.active || button.progress == 1.0f)
            continue;
        glPushMatrix();
            glTranslatef(0, -0.5f * CellSize * button.progress, 0);
            glCallList(boardLists.doorTops + g);
        glPopMatrix();
    }
}

static void DrawMarbles(const PlayState& play)
{
    glMaterialfv(GL_FRONT, GL_AMBIENT, AmbientMarble);
    glShadeModel(GL_SMOOTH);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    for (int i = 0; i < play.ballCount && i < MaxBalls; ++i) {
        const Ball& ball = play.balls[i];
        if (!(ball.flags & BallPresent))
            continue;
        // Falling marbles also fade with their scale, unlike in the mirror, where they are not
        // drawn at all.
        const bool fading = ball.flags & (BallFalling | BallTeleportOut | BallTeleportIn);
        if (fading) {
            glEnable(GL_BLEND);
            SetDiffuseAlpha(ball.scale / 100.0f);
        }
        DrawMarble(ball);
        if (fading) {
            glDisable(GL_BLEND);
            SetDiffuseAlpha(1.0f);
        }
    }
}

static void DrawBonuses(const PlayState& play, float boardSize)
{
    glMaterialfv(GL_FRONT, GL_AMBIENT, AmbientBoard);
    glBindTexture(GL_TEXTURE_2D, theme.bonus);
    for (int i = 0; i < play.bonusCount && i < MaxBonuses; ++i) {
        const Bonus& bonus = play.bonuses[i];
        if (bonus.state == 0)
            continue;
        if (bonus.state == 2) {
            SetAlpha(BonusAlpha(bonus));
            glEnable(GL_BLEND);
        }
        DrawBonus(bonus, boardSize);
        if (bonus.state == 2) {
            SetAlpha(1.0f);
            glDisable(GL_BLEND);
        }
    }
}

static void PlaceBoard(const PlayState& play)
{
    // With a background, the current colour takes light 0's diffuse colour; without one, the
    // current colour is not changed here.
    if (gameState.drawBackground)
        glColor4f(themeLights.light0Diffuse[0], themeLights.light0Diffuse[1],
                  themeLights.light0Diffuse[2], 1.0f);
    SetDiffuseAlpha(1.0f);
    glTranslatef(BoardOffset.x, 0, BoardOffset.z);
    // Each unit of tilt turns the board by 30 degrees: tiltY = 0.5 tilts it 15 degrees about x.
    glRotatef(play.tiltY * 30.0f, 1, 0, 0);
    glRotatef(play.tiltX * -30.0f, 0, 0, 1);
    // Sent after the tilt, so the lights turn with the board.
    glLightfv(GL_LIGHT0, GL_POSITION, themeLights.light0Position);
    glLightfv(GL_LIGHT1, GL_POSITION, themeLights.light1Position);
}

static void DrawBoard(PlayState& play)
{
    const float boardSize = BoardSize(play.level);
    PlaceBoard(play);
    // The matrices must be up to date before DrawReflection, which draws the same marbles
    // mirrored.
    for (int i = 0; i < play.ballCount && i < MaxBalls; ++i)
        if (play.balls[i].flags & BallPresent)
            UpdateMarbleMatrix(play.balls[i], boardSize, CellSize);
    if (gameState.reflections)
        DrawReflection(play, boardSize);
    else
        glCallList(boardLists.ice);
    glCallList(boardLists.boardEdge);
    DrawButtonsAndSunkDoors(play);
    glCallList(boardLists.board);
    // Drawn after the opaque ice, edge and board have filled the depth buffer, and before the
    // blended shadows and objects, which must mix with the sphere behind them.
    DrawQueuedBackdrop();
    DrawShadows(play, boardSize);
    DrawDoors(play);
    glCallList(boardLists.walls);
    DrawMarbles(play);
    DrawBonuses(play, boardSize);
    glShadeModel(GL_FLAT);
}

void QueueSceneBackdrop(float factor, float speed)
{
    sceneBackdrop = {true, factor, speed};
}

void DrawLevelScene(PlayState& play, bool hud)
{
    // The sphere fills every pixel the board leaves, so the colour needs no
    // clearing under it.
    glClear(sceneBackdrop.queued ? GL_DEPTH_BUFFER_BIT : GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // The board is wound clockwise; the background sphere's list leaves the
    // other winding behind it.
    GLint frontFace;
    glGetIntegerv(GL_FRONT_FACE, &frontFace);
    glFrontFace(GL_CW);
    glMatrixMode(GL_MODELVIEW);
    // The board is drawn only when its lists exist and the level fits the merge buffers. In any
    // other case only the backdrop and the HUD are drawn.
    if (boardLists.created && BoardFitsMergeBuffers(play.level)) {
        glPushMatrix();
            DrawBoard(play);
        glPopMatrix();
    }
    DrawQueuedBackdrop();  // when there was no board to draw it behind
    glFrontFace((GLenum)frontFace);
    Begin2D();
        if (hud)
            DrawHud(play, gameState.screenWidth);
        // The counter cycles through 0..24 once per frame, whether or not the HUD is shown.
        if (++HudBlinkCounter >= 25)
            HudBlinkCounter = 0;
    End2D();
}

// Draws a single marble at a scene position outside the board with the game's clockwise winding,
// then restores the previous winding. Any colour index is wrapped into range.
void DrawMarbleAt(float x, float y, float z, int colour)
{
    GLint frontFace;
    glGetIntegerv(GL_FRONT_FACE, &frontFace);
    glFrontFace(GL_CW);
    glPushMatrix();
        glTranslatef(x, y, z);
        glBindTexture(GL_TEXTURE_2D, theme.marble[MarbleColour(colour)]);
        glCallList(boardLists.marble);
    glPopMatrix();
    glFrontFace((GLenum)frontFace);
}

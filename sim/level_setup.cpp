/*
 * Builds the play objects of gameState.play from the cells of its level. LevelSetup resets the
 * view to the camera and the tilt to zero, clears every object list, then scans the cells row by
 * row and hands each marble start, button, door, teleport arrival and bonus cell to its adder.
 * Marbles are numbered in that scan order, and each adder silently skips what exceeds its array or
 * group range.
 */
#include <stdlib.h>
#include <string.h>

#include "core/state.h"
#include "core/level.h"

namespace {

// Marbles are not wiped here; AddBall zeroes each slot it fills.
void ClearObjects(PlayState& ps)
{
    for (int g = 0; g < MaxGroups; ++g) {
        ps.doorGroups[g].count = 0;
        ps.buttons[g].active = 0;
    }
    ps.bonusCount = 0;
    for (int i = 0; i < MaxBonuses; ++i) {
        ps.bonuses[i].state = 0;
        ps.bonuses[i].x = 0;
        ps.bonuses[i].y = 0;
        ps.bonuses[i].cell = nullptr;
    }
    ps.ballCount = 0;
    ps.buttonCount = 0;
}

void AddBall(PlayState& ps, int x, int y, const LevelCell& cell)
{
    if (ps.ballCount >= MaxBalls)
        return;
    Ball& ball = ps.balls[ps.ballCount];
    memset(&ball, 0, sizeof ball);
    ball.index = ps.ballCount;
    ball.colour = cell.param;
    // Centre of the start cell, CellUnits * x plus half a cell; the previous position starts equal
    // to it.
    ball.x = ball.prevX = (float)(CellUnits * x + CellUnits / 2);
    ball.y = ball.prevY = (float)(CellUnits * y + CellUnits / 2);
    ball.spinW = 1.0f;
    // Not yet in any cell: the first update "enters" the start cell.
    ball.cellX = ball.cellY = -1;
    ball.size = 48.0f;
    ball.radius = 24.0f;
    ball.mass = 1.0f;
    ball.surface = 1.0f;
    ball.flags = BallPresent;
    ball.scale = 100.0f;
    ++ps.ballCount;
}

void AddButton(PlayState& ps, int x, int y, LevelCell* cell)
{
    // A group number past MaxGroups has no button slot and is ignored.
    if (cell->param >= MaxGroups)
        return;
    cell->state = 0;
    ps.buttons[cell->param] = Button{1, 0.0f, 0.0f, x, y, cell};
    ++ps.buttonCount;
}

void AddDoor(PlayState& ps, int x, int y, LevelCell* cell)
{
    // Doors start with state 0, which IsSolid treats as closed, even when the group number is then
    // ignored.
    cell->state = 0;
    if (cell->param >= MaxGroups)
        return;
    DoorGroup& group = ps.doorGroups[cell->param];
    if (group.count < MaxDoorCells)
        group.cells[group.count++] = DoorCell{x, y, cell};
}

void AddArrival(PlayState& ps, int x, int y, LevelCell* cell)
{
    // Cleared walls make the arrival block nothing; EnterTeleporter sets them while a marble is on
    // its way there.
    cell->walls = 0;
    if (cell->param >= MaxGroups)
        return;
    ps.arrivals[cell->param] = TeleportArrival{x, y};
    ps.arrivalBusy[cell->param] = 0;
}

void AddBonus(PlayState& ps, int x, int y, LevelCell* cell)
{
    if (ps.bonusCount >= MaxBonuses)
        return;
    Bonus& bonus = ps.bonuses[ps.bonusCount++];
    bonus.state = 1;
    bonus.height = 0.0f;
    bonus.phase = 0.0f;
    // Only the spin angle is random, 0 to 359 from rand().
    bonus.angle = (float)(rand() % 360);
    bonus.x = CellUnits * x + CellUnits / 2;
    bonus.y = CellUnits * y + CellUnits / 2;
    bonus.cell = cell;
}

}  // namespace

void LevelSetup()
{
    PlayState& ps = gameState.play;
    gameState.viewYaw = gameState.cameraYaw;
    gameState.viewPitch = gameState.cameraPitch;
    gameState.viewDistance = gameState.cameraDistance;
    ps.tiltX = ps.tiltY = 0.0f;
    ClearObjects(ps);
    Level* level = ps.level;
    // Without a level the lists stay empty, so there are no marbles.
    if (!level)
        return;
    ps.boardWidth = (float)level->width * CellUnits;
    ps.boardHeight = (float)level->height * CellUnits;
    for (int y = 0; y < (int)level->height; ++y) {
        for (int x = 0; x < (int)level->width; ++x) {
            LevelCell* cell = LevelCellAt(level, x, y);
            switch (cell->type) {
            case CellBallStart: AddBall(ps, x, y, *cell); break;
            case CellButton: AddButton(ps, x, y, cell); break;
            case CellDoor: AddDoor(ps, x, y, cell); break;
            case CellTeleportArrival: AddArrival(ps, x, y, cell); break;
            case CellBonusMud:
            case CellBonusStone:
            case CellBonusIce: AddBonus(ps, x, y, cell); break;
            default: break;
            }
        }
    }
}

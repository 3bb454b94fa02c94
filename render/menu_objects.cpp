#include "render/menu_objects.h"

#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "core/state.h"
#include "render/texture.h"
#include "render/menu_text.h"
#include "render/sky_sphere.h"

MenuObjects menuObjects;
MenuMarble menuMarbles[MENU_MARBLE_COUNT];

static const char MARBLE_MODEL[] = "zip:data.pak,data/gfx/objets3d/boule80.3d";
static const char LOGO_MODEL[] = "zip:data.pak,data/gfx/objets3d/logo.3d";

static const float MENU_LIGHT_AMBIENT[4] = {0.8f, 0.8f, 0.8f, 1.0f};
static const float MENU_LIGHT_DIFFUSE[4] = {1, 1, 1, 1};
static const float MENU_LIGHT_POSITION[4] = {0, 0, 1, 0};
static const float MENU_MATERIAL_AMBIENT[4] = {0.2f, 0.2f, 0.2f, 1.0f};
static const float MENU_MATERIAL_DIFFUSE[4] = {0.3f, 0.3f, 0.3f, 1.0f};
static const float WHITE[4] = {1, 1, 1, 1};

// The light 0 diffuse colour of the menu light, which tints the sphere.
static float menuLightDiffuse[4] = {1, 1, 1, 1};

// ---------------------------------------------------------------------------
// Loading
// ---------------------------------------------------------------------------

static int LoadMenuModel(const char* path, Model3D* model, int centre, int scale, int faceNormals)
{
    if (!LoadModel3D(path, model, centre, centre, centre, scale, scale, scale)) {
        fprintf(stderr, "Fichier 3D %s introuvable\n", path);
        return 0;
    }
    if (faceNormals)
        ComputeFaceNormals(model);
    else
        ComputeVertexNormals(model);
    return 1;
}

// The logo is fitted uniformly into the unit cube around its own centre.
static void RefitLogo(Model3D* model)
{
    float minimum[3] = {10000, 10000, 10000}, maximum[3] = {-10000, -10000, -10000};
    for (int i = 0; i < model->vertexCount * 3; i++) {
        minimum[i % 3] = fminf(minimum[i % 3], model->positions[i]);
        maximum[i % 3] = fmaxf(maximum[i % 3], model->positions[i]);
    }
    float range = fmaxf(maximum[0], fmaxf(maximum[1], maximum[2])) -
                  fminf(minimum[0], fminf(minimum[1], minimum[2]));
    float factor = range > 0 ? 2.0f / range : 1.0f;
    for (int i = 0; i < model->vertexCount * 3; i++) {
        float centre = (minimum[i % 3] + maximum[i % 3]) * 0.5f;
        model->positions[i] = ((model->positions[i] - centre) * factor + 1.0f) * 0.5f;
    }
}

static int LoadMenuTextures()
{
    MenuObjects& m = menuObjects;
    TexParams logoParams = {GL_REPEAT, GL_REPEAT, GL_LINEAR, GL_LINEAR};
    glGenTextures(1, &m.logoTexture);
    if (!LoadTextureRGB("zip:data.pak,data/gfx/2d/kravelon.png", m.logoTexture, &logoParams))
        return 0;
    TexParams marbleParams = {GL_REPEAT, GL_REPEAT, GL_NEAREST, GL_NEAREST};
    glGenTextures(MENU_MARBLE_TEXTURES, m.marbleTextures);
    for (int i = 0; i < MENU_MARBLE_TEXTURES; i++) {
        char path[64];
        snprintf(path, sizeof path, "zip:data.pak,data/gfx/billes/bille%d.png", i + 1);
        if (!LoadTextureRGB(path, m.marbleTextures[i], &marbleParams))
            return 0;
    }
    glGenTextures(1, &m.backgroundTexture);
    return LoadTextureRGBOpaqueAlpha("zip:data.pak,data/gfx/2d/fondmenu.png",
                                     m.backgroundTexture, &marbleParams);
}

// Vertex p: scale x p + shift; texture (uScale u, vScale v); normals negated.
static void EmitMenuMesh(const Model3D* model, float scale, float shift, float uScale,
                         float vScale, int normals)
{
    glBegin(GL_TRIANGLES);
        for (int t = 0; t < model->triangleCount; t++) {
            if (normals == 2 && model->faceNormals) {
                const float* n = &model->faceNormals[t * 3];
                glNormal3f(-n[0], -n[1], -n[2]);
            }
            for (int k = 0; k < 3; k++) {
                int v = model->triangles[t * 3 + k];
                const float* p = &model->positions[v * 3];
                if (normals == 1 && model->vertexNormals) {
                    const float* n = &model->vertexNormals[v * 3];
                    glNormal3f(-n[0], -n[1], -n[2]);
                }
                glTexCoord2f(uScale * model->texCoords[v * 2],
                             vScale * model->texCoords[v * 2 + 1]);
                glVertex3f(p[0] * scale + shift, p[1] * scale + shift, p[2] * scale + shift);
            }
        }
    glEnd();
}

static void CompileMenuLists()
{
    MenuObjects& m = menuObjects;
    m.marbleList = glGenLists(1);
    glNewList(m.marbleList, GL_COMPILE);
        EmitMenuMesh(&m.marbleModel, 0.0625f, 0, 2, 1, 1);
    glEndList();
    BuildSkyMesh(&skyMesh, &m.marbleModel, 2, -1, 6, 3);
    m.logoList = glGenLists(1);
    glNewList(m.logoList, GL_COMPILE);
        glBindTexture(GL_TEXTURE_2D, m.logoTexture);
        glShadeModel(GL_FLAT);
        EmitMenuMesh(&m.logoModel, 0.7f, -0.35f, -1, 1, 2);
    glEndList();
}

int LoadMenuObjects()
{
    MenuObjects& m = menuObjects;
    FreeMenuObjects();
    if (!LoadMenuModel(MARBLE_MODEL, &m.marbleModel, 2, 1, 0) ||
        !LoadMenuModel(LOGO_MODEL, &m.logoModel, 0, 0, 1))
        return 0;
    RefitLogo(&m.logoModel);
    if (!LoadMenuTextures())
        return 0;
    LoadFooterLine();
    CompileMenuLists();
    m.angle[0] = m.angle[1] = m.angle[2] = 0;
    return 1;
}

void FreeMenuObjects()
{
    MenuObjects& m = menuObjects;
    GLuint lists[] = {m.marbleList, m.logoList};
    for (GLuint list : lists)
        if (list)
            glDeleteLists(list, 1);
    FreeModel3D(&m.marbleModel);
    FreeModel3D(&m.logoModel);
    GLuint* textures[] = {&m.marbleTextures[0], &m.marbleTextures[1], &m.marbleTextures[2],
                          &m.marbleTextures[3], &m.marbleTextures[4], &m.marbleTextures[5],
                          &m.logoTexture, &m.backgroundTexture};
    for (GLuint* texture : textures)
        if (*texture)
            glDeleteTextures(1, texture);
    FreeFooterLine();
    FreeSkyMesh(&skyMesh);
    memset(&m, 0, sizeof m);
}

// ---------------------------------------------------------------------------
// State
// ---------------------------------------------------------------------------

static void RestartMenuMarble(MenuMarble* marble)
{
    float a = (float)(rand() % 360) * (float)M_PI / 180.0f;
    marble->x = 0.5f * cosf(a);
    marble->y = 0.5f * sinf(a);
    marble->z = -1.6f;
    marble->vx = marble->vy = 0;
    marble->vz = (float)(rand() % 300 + 50) * 0.0001f;
    marble->alpha = 0;
}

void StartMenuMarbles()
{
    for (MenuMarble& marble : menuMarbles)
        RestartMenuMarble(&marble);
}

void SetMenuLightColour(float r, float g, float b, float a)
{
    float ambient[4] = {0.8f * r, 0.8f * g, 0.8f * b, a};
    menuLightDiffuse[0] = r;
    menuLightDiffuse[1] = g;
    menuLightDiffuse[2] = b;
    menuLightDiffuse[3] = a;
    glLightfv(GL_LIGHT0, GL_DIFFUSE, menuLightDiffuse);
    glLightfv(GL_LIGHT0, GL_AMBIENT, ambient);
}

void SetMenuGLState(int width, int height)
{
    gameState.screenWidth = width;
    gameState.screenHeight = height;
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glLightfv(GL_LIGHT0, GL_AMBIENT, MENU_LIGHT_AMBIENT);
    glLightfv(GL_LIGHT0, GL_DIFFUSE, MENU_LIGHT_DIFFUSE);
    memcpy(menuLightDiffuse, MENU_LIGHT_DIFFUSE, sizeof menuLightDiffuse);
    glMaterialfv(GL_FRONT, GL_AMBIENT, MENU_MATERIAL_AMBIENT);
    glMaterialfv(GL_FRONT, GL_DIFFUSE, MENU_MATERIAL_DIFFUSE);
    glEnable(GL_LIGHT0);
    glDisable(GL_LIGHT1);
    glEnable(GL_LIGHTING);
    glEnable(GL_NORMALIZE);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    // Clockwise, as the display set-up has it: the .3d meshes wind their
    // visible faces clockwise, and counter-clockwise would show the marbles
    // and the logo inside out.
    glFrontFace(GL_CW);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

// ---------------------------------------------------------------------------
// Drawing
// ---------------------------------------------------------------------------

// The textured inside of the sphere, turned a step further each frame; the
// caller chooses how it meets the depth buffer. Under a white light the
// texture, opaque, replaces the colour instead of being multiplied by it:
// the pixels are the same, and a software renderer saves a multiply and the
// colour's fetch for every pixel of a sphere that fills most of the screen.
static void DrawSphereMesh(float factor, float speed)
{
    float* a = menuObjects.angle;
    const float* light = menuLightDiffuse;
    const bool white = light[0] == 1.0f && light[1] == 1.0f && light[2] == 1.0f;
    glColor4f(light[0], light[1], light[2], 1.0f);
    glDisable(GL_LIGHTING);
    glBindTexture(GL_TEXTURE_2D, menuObjects.backgroundTexture);
    if (white)
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    glPushMatrix();
        glRotatef((cosf(a[0] * (float)M_PI / 32) + 1) * 180, 1, 0, 0);
        glRotatef((sinf(a[1] * (float)M_PI / 32) + 1) * 180, 0, 1, 0);
        glRotatef((cosf(a[2] * (float)M_PI / 64) + 1) * 180, 0, 0, 1);
        a[0] += factor * speed;
        a[1] += factor * speed;
        a[2] -= factor * speed;
        DrawSkyMesh(&skyMesh);
    glPopMatrix();
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glEnable(GL_LIGHTING);
    glMaterialfv(GL_FRONT, GL_DIFFUSE, WHITE);
}

void DrawBackgroundSphere(float factor, float speed)
{
    glDisable(GL_DEPTH_TEST);
        DrawSphereMesh(factor, speed);
    glEnable(GL_DEPTH_TEST);
}

// Every fragment of the sphere lands on the far plane, where the cleared
// depth buffer lets it through and anything already drawn holds it back:
// the pixels the board covers are never textured at all, which on a
// software renderer is most of the frame's fill. The sphere writes no depth,
// so what follows still draws over it.
void DrawBackgroundSphereBehind(float factor, float speed)
{
    glPushAttrib(GL_DEPTH_BUFFER_BIT | GL_VIEWPORT_BIT);
        glDepthRange(1.0, 1.0);
        glDepthFunc(GL_LEQUAL);
        glDepthMask(GL_FALSE);
        glPushMatrix();
            glLoadIdentity();
            glTranslatef(0.0f, 0.0f, -1.25f);
            DrawSphereMesh(factor, speed);
        glPopMatrix();
    glPopAttrib();
}

void AdvanceMenuMarble(MenuMarble* marble, float factor)
{
    marble->x += factor * marble->vx;
    marble->y += factor * marble->vy;
    marble->z += factor * marble->vz;
    if (marble->alpha < 1)
        marble->alpha += factor * 0.02f;
    if (marble->z > 0.5f)
        RestartMenuMarble(marble);
}

// Only a marble still fading in is blended: at alpha 1 blending gives the
// marble's own colour exactly, and a software renderer pays a read of every
// pixel a blended marble covers.
void DrawMenuMarbles(float factor)
{
    glEnable(GL_BLEND);
        for (int i = 0; i < MENU_MARBLE_COUNT; i++) {
            MenuMarble* marble = &menuMarbles[i];
            float diffuse[4] = {1, 1, 1, marble->alpha};
            glMaterialfv(GL_FRONT, GL_DIFFUSE, diffuse);
            if (marble->alpha < 1)
                glEnable(GL_BLEND);
            else
                glDisable(GL_BLEND);
            glPushMatrix();
                glTranslatef(marble->x, marble->y, marble->z);
                glBindTexture(GL_TEXTURE_2D, menuObjects.marbleTextures[i % MENU_MARBLE_TEXTURES]);
                glShadeModel(GL_SMOOTH);
                glCallList(menuObjects.marbleList);
                glShadeModel(GL_FLAT);
            glPopMatrix();
            glMaterialfv(GL_FRONT, GL_DIFFUSE, WHITE);
            AdvanceMenuMarble(marble, factor);
        }
    glDisable(GL_BLEND);
}

void DrawLogo(int mode)
{
    if (mode == 0)
        return;
    const float* a = menuObjects.angle;
    float pulse = cosf(a[0] * 5 * (float)M_PI / 2) + 0.5f;
    float scale = 1.3f - pulse * (mode == 1 ? 0.1f : 0.2f);
    glPushMatrix();
        glTranslatef(0, 0.25f, 0);
        glScalef(scale, scale, scale);
        if (mode != 2)
            glRotatef(cosf(a[2] * 5 * (float)M_PI / 8) * 15, 0, 1, 0);
        glCallList(menuObjects.logoList);
    glPopMatrix();
}

void DrawMenuBackdrop(float factor)
{
    glClear(GL_DEPTH_BUFFER_BIT);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glTranslatef(0, 0, -1.25f);
    glLightfv(GL_LIGHT0, GL_POSITION, MENU_LIGHT_POSITION);
    DrawBackgroundSphere(factor, 0.01f);
    DrawMenuMarbles(factor);
    DrawLogo(1);
}

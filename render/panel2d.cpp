#include "render/panel2d.h"

#include <GL/gl.h>

void DrawPanel(int x, int y, int width, int height)
{
    if (width <= 0 || height <= 0)
        return;
    const float x0 = (float)x, y0 = (float)y, x1 = (float)(x + width), y1 = (float)(y + height);
    // Text drawing turns lighting, culling and the depth test back on after
    // each text: a panel drawn after one must turn them off again.
    glDisable(GL_LIGHTING);
    glDisable(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glColor4f(0.02f, 0.03f, 0.08f, 0.7f);
    glBegin(GL_QUADS);
        glVertex2f(x0, y0);
        glVertex2f(x1, y0);
        glVertex2f(x1, y1);
        glVertex2f(x0, y1);
    glEnd();
    // A thin light border sets the panel off a dark backdrop too.
    glColor4f(0.85f, 0.85f, 1.0f, 0.35f);
    glBegin(GL_LINE_LOOP);
        glVertex2f(x0 + 0.5f, y0 + 0.5f);
        glVertex2f(x1 - 0.5f, y0 + 0.5f);
        glVertex2f(x1 - 0.5f, y1 - 0.5f);
        glVertex2f(x0 + 0.5f, y1 - 0.5f);
    glEnd();
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    glEnable(GL_TEXTURE_2D);
}

void DrawPanelAround(int centreX, int top, int width, int height)
{
    DrawPanel(centreX - width / 2 - PanelMargin, top - PanelMargin, width + 2 * PanelMargin,
              height + 2 * PanelMargin);
}

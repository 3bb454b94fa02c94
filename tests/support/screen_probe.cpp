// screen_probe: reads a part of the X screen for the end-to-end scripts, in
// a few milliseconds where a capture of the whole screen through ImageMagick
// takes a good part of a second, so that a script can poll the screen
// instead of sleeping.
//
//   screen_probe [-c WxH] mean|gray|lit [WxH+X+Y]
//
// mean: the mean of the red, green and blue values, 0..1; gray: the mean
// brightness (Rec. 709 luma, as ImageMagick's -colorspace gray), 0..1; lit:
// the number of pixels brighter than 75 % (as -threshold 75%).
//
// The part is read from the root window, never from the game's own: what
// OpenGL drew is on the screen but not in a capture of the window, and in
// full screen the window X names is not even where the picture shows. With
// -c the part is relative to a WxH area centred on the screen, where the
// game shows its picture in full screen, and the whole area when no part is
// given. Anything outside that area or the screen is left out.
// Prints nothing and exits 1 without a display or anything to read.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

static bool xFailed = false;

static int NoteXError(Display*, XErrorEvent*)
{
    xFailed = true;
    return 0;
}

struct Area {
    int x, y, width, height;
};

static bool ParseArea(const char* text, Area* area)
{
    char rest = 0;
    return sscanf(text, "%dx%d+%d+%d%c", &area->width, &area->height, &area->x, &area->y, &rest) == 4
        && area->width > 0 && area->height > 0;
}

// Cuts area down to what lies inside bounds; false when nothing does.
static bool ClipTo(Area* area, const Area& bounds)
{
    int right = area->x + area->width, bottom = area->y + area->height;
    if (area->x < bounds.x)
        area->x = bounds.x;
    if (area->y < bounds.y)
        area->y = bounds.y;
    if (right > bounds.x + bounds.width)
        right = bounds.x + bounds.width;
    if (bottom > bounds.y + bounds.height)
        bottom = bounds.y + bounds.height;
    area->width = right - area->x;
    area->height = bottom - area->y;
    return area->width > 0 && area->height > 0;
}

// One colour channel of a pixel as 0..1, from the image's mask for it.
static double Channel(unsigned long pixel, unsigned long mask)
{
    if (mask == 0)
        return 0.0;
    unsigned long low = mask & -mask;
    return (double)((pixel & mask) / low) / (double)(mask / low);
}

struct Totals {
    double mean = 0.0, gray = 0.0;
    long lit = 0;
};

static Totals Measure(XImage* image, int width, int height)
{
    Totals totals;
    for (int y = 0; y < height; y++) {
        for (int x = 0; x < width; x++) {
            unsigned long pixel = XGetPixel(image, x, y);
            double r = Channel(pixel, image->red_mask);
            double g = Channel(pixel, image->green_mask);
            double b = Channel(pixel, image->blue_mask);
            double luma = 0.212656 * r + 0.715158 * g + 0.072186 * b;
            totals.mean += (r + g + b) / 3.0;
            totals.gray += luma;
            if (luma > 0.75)
                totals.lit++;
        }
    }
    double pixels = (double)width * height;
    totals.mean /= pixels;
    totals.gray /= pixels;
    return totals;
}

// Measures the part (or, without one, the whole centred area) as
// the top of this file says; false when nothing of it lies on the screen.
static bool ReadScreen(Display* display, Area* centred, const Area* part, Totals* totals)
{
    Screen* screen = DefaultScreenOfDisplay(display);
    const Area whole = {0, 0, WidthOfScreen(screen), HeightOfScreen(screen)};
    Area area = part ? *part : Area{0, 0, 0, 0};
    if (centred) {
        centred->x = (whole.width - centred->width) / 2;
        centred->y = (whole.height - centred->height) / 2;
        if (!ClipTo(centred, whole))
            return false;
        if (part) {
            area.x += centred->x;
            area.y += centred->y;
            if (!ClipTo(&area, *centred))
                return false;
        } else {
            area = *centred;
        }
    }
    if (!ClipTo(&area, whole))
        return false;
    XImage* image = XGetImage(display, DefaultRootWindow(display), area.x, area.y, area.width,
        area.height, AllPlanes, ZPixmap);
    if (!image || xFailed) {
        if (image)
            XDestroyImage(image);
        return false;
    }
    *totals = Measure(image, area.width, area.height);
    XDestroyImage(image);
    return true;
}

static int Usage()
{
    fprintf(stderr, "usage: screen_probe [-c WxH] mean|gray|lit [WxH+X+Y]\n");
    return 2;
}

int main(int argc, char** argv)
{
    int arg = 1;
    const char* centredText = nullptr;
    if (arg + 1 < argc && strcmp(argv[arg], "-c") == 0) {
        centredText = argv[arg + 1];
        arg += 2;
    }
    if (arg >= argc || arg + 2 < argc)
        return Usage();
    const char* what = argv[arg];
    if (strcmp(what, "mean") != 0 && strcmp(what, "gray") != 0 && strcmp(what, "lit") != 0)
        return Usage();
    Area part = {0, 0, 0, 0};
    bool hasPart = arg + 1 < argc;
    if (hasPart && !ParseArea(argv[arg + 1], &part))
        return Usage();
    Area centred = {0, 0, 0, 0};
    char rest = 0;
    if (centredText
        && (sscanf(centredText, "%dx%d%c", &centred.width, &centred.height, &rest) != 2
            || centred.width <= 0 || centred.height <= 0))
        return Usage();
    if (!centredText && !hasPart)
        return Usage();

    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return 1;
    XSetErrorHandler(NoteXError);
    Totals totals;
    bool read = ReadScreen(display, centredText ? &centred : nullptr, hasPart ? &part : nullptr, &totals);
    XCloseDisplay(display);
    if (!read)
        return 1;
    if (strcmp(what, "lit") == 0)
        printf("%ld\n", totals.lit);
    else
        printf("%g\n", strcmp(what, "mean") == 0 ? totals.mean : totals.gray);
    return 0;
}
